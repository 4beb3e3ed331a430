// The chord palette and the chord entry box.
#include "mainwindow/Form1.h"
#include "ui/Drag.h"

#include <utility>

// The pressed cell is kept even off the grid, since SlotDragDrop reads PaletteCol and PaletteRow
// when a drag lands; only a cell with a non-negative column and a row from 0 to 8 starts one.
void TForm1::SGOrMouseDown(QObject*, ui::MouseButton, ui::ShiftState, int X, int Y)
{
    const QPoint cell = SGOr->cellAt(X, Y);
    PaletteCol = cell.x();
    PaletteRow = cell.y();
    if (PaletteCol >= 0 && PaletteRow >= 0 && PaletteRow < 9)
        ui::DragController::instance().beginDrag(SGOr, 4);
}

void TForm1::appendSymbol(const ui::Label* button)
{
    // The typing limit does not apply: the symbol is added whatever the length.
    Edit0->setText(Edit0->text() + button->caption());
}

// Each symbol label appends its own caption to the chord entry box.
void TForm1::Label12Click(QObject*) { appendSymbol(Label12); }
void TForm1::Label13Click(QObject*) { appendSymbol(Label13); }
void TForm1::Label14Click(QObject*) { appendSymbol(Label14); }

// A double click clears the entry box whose text SlotTypedChord copies into a slot.
void TForm1::Edit0DblClick(QObject*)
{
    Edit0->setText(QString());
}

// The palette, the three symbol labels and Edit0 must already exist, as each is dereferenced here.
void TForm1::bindPaletteHandlers()
{
    SGOr->handlers().onMouseDown = ui::handler(this, &TForm1::SGOrMouseDown);
    using Handler = void (TForm1::*)(QObject*);
    const std::pair<ui::Label*, Handler> symbols[] = {
        {Label12, &TForm1::Label12Click}, {Label13, &TForm1::Label13Click}, {Label14, &TForm1::Label14Click}};
    for (const auto& [symbol, click] : symbols)
        symbol->handlers().onClick = ui::handler(this, click);
    Edit0->handlers().onDblClick = ui::handler(this, &TForm1::Edit0DblClick);
}
