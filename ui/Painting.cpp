#include "ui/Painting.h"
#include "ui/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

int padding(const LabelStyle& s)
{
    return s.background.isValid() ? 3 : 0;
}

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

QSize labelAutoSize(const LabelStyle& s, const QString& caption, int width, QSize cell)
{
    if (isSymbolFace(s.family)) {
        // The stand-in face's metrics are not the symbol face's: its picture would
        // make the label wider than the layout's cell and cover what lies beside.
        return cell;
    }
    const QFontMetrics fm(s.font);
    const QString shown = symbolText(s.family, caption);
    const int pad = padding(s);
    if (s.wordWrap) {
        const QRect r = fm.boundingRect(QRect(0, 0, width - 2 * pad, 100000), Qt::TextWordWrap | Qt::TextExpandTabs,
                                        shown);
        return QSize(width, std::max(r.height(), fm.height()) + 2 * pad);
    }
    return QSize(std::max(1, fm.horizontalAdvance(shown)) + 2 * pad, fm.height() + 2 * pad);
}

QFont labelDrawingFont(const LabelStyle& s, const QString& caption, QSize size)
{
    if (!isSymbolFace(s.family))
        return s.font;
    const QString shown = symbolText(s.family, caption);
    const int width = size.width(), height = size.height();
    QFont f = s.font;
    // The picture's ink at size `px`, placed as drawLabel draws it. A picture of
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
            const int left = s.centered ? (width - advance) / 2 : 0;
            return tightBox(raw, glyphs.front()).translated(left, roundFixed(raw.ascent()));
        }
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        const int left = s.centered ? (width - fm.horizontalAdvance(shown)) / 2 : 0;
        return fm.tightBoundingRect(shown).translated(left, fm.ascent());
    };
    // One pixel to spare right and below for the engraved copy of a disabled label.
    const auto inside = [&](const QRect& ink) {
        return ink.left() >= 0 && ink.top() >= 0 && ink.right() + 1 < width && ink.bottom() + 1 < height;
    };
    const int nominal = s.font.pixelSize();
    const QRect ink = inkAt(nominal, false);
    if (inside(ink)) {
        f.setPixelSize(nominal);
        return f;
    }
    // The picture grows in proportion to the size, give or take a pixel of
    // rounding: sizes well above the one the nominal measures scale to cannot fit
    // and are not tried.
    const double scale = std::min(double(width - 1) / std::max(1, ink.right() + 1),
                                  double(height - 1) / std::max(1, ink.bottom() + 1));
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

void drawLabel(QPainter& p, const QRect& rect, const LabelStyle& s, const QFont& drawingFont, const QString& caption,
               bool enabled)
{
    // In the label's own coordinates, as its paint event draws: text placed off a
    // rectangle's edge rounds to the same subpixel positions only from the same
    // origin.
    p.save();
    p.translate(rect.topLeft());
    const QRect own(QPoint(0, 0), rect.size());
    p.setClipRect(own, Qt::IntersectClip);
    if (s.background.isValid())
        p.fillRect(own, s.background);
    p.setFont(drawingFont);
    int flags = Qt::AlignTop | Qt::TextExpandTabs | (s.centered ? Qt::AlignHCenter : Qt::AlignLeft);
    if (s.wordWrap)
        flags |= Qt::TextWordWrap;
    const QString shown = symbolText(s.family, caption);
    const int pad = padding(s);
    const QRect box = own.adjusted(pad, pad, -pad, -pad);
    if (enabled) {
        p.setPen(s.color);
        p.drawText(box, flags, shown);
    } else {
        // The classic engraved look of disabled text.
        p.setPen(QColor(255, 255, 255));
        p.drawText(box.translated(1, 1), flags, shown);
        p.setPen(QColor(160, 160, 160));
        p.drawText(box, flags, shown);
    }
    p.restore();
}

QPoint pictureOffset(QSize box, QSize image, bool centred)
{
    if (!centred)
        return {0, 0};
    return QPoint((box.width() - image.width()) / 2, (box.height() - image.height()) / 2);
}

QRectF fittedInside(const QRectF& area, const QSizeF& size)
{
    if (size.isEmpty() || area.isEmpty())
        return QRectF(area.center(), QSizeF());
    const QSizeF scaled = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

void drawLineEdit(QPainter& p, const QRect& rect, const LineEditStyle& s, const QString& text)
{
    // Qt's line edit keeps 2 pixels each side of the text and 1 above and below.
    constexpr int horizontalMargin = 2;
    constexpr int verticalMargin = 1;
    // In the box's own coordinates, as the line edit paints itself.
    p.save();
    p.translate(rect.topLeft());
    const QRect own(QPoint(0, 0), rect.size());
    p.setClipRect(own, Qt::IntersectClip);
    p.fillRect(own, s.base);

    // The line as the line edit lays it out: control characters and line breaks
    // show as spaces, trailing spaces count.
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    QTextLayout layout(shown, s.font);
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    const QFontMetrics fm(s.font);
    int top = (own.height() - fm.height() + 1) / 2;
    if (s.alignment & Qt::AlignTop)
        top = verticalMargin;
    else if (s.alignment & Qt::AlignBottom)
        top = own.height() - fm.height() - verticalMargin;
    const QRect lineRect(horizontalMargin, top, own.width() - 2 * horizontalMargin, fm.height());

    // The horizontal scroll of a box whose caret went to the end of the text as
    // it was set: a text that fits is aligned, a longer one shows its end.
    const int caret = qRound(line.cursorToX(int(shown.size())));
    const int used = qRound(line.naturalTextWidth()) + 1;
    int scroll = 0;
    if (used <= lineRect.width()) {
        if (s.alignment & Qt::AlignRight)
            scroll = used - lineRect.width() + 1;
        else if (s.alignment & Qt::AlignHCenter)
            scroll = (used - lineRect.width()) / 2;
    } else if (caret >= lineRect.width()) {
        scroll = caret - lineRect.width() + 1;
    }
    const QPoint at = lineRect.topLeft() - QPoint(scroll, qRound(line.ascent()) - fm.ascent());
    p.setPen(s.text);
    layout.draw(&p, at, {}, own);
    p.restore();
}

} // namespace ui
