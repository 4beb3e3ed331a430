/*
 * Works out the printable rectangle of a page. truncatedProduct scales an int by a double and
 * truncates the result exactly, portraitPage turns the page upright, and printRectangle sets fixed
 * margins from those according to the orientation.
 */
#include "files/Print.h"

#include <cmath>
#include <cstdlib>

namespace files {

long long truncatedProduct(int value, double factor)
{
    // factor = mantissa * 2^exponent with an integer mantissa of 53 bits: the
    // product of two integers is exact in 128 bits, and the shift truncates.
    int exponent = 0;
    const double fraction = std::frexp(factor, &exponent);
    // frexp puts the fraction in [0.5, 1), so scaling by 2^53 gives a whole number and the cast
    // loses nothing; 0.75 becomes 0.75 * 2^53 with exponent -53.
    const auto mantissa = static_cast<long long>(std::ldexp(fraction, 53));
    exponent -= 53;
    // The sign is kept apart and the magnitudes are multiplied, so the shift truncates toward
    // zero.
    const bool negative = (value < 0) != (mantissa < 0);
    unsigned __int128 product = static_cast<unsigned __int128>(std::llabs(value))
        * static_cast<unsigned __int128>(std::llabs(mantissa));
    if (exponent < 0)
        product = exponent <= -127 ? 0 : product >> -exponent;
    else
        product <<= exponent;
    const auto magnitude = static_cast<long long>(product);
    return negative ? -magnitude : magnitude;
}

QSize portraitPage(const QSize& page)
{
    return page.width() > page.height() ? page.transposed() : page;
}

QRect printRectangle(const QSize& page, ui::Orientation orientation)
{
    const QSize portrait = portraitPage(page);
    const int pw = portrait.width(), ph = portrait.height();
    int left, top, right, bottom;
    if (orientation == ui::Orientation::Landscape) {
        left = 100;
        top = 200;
        right = static_cast<int>(truncatedProduct(pw, 1.4) - 100);
        bottom = static_cast<int>(truncatedProduct(ph, 0.75) - 200);
    } else {
        left = 100;
        top = 300;
        right = pw - 100;
        bottom = static_cast<int>(truncatedProduct(ph, 0.75) - 300);
    }
    return QRect(left, top, right - left, bottom - top);
}

} // namespace files
