#include "render/Measure.h"
#include "render/BuiltInPictures.h"

#include "composer/Templates.h"
#include "layout/Roster.h"
#include "sheet/Geometry.h"
#include "sheet/Signs.h"
#include "ui/ColourRects.h"
#include "ui/Fonts.h"
#include "ui/Painting.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

namespace {

// Where the window stacks the control named `name`: the later it is created, the
// higher it lies. The roster is the one list of that order.
int stackRank(std::string_view name)
{
    const std::optional<layout::Id> id = layout::idNamed(name);
    return id ? int(layout::index(*id)) : int(layout::ControlCount);
}

// What a slot or marker's label needs to draw, worked out once: the symbol
// face's fitted font in particular costs a search of sizes.
struct SlotLook {
    ui::LabelStyle style;
    QFont drawing;       // for the marker's own caption
    QRect rect;          // on the template, after the marker fits itself to its caption
};

const SlotLook& slotLook(const composer::SlotPlace& place)
{
    static QHash<const composer::SlotPlace*, SlotLook> looks;
    auto found = looks.find(&place);
    if (found != looks.end())
        return *found;
    SlotLook look;
    look.style.font = ui::makeFont(place.font);
    look.style.family = QString::fromLatin1(place.font.family);
    look.style.color = QColor::fromRgb(composer::SlotTextColour);
    look.style.centered = place.centred;
    look.rect = place.rect;
    if (place.caption) {
        const QString caption = QString::fromLatin1(place.caption);
        look.rect.setSize(ui::labelAutoSize(look.style, caption, place.rect.width(), place.rect.size()));
        look.drawing = ui::labelDrawingFont(look.style, caption, look.rect.size());
    } else {
        look.drawing = look.style.font;
    }
    return *looks.insert(&place, look);
}

const QImage& picture(const char* name)
{
    static QHash<QByteArray, QImage> pictures;
    const QByteArray key(name);
    auto found = pictures.find(key);
    if (found == pictures.end())
        found = pictures.insert(key, builtInPicture(QString::fromLatin1(name)));
    return *found;
}

const QFont& labelFont(const sheet::LabelLook& look)
{
    static QHash<const sheet::LabelLook*, QFont> fonts;
    auto found = fonts.find(&look);
    if (found == fonts.end())
        found = fonts.insert(&look, ui::makeFont(look.font));
    return *found;
}

// A picture as filled rectangles, for a painter that scales it or keeps shapes
// (a PDF page, a printer): sharp at any size, and lines stay lines. Transparent
// pixels are left out; an opaque picture covers its whole box, white included.
struct Shapes {
    std::vector<ui::ColourRect> rects;
    bool opaque = true;
};

const Shapes& shapesOf(const QImage& image)
{
    static QHash<qint64, Shapes> cache;
    auto found = cache.find(image.cacheKey());
    if (found != cache.end())
        return *found;
    Shapes shapes;
    shapes.opaque = !image.hasAlphaChannel();
    QImage marked = image.convertToFormat(QImage::Format_ARGB32);
    if (!shapes.opaque) {
        // The rectangles skip white: white that covers is kept as a white a hair
        // off, what lets the picture beneath through as white.
        constexpr QRgb White = 0xFFFFFFFF, CoveringWhite = 0xFFFEFEFE;
        for (int y = 0; y < marked.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(marked.scanLine(y));
            for (int x = 0; x < marked.width(); ++x)
                row[x] = qAlpha(row[x]) < 128 ? White : row[x] == White ? CoveringWhite : row[x] | 0xFF000000u;
        }
    }
    shapes.rects = ui::colourRects(marked);
    return *cache.insert(image.cacheKey(), shapes);
}

bool keepsShapes(const QPainter& p)
{
    // The device transform counts a dense screen's scale too.
    return p.deviceTransform().type() > QTransform::TxTranslate
        || (p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Raster);
}

void drawPicture(QPainter& p, const QImage& image, const QRect& box, bool centred)
{
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    const QPoint at = box.topLeft() + ui::pictureOffset(box.size(), image.size(), centred);
    if (keepsShapes(p)) {
        const Shapes& shapes = shapesOf(image);
        p.setPen(Qt::NoPen);
        if (shapes.opaque)
            p.fillRect(QRect(at, image.size()), Qt::white);
        for (const ui::ColourRect& r : shapes.rects) {
            p.setBrush(QColor::fromRgb(r.colour));
            p.drawRect(QRectF(r.rect.translated(at)));
        }
    } else {
        p.drawImage(at, image);
    }
    p.restore();
}

// The division lines of each template, from end to end through the pixel
// centres, in the template's pixels: drawn as lines where the picture would
// show its stairs of grey pixels.
struct Division {
    int x0, y0, x1, y1;
};
constexpr Division Rising{1, 81, 127, 1};
constexpr Division Divisions[][2] = {
    {}, {Rising}, {Rising, {64, 41, 127, 81}}, {Rising, {1, 1, 64, 41}}, {Rising, {1, 1, 127, 81}}, {}, {}};
constexpr QRgb DivisionGrey = 0xFF808080u, DivisionSilver = 0xFFC0C0C0u;

void drawTemplate(QPainter& p, int templ, const QImage& image)
{
    if (!keepsShapes(p)) {
        drawPicture(p, image, QRect(QPoint(0, 0), image.size()), false);
        return;
    }
    // The frame and whatever else the picture holds, but the divisions' pixels;
    // made once, as its shapes are kept by the picture's key.
    static QHash<qint64, QImage> frames;
    auto found = frames.find(image.cacheKey());
    if (found == frames.end()) {
        QImage bare = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < bare.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(bare.scanLine(y));
            for (int x = 0; x < bare.width(); ++x)
                if (row[x] == DivisionGrey || row[x] == DivisionSilver)
                    row[x] = 0xFFFFFFFFu;
        }
        found = frames.insert(image.cacheKey(), bare);
    }
    // Only its lines: the white under them is the measure's own (drawMeasure),
    // and a white box edge against a line could grey it where a page is rasterised.
    p.save();
    p.setPen(Qt::NoPen);
    for (const ui::ColourRect& r : shapesOf(*found).rects) {
        p.setBrush(QColor::fromRgb(r.colour));
        p.drawRect(QRectF(r.rect));
    }
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(DivisionGrey), 1.0, Qt::SolidLine, Qt::FlatCap));
    for (const Division& d : Divisions[templ - 1])
        if (d.x1 > d.x0)
            p.drawLine(QPointF(d.x0 + 0.5, d.y0 + 0.5), QPointF(d.x1 + 0.5, d.y1 + 0.5));
    p.restore();
}

