#include "render/Margins.h"

#include "sheet/Geometry.h"
#include "ui/Fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace render {

namespace {

// A note's look: dark ink on pale yellow, framed, apart from the black strokes of
// the measures it may lie over.
const QColor NoteInk(120, 40, 0);
const QColor NotePaper(255, 246, 196);
const QColor NoteFrame(176, 132, 0);
constexpr int NotePad = 4;
constexpr int NoteInset = 3;   // from the grid lines around it

QFont noteFont()
{
    QFont f = ui::makeFont({"Arial", 14, true});
    f.setItalic(true);
    return f;
}

// The note's width for `text`, at most `room`: the text and its padding, with a
// pixel to spare for the italic's overhang.
int noteWidth(const QString& text, int room)
{
    const QFontMetrics metrics(noteFont());
    return std::min(room, metrics.horizontalAdvance(text) + 2 * NotePad + 2);
}

// The column after the line's last measure; Columns when the line is full.
int freeColumn(const chart::Cells& cells, int line)
{
    for (int column = chart::Columns; column > 0; --column)
        if (cells[size_t(line * chart::Columns + column - 1)])
            return column;
    return 0;
}

} // namespace

QRect marginArea(const chart::Cells& cells, int line, const QString& text)
{
    if (text.isEmpty() || line < 0 || line >= chart::Lines)
        return QRect();
    const QFontMetrics metrics(noteFont());
    const int height = metrics.height() + 2;
    const int column = freeColumn(cells, line);
    const int top = sheet::HeaderRows + line * sheet::CellHeight;
    if (column < chart::Columns) {
        // The free cells up to the line's end give the room.
        const int left = column * sheet::CellWidth + NoteInset + 1;
        const int room = (chart::Columns - column) * sheet::CellWidth - 2 * NoteInset - 1;
        return QRect(left, top + (sheet::CellHeight - height) / 2, noteWidth(text, room), height);
    }
    // A full line: the last cell's bottom right corner, at most the cell wide.
    const int room = sheet::CellWidth - 2 * NoteInset - 1;
    const int width = noteWidth(text, room);
    const int right = chart::Columns * sheet::CellWidth - NoteInset;
    const int bottom = top + sheet::CellHeight - NoteInset;
    return QRect(right - width, bottom - height, width, height);
}

void drawMargins(QPainter& p, const chart::Cells& cells, const chart::Margins& margins)
{
    p.save();
    p.setFont(noteFont());
    for (int line = 0; line < chart::Lines; ++line) {
        const QString& text = margins[size_t(line)];
        const QRect area = marginArea(cells, line, text);
        if (area.isEmpty())
            continue;
        p.setPen(NoteFrame);
        p.setBrush(NotePaper);
        p.drawRect(area.adjusted(0, 0, -1, -1));
        p.setPen(NoteInk);
        const QRect inside = area.adjusted(NotePad, 0, -NotePad + 2, 0);
        p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, inside.width()));
    }
    p.restore();
}

} // namespace render
