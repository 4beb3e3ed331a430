#pragma once
#include "ui/Control.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QImage>
#include <QString>

class QAction;

namespace ui {

// A flat tool button: glyph left of the caption, the glyph's bottom-left pixel
// colour drawn transparent, a raised frame under the mouse.
class SpeedButton : public Control<PlainWidget> {
public:
    explicit SpeedButton(QWidget* parent);
    void setCaption(const QString& text);
    QString caption() const { return caption_; }
    void setGlyph(const QImage& glyph);
    // The glyph as drawn: its transparent colour gone.
    QImage glyph() const { return glyph_; }
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
    // Drawn as a raised button at all times, on the face colour, rather than flat
    // until the mouse comes over it: for a button standing alone among texts.
    void setRaised(bool on);
    // A click runs `action`; the button shows the action's tooltip and is enabled
    // as it is, letting the mouse through to what lies beneath while disabled.
    void setAction(QAction* action);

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
