#pragma once
#include "ui/Control.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QString>

namespace ui {

// Static text drawn over whatever lies beneath it.
class Label : public Control<PlainWidget> {
public:
    explicit Label(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
    void setCentered(bool on);
    void setWordWrap(bool on);
    void setAutoSize(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void adjust();
    QString caption_;
    QString family_;
    QColor color_ = Qt::black;
    bool centered_ = false;
    bool wordWrap_ = false;
    bool autoSize_ = false;
};

} // namespace ui
