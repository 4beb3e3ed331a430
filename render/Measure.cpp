#include "render/Measure.h"
#include "render/BuiltInPictures.h"

#include "composer/Templates.h"
#include "layout/Roster.h"
#include "sheet/Geometry.h"
#include "sheet/Signs.h"
#include "ui/Fonts.h"
#include "ui/Painting.h"

#include <QHash>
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

const SlotLook& slotLook(const composer::SlotPlace& spec)
{
    static QHash<const composer::SlotPlace*, SlotLook> looks;
    auto found = looks.find(&spec);
    if (found != looks.end())
        return *found;
    SlotLook look;
    look.style.font = ui::makeFont(spec.font);
    look.style.family = QString::fromLatin1(spec.font.family);
    look.style.color = QColor::fromRgb(composer::SlotTextColour);
    look.style.centered = spec.centred;
    look.rect = spec.rect;
    if (spec.caption) {
        const QString caption = QString::fromLatin1(spec.caption);
        look.rect.setSize(ui::labelAutoSize(look.style, caption, spec.rect.width(), spec.rect.size()));
        look.drawing = ui::labelDrawingFont(look.style, caption, look.rect.size());
    } else {
        look.drawing = look.style.font;
    }
    return *looks.insert(&spec, look);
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

void drawPicture(QPainter& p, const QImage& image, const QRect& box, bool centred)
{
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.drawImage(box.topLeft() + ui::pictureOffset(box.size(), image.size(), centred), image);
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
        const QImage& image = picture(("Img" + std::to_string(m.templ)).c_str());
        drawPicture(p, image, QRect(QPoint(0, 0), image.size()), false);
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
    layers.push_back({int(layout::index(layout::templatePictures[m.templ - 1])), Layer::Template});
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
    // What the composer band shows where a picture leaves it uncovered.
    p.fillRect(templ, QColor::fromRgb(composer::BandColour));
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
