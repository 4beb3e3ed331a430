/*
 * Maps presses to cells of the 8 by 8 chord grid, draws the blank grid, and shrinks pictures into
 * cells by ANDing pixels so that black strokes survive. findCell turns a press into a Cell, and
 * stampDestination turns a Cell into its 128 by 82 rectangle. andCopy shrinks a picture with
 * andShrink, whose landing table decides which source pixels merge, then copies the result there.
 */
#include "sheet/Geometry.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace sheet {

CellSearch findCell(int x, int y)
{
    int rowTop = 0;
    for (int j = 0; j < Lines; ++j) {
        for (int k = 0; k < Columns; ++k) {
            if (CellWidth * k < x && x < CellWidth * k + CellWidth && HeaderRows + rowTop < y
                && y < HeaderRows + rowTop + TemplateHeight)
                return {Cell{k, j}, rowTop};
        }
        rowTop += CellHeight;
    }
    return {std::nullopt, rowTop};
}

QImage blankSheet()
{
    QImage sheet(Width, Height, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    const int gridBottom = HeaderRows + Lines * CellHeight;
    for (int y = HeaderRows; y <= gridBottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        // Rows 27 + 82j, up to row 683, are solid; each row between them gets a dot at x = 0, 128,
        // ... 1024.
        if ((y - HeaderRows) % CellHeight == 0)
            std::fill(row, row + Width, black);
        else
            for (int x = 0; x < Width; x += CellWidth)
                row[x] = black;
    }
    return sheet;
}

QRect stampDestination(const Cell& cell)
{
    return QRect(CellWidth * cell.column, HeaderRows + CellHeight * cell.line, CellWidth, CellHeight);
}

namespace {
// For each source index, the destination index it lands on: spread evenly, with
// both ends fixed.
std::vector<int> landing(int from, int to)
{
    std::vector<int> map(static_cast<size_t>(from));
    if (from == 1 || to == 1) {
        std::fill(map.begin(), map.end(), 0);
        return map;
    }
    const long long a = to - 1, b = from - 1;
    for (int i = 0; i < from; ++i)
        map[static_cast<size_t>(i)] = static_cast<int>((2 * i * a + b) / (2 * b));
    return map;
}
} // namespace

QImage andShrink(const QImage& source, const QSize& size)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    if (size.isEmpty() || src.isNull())
        return out;
    // White first, so the first source pixel ANDed onto a place keeps its own value.
    out.fill(0xFFFFFFFF);
    const int w = std::min(size.width(), src.width()), h = std::min(size.height(), src.height());
    const int srcW = src.width(), srcH = src.height();
    const std::vector<int> xs = landing(srcW, w), ys = landing(srcH, h);
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    for (int sy = 0; sy < srcH; ++sy) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* line = reinterpret_cast<QRgb*>(bits + stride * ys[static_cast<size_t>(sy)]);
        const int* to = xs.data();
        for (int sx = 0; sx < srcW; ++sx)
            line[to[sx]] &= in[sx];
    }
    return out;
}

void andCopy(QImage& dst, const QRect& to, const QImage& src)
{
    const QImage shrunk = andShrink(src, to.size());
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(to.topLeft(), shrunk);
}

} // namespace sheet
