#include "tools/pictures.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {
namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kOlive = qRgb(128, 128, 0);
constexpr QRgb kPurple = qRgb(128, 0, 128);
constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
// Fully transparent; the colour part is irrelevant once alpha is 0.
constexpr QRgb kClear = qRgba(0, 0, 0, 0);

// ---------------------------------------------------------------------------
// Pixel art: a picture written as rows of characters, one character a pixel,
// with a legend giving each character its colour. Used for the pictures whose
// shape is freely drawn (lettering, coda, segno, folder, help page).

struct Ink {
    char key;
    QRgb colour;
};

using Art = std::initializer_list<std::string_view>;

QRgb inkFor(char key, std::initializer_list<Ink> legend)
{
    for (const Ink& ink : legend) {
        if (ink.key == key)
            return ink.colour;
    }
    throw std::logic_error(std::string("pixel art uses a character with no colour: '") + key + "'");
}

QImage fromArt(Art rows, std::initializer_list<Ink> legend, QImage::Format format)
{
    if (rows.size() == 0)
        throw std::logic_error("empty pixel art");
    const auto width = rows.begin()->size();
    QImage image(int(width), int(rows.size()), format);
    int y = 0;
    for (std::string_view row : rows) {
        if (row.size() != width)
            throw std::logic_error("pixel art rows differ in width: \"" + std::string(row) + "\"");
        for (int x = 0; x < int(width); ++x)
            image.setPixel(x, y, inkFor(row[std::size_t(x)], legend));
        ++y;
    }
    return image;
}

void fillRect(QImage& image, int left, int top, int right, int bottom, QRgb colour)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, colour);
    }
}

// ---------------------------------------------------------------------------
// Measure templates

