/*
 * Sets short words into a QImage from a hand-made bold bitmap font, 8 rows high. Each glyph is a
 * list of equal-width text rows whose characters pick the colour of each pixel. drawText measures
 * the whole text with the same one-pixel spacing it then uses, centres it between `left` and
 * `right`, and stamps each glyph pixel by pixel, shading the lower and right edges of strokes when
 * a shade colour is given. Any character the table lacks, a text wider than its band, rows of
 * unequal width or an unknown pixel code throw std::logic_error.
 */
#include "tools/lettering.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures::lettering {
namespace {

// The font's characters:
//   '#' full ink, 'o' strong smoothing, '+' pale smoothing, ' ' background.

struct FontGlyph {
    char ch;
    // Every row must be as wide as the first; glyphWidth reads the first row alone, and drawText
    // throws when another row differs.
    std::array<std::string_view, kLetterHeight> rows;
};

const std::vector<FontGlyph>& boldFont()
{
    // Built once, on the first call, as a function-local static; only the characters listed here
    // can be drawn, so for instance 'A' or 'n' throw in fontGlyph.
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
    // Linear search; the first entry with a matching character wins.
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

bool isInk(const FontGlyph& glyph, int column, int row)
{
    // Cells outside the glyph count as background, so a glyph's last column and bottom row always
    // count as edges for shading.
    if (row < 0 || row >= kLetterHeight || column < 0 || column >= glyphWidth(glyph))
        return false;
    const char c = glyph.rows[std::size_t(row)][std::size_t(column)];
    // Pale '+' pixels are not ink, so a stroke next to pale smoothing is shaded as an edge.
    return c == '#' || c == 'o';
}

// Width of a text set with one pixel between letters.
int textWidth(std::string_view text)
{
    int width = 0;
    for (char ch : text)
        width += glyphWidth(fontGlyph(ch));
    // n letters have n - 1 gaps between them. For "FIN": 6 + 2 + 7 = 15 columns of glyphs, plus 2
    // gaps, gives 17.
    return width + int(text.size()) - 1;
}

}  // namespace

void drawText(QImage& image, std::string_view text, int left, int right, int top, const LetterColours& colours)
{
    const int width = textWidth(text);
    // Both ends are inclusive: left 0 and right 18 give 19 columns.
    const int room = right - left + 1;
    if (width > room)
        throw std::logic_error("lettering wider than its sign: " + std::string(text));
    // Leftover columns are split, with any odd one going to the right. For the Fin sign, room 19
    // and width 17 give x = 0 + 1 = 1.
    int x = left + (room - width) / 2;
    for (char ch : text) {
        const FontGlyph& glyph = fontGlyph(ch);
        for (int r = 0; r < kLetterHeight; ++r) {
            const std::string_view row = glyph.rows[std::size_t(r)];
            const int y = top + r;
            if (int(row.size()) != glyphWidth(glyph))
                throw std::logic_error(std::string("font bitmap rows differ in width: '") + ch + "'");
            for (int i = 0; i < int(row.size()); ++i) {
                // A '#' is an edge when the pixel to its right or the one below is not ink. In
                // 'I', this makes the whole right column and the bottom row edges, while column 0
                // stays ink in rows 0 to 6.
                const bool edge = !isInk(glyph, i + 1, r) || !isInk(glyph, i, r + 1);
                switch (row[std::size_t(i)]) {
                // Without a shade colour, every '#' takes the plain ink colour.
                case '#': image.setPixel(x + i, y, colours.shade && edge ? *colours.shade : colours.ink); break;
                case 'o': image.setPixel(x + i, y, colours.smooth); break;
                case '+': image.setPixel(x + i, y, colours.pale); break;
                case ' ': break;
                default: throw std::logic_error("unknown pixel in font bitmap");
                }
            }
        }
        // Advance by the glyph's width plus the one-pixel gap that textWidth counted, so the
        // centring computed above holds.
        x += glyphWidth(glyph) + 1;
    }
}

// A word on a white band: rows 2..9 white, the two rows above and below

}  // namespace pictures::lettering
