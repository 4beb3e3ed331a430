// The chord slots of templates 1 to 5: drops from the palette and the typed chord.
#include "app/Form1.h"

void TForm1::SlotDragOver(QObject*, QObject* Source, int, int, ui::DragState, bool& Accept)
{
    // The palette is the window's only string grid: exactly its drags are taken.
    Accept = dynamic_cast<ui::StringGridBase*>(Source) != nullptr;
}

void TForm1::SlotDragDrop(QObject* Sender, QObject*, int, int)
{
    dynamic_cast<ui::Label*>(Sender)->setCaption(SGOr->cell(PaletteCol, PaletteRow));
}

void TForm1::SlotTypedChord(QObject* Sender)
{
    dynamic_cast<ui::Label*>(Sender)->setCaption(Edit0->text());
}

void TForm1::bindSlotHandlers()
{
    for (ui::Label* slot : {Ed1, Ed2G, Ed2D, Ed3G, Ed3D, Ed3B, Ed4G, Ed4H, Ed4D, Ed5G, Ed5H, Ed5D, Ed5B}) {
        slot->handlers().onDragOver = ui::handler(this, &TForm1::SlotDragOver);
        slot->handlers().onDragDrop = ui::handler(this, &TForm1::SlotDragDrop);
        // Ed1 takes the typed chord on a double click, the others on a click.
        (slot == Ed1 ? slot->handlers().onDblClick : slot->handlers().onClick) =
            ui::handler(this, &TForm1::SlotTypedChord);
    }
}
