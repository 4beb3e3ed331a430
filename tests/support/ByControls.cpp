#include "tests/support/ByControls.h"
#include "layout/Layout.h"
#include "mainwindow/Form1.h"
#include "sheet/Geometry.h"
#include "ui/Lookup.h"

namespace testing {

void composeByControls(TForm1& w, const chart::Measure& m)
{
    // A label laid by hand leaves the focus on the palette (the drop rule); one
    // that kept it would show its caret in the grab.
    const std::initializer_list<ui::Edit*> labels = {testing::parts(w).Sup, testing::parts(w).Sup2, testing::parts(w).Sup3, testing::parts(w).TL};
    for (ui::Edit* label : labels)
        if (label->hasFocus())
            ui::moveFocus(testing::parts(w).SGOr);
    w.chooseTemplate(m.templ);
    // A line edit scrolls a text wider than itself from where its last paint left
    // it: each label is painted once with the short text it starts with, as a
    // fresh composer shows it, before it takes the measure's text.
    for (ui::Edit* label : labels)
        w.grabClient(label->geometry());
    const std::vector<ui::Label*> boxes = w.templateSlots(m.templ);
    for (size_t i = 0; i < boxes.size() && qsizetype(i) < m.chords.size(); ++i)
        boxes[i]->setCaption(m.chords[qsizetype(i)]);
    const QPoint origin = layout::templateRect(m.templ).topLeft();
    for (const chart::Overlay& o : m.overlays) {
        QWidget* item = ui::childNamed(&w, o.item);
        item->move(origin + o.offset);
        if (auto* label = dynamic_cast<ui::Edit*>(item))
            label->setText(o.text);
    }
}

QImage composerGrab(TForm1& w, const chart::Measure& m)
{
    composeByControls(w, m);
    return w.grabClient(layout::templateRect(m.templ));
}

QImage composerCell(TForm1& w, const chart::Measure& m)
{
    return sheet::andShrink(composerGrab(w, m), QSize(sheet::CellWidth, sheet::CellHeight));
}

} // namespace testing
