/*
 * Label keeps its caption and the style fields that the shared painting functions read through
 * style(). Setters that can change which font the caption fits in drop the cached drawing font, so
 * the next paint works it out again. Setters that can change the label's size call adjust, which
 * only resizes while auto-size is on.
 */
#include "ui/Label.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>


namespace ui {

Label::Label(QWidget* parent) : Control<PlainWidget>(parent)
{
    // Qt does not fill the widget before painting, so whatever lies beneath shows through unless a
    // background colour is set.
    setAttribute(Qt::WA_NoSystemBackground);
}

void Label::setCaption(const QString& text)
{
    caption_ = text;
    drawing_.reset();
    adjust();
    update();
}

void Label::setFontSpec(const FontSpec& font)
{
    family_ = QString::fromLatin1(font.family);
    setFont(makeFont(font));
    drawing_.reset();
    adjust();
}

void Label::setTextColor(const QColor& c)
{
    color_ = c;
    update();
}

void Label::setBackground(const QColor& c)
{
    background_ = c;
    adjust();
    update();
}

void Label::setCentered(bool on)
{
    centered_ = on;
    drawing_.reset();
    update();
}

void Label::setWordWrap(bool on)
{
    wordWrap_ = on;
    adjust();
    update();
}

void Label::setAutoSize(bool on)
{
    // The cell is taken only when auto-size turns on, so a label in a symbol face keeps the size
    // it had at that moment.
    if (on && !autoSize_)
        cell_ = size();
    autoSize_ = on;
    adjust();
}

void Label::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    Control<PlainWidget>::changeEvent(e);
}

void Label::resizeEvent(QResizeEvent* e)
{
    // The fitting drawing font depends on the label's size, so a new size needs a new font.
    drawing_.reset();
    Control<PlainWidget>::resizeEvent(e);
}

LabelStyle Label::style() const
{
    return {font(), family_, color_, background_, centered_, wordWrap_};
}

void Label::adjust()
{
    if (!autoSize_)
        return;
    resize(labelAutoSize(style(), caption_, width(), cell_));
}

const QFont& Label::drawingFont()
{
    if (!drawing_)
        drawing_ = labelDrawingFont(style(), caption_, size());
    return *drawing_;
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawLabel(p, rect(), style(), drawingFont(), caption_, isEnabled());
}

} // namespace ui
