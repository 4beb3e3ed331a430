#pragma once
// The measure renderer: a chart::Measure drawn with a QPainter into any device at
// any scale, as the composer shows it (the template's picture, the chords in
// their slots, the signs and text labels over it, stacked as the window stacks
// its controls), without a window. At the template's own size its pixels are
// the composer's.
#include "chart/Measure.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace render {

// `m` drawn with its template picture filling `target` of the painter's
// coordinates, scaled as needed; nothing drawn outside `target`.
void drawMeasure(QPainter& p, const chart::Measure& m, const QRectF& target);

// `m` at the template's own size, 129 x 83 pixels, as the composer shows it.
QImage templateImage(const chart::Measure& m);

// The 128 x 82 sheet cell a double click on the sheet makes of `m`, composed by
// hand: its template image AND-shrunk. Null when the composer would stamp
// nothing: the template is none of 1 to 7, or a chord reads "Accord".
QImage cellImage(const chart::Measure& m);

} // namespace render
