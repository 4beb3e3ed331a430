#include "tools/edit_glyphs.h"
#include "tools/draw.h"

#include <cmath>

namespace pictures {
namespace {

using namespace draw;

constexpr QRgb kGold = qRgb(255, 204, 0);
constexpr QRgb kRim = qRgb(160, 96, 0);

// The disc: gold inside a one-pixel rim, purple outside it.
QImage disc()
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double d = std::hypot(x - 7.5, y - 7.5);
            image.setPixel(x, y, d > 7.9 ? kPurple : d > 6.7 ? kRim : kGold);
        }
    }
    return image;
}

}  // namespace

QImage undoGlyph()
{
    // The arrow's head points left; its shaft runs right, bends down and comes
    // back under itself. '.' leaves the disc as it is.
    static constexpr std::string_view arrow[16] = {
        "................",
        "................",
        "................",
        "......n.........",
        ".....nn.........",
        "....nnnnnnnn....",
        "...nnnnnnnnnn...",
        "....nnnnnnnnnn..",
        ".....nn.....nn..",
        "......n.....nn..",
        "............nn..",
        "...........nnn..",
        "......nnnnnnnn..",
        "......nnnnnnn...",
        "................",
        "................",
    };
    QImage image = disc();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (arrow[y][std::size_t(x)] == 'n')
                image.setPixel(x, y, kNavy);
        }
    }
    return image;
}

QImage redoGlyph()
{
    return undoGlyph().mirrored(true, false);
}

}  // namespace pictures