// Integer division rounded to nearest, halves away from zero.
int roundedDiv(int numerator, int denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const int half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// A division line: one grey pixel per column (the lines are all flatter than
// 45 degrees), and where it steps to the next row a silver pixel fills the
// corner on the side the true line passes closer to, which softens the stair.
void drawDivision(QImage& image, int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    if (dx <= 0 || std::abs(dy) > dx)
        throw std::logic_error("division lines run left to right and are flatter than 45 degrees");
    auto rowAt = [&](int x) { return y0 + roundedDiv((x - x0) * dy, dx); };
    // Distance of a pixel centre from the ideal line, scaled by the line's length.
    auto offLine = [&](int x, int y) { return std::abs(dy * (x - x0) - dx * (y - y0)); };

    for (int x = x0; x <= x1; ++x)
        image.setPixel(x, rowAt(x), kGrey);
    for (int x = x0; x < x1; ++x) {
        const int here = rowAt(x);
        const int next = rowAt(x + 1);
        if (here == next)
            continue;
        const QPoint ahead(x + 1, here);  // beside the next column's pixel
        const QPoint behind(x, next);     // beside this column's pixel
        const QPoint fill = offLine(ahead.x(), ahead.y()) <= offLine(behind.x(), behind.y()) ? ahead : behind;
        if (image.pixel(fill) == kWhite)
            image.setPixel(fill, kSilver);
    }
}

QImage emptyTemplate()
{
    QImage image(kTemplateWidth, kTemplateHeight, QImage::Format_RGB32);
    image.fill(kWhite);
    const int right = kTemplateWidth - 1;
    const int bottom = kTemplateHeight - 1;
    fillRect(image, 0, 0, right, 0, kBlack);
    fillRect(image, 0, bottom, right, bottom, kBlack);
    fillRect(image, 0, 0, 0, bottom, kBlack);
    fillRect(image, right, 0, right, bottom, kBlack);
    return image;
}

// Inner corners and centre of a template.
constexpr int kInLeft = 1;
constexpr int kInTop = 1;
constexpr int kInRight = kTemplateWidth - 2;   // 127
constexpr int kInBottom = kTemplateHeight - 2;  // 81
constexpr int kMidX = kTemplateWidth / 2;       // 64
constexpr int kMidY = kTemplateHeight / 2;      // 41

void drawRisingDiagonal(QImage& image)
{
    drawDivision(image, kInLeft, kInBottom, kInRight, kInTop);
}

// ---------------------------------------------------------------------------
// Bar signs (15 x 83, as high as a cell with both of its grid lines)

constexpr int kBarWidth = 15;
constexpr int kBarHeight = 83;

// A repeat dot: 4 x 4 with its corner pixels cut away.
void drawDot(QImage& image, int left, int top)
{
    fillRect(image, left + 1, top, left + 2, top + 3, kBlack);
    fillRect(image, left, top + 1, left + 3, top + 2, kBlack);
}

// Start-of-repeat bar: thick bar, thin line, two dots, drawn on the left edge.
// With a gap, the lines break around the middle of the cell where a label may
// stand, and only the outermost column carries on.
QImage repeatBarLeft(bool gap)
{
    QImage image(kBarWidth, kBarHeight, QImage::Format_ARGB32);
    image.fill(kClear);
    const int bottom = kBarHeight - 1;
    fillRect(image, 0, 0, kBarWidth - 1, 0, kBlack);
    fillRect(image, 0, bottom, kBarWidth - 1, bottom, kBlack);

    constexpr int gapTop = 34;
    constexpr int gapBottom = 49;
    for (int y = 1; y < bottom; ++y) {
        if (gap && y >= gapTop && y <= gapBottom) {
            image.setPixel(0, y, kBlack);
            if (y == gapTop || y == gapBottom)
                image.setPixel(1, y, kBlack);
        } else {
            fillRect(image, 0, y, 2, y, kBlack);
            image.setPixel(5, y, kBlack);
        }
    }
    // White between the lines near the ends, so the sign reads as a bar line
    // where it meets the grid.
    fillRect(image, 3, 1, 4, 4, kWhite);
    fillRect(image, 3, 79, 4, 81, kWhite);

    drawDot(image, 7, 22);
    drawDot(image, 7, 56);
    return image;
}

// Double bar line on the left edge.
QImage doubleBarLeft()
{
    QImage image(kBarWidth, kBarHeight, QImage::Format_ARGB32);
    image.fill(kClear);
    const int bottom = kBarHeight - 1;
    fillRect(image, 0, 0, 0, bottom, kBlack);
    fillRect(image, 3, 0, 3, bottom, kBlack);
    fillRect(image, 1, 0, 2, 0, kBlack);
    fillRect(image, 1, bottom, 2, bottom, kBlack);
    fillRect(image, 1, 1, 2, 4, kWhite);
    fillRect(image, 1, 78, 2, 81, kWhite);
    return image;
}

QImage mirroredLeftRight(const QImage& image)
{
    return image.mirrored(true, false);
}

// ---------------------------------------------------------------------------
// Lettering: a small bold bitmap font, 8 pixels high.
//   '#' full ink, 'o' strong smoothing, '+' pale smoothing, ' ' background.

constexpr int kLetterHeight = 8;

struct FontGlyph {
    char ch;
    std::array<std::string_view, kLetterHeight> rows;
};

const std::vector<FontGlyph>& boldFont()
{
    static const std::vector<FontGlyph> font = {
        {'I', {"##",
               "##",
               "##",
               "##",
               "##",
               "##",
               "##",
               "##"}},
        {'N', {"###  ##",
               "###o ##",
               "#### ##",
               "##o# ##",
               "## #o##",
               "## ####",
               "## o###",
               "##  ###"}},
        {'T', {"######",
               "######",
               "  ##  ",
               "  ##  ",
               "  ##  ",
               "  ##  ",
               "  ##  ",
               "  ##  "}},
        {'R', {"#####+",
               "######",
               "##  ##",
               "##  ##",
               "######",
               "#####+",
               "## ###",
               "##  ##"}},
        {'O', {"+####+",
               "######",
               "##  ##",
               "##  ##",
               "##  ##",
               "##  ##",
               "######",
               "+####+"}},
        {'F', {"######",
               "######",
               "##    ",
               "##### ",
               "##### ",
               "##    ",
               "##    ",
               "##    "}},
        {'1', {" o##",
               "o###",
               "+ ##",
               "  ##",
               "  ##",
               "  ##",
               "  ##",
               "  ##"}},
        {'2', {"+###+",
               "## ##",
               "   ##",
               "  ##+",
               " ##+ ",
               "##+  ",
               "#####",
               "#####"}},
        {'3', {"+###+",
               "## ##",
               "   ##",
               "  ##+",
               "   ##",
               "   ##",
               "## ##",
               "+###+"}},
        {'4', {"   ## ",
               "  ### ",
               " #o## ",
               "#o ## ",
               "######",
               "######",
               "   ## ",
               "   ## "}},
        {'e', {"     ",
               "     ",
               "+###+",
               "## ##",
               "#####",
               "##   ",
               "##   ",
               "+####"}},
        {'f', {" +###",
               " ##  ",
               "#### ",
               " ##  ",
               " ##  ",
               " ##  ",
               " ##  ",
               " ##  "}},
        {'o', {"     ",
               "     ",
               "+###+",
               "## ##",
               "## ##",
               "## ##",
               "## ##",
               "+###+"}},
        {'i', {"##",
               "  ",
               "##",
               "##",
               "##",
               "##",
               "##",
               "##"}},
        {'s', {"     ",
               "     ",
               "+####",
               "##   ",
               "+###+",
               "   ##",
               "   ##",
               "####+"}},
        {' ', {"  ",
               "  ",
               "  ",
               "  ",
               "  ",
               "  ",
               "  ",
               "  "}},
    };
    return font;
}

const FontGlyph& fontGlyph(char ch)
{
    for (const FontGlyph& glyph : boldFont()) {
        if (glyph.ch == ch)
            return glyph;
    }
    throw std::logic_error(std::string("no bitmap for the character '") + ch + "'");
}

int glyphWidth(const FontGlyph& glyph)
{
    return int(glyph.rows.front().size());
}

struct LetterColours {
    QRgb ink;
    QRgb smooth;
    QRgb pale;
    // When set, the lower and right edges of each stroke take this darker
    // shade, which gives small bold letters some body.
    std::optional<QRgb> shade = std::nullopt;
};

bool isInk(const FontGlyph& glyph, int column, int row)
{
    if (row < 0 || row >= kLetterHeight || column < 0 || column >= glyphWidth(glyph))
        return false;
    const char c = glyph.rows[std::size_t(row)][std::size_t(column)];
    return c == '#' || c == 'o';
}

// Width of a text set with one pixel between letters.
int textWidth(std::string_view text)
{
    int width = 0;
    for (char ch : text)
        width += glyphWidth(fontGlyph(ch));
    return width + int(text.size()) - 1;
}

// Sets text centred in the band [left, right] x [top, top + 7] of image.
void drawText(QImage& image, std::string_view text, int left, int right, int top, const LetterColours& colours)
{
    const int width = textWidth(text);
    const int room = right - left + 1;
    if (width > room)
        throw std::logic_error("lettering wider than its sign: " + std::string(text));
    int x = left + (room - width) / 2;
    for (char ch : text) {
        const FontGlyph& glyph = fontGlyph(ch);
        for (int r = 0; r < kLetterHeight; ++r) {
            const std::string_view row = glyph.rows[std::size_t(r)];
            const int y = top + r;
            if (int(row.size()) != glyphWidth(glyph))
                throw std::logic_error(std::string("font bitmap rows differ in width: '") + ch + "'");
            for (int i = 0; i < int(row.size()); ++i) {
                const bool edge = !isInk(glyph, i + 1, r) || !isInk(glyph, i, r + 1);
                switch (row[std::size_t(i)]) {
                case '#': image.setPixel(x + i, y, colours.shade && edge ? *colours.shade : colours.ink); break;
                case 'o': image.setPixel(x + i, y, colours.smooth); break;
                case '+': image.setPixel(x + i, y, colours.pale); break;
                case ' ': break;
                default: throw std::logic_error("unknown pixel in font bitmap");
                }
            }
        }
        x += glyphWidth(glyph) + 1;
    }
}

// A word on a white band: rows 2..9 white, the two rows above and below
// transparent, and `margin` transparent columns on each side.
constexpr int kLabelHeight = 12;
constexpr int kBandTop = 2;

QImage bandSign(int width, int margin, std::string_view text, const LetterColours& colours)
{
    QImage image(width, kLabelHeight, QImage::Format_ARGB32);
    image.fill(kClear);
    const int bandBottom = kBandTop + kLetterHeight - 1;
    fillRect(image, margin, kBandTop, width - 1 - margin, bandBottom, kWhite);
    drawText(image, text, margin, width - 1 - margin, kBandTop, colours);
    return image;
}

const LetterColours kWordColours{kBlack, kNavy, qRgb(176, 176, 208)};
const LetterColours kTimesColours{qRgb(0, 0, 153), qRgb(64, 64, 187), qRgb(153, 170, 230), qRgb(0, 0, 102)};

QImage timesSign(char digit)
{
    const std::string text = std::string(1, digit) + "e fois";
    return bandSign(42, 1, text, kTimesColours);
}

// ---------------------------------------------------------------------------
// Coda and segno, black on transparent.

QImage coda()
{
    // 'g' and 'h' are near-black greys that round the ring's stairs.
    return fromArt({"        #        ",
                    "        #        ",
                    "     gh###hg     ",
                    "    ##  #  ##    ",
                    "   ##   #   ##   ",
                    "  ##    #    ##  ",
                    "  ##    #    ##  ",
                    "#################",
                    "  ##    #    ##  ",
                    "  ##    #    ##  ",
                    "   ##   #   ##   ",
                    "    ##  #  ##    ",
                    "     gh###hg     ",
                    "        #        ",
                    "        #        "},
                   {{' ', kClear}, {'#', kBlack}, {'g', qRgb(25, 25, 25)}, {'h', qRgb(5, 5, 5)}},
                   QImage::Format_ARGB32);
}

QImage segno()
{
    // The S, its slash and the two dots are each point-symmetric about the centre.
    return fromArt({"     ####     ",
                    "    #    #    ",
                    "   ##    ##  #",
                    "   ##       # ",
                    "    ##    ##  ",
                    "    ### #     ",
                    " #   ####   # ",
                    "###   ##   ###",
                    " #   ####   # ",
                    "     # ###    ",
                    "  ##    ##    ",
                    " #       ##   ",
                    "#  ##    ##   ",
                    "    #    #    ",
                    "     ####     "},
                   {{' ', kClear}, {'#', kBlack}},
                   QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------
// Button glyphs

// The table glyphs: a one-pixel grid of 4 x 3 cells of 3 x 3 pixels under a
// header band, in light blue, with the corners in the colour the button masks.
enum class TableFill { Blank, Filled };

QImage tableGlyph(TableFill fill, QRgb paper)
{
    constexpr int size = 17;
    constexpr QRgb line = qRgb(0, 162, 232);
    constexpr QRgb corner = qRgb(63, 72, 204);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(line);
    fillRect(image, 1, 1, size - 2, 3, paper);  // header band
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int left = 1 + 4 * column;
            const int top = 5 + 4 * row;
            fillRect(image, left, top, left + 2, top + 2, paper);
            if (fill == TableFill::Filled)
                image.setPixel(left + 1, top + 1, kBlack);
        }
    }
    if (fill == TableFill::Filled) {
        // Three header fields: measure, title, author.
        fillRect(image, 3, 2, 5, 2, kBlack);
        fillRect(image, 7, 2, 9, 2, kBlack);
        fillRect(image, 11, 2, 13, 2, kBlack);
    }
    for (int y : {0, size - 1}) {
        for (int x : {0, size - 1})
            image.setPixel(x, y, corner);
    }
    return image;
}

QImage diskette()
{
    // 'B' blue corners (masked), 'g' grey edge, 's' silver body, 'w' white label
    // lines and shutter, 'k' write-protect hole, 'd' the shutter's window.
    return fromArt({"BggggggggggggggB",
                    "gssssssssssssssg",
                    "gswwwwwwwwwwwskg",
                    "gssssssssssssssg",
                    "gswwwwwwwwwwwssg",
                    "gssssssssssssssg",
                    "gswwwwwwwwwwwssg",
                    "gssssssssssssssg",
                    "gssssssssssssssg",
                    "gssssssssssssssg",
                    "gssssssssssssssg",
                    "gssswwwwwwwssssg",
                    "gssswddwwwwssssg",
                    "gssswddwwwwssssg",
                    "gssswwwwwwwssssg",
                    "BggggggggggggggB"},
                   {{'B', kBlue}, {'g', kGrey}, {'s', kSilver}, {'w', kWhite}, {'k', kBlack}, {'d', kDarkGreen}},
                   QImage::Format_RGB32);
}

QImage openFolder()
{
    return fromArt({"PPPPPPPPPPPPPPPP",
                    "PPPPkkkkkkkkkPPP",
                    "PPPPkWWWWWWWkPPP",
                    "PkkkkWbbbbbWkPPP",
                    "kDDDkWWWWWWWkPPP",
                    "kDDDkWbbbbbWkPPP",
                    "kDDDkWWWWWWWkPPP",
                    "kDDDkWbbbbWWkPPP",
                    "kDDkoooooooooooo",
                    "kDkoYYYYYYYYYYYo",
                    "kDoYYYYYYYYYYYoP",
                    "kDoYYYYYYYYYYoPP",
                    "koYYYYYYYYYYoPPP",
                    "koYYYYYYYYYoPPPP",
                    "ooooooooooooPPPP",
                    "PPPPPPPPPPPPPPPP"},
                   {{'P', kPurple}, {'k', kBlack}, {'W', kWhite}, {'b', kBlue},
                    {'D', qRgb(200, 160, 72)}, {'Y', qRgb(255, 226, 140)}, {'o', qRgb(128, 96, 32)}},
                   QImage::Format_RGB32);
}

QImage helpPage()
{
    // A page of text with a question mark standing over its upper right corner;
    // 'G' in the bottom-left corner is the colour the button masks away.
    return fromArt({"wwwwwwwwkkkkkkkw",
                    "wwwwwwwkYYYYYYYk",
                    "wwwwwwwkYYkkkYYk",
                    "kkkkkkkkookwkYYk",
                    "kccccccckkwwkYYk",
                    "kcnnnnnnckwkYYok",
                    "kcccccccckkYYokw",
                    "kcnnnnncckkYYkww",
                    "kcccccccckkookww",
                    "kcnnnnnnckkkkkww",
                    "kcccccccckwwwwww",
                    "kcnnnnncckkkkkww",
                    "kcccccccckkYYkww",
                    "kcnnnnnnckkookww",
                    "kcccccccckkkkkww",
                    "Gkkkkkkkkkwwwwww"},
                   {{'w', kWhite}, {'G', kGrey}, {'k', kBlack}, {'c', qRgb(128, 255, 255)},
                    {'n', kNavy}, {'Y', kYellow}, {'o', kOlive}},
                   QImage::Format_RGB32);
}

}  // namespace

