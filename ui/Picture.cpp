#include "ui/Picture.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

Picture::Picture(QWidget* parent) : Control<PlainWidget>(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void Picture::setImage(const QImage& image)
{
    image_ = image;
    if (autoSize_)
        resize(image_.size());
    update();
}

void Picture::setCentered(bool on)
{
    centered_ = on;
    update();
}

void Picture::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        resize(image_.size());
}

void Picture::paintEvent(QPaintEvent* e)
{
    if (image_.isNull())
        return;
    QPainter p(this);
    QPoint at(0, 0);
    if (centered_)
        at = QPoint((width() - image_.width()) / 2, (height() - image_.height()) / 2);
    const QRect dirty = e->rect().translated(-at).intersected(image_.rect());
    p.drawImage(dirty.topLeft() + at, image_, dirty);
}

} // namespace ui
