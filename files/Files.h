#pragma once
// Rules of saving, loading and printing that need no window: the questions and
// messages, the picture that leaves the program, and where it lands on a page.
#include "ui/Services.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace files {

// The Yes/No question asked before saving.
QString saveQuestion();
// The Yes/No/Cancel question asked before printing: Yes landscape, No portrait.
QString printQuestion();
// Shown after a save, with the file name as the dialog gave it.
QString savedMessage(const QString& fileName);
// Shown after a print job.
QString printedMessage();

// The picture saved or printed: 1025 x `rows`, the sheet drawn into 1025 x 684
// (pixel for pixel when it has that size, scaled to it otherwise) and cut at `rows`.
QImage exportPicture(const QImage& sheet, int rows);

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
