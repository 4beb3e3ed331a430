#pragma once
#include "ui/Control.h"

#include <QImage>

namespace ui {

// A picture; transparent where the image has alpha 0.
class Picture : public Control<PlainWidget> {
public:
    explicit Picture(QWidget* parent);
    void setImage(const QImage& image);   // sizes the control to the image unless fixed
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }    // call update() after changing pixels
    void setCentered(bool on);
    void setAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    bool centered_ = false;
    bool autoSize_ = true;
};

} // namespace ui