// ---------------------------------------------------------------------------

QList<QRgb> palette16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QList<QRgb> palette256()
{
    QList<QRgb> colours = {qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),
                           qRgb(128, 128, 0),   qRgb(0, 0, 128),     qRgb(128, 0, 128),
                           qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(192, 220, 192),
                           qRgb(166, 202, 240)};
    // A colour cube filling the middle of the table.
    for (int i = 10; i <= 245; ++i)
        colours.append(qRgb(32 * (i % 8), 32 * ((i / 8) % 8), 64 * (i / 64)));
    colours += {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
                qRgb(0, 255, 0),     qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),
                qRgb(0, 255, 255),   qRgb(255, 255, 255)};
    return colours;
}

QImage templatePicture(int n)
{
    QImage image = emptyTemplate();
    switch (n) {
    case 1:
    case 6:
    case 7:
        return image;
    case 2:
        drawRisingDiagonal(image);
        return image;
    case 3:
        drawRisingDiagonal(image);
        drawDivision(image, kMidX, kMidY, kInRight, kInBottom);
        return image;
    case 4:
        // The same split as template 3, with the two one-beat chords first.
        return templatePicture(3).mirrored(true, true);
    case 5:
        drawRisingDiagonal(image);
        drawDivision(image, kInLeft, kInTop, kInRight, kInBottom);
        return image;
    default:
        return {};
    }
}

