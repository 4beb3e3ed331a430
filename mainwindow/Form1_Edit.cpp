// Undo and redo of the sheet; clearing, copying and pasting the current cell; the
// question before unsaved work would be lost.
#include "mainwindow/Form1.h"
#include "sheet/Header.h"

#include <QClipboard>
#include <QGuiApplication>

// ------------------------------------------------------------------ handlers

void TForm1::QuitterClick(QObject*)
{
    // The window that holds the form: closing it asks about unsaved work.
    window()->close();
}

void TForm1::AnnulClick(QObject*)
{
    history().undo();
}

void TForm1::RetabClick(QObject*)
{
    history().redo();
}

std::optional<sheet::Cell> TForm1::currentCell() const
{
    // Before any press the keys start from the first cell, which the sheet shows
    // framed as the window opens.
    if (SheetX == 0 && SheetY == 0)
        return sheet::Cell{0, 0};
    return sheet::findCell(SheetX, SheetY).cell;
}

void TForm1::ClearCell(QObject*)
{
    const std::optional<sheet::Cell> cell = currentCell();
    if (!cell)
        return;
    // The cell as a new sheet has it, grid lines included, from the same file.
    const QImage blank = readBlankSheet();
    const QRect area = sheet::stampDestination(*cell);
    history().putCell(*cell, blank.copy(area), std::nullopt, document::clearStep(*cell));
}

void TForm1::CopyCell(QObject*)
{
    const std::optional<sheet::Cell> cell = currentCell();
    if (!cell)
        return;
    CopiedCell = document().picture().copy(sheet::stampDestination(*cell));
    CopiedRecord = document().record(*cell);
    QGuiApplication::clipboard()->setImage(CopiedCell);
    showCommands();   // a paste has something to put now
}

void TForm1::PasteCell(QObject*)
{
    const std::optional<sheet::Cell> cell = currentCell();
    if (!cell || CopiedCell.isNull())
        return;
    history().putCell(*cell, CopiedCell, CopiedRecord, document::pasteStep(*cell));
}

bool TForm1::settleUnsavedWork()
{
    if (!history().modified())
        return true;
    switch (services().dialogs->askYesNoCancel(document::modifiedQuestion())) {
    case ui::Answer::Yes:
        return saveSheet();
    case ui::Answer::No:
        return true;
    default:   // Annuler, or the box closed
        return false;
    }
}
