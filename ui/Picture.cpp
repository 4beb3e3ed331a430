/*
 * Picture paints an image at its top left or centred, then an overlay callback, then a blue frame
 * around the marked area, which is thicker while the control has focus. When a sharper callback is
 * set and the device has more than one pixel per point, it paints from sharp_, a copy at device
 * resolution. That copy is redrawn only where stale_ says the image changed. setImage, showImageOf
 * and changed add to stale_, and sharpImage clears what it redraws.
 */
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
    // The whole image is stale, so the next sharp paint redraws all of it.
    stale_ = QRegion(image_.rect());
    if (autoSize_)
        resize(this->image().size());
    update();
}

void Picture::showImageOf(const QImage* source)
{
    source_ = source;
    stale_ = QRegion(image().rect());
    if (autoSize_)
        resize(image().size());
    update();
}

void Picture::setSharper(Sharper sharper)
{
    sharper_ = std::move(sharper);
    // An empty buffer never matches the wanted size, so sharpImage rebuilds it and marks
    // everything stale.
    sharp_ = QImage();
    update();
}

void Picture::changed(const QRect& area)
{
    stale_ += area;
    // `area` is in image coordinates, while the repaint is in the widget's, shifted by the
    // centring offset.
    update(area.translated(pictureOffset(size(), image().size(), centered_)));
}

const QImage& Picture::sharpImage(const QRect& area, qreal ratio)
{
    const QImage& shown = image();
    const QSize size = (QSizeF(shown.size()) * ratio).toSize();
    // For a 100×50 image at ratio 2, the buffer is 200×100. Setting its ratio lets the painter
    // below draw in image coordinates.
    if (sharp_.size() != size || sharp_.devicePixelRatio() != ratio) {
        sharp_ = QImage(size, QImage::Format_RGB32);
        sharp_.setDevicePixelRatio(ratio);
        stale_ = QRegion(shown.rect());
    }
    // Only the stale part inside the requested area is drawn. Stale parts outside it wait for a
    // paint that needs them.
    const QRegion redraw = stale_.intersected(area);
    if (redraw.isEmpty())
        return sharp_;
    QPainter p(&sharp_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const QRect& r : redraw) {
        p.save();
        p.setClipRect(r);
        // The plain image is scaled into the buffer first, and then the sharper draws over it,
        // clipped to the same rectangle.
        p.drawImage(r, shown, r);
        sharper_(p, r);
        p.restore();
    }
    stale_ -= redraw;
    return sharp_;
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
    // Both the old and the new frame areas are repainted, so the old frame is erased.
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
    // The damaged rectangle in image coordinates, clipped to the image.
    const QRect dirty = e->rect().translated(-at).intersected(shown.rect());
    // The device painted on: a grab into a picture of the sheet's own pixels
    // takes the pixels themselves.
    const qreal ratio = p.device()->devicePixelRatioF();
    if (sharper_ && ratio > 1) {
        const QImage& sharp = sharpImage(dirty, ratio);
        // With ratio 2, a dirty area at (10,10) sized 20×20 reads the buffer at (20,20) sized
        // 40×40.
        p.drawImage(QRectF(dirty.translated(at)), sharp,
                    QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
    } else {
        p.drawImage(dirty.topLeft() + at, shown, dirty);
    }
    if (overlay_) {
        p.save();
        p.translate(at);
        // The overlay draws in image coordinates and cannot paint outside the image.
        p.setClipRect(shown.rect());
        overlay_(p);
        p.restore();
    }
    if (mark_.isEmpty() || !e->rect().intersects(markArea()))
        return;
    // Inside the area, one pixel in from its edges, so that the grid lines around a
    // cell still show.
    const int w = hasFocus() ? MarkWidthFocused : MarkWidth;
    // For a mark at (0,0) sized 10×10, inner is (1,1) sized 8×8, and with focus the top band is
    // 8×3 at y = 1.
    const QRect inner = mark_.translated(at).adjusted(1, 1, -1, -1);
    p.fillRect(QRect(inner.left(), inner.top(), inner.width(), w), markColour);
    p.fillRect(QRect(inner.left(), inner.bottom() - w + 1, inner.width(), w), markColour);
    p.fillRect(QRect(inner.left(), inner.top(), w, inner.height()), markColour);
    p.fillRect(QRect(inner.right() - w + 1, inner.top(), w, inner.height()), markColour);
}

void Picture::takeFocus()
{
    // The picture takes focus on a press only when focusOnPress_ is set, it lacks focus, and
    // focusedTextField finds none for the window.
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
    // The frame's width depends on focus, so its area is repainted.
    update(markArea());
}

void Picture::focusOutEvent(QFocusEvent* e)
{
    Control<PlainWidget>::focusOutEvent(e);
    update(markArea());
}

} // namespace ui
