#pragma once
#include "ui/Control.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace ui {

// A flat tool button: glyph left of the caption, the glyph's bottom-left pixel
// colour drawn transparent, a raised frame under the mouse.
class SpeedButton : public Control<PlainWidget> {
public:
    explicit SpeedButton(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    void setGlyph(const QImage& glyph);
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
    // Drawn as a raised button at all times, on the face colour, rather than flat
    // until the mouse comes over it: for a button standing alone among texts.
    void setRaised(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString caption_;
    QImage glyph_;
    QColor color_ = Qt::black;
    bool hover_ = false;
    bool raised_ = false;
};

} // namespace ui
