// The chord slots of templates 1 to 5: drops from the palette and the typed chord.
#include "mainwindow/Form1.h"
#include "ui/Lookup.h"

std::vector<ui::Label*> TForm1::templateSlots(int n) const
{
    using Slot = ui::Label* TForm1::*;
    static const std::vector<Slot> groups[] = {
        {&TForm1::Ed1},
        {&TForm1::Ed2G, &TForm1::Ed2D},
        {&TForm1::Ed3G, &TForm1::Ed3D, &TForm1::Ed3B},
        {&TForm1::Ed4G, &TForm1::Ed4H, &TForm1::Ed4D},
        {&TForm1::Ed5G, &TForm1::Ed5H, &TForm1::Ed5D, &TForm1::Ed5B},
    };
    std::vector<ui::Label*> group;
    if (n >= 1 && n <= int(std::size(groups)))
        for (Slot s : groups[n - 1])
            group.push_back(this->*s);
    return group;
}

std::vector<ui::Label*> TForm1::allSlots() const
{
    std::vector<ui::Label*> all;
    for (int n = 1; n <= 5; ++n)
        for (ui::Label* s : templateSlots(n))
            all.push_back(s);
    return all;
}

void TForm1::SlotDragOver(QObject*, QObject* Source, int, int, ui::DragState, bool& Accept)
{
    // The palette is the window's only string grid: exactly its drags are taken.
    Accept = dynamic_cast<ui::StringGridBase*>(Source) != nullptr;
}

void TForm1::SlotDragDrop(QObject* Sender, QObject*, int, int)
{
    ui::senderAs<ui::Label>(Sender)->setCaption(SGOr->cell(PaletteCol, PaletteRow));
}

void TForm1::SlotTypedChord(QObject* Sender)
{
    ui::senderAs<ui::Label>(Sender)->setCaption(Edit0->text());
}

void TForm1::bindSlotHandlers()
{
    for (ui::Label* slot : allSlots()) {
        slot->handlers().onDragOver = ui::handler(this, &TForm1::SlotDragOver);
        slot->handlers().onDragDrop = ui::handler(this, &TForm1::SlotDragDrop);
        // Ed1 takes the typed chord on a double click, the others on a click.
        (slot == Ed1 ? slot->handlers().onDblClick : slot->handlers().onClick) =
            ui::handler(this, &TForm1::SlotTypedChord);
    }
}
