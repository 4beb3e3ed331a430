// The chord palette and the chord entry box.
#include "app/Form1.h"
#include "ui/Drag.h"

// Stores the grid cell under the pointer in PaletteCol and PaletteRow even when it is outside the
// grid. A drag starts only for a cell with a non-negative column and a row from 0 to 8.
void TForm1::SGOrMouseDown(QObject*, ui::MouseButton, ui::ShiftState, int X, int Y)
{
    const QPoint cell = SGOr->cellAt(X, Y);
    PaletteCol = cell.x();
    PaletteRow = cell.y();
    if (PaletteCol >= 0 && PaletteRow >= 0 && PaletteRow < 9)
        ui::DragController::instance().beginDrag(SGOr, 4);
}

static void appendCaption(ui::Edit* edit, const ui::Label* button)
{
    // The typing limit does not apply: the symbol is added whatever the length.
    edit->setText(edit->text() + button->caption());
}

void TForm1::Label12Click(QObject*)
{
    appendCaption(Edit0, Label12);
}

void TForm1::Label13Click(QObject*)
{
    appendCaption(Edit0, Label13);
}

void TForm1::Label14Click(QObject*)
{
    appendCaption(Edit0, Label14);
}

// A double-click clears the chord entry box.
void TForm1::Edit0DblClick(QObject*)
{
    Edit0->setText(QString());
}

void TForm1::bindPaletteHandlers()
{
    // Connects the palette grid, the three symbol labels and the entry box to their handlers.
    SGOr->handlers().onMouseDown = ui::handler(this, &TForm1::SGOrMouseDown);
    Label12->handlers().onClick = ui::handler(this, &TForm1::Label12Click);
    Label13->handlers().onClick = ui::handler(this, &TForm1::Label13Click);
    Label14->handlers().onClick = ui::handler(this, &TForm1::Label14Click);
    Edit0->handlers().onDblClick = ui::handler(this, &TForm1::Edit0DblClick);
}
