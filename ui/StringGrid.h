#pragma once
#include "ui/Control.h"

#include <QColor>
#include <QString>
#include <vector>

namespace ui {

// A grid of text cells of fixed pitch (cell size plus one pixel of grid line).
// A grid line belongs to the cell left of or above it; the last pixel column and
// row of the control lie on no cell.
class StringGridBase : public PlainWidget {
public:
    StringGridBase(QWidget* parent, int cols, int rows, int cellW, int cellH);
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // Column and row under a point of the control, or (-1, -1).
    QPoint cellAt(int x, int y) const;
    QPoint currentCell() const { return current_; }
    void setCellColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int cols_, rows_, cellW_, cellH_;
    std::vector<QString> cells_;
    QPoint current_{0, 0};
    QColor cellColor_ = Qt::white;
};
class StringGrid : public Control<StringGridBase> {
public:
    using Control<StringGridBase>::Control;
};

} // namespace ui
