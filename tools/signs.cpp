// The movable signs: bar lines, indication words, coda and segno.
#include "tools/draw.h"
#include "tools/lettering.h"
#include "tools/pictures.h"

#include <string>
#include <string_view>

namespace pictures {
namespace {

using namespace draw;
using lettering::drawText;
using lettering::kLetterHeight;
using lettering::LetterColours;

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
// Indication words on a white band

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

}  // namespace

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

}  // namespace pictures
