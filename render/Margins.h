#pragma once
// The words a grid writes beside its lines ("x4", "bis", "repeat"), shown at the
// end of each sheet line as a note laid over the sheet: drawn on screen and in
// previews, never into the picture that is saved, whose cells stay as stamped.
#include "chart/Measure.h"

#include <QRect>
#include <QString>

class QPainter;

namespace render {

// Where line `line`'s margin shows on the sheet, for `text`: in the cell after the
// line's last measure, at its left and halfway down, when the line ends before
// its last column; at the bottom right of the last cell, over its corner, when
// the line is full. Empty for an empty text.
QRect marginArea(const chart::Cells& cells, int line, const QString& text);

// Every line's margin drawn where marginArea() puts it, in sheet pixels.
void drawMargins(QPainter& p, const chart::Cells& cells, const chart::Margins& margins);
inline void drawMargins(QPainter& p, const chart::Sheet& s) { drawMargins(p, s.cells, s.margins); }

} // namespace render
