// Stamping the finished measure into the sheet.
#include "mainwindow/Form1.h"
#include "composer/Templates.h"
#include "layout/Layout.h"
#include "sheet/Geometry.h"
#include "sheet/Signs.h"
#include "ui/Lookup.h"

// Captions are gathered per template in slot order, with the enabled state of Ed6 and Ed7;
// firstCompleteTemplate and measureFromComposer both read this state.
composer::ComposerState TForm1::composerState() const
{
    composer::ComposerState s;
    for (int n = 1; n <= 5; ++n)
        for (const ui::Label* slot : templateSlots(n))
            s.slotCaptions[n - 1] << slot->caption();
    s.marker6Enabled = Ed6->isEnabled();
    s.marker7Enabled = Ed7->isEnabled();
    return s;
}

// The press position is kept for VuDblClick, which finds the cell from it.
void TForm1::VuMouseDown(QObject*, ui::MouseButton, ui::ShiftState, int X, int Y)
{
    SheetX = X;
    SheetY = Y;
    showCurrentCell();
}

// Each item goes with its name and geometry; only edit fields carry their text, the others an
// empty one.
std::optional<chart::Measure> TForm1::composedMeasure() const
{
    QList<chart::PlacedItem> placed;
    for (const sheet::Item& item : sheet::items) {
        const QWidget* w = ui::childNamed(this, item.name);
        const auto* label = dynamic_cast<const ui::Edit*>(w);
        placed << chart::PlacedItem{QString::fromLatin1(item.name), w->geometry(), label ? label->text() : QString()};
    }
    return chart::measureFromComposer(composerState(), placed, layout::templateRect);
}

QImage TForm1::composedCell()
{
    // Index 0 is left empty so a template number from 1 to 7 picks its picture directly; 0 means
    // no template is complete.
    const ui::Picture* pictures[] = {nullptr, Img1, Img2, Img3, Img4, Img5, Img6, Img7};
    const int n = composer::firstCompleteTemplate(composerState());
    if (n == 0)
        return {};
    // The template's area is grabbed from the window at the template's size, then shrunk to one
    // cell.
    const QRect source(pictures[n]->pos(), QSize(sheet::TemplateWidth, sheet::TemplateHeight));
    return sheet::andShrink(grabClient(source), QSize(sheet::CellWidth, sheet::CellHeight));
}

void TForm1::VuDblClick(QObject*)
{
    // RowTop is updated even when no cell is found; a miss or an incomplete composer stamps
    // nothing.
    const sheet::CellSearch found = sheet::findCell(SheetX, SheetY);
    RowTop = found.rowTop;
    if (!found.cell)
        return;
    const QImage pixels = composedCell();
    if (pixels.isNull())
        return;
    // The pixels and the measure enter the history together as one step named for the cell.
    history().putCell(*found.cell, pixels, composedMeasure(), document::stampStep(*found.cell));
}

void TForm1::bindStampHandlers()
{
    Vu->handlers().onMouseDown = ui::handler(this, &TForm1::VuMouseDown);
    Vu->handlers().onDblClick = ui::handler(this, &TForm1::VuDblClick);
}
