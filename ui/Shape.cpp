/*
 * Bordered rectangles are painted as two fills, while panels take their colour from the palette,
 * which Qt paints as the background.
 */
#include "ui/Shape.h"

#include <QPainter>
#include <QPalette>

namespace ui {

Shape::Shape(QWidget* parent, const QColor& fill, const QColor& pen, int penWidth)
    : PlainWidget(parent), fill_(fill), pen_(pen), penWidth_(penWidth)
{
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), pen_);
    // Inset by penWidth on every side: a 20x10 shape with width 2 keeps a 16x6 fill inside a
    // two-pixel border.
    p.fillRect(rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_), fill_);
}

Panel::Panel(QWidget* parent, const QColor& color) : PlainWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

} // namespace ui
