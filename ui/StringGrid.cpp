/*
 * Keeps the texts row by row in one vector and maps pixel positions to cells by the fixed pitch. A
 * mouse press moves the single current cell. Painting highlights the current cell when the grid
 * lacks focus and gives it a dotted frame when it has focus.
 */
#include "ui/StringGrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

StringGridBase::StringGridBase(QWidget* parent, int cols, int rows, int cellW, int cellH)
    : PlainWidget(parent), cols_(cols), rows_(rows), cellW_(cellW), cellH_(cellH),
      cells_(static_cast<size_t>(cols * rows))
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString StringGridBase::cell(int col, int row) const
{
    // Reads outside the grid give an empty text; setCell ignores such writes.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return QString();
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

void StringGridBase::setCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return;
    cells_[static_cast<size_t>(row * cols_ + col)] = text;
    update();
}

QPoint StringGridBase::cellAt(int x, int y) const
{
    const int pitchX = cellW_ + 1, pitchY = cellH_ + 1;
    // With cellW 20 the pitch is 21, so x = 20 (the grid line) is still column 0 and x = 21 is
    // column 1; anything past the last pitch gives (-1, -1).
    if (x < 0 || y < 0 || x >= cols_ * pitchX || y >= rows_ * pitchY)
        return {-1, -1};
    return {x / pitchX, y / pitchY};
}

void StringGridBase::setCellColor(const QColor& c)
{
    cellColor_ = c;
    update();
}

void StringGridBase::mousePressEvent(QMouseEvent* e)
{
    const QPoint c = cellAt(int(e->position().x()), int(e->position().y()));
    // A press outside every cell leaves the current cell where it was.
    if (c.x() >= 0) {
        current_ = c;
        update();
    }
}

void StringGridBase::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Not the virtual call: a control built on the grid reports the double click
    // itself, and must not see it once more as an ordinary press.
    StringGridBase::mousePressEvent(e);
}

void StringGridBase::focusInEvent(QFocusEvent*)
{
    update();
}

void StringGridBase::focusOutEvent(QFocusEvent*)
{
    update();
}

void StringGridBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor line(192, 192, 192);
    // The line colour fills everything first; the one-pixel gaps between cells then show it as
    // grid lines.
    p.fillRect(rect(), line);
    p.setFont(font());
    const int pitchX = cellW_ + 1, pitchY = cellH_ + 1;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const QRect cellRect(c * pitchX, r * pitchY, cellW_, cellH_);
            const bool isCurrent = QPoint(c, r) == current_;
            QColor bg = cellColor_, fg = palette().color(QPalette::WindowText);
            if (isCurrent && !hasFocus()) {
                bg = palette().color(QPalette::Highlight);
                fg = palette().color(QPalette::HighlightedText);
            }
            p.fillRect(cellRect, bg);
            p.setPen(fg);
            p.drawText(cellRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell(c, r));
            if (isCurrent && hasFocus()) {
                QPen dots(Qt::black, 1, Qt::DotLine);
                p.setPen(dots);
                p.drawRect(cellRect.adjusted(0, 0, -1, -1));
            }
        }
    }
    // Outside the cells, beyond the last column and row, the grid shows its colour.
    p.fillRect(QRect(cols_ * pitchX, 0, width(), height()), cellColor_);
    p.fillRect(QRect(0, rows_ * pitchY, width(), height()), cellColor_);
}

} // namespace ui
