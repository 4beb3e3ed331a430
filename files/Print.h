#pragma once
// Where the sheet lands on a printed page.
#include "ui/Services.h"

#include <QRect>
#include <QSize>

namespace files {

// `value` times `factor`, truncated toward zero, with the product taken exactly
// from the double `factor` (1.4 is slightly less than 1.4, so 4960 gives 6943).
long long truncatedProduct(int value, double factor);

// A page size as the portrait page: the shorter side is the width.
QSize portraitPage(const QSize& page);

// Where the sheet is stretched on the page, in device pixels, from the page size
// in whatever orientation the printer reports it. Right and bottom edges are
// exclusive: landscape 100, 200 to PW * 1.4 - 100, PH * 0.75 - 200; portrait
// 100, 300 to PW - 100, PH * 0.75 - 300; PW and PH of the portrait page.
QRect printRectangle(const QSize& page, ui::Orientation orientation);

} // namespace files
