#pragma once
// Plain filled areas: shapes with a border and coloured panels.
#include "ui/Control.h"

#include <QColor>

namespace ui {

// A filled rectangle with a border.
class Shape : public PlainWidget {
public:
    Shape(QWidget* parent, const QColor& fill, const QColor& pen, int penWidth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_, pen_;
    int penWidth_;
};

// A plain coloured container.
class Panel : public PlainWidget {
public:
    Panel(QWidget* parent, const QColor& color);
};

} // namespace ui