// One control's part of the measure, at its place in the stack.
struct Layer {
    int rank;
    enum { Template, Slot, Overlay } kind;
    const composer::SlotPlace* slot = nullptr;
    QString caption;
    const chart::Overlay* overlay = nullptr;
};

void drawLayer(QPainter& p, const chart::Measure& m, const Layer& layer)
{
    switch (layer.kind) {
    case Layer::Template: {
        drawTemplate(p, m.templ, picture(("Img" + std::to_string(m.templ)).c_str()));
        return;
    }
    case Layer::Slot: {
        const SlotLook& look = slotLook(*layer.slot);
        const QFont& font = layer.slot->caption ? look.drawing : look.style.font;
        ui::drawLabel(p, look.rect, look.style, font, layer.caption, true);
        return;
    }
    case Layer::Overlay: {
        const chart::Overlay& o = *layer.overlay;
        const QByteArray name = o.item.toLatin1();
        const sheet::Item* item = sheet::itemNamed(name.constData());
        if (!item)
            return;
        if (const sheet::LabelLook* look = sheet::labelLook(name.constData())) {
            ui::drawLineEdit(p, QRect(o.offset, item->size),
                             {labelFont(*look), QColor::fromRgb(look->color), QColor::fromRgb(look->back)}, o.text);
            return;
        }
        const QImage& image = picture(name.constData());
        // A centred picture keeps its control's size; the others' controls fit
        // their pictures.
        drawPicture(p, image, QRect(o.offset, item->centred ? item->size : image.size()), item->centred);
        return;
    }
    }
}

} // namespace

void drawMeasure(QPainter& p, const chart::Measure& m, const QRectF& target)
{
    if (m.templ < 1 || m.templ > composer::TemplateCount)
        return;
    std::vector<Layer> layers;
    layers.push_back({int(layout::index(layout::templatePictures[m.templ - 1])), Layer::Template, nullptr, {}, nullptr});
    const std::span<const composer::SlotPlace> specs = composer::slotsOf(m.templ);
    for (size_t i = 0; i < specs.size(); ++i)
        layers.push_back({stackRank(specs[i].name), Layer::Slot, &specs[i],
                          qsizetype(i) < m.chords.size() ? m.chords[qsizetype(i)] : composer::EmptySlot});
    if (const composer::SlotPlace* marker = composer::markerOf(m.templ))
        layers.push_back({stackRank(marker->name), Layer::Slot, marker, QString::fromLatin1(marker->caption)});
    for (const chart::Overlay& o : m.overlays)
        layers.push_back({stackRank(o.item.toStdString()), Layer::Overlay, nullptr, {}, &o});
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.rank < b.rank; });

    const QRect templ(0, 0, sheet::TemplateWidth, sheet::TemplateHeight);
    p.save();
    p.translate(target.topLeft());
    p.scale(target.width() / templ.width(), target.height() / templ.height());
    // Scaled, the pictures are filtered rather than sampled.
    if (p.transform().type() > QTransform::TxTranslate)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(templ, Qt::IntersectClip);
    if (keepsShapes(p)) {
        // Drawn as shapes, the template's lines come alone: white inside them.
        p.fillRect(templ.adjusted(1, 1, -1, -1), Qt::white);
    } else {
        // What the composer band shows where a picture leaves it uncovered.
        p.fillRect(templ, QColor::fromRgb(composer::BandColour));
    }
    for (const Layer& layer : layers)
        drawLayer(p, m, layer);
    p.restore();
}

QImage templateImage(const chart::Measure& m)
{
    QImage image(sheet::TemplateWidth, sheet::TemplateHeight, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(composer::BandColour));
    QPainter p(&image);
    drawMeasure(p, m, QRectF(image.rect()));
    return image;
}

QImage cellImage(const chart::Measure& m)
{
    if (m.templ < 1 || m.templ > composer::TemplateCount
        || composer::firstCompleteTemplate(chart::composerState(m)) != m.templ)
        return {};
    return sheet::andShrink(templateImage(m), QSize(sheet::CellWidth, sheet::CellHeight));
}

} // namespace render
