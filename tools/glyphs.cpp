// The glyphs of the menu buttons.
#include "tools/draw.h"
#include "tools/edit_glyphs.h"
#include "tools/pictures.h"

namespace pictures {
namespace {

using namespace draw;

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

QStringList glyphNames()
{
    return {"Nouv", "BMTA", "Impri", "Sav", "SpeedButton1", "Aid2", "Annul", "Retab"};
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
    if (name == "Annul")
        return undoGlyph();
    if (name == "Retab")
        return redoGlyph();
    return {};
}

}  // namespace pictures
