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
