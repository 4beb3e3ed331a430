// The program's icon: a blank chord sheet on the window's dark teal, with one
// divided measure and one silence measure, drawn for each size it is installed at.
#include "tools/draw.h"
#include "tools/pictures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

using namespace draw;

constexpr QRgb kTeal = qRgb(0, 89, 89);   // the main window's background
constexpr QRgb kTitleNavy = qRgb(0, 0, 128);
constexpr QRgb kTempoRed = qRgb(255, 0, 0);

int scaled(int size, double fraction)
{
    return int(std::lround(size * fraction));
}

}  // namespace

QList<int> iconSizes()
{
    return {16, 24, 32, 48, 64, 128, 256};
}

QImage icon(int size)
{
    if (!iconSizes().contains(size))
        return {};
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(kClear);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Teal tile with rounded corners.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kTeal));
    const double inset = size >= 32 ? size / 32.0 : 0.0;
    const double radius = size * 0.18;
    painter.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), radius, radius);

    // The sheet, its edges on whole pixels so that the grid stays sharp.
    const bool small = size <= 24;
    const int columns = small ? 2 : 3;
    const int lines = small ? 2 : 3;
    const int stroke = std::max(1, scaled(size, 1.0 / 64));
    const int left = scaled(size, small ? 0.1 : 0.17);
    const int width = (size - 2 * left - stroke) / columns * columns + stroke;
    const int band = std::max(2, scaled(size, 0.14));   // header band above the grid
    const int cell = (width - stroke) / columns;
    const int pitchY = std::max(3, scaled(cell, 0.7));   // cells are wider than high, as on the sheet
    const int gridHeight = pitchY * lines + stroke;
    const int top = (size - band - gridHeight) / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(left, top, width, band + gridHeight, QColor(kWhite));

    const int gridTop = top + band;
    for (int k = 0; k <= columns; ++k)
        painter.fillRect(left + k * cell, gridTop, stroke, gridHeight, QColor(kBlack));
    for (int j = 0; j <= lines; ++j)
        painter.fillRect(left, gridTop + j * pitchY, width, stroke, QColor(kBlack));

    // Header: the tempo in red on the left, the title in navy in the middle.
    if (size >= 32) {
        const int dash = std::max(1, band / 3);
        const int y = top + (band - dash) / 2;
        painter.fillRect(left + cell / 6, y, cell / 2, dash, QColor(kTempoRed));
        painter.fillRect(left + cell, y, cell, dash, QColor(kTitleNavy));
    }

    // First measure: two chords, split by the rising diagonal.
    const QRect first(left + stroke, gridTop + stroke, cell - stroke, pitchY - stroke);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
    painter.setPen(QPen(QColor(kGrey), std::max(1.0, size / 96.0)));
    painter.drawLine(QPointF(first.left(), first.bottom() + 1), QPointF(first.right() + 1, first.top()));

    // Last measure of the first line: a measure of silence, a filled square
    // (at 16 pixels it would only blur the grid).
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (size > 16) {
        const int mark = std::max(2, scaled(cell, 0.3));
        const int markLeft = left + (columns - 1) * cell + (cell + stroke - mark) / 2;
        const int markTop = gridTop + (pitchY + stroke - mark) / 2;
        painter.fillRect(markLeft, markTop, mark, mark, QColor(kBlack));
    }

    // A start-of-repeat bar on the second line: thick bar, thin line, two dots;
    // too fine to read below 64 pixels.
    if (size >= 64) {
        const int barTop = gridTop + pitchY;
        const int thick = std::max(2, scaled(size, 1.0 / 40));
        painter.fillRect(left, barTop, thick + stroke, pitchY + stroke, QColor(kBlack));
        const int thin = left + thick + stroke + std::max(1, thick / 2);
        painter.fillRect(thin, barTop, stroke, pitchY + stroke, QColor(kBlack));
        const int dot = std::max(1, thick);
        const int dotX = thin + stroke + std::max(1, dot / 2);
        painter.setRenderHint(QPainter::Antialiasing, size >= 64);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(kBlack));
        for (double at : {0.33, 0.67})
            painter.drawEllipse(QRectF(dotX, barTop + pitchY * at - dot / 2.0, dot, dot));
    }
    painter.end();
    return image;
}

}  // namespace pictures
