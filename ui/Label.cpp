#include "ui/Label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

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

namespace {

// QFontMetrics rounds as QFixed does: halves up.
int roundFixed(qreal v)
{
    return int(std::floor(v + 0.5));
}

// The tight box of the one glyph `glyph` with its origin on the baseline, as
// QFontMetrics::tightBoundingRect gives it for that glyph alone: the box always
// reaches the baseline and the origin.
QRect tightBox(const QRawFont& font, quint32 glyph)
{
    const QRectF bb = font.boundingRect(glyph);
    const qreal right = std::max<qreal>(0, bb.right()), bottom = std::max<qreal>(0, bb.bottom());
    return QRect(roundFixed(bb.left()), roundFixed(bb.top()), roundFixed(right - bb.left()),
                 roundFixed(bottom - bb.top()));
}

} // namespace

QFont Label::fittedFont() const
{
    if (!isSymbolFace(family_))
        return font();
    const QString shown = symbolText(family_, caption_);
    QFont f = font();
    // The picture's ink at size `px`, placed as paintEvent draws it. A picture of
    // one glyph is measured on copies of the face loaded at the nominal size: a
    // font of each size tried would load an engine of its own, its settings
    // looked up anew, when only the size chosen is drawn with.
    QRawFont raw = QRawFont::fromFont(f);
    const QList<quint32> glyphs = raw.glyphIndexesForString(shown);
    const bool oneGlyph = glyphs.size() == 1 && glyphs.front() != 0;
    const auto inkAt = [&](int px, bool measured) {
        if (oneGlyph && !measured) {
            raw.setPixelSize(px);
            const int advance = roundFixed(raw.advancesForGlyphIndexes(glyphs).front().x());
            const int left = centered_ ? (width() - advance) / 2 : 0;
            return tightBox(raw, glyphs.front()).translated(left, roundFixed(raw.ascent()));
        }
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        const int left = centered_ ? (width() - fm.horizontalAdvance(shown)) / 2 : 0;
        return fm.tightBoundingRect(shown).translated(left, fm.ascent());
    };
    // One pixel to spare right and below for the engraved copy of a disabled label.
    const auto inside = [&](const QRect& ink) {
        return ink.left() >= 0 && ink.top() >= 0 && ink.right() + 1 < width() && ink.bottom() + 1 < height();
    };
    const int nominal = font().pixelSize();
    const QRect ink = inkAt(nominal, false);
    if (inside(ink)) {
        f.setPixelSize(nominal);
        return f;
    }
    // The picture grows in proportion to the size, give or take a pixel of
    // rounding: sizes well above the one the nominal measures scale to cannot fit
    // and are not tried.
    const double scale = std::min(double(width() - 1) / std::max(1, ink.right() + 1),
                                  double(height() - 1) / std::max(1, ink.bottom() + 1));
    int px = std::max(1, std::min(nominal - 1, int(nominal * scale) + 2));
    while (px > 1 && !inside(inkAt(px, false)))
        --px;
    // The size found is checked with the font that draws it, which is loaded
    // anyway; should the copies have measured otherwise, smaller sizes are tried
    // with fonts of their own.
    while (px > 1 && !inside(inkAt(px, true)))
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
