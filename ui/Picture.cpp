#include "ui/Picture.h"
#include "ui/Edit.h"
#include "ui/Painting.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

namespace {
// A blue that stands out from black strokes, white paper and the grid alike.
const QColor markColour(0, 112, 224);
constexpr int MarkWidthFocused = 3;
constexpr int MarkWidth = 2;
} // namespace

Picture::Picture(QWidget* parent) : Control<PlainWidget>(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void Picture::setImage(const QImage& image)
{
    image_ = image;
    if (autoSize_)
        resize(this->image().size());
    update();
}

void Picture::showImageOf(const QImage* source)
{
    source_ = source;
    if (autoSize_)
        resize(image().size());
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
        resize(image().size());
}

void Picture::setOverlay(Overlay overlay)
{
    overlay_ = std::move(overlay);
    update();
}

void Picture::setMark(const QRect& area)
{
    if (area == mark_)
        return;
    update(markArea());
    mark_ = area;
    update(markArea());
}

QRect Picture::markArea() const
{
    return mark_.isEmpty() ? QRect() : mark_.adjusted(-1, -1, 1, 1);
}

void Picture::paintEvent(QPaintEvent* e)
{
    const QImage& shown = image();
    if (shown.isNull())
        return;
    QPainter p(this);
    const QPoint at = pictureOffset(size(), shown.size(), centered_);
    const QRect dirty = e->rect().translated(-at).intersected(shown.rect());
    p.drawImage(dirty.topLeft() + at, shown, dirty);
    if (overlay_) {
        p.save();
        p.translate(at);
        p.setClipRect(shown.rect());
        overlay_(p);
        p.restore();
    }
    if (mark_.isEmpty() || !e->rect().intersects(markArea()))
        return;
    // Inside the area, one pixel in from its edges, so that the grid lines around a
    // cell still show.
    const int w = hasFocus() ? MarkWidthFocused : MarkWidth;
    const QRect inner = mark_.translated(at).adjusted(1, 1, -1, -1);
    p.fillRect(QRect(inner.left(), inner.top(), inner.width(), w), markColour);
    p.fillRect(QRect(inner.left(), inner.bottom() - w + 1, inner.width(), w), markColour);
    p.fillRect(QRect(inner.left(), inner.top(), w, inner.height()), markColour);
    p.fillRect(QRect(inner.right() - w + 1, inner.top(), w, inner.height()), markColour);
}

void Picture::takeFocus()
{
    if (focusOnPress_ && !hasFocus() && !focusedTextField(window()))
        setFocus(Qt::MouseFocusReason);
}

void Picture::mousePressEvent(QMouseEvent* e)
{
    takeFocus();
    Control<PlainWidget>::mousePressEvent(e);
}

void Picture::mouseDoubleClickEvent(QMouseEvent* e)
{
    takeFocus();
    Control<PlainWidget>::mouseDoubleClickEvent(e);
}

void Picture::focusInEvent(QFocusEvent* e)
{
    Control<PlainWidget>::focusInEvent(e);
    update(markArea());
}

void Picture::focusOutEvent(QFocusEvent* e)
{
    Control<PlainWidget>::focusOutEvent(e);
    update(markArea());
}

} // namespace ui
