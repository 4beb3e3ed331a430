// Typed measures and whole grids reach the sheet drawn by the measure renderer,
// which gives the pixels a double click on the composer gives; the composer
// itself only shows a measure while the cell editor reads it.
#include "mainwindow/Form1.h"
#include "layout/Layout.h"
#include "render/Measure.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "sheet/Signs.h"
#include "ui/Lookup.h"

#include <QApplication>

namespace {

// Everything a measure's pixels depend on.
QString cellKey(const chart::Measure& m)
{
    QString key = QString::number(m.templ);
    for (const QString& chord : m.chords)
        key += u'\x1e' + chord;
    for (const chart::Overlay& o : m.overlays)
        key += QStringLiteral("\x1f%1 %2 %3 ").arg(o.item).arg(o.offset.x()).arg(o.offset.y()) + o.text;
    return key;
}

// A few sheets' worth: the cells typed in one session.
constexpr qsizetype CellCacheSize = 512;

} // namespace

TForm1::ComposerMemo TForm1::rememberComposer() const
{
    ComposerMemo memo;
    std::vector<ui::Label*> labels = allSlots();
    labels.insert(labels.end(), {Ed6, Ed7});
    for (const ui::Label* l : labels) {
        memo.captions << l->caption();
        memo.enabled << l->isEnabled();
    }
    for (const sheet::Item& item : sheet::items)
        memo.places << ui::childNamed(this, item.name)->pos();
    for (const ui::Edit* label : {Sup, Sup2, Sup3, TL})
        memo.labelTexts << label->text();
    memo.choice = Choi->text();
    memo.lines = document().lines();
    return memo;
}

void TForm1::restoreComposer(const ComposerMemo& memo)
{
    std::vector<ui::Label*> labels = allSlots();
    labels.insert(labels.end(), {Ed6, Ed7});
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i]->setCaption(memo.captions[qsizetype(i)]);
        ui::setControlEnabled(labels[i], memo.enabled[qsizetype(i)]);
    }
    for (size_t i = 0; i < sheet::items.size(); ++i)
        ui::childNamed(this, sheet::items[i].name)->move(memo.places[qsizetype(i)]);
    ui::Edit* const texts[] = {Sup, Sup2, Sup3, TL};
    for (qsizetype i = 0; i < memo.labelTexts.size(); ++i)
        if (texts[i]->text() != memo.labelTexts[i])
            texts[i]->setText(memo.labelTexts[i]);
    if (Choi->text() != memo.choice)
        Choi->setText(memo.choice);
    document().setLines(memo.lines);
}

void TForm1::composeMeasure(const chart::Measure& m)
{
    // A label laid by hand leaves the focus on the palette (the drop rule); one
    // that kept it would show its caret in the stamp.
    for (ui::Edit* label : {Sup, Sup2, Sup3, TL})
        if (label->hasFocus())
            ui::moveFocus(SGOr);
    chooseTemplate(m.templ);
    const std::vector<ui::Label*> boxes = templateSlots(m.templ);
    for (size_t i = 0; i < boxes.size() && qsizetype(i) < m.chords.size(); ++i)
        boxes[i]->setCaption(m.chords[qsizetype(i)]);
    const QPoint origin = layout::templateRect(m.templ).topLeft();
    for (const chart::Overlay& o : m.overlays) {
        QWidget* item = ui::childNamed(this, o.item);
        item->move(origin + o.offset);
        if (auto* label = dynamic_cast<ui::Edit*>(item))
            label->setText(o.text);
    }
}

QImage TForm1::measureCell(const chart::Measure& m)
{
    const QString key = cellKey(m);
    const auto cached = cellCache_.constFind(key);
    if (cached != cellCache_.constEnd())
        return *cached;
    const QImage pixels = render::cellImage(m);
    if (cellCache_.size() >= CellCacheSize)
        cellCache_.clear();
    cellCache_.insert(key, pixels);
    return pixels;
}

void TForm1::stampMeasure(const chart::Measure& m, const sheet::Cell& cell)
{
    const QImage pixels = measureCell(m);
    if (!pixels.isNull())
        history().putCell(cell, pixels, m, document::stampStep(cell));
}

QImage TForm1::stampedPicture(const chart::Sheet& s, QImage base)
{
    for (int i = 0; i < chart::CellCount; ++i) {
        const std::optional<chart::Measure>& m = s.cells[size_t(i)];
        if (!m)
            continue;
        const QImage pixels = measureCell(*m);
        if (!pixels.isNull())
            document::putPixels(base, sheet::stampDestination(sheet::cellOf(i)).topLeft(), pixels);
    }
    return base;
}

void TForm1::stampSheet(const chart::Sheet& s, const QImage& blank, const QString& stepText, bool keepFields,
                        std::optional<int> linesBefore)
{
    const QImage picture = stampedPicture(s, sheet::withRows(blank, sheet::Height));
    // The header fields as a new sheet shows them, with the texts the grid gives.
    // The lines the grid fills do not choose how many are saved: a song typed
    // short and saved so could not be continued below.
    showSheet(picture, {true, document().headerFor(s, keepFields)}, stepText, document::recordsOf(s), linesBefore);
}
