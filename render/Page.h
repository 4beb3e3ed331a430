#pragma once
// The whole sheet drawn at any resolution into any device: recorded measures by
// the measure renderer (their chords as text, their lines as shapes), the grid
// lines as lines, the typed header texts as text, and only what nothing else
// knows (a measure drawn by another program, a header band read from a file) as
// the picture's own pixels. A PDF page, a printer, a large PNG and a sharp
// screen all draw it so.
#include "chart/Measure.h"
#include "sheet/Header.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace render {

struct SheetView {
    QImage picture;                 // the sheet's pixels, 1025 wide
    chart::Cells records;           // what each cell was stamped from
    int lines = 8;                  // the sheet lines drawn, 1 to 8
    // The texts of the header fields, drawn where a print copies them; none: the
    // header band is drawn as the picture holds it.
    std::optional<sheet::HeaderTexts> header;
    // The words written beside each line ("x4", "bis"), shown at its end.
    chart::Margins margins = {};
};

// The size of the sheet in its own pixels: 1025 x (28 + 82 * lines).
QSize sheetSize(const SheetView& v);

// `v` drawn filling `target` of the painter's coordinates, scaled as needed.
void drawSheet(QPainter& p, const SheetView& v, const QRectF& target);

// `v` as a picture `scale` times the sheet's size (scale from 1 up).
QImage sheetImage(const SheetView& v, int scale);

// The cells whose records draw them: a record whose measure the renderer draws
// as the picture shows it. Other cells are drawn as pixels when they hold any.
bool drawnFromRecord(const SheetView& v, int cell);

// The recorded cells of `v` that meet `area` of the sheet, each drawn by the
// renderer over its cell of the picture, squeezed as the picture's cell is: a
// screen of more device pixels than the sheet has shows them so, sharp.
void drawRecordedCells(QPainter& p, const SheetView& v, const QRect& area);

// The 1017 x 20 header strip as the window shows the three header fields over
// the sheet `picture` while none of them has the keys: what saving and printing
// copy into the header band.
QImage headerStrip(const sheet::HeaderTexts& texts, const QImage& picture);

} // namespace render
