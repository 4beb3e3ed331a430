// Helpers shared by the picture drawings: the colours they use, pixel art and
// filled rectangles. Everything is set pixel by pixel, with no font and no paint
// device that needs a running GUI.
#pragma once

#include <QImage>
#include <QtGui/qrgb.h>

#include <initializer_list>
#include <string_view>

namespace pictures::draw {

inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kGrey = qRgb(128, 128, 128);
inline constexpr QRgb kSilver = qRgb(192, 192, 192);
inline constexpr QRgb kNavy = qRgb(0, 0, 128);
inline constexpr QRgb kOlive = qRgb(128, 128, 0);
inline constexpr QRgb kPurple = qRgb(128, 0, 128);
inline constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);
// Fully transparent; the colour part is irrelevant once alpha is 0.
inline constexpr QRgb kClear = qRgba(0, 0, 0, 0);

// Pixel art: a picture written as rows of characters, one character a pixel,
// with a legend giving each character its colour. Used for the pictures whose
// shape is freely drawn (lettering, coda, segno, folder, help page).
struct Ink {
    char key;
    QRgb colour;
};
using Art = std::initializer_list<std::string_view>;

QImage fromArt(Art rows, std::initializer_list<Ink> legend, QImage::Format format);

// Fills the rectangle whose corners are (left, top) and (right, bottom), both included.
void fillRect(QImage& image, int left, int top, int right, int bottom, QRgb colour);

}  // namespace pictures::draw
