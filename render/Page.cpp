#include "render/Page.h"
#include "render/Margins.h"
#include "render/Measure.h"

#include "layout/Layout.h"
#include "sheet/Geometry.h"
#include "ui/ColourRects.h"
#include "ui/Painting.h"

#include <QPainter>

#include <algorithm>

namespace render {

namespace {

constexpr QRgb White = 0xFFFFFFFF;

// The picture's pixels of `area` drawn as filled rectangles over `area` of the
// sheet's coordinates: lossless however the page is scaled or rasterised.
void drawPixels(QPainter& p, const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty())
        return;
    const QImage part = picture.copy(inside);
    p.save();
    p.setPen(Qt::NoPen);
    for (const ui::ColourRect& r : ui::colourRects(part)) {
        p.setBrush(QColor::fromRgb(r.colour));
        p.drawRect(QRectF(r.rect.translated(inside.topLeft())));
    }
    p.restore();
}

bool allWhite(const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((row[x] | 0xFF000000u) != White)
                return false;
    }
    return true;
}

// The three header fields in the order the window stacks them, with their place
// in the strip (Edit2's top left at 0, 0).
struct Field {
    layout::Id id;
    QString sheet::HeaderTexts::*text;
};
constexpr Field Fields[] = {{layout::Id::Edit2, &sheet::HeaderTexts::tempo},
                            {layout::Id::Edit3, &sheet::HeaderTexts::title},
                            {layout::Id::Edit4, &sheet::HeaderTexts::author}};

void drawFields(QPainter& p, const sheet::HeaderTexts& texts)
{
    const layout::ControlSpec& first = layout::control(layout::Id::Edit2);
    for (const Field& f : Fields) {
        const layout::ControlSpec& c = layout::control(f.id);
        ui::LineEditStyle style{ui::makeFont(c.font), QColor::fromRgb(c.color), QColor::fromRgb(c.back)};
        if (c.flags & layout::Flag::Centered)
            style.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        else if (c.flags & layout::Flag::AlignRight)
            style.alignment = Qt::AlignRight | Qt::AlignVCenter;
        ui::drawLineEdit(p, QRect(c.x - first.x, c.y - first.y, c.w, c.h), style, texts.*f.text);
    }
}

} // namespace

QSize sheetSize(const SheetView& v)
{
    return QSize(sheet::Width, sheet::heightForLines(std::clamp(v.lines, 1, sheet::Lines)));
}

bool drawnFromRecord(const SheetView& v, int cell)
{
    const std::optional<chart::Measure>& m = v.records[size_t(cell)];
    if (!m)
        return false;
    const QRect area = sheet::stampDestination(sheet::cellOf(cell));
    if (!v.picture.rect().contains(area))
        return false;
    // A record speaks for its cell only while the cell shows what it stamps.
    const QImage stamped = cellImage(*m);
    return !stamped.isNull() && v.picture.copy(area).convertToFormat(QImage::Format_RGB32) == stamped;
}

void drawSheet(QPainter& p, const SheetView& v, const QRectF& target)
{
    const QSize size = sheetSize(v);
    const int lines = (size.height() - sheet::heightForLines(0)) / sheet::CellHeight;
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / size.width(), target.height() / size.height());
    p.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);

    // The header band: the fields' texts where a print puts them, or the pixels
    // the picture came with.
    const QRect band(0, 0, sheet::Width, sheet::HeaderRows);
    if (v.header) {
        const QRect strip = sheet::stripDestination(sheet::PrintStripLeft);
        p.save();
        p.translate(strip.topLeft());
        p.scale(double(strip.width()) / sheet::StripWidth, 1.0);
        drawFields(p, *v.header);
        p.restore();
    } else if (!allWhite(v.picture, band)) {
        drawPixels(p, v.picture, band);
    }

    // The grid lines, one sheet pixel wide.
    const QColor black(Qt::black);
    const int gridBottom = sheet::HeaderRows + sheet::CellHeight * lines;
    for (int j = 0; j <= lines; ++j)
        p.fillRect(QRectF(0, sheet::HeaderRows + sheet::CellHeight * j, sheet::Width, 1), black);
    for (int k = 0; k <= sheet::Columns; ++k)
        p.fillRect(QRectF(sheet::CellWidth * k, sheet::HeaderRows, 1, gridBottom - sheet::HeaderRows + 1), black);

    for (int i = 0; i < lines * sheet::Columns; ++i) {
        const QRect area = sheet::stampDestination(sheet::cellOf(i));
        if (drawnFromRecord(v, i)) {
            // At the template's own size: its frame falls on the grid lines and
            // every line on whole sheet pixels, sharp at any scale. (The picture
            // squeezes the template by a pixel each way.)
            drawMeasure(p, *v.records[size_t(i)],
                        QRectF(area.topLeft(), QSizeF(sheet::TemplateWidth, sheet::TemplateHeight)));
            continue;
        }
        // Inside its grid lines a cell nobody recorded is drawn as it is, unless
        // it is bare; its own grid lines then come with it.
        if (!allWhite(v.picture, area.adjusted(1, 1, 0, 0)))
            drawPixels(p, v.picture, area.adjusted(0, 0, 1, 1));
    }
    drawMargins(p, v.records, v.margins);
    p.restore();
}

void drawRecordedCells(QPainter& p, const SheetView& v, const QRect& area)
{
    for (int i = 0; i < chart::CellCount; ++i) {
        const QRect cell = sheet::stampDestination(sheet::cellOf(i));
        if (cell.intersects(area) && drawnFromRecord(v, i))
            drawMeasure(p, *v.records[size_t(i)], QRectF(cell));
    }
}

QImage sheetImage(const SheetView& v, int scale)
{
    scale = std::max(scale, 1);
    QImage image(sheetSize(v) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawSheet(p, v, QRectF(image.rect()));
    return image;
}

QImage headerStrip(const sheet::HeaderTexts& texts, const QImage& picture)
{
    const layout::ControlSpec& first = layout::control(layout::Id::Edit2);
    const layout::ControlSpec& vu = layout::control(layout::Id::Vu);
    const QPoint sheetTopLeft(vu.x, vu.y);
    QImage strip(sheet::StripWidth, sheet::StripHeight, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    // What the fields leave uncovered is the sheet beneath them.
    p.drawImage(QPoint(0, 0), picture, QRect(QPoint(first.x, first.y) - sheetTopLeft, strip.size()));
    drawFields(p, texts);
    return strip;
}

} // namespace render
