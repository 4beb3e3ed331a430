#include "ui/Label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace ui {

Label::Label(QWidget* parent) : Control<PlainWidget>(parent)
{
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

int Label::padding() const
{
    return background_.isValid() ? 3 : 0;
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
    drawing_.reset();
    Control<PlainWidget>::resizeEvent(e);
}

void Label::adjust()
{
    if (!autoSize_)
        return;
    if (isSymbolFace(family_)) {
        // The stand-in face's metrics are not the symbol face's: its picture would
        // make the label wider than the layout's cell and cover what lies beside.
        resize(cell_);
        return;
    }
    const QFontMetrics fm(font());
    const QString shown = symbolText(family_, caption_);
    const int pad = padding();
    if (wordWrap_) {
        const QRect r = fm.boundingRect(QRect(0, 0, width() - 2 * pad, 100000),
                                        Qt::TextWordWrap | Qt::TextExpandTabs, shown);
        resize(width(), std::max(r.height(), fm.height()) + 2 * pad);
    } else {
        resize(std::max(1, fm.horizontalAdvance(shown)) + 2 * pad, fm.height() + 2 * pad);
    }
}

const QFont& Label::drawingFont()
{
    if (!drawing_)
        drawing_ = fittedFont();
    return *drawing_;
}

QFont Label::fittedFont() const
{
    if (!isSymbolFace(family_))
        return font();
    const QString shown = symbolText(family_, caption_);
    QFont f = font();
    const auto fits = [&](int px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        const int left = centered_ ? (width() - fm.horizontalAdvance(shown)) / 2 : 0;
        const QRect ink = fm.tightBoundingRect(shown).translated(left, fm.ascent());
        // One pixel to spare right and below for the engraved copy of a disabled label.
        return ink.left() >= 0 && ink.top() >= 0 && ink.right() + 1 < width() && ink.bottom() + 1 < height();
    };
    const int nominal = font().pixelSize();
    if (fits(nominal))
        return f;
    // The picture grows in proportion to the size, give or take a pixel of
    // rounding: sizes well above the one the nominal measures scale to cannot fit
    // and are not tried. Each size tried loads a font engine of its own.
    const QFontMetrics fm(f);
    const QRect ink = fm.tightBoundingRect(shown);
    const int left = centered_ ? (width() - fm.horizontalAdvance(shown)) / 2 : 0;
    const double scale = std::min(double(width() - 1) / std::max(1, ink.right() + left + 1),
                                  double(height() - 1) / std::max(1, ink.bottom() + fm.ascent() + 1));
    int px = std::max(1, std::min(nominal - 1, int(nominal * scale) + 2));
    while (px > 1 && !fits(px))
        --px;
    f.setPixelSize(px);
    return f;
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (background_.isValid())
        p.fillRect(rect(), background_);
    p.setFont(drawingFont());
    int flags = Qt::AlignTop | Qt::TextExpandTabs | (centered_ ? Qt::AlignHCenter : Qt::AlignLeft);
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    const QString shown = symbolText(family_, caption_);
    const int pad = padding();
    const QRect box = rect().adjusted(pad, pad, -pad, -pad);
    if (isEnabled()) {
        p.setPen(color_);
        p.drawText(box, flags, shown);
    } else {
        // The classic engraved look of disabled text.
        p.setPen(QColor(255, 255, 255));
        p.drawText(box.translated(1, 1), flags, shown);
        p.setPen(QColor(160, 160, 160));
        p.drawText(box, flags, shown);
    }
}

} // namespace ui
