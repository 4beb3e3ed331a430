#pragma once
#include "ui/Control.h"

#include <QImage>
#include <QRect>
#include <QRegion>

#include <functional>

class QPainter;

#include <functional>

class QPainter;

namespace ui {

// A picture; transparent where the image has alpha 0.
class Picture : public Control<PlainWidget> {
public:
    explicit Picture(QWidget* parent);
    void setImage(const QImage& image);   // sizes the control to the image unless fixed
    // Shows an image that lives elsewhere (a document's), not copied: a copy held
    // here would make every change of the owner's pixels copy the whole image.
    // Call it again when that image was replaced, update() when its pixels changed;
    // nullptr shows the control's own image again.
    void showImageOf(const QImage* source);
    const QImage& image() const { return source_ ? *source_ : image_; }
    void setCentered(bool on);
    void setAutoSize(bool on);

    // On a screen of more than one device pixel per pixel, `sharper` draws, given a
    // painter in the picture's pixels and an area of them, what it knows of that
    // area better than the pixels enlarged (text at the screen's resolution, say);
    // the rest is the picture smoothly scaled. Its drawing is kept until changed().
    using Sharper = std::function<void(QPainter& painter, const QRect& area)>;
    void setSharper(Sharper sharper);
    // The pixels of `area` of the shown image changed: shown again.
    void changed(const QRect& area);
    // A frame around `area` of the picture, drawn on screen over the image and never
    // into it; bolder while the control has the keyboard focus. An empty area shows
    // none.
    void setMark(const QRect& area);
    QRect mark() const { return mark_; }
    // What is drawn on screen over the image and never into it, under the mark:
    // called with a painter in the image's coordinates at every paint. Call
    // update() when what it draws changes.
    using Overlay = std::function<void(QPainter&)>;
    void setOverlay(Overlay overlay);
    // Whether a press gives the control the keyboard focus. A text box of the
    // window that has it keeps it: the user may go on typing there.
    void setFocusOnPress(bool on) { focusOnPress_ = on; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void takeFocus();
    // The widget's area the mark covers, with room for its bolder look.
    QRect markArea() const;
    // The image at the screen's resolution, drawn by the sharper, and the part of
    // it no longer true.
    const QImage& sharpImage(const QRect& area, qreal ratio);
    QImage image_;
    const QImage* source_ = nullptr;
    Sharper sharper_;
    QImage sharp_;
    QRegion stale_;
    QRect mark_;
    Overlay overlay_;
    bool centered_ = false;
    bool autoSize_ = true;
    bool focusOnPress_ = false;
};

} // namespace ui
