/*
 * Builds images pixel by pixel: fromArt turns rows of characters into an image, looking up each
 * character's colour in the legend through inkFor, and fillRect paints an inclusive rectangle.
 * Malformed art throws std::logic_error.
 */
#include "tools/draw.h"

#include <stdexcept>
#include <string>

namespace pictures::draw {
namespace {

QRgb inkFor(char key, std::initializer_list<Ink> legend)
{
    for (const Ink& ink : legend) {
        if (ink.key == key)
            return ink.colour;
    }
    // A key missing from the legend throws; if a key repeats, its first ink wins.
    throw std::logic_error(std::string("pixel art uses a character with no colour: '") + key + "'");
}

}  // namespace

QImage fromArt(Art rows, std::initializer_list<Ink> legend, QImage::Format format)
{
    if (rows.size() == 0)
        throw std::logic_error("empty pixel art");
    // The first row sets the width and every later row must match it; sixteen 16-character rows
    // give a 16 x 16 image.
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

}  // namespace pictures::draw
