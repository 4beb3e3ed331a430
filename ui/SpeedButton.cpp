/*
 * Paints a flat tool button with hover and raised looks. The glyph's key colour is removed once,
 * when the glyph is set. A click goes through the control's onClick handler to an attached action,
 * whose enabled state and tooltip the button copies.
 */
#include "ui/SpeedButton.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace ui {

SpeedButton::SpeedButton(QWidget* parent) : Control<PlainWidget>(parent)
{
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::setCaption(const QString& text)
{
    caption_ = text;
    update();
}

void SpeedButton::setGlyph(const QImage& glyph)
{
    // The bottom-left pixel names the colour that is not drawn.
    glyph_ = glyph.convertToFormat(QImage::Format_ARGB32);
    // A null glyph stays null; painting then skips it and centres the caption alone.
    if (glyph_.isNull())
        return;
    // The key compares RGB only, with alpha masked off; every matching pixel becomes fully
    // transparent.
    const QRgb key = glyph_.pixel(0, glyph_.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < glyph_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph_.scanLine(y));
        for (int x = 0; x < glyph_.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    update();
}

void SpeedButton::setFontSpec(const FontSpec& font)
{
    setFont(makeFont(font));
}

void SpeedButton::setTextColor(const QColor& c)
{
    color_ = c;
    update();
}

void SpeedButton::setRaised(bool on)
{
    raised_ = on;
    update();
}

void SpeedButton::setAction(QAction* action)
{
    // At the click, where the button's own handler would run: the event order
    // stays the one every control has.
    handlers().onClick = [action = QPointer<QAction>(action)](QWidget*) {
        if (action)
            action->trigger();
    };
    // Runs once now and again on every changed signal, so the button follows the action's enabled
    // state and tooltip.
    const auto show = [this, action] {
        setControlEnabled(this, action->isEnabled());
        setToolTip(action->toolTip());
    };
    connect(action, &QAction::changed, this, show);
    show();
}

void SpeedButton::enterEvent(QEnterEvent*)
{
    hover_ = true;
    update();
}

void SpeedButton::leaveEvent(QEvent*)
{
    hover_ = false;
    update();
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (raised_) {
        // The face lightens under the mouse only while enabled.
        p.fillRect(rect(), hover_ && isEnabled() ? QColor(250, 250, 250) : QColor(240, 240, 240));
        p.setPen(QColor(105, 105, 105));
        // The outline is one pixel smaller so the dark frame stays inside the widget; white
        // top-left and grey bottom-right lines give the bevel.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(QColor(255, 255, 255));
        p.drawLine(1, 1, width() - 3, 1);
        p.drawLine(1, 1, 1, height() - 3);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(1, height() - 2, width() - 2, height() - 2);
        p.drawLine(width() - 2, 1, width() - 2, height() - 2);
    } else if (hover_ && isEnabled()) {
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    const QFontMetrics fm(font());
    // The gap exists only when both glyph and caption do. Glyph and text are centred as one block:
    // width 80, glyph 16, gap 4 and text 40 give a total of 60 and x = 10.
    const int spacing = glyph_.isNull() || caption_.isEmpty() ? 0 : 4;
    const int textW = fm.horizontalAdvance(caption_);
    const int total = glyph_.width() + spacing + textW;
    int x = (width() - total) / 2;
    if (!glyph_.isNull()) {
        const QPoint at(x, (height() - glyph_.height()) / 2);
        if (isEnabled()) {
            p.drawImage(at, glyph_);
        } else {
            // Disabled: the glyph in faint grey, as the caption is.
            QImage grey = glyph_.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < grey.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
                for (int i = 0; i < grey.width(); ++i) {
                    // Grey levels 0..255 map to 96..181 and alpha is kept, so keyed pixels stay
                    // transparent.
                    const int g = 96 + qGray(line[i]) / 3;
                    line[i] = qRgba(g, g, g, qAlpha(line[i]));
                }
            }
            p.drawImage(at, grey);
        }
        x += glyph_.width() + spacing;
    }
    p.setFont(font());
    p.setPen(isEnabled() ? color_ : QColor(128, 128, 128));
    p.drawText(QRect(x, 0, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

} // namespace ui