QImage blankSheet()
{
    constexpr uint black = 0;
    constexpr uint white = 255;
    QImage image(kSheetWidth, kSheetHeight, QImage::Format_Indexed8);
    image.setColorTable(palette256());
    image.fill(white);
    const int gridBottom = kSheetTop + kSheetLines * kCellHeight;
    for (int j = 0; j <= kSheetLines; ++j) {
        const int y = kSheetTop + j * kCellHeight;
        for (int x = 0; x < kSheetWidth; ++x)
            image.setPixel(x, y, black);
    }
    for (int k = 0; k <= kSheetColumns; ++k) {
        const int x = k * kCellWidth;
        for (int y = kSheetTop; y <= gridBottom; ++y)
            image.setPixel(x, y, black);
    }
    return image;
}

QStringList signNames()
{
    return {"BarG", "BarD", "BarG2", "BarD2", "BarG3", "BarD3", "Intro",
            "Fin",  "fois1", "fois2", "fois3", "fois4", "C1",   "S1"};
}

QImage sign(const QString& name)
{
    if (name == "BarG")
        return repeatBarLeft(true);
    if (name == "BarD")
        return mirroredLeftRight(repeatBarLeft(true));
    if (name == "BarG2")
        return repeatBarLeft(false);
    if (name == "BarD2")
        return mirroredLeftRight(repeatBarLeft(false));
    if (name == "BarG3")
        return doubleBarLeft();
    if (name == "BarD3")
        return mirroredLeftRight(doubleBarLeft());
    if (name == "Intro")
        return bandSign(35, 0, "INTRO", kWordColours);
    if (name == "Fin")
        return bandSign(19, 0, "FIN", kWordColours);
    if (name.size() == 5 && name.startsWith("fois") && name[4] >= '1' && name[4] <= '4')
        return timesSign(char(name[4].unicode()));
    if (name == "C1")
        return coda();
    if (name == "S1")
        return segno();
    return {};
}

QStringList glyphNames()
{
    return {"Nouv", "BMTA", "Impri", "Sav", "SpeedButton1", "Aid2"};
}

QImage glyph(const QString& name)
{
    if (name == "Nouv")
        return tableGlyph(TableFill::Blank, kWhite);
    if (name == "BMTA")
        return tableGlyph(TableFill::Filled, kWhite);
    if (name == "Impri")
        return tableGlyph(TableFill::Filled, qRgb(255, 242, 0));
    if (name == "Sav")
        return diskette();
    if (name == "SpeedButton1")
        return openFolder();
    if (name == "Aid2")
        return helpPage();
    return {};
}

QList<Asset> allAssets()
{
    QList<Asset> assets;
    for (int n = 1; n <= 7; ++n)
        assets.append({QStringLiteral("Img%1.png").arg(n), templatePicture(n)});
    assets.append({QStringLiteral("Vu.bmp"), blankSheet()});
    for (const QString& name : signNames())
        assets.append({name + ".png", sign(name)});
    for (const QString& name : glyphNames())
        assets.append({name + ".png", glyph(name)});
    return assets;
}

}  // namespace pictures
