// Undo and redo of the sheet; clearing, copying and pasting the current cell; the
// question before unsaved work would be lost.
#include "mainwindow/Form1.h"
#include "sheet/Header.h"

#include <QClipboard>
#include <QGuiApplication>

// ------------------------------------------------------------------ the sheet as the history sees it

QImage& TForm1::SheetCanvas::picture()
{
    return form_.Vu->image();
}

void TForm1::SheetCanvas::setPicture(const QImage& picture)
{
    form_.Vu->setImage(picture);
}

void TForm1::SheetCanvas::repaint(const QRect& area)
{
    form_.Vu->update(area);
}

document::HeaderFields TForm1::SheetCanvas::fields() const
{
    return {!(form_.Edit2->isHidden() && form_.Edit3->isHidden() && form_.Edit4->isHidden()),
            {form_.Edit2->text(), form_.Edit3->text(), form_.Edit4->text()}, form_.FieldsFromFile};
}

int TForm1::SheetCanvas::lines() const
{
    return form_.chosenLines();
}

void TForm1::SheetCanvas::setLines(int lines)
{
    if (lines == form_.chosenLines())
        return;
    form_.Choi->setText(sheet::choiceText(lines));
    form_.SheetHeight = sheet::heightForLines(lines);
}

void TForm1::SheetCanvas::setFields(const document::HeaderFields& fields)
{
    // Shown or hidden first: hiding the title's field while it has the focus
    // centres its text on the way out, which would pad the text given back.
    for (ui::Edit* field : {form_.Edit2, form_.Edit3, form_.Edit4})
        field->setVisible(fields.shown);
    form_.Edit2->setText(fields.texts.tempo);
    form_.Edit3->setText(fields.texts.title);
    form_.Edit4->setText(fields.texts.author);
    form_.FieldsFromFile = fields.fromFile;
}

// ------------------------------------------------------------------ wiring

void TForm1::bindEditHandlers()
{
    canvas_ = std::make_unique<SheetCanvas>(*this);
    history_ = std::make_unique<document::History>(*canvas_);
    history_->onChange = [this] { showCommands(); };
}

// ------------------------------------------------------------------ handlers

void TForm1::QuitterClick(QObject*)
{
    // The window that holds the form: closing it asks about unsaved work.
    window()->close();
}

void TForm1::AnnulClick(QObject*)
{
    history_->undo();
}

void TForm1::RetabClick(QObject*)
{
    history_->redo();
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
    history_->putCell(*cell, blank.copy(area), std::nullopt, document::clearStep(*cell));
}

void TForm1::CopyCell(QObject*)
{
    const std::optional<sheet::Cell> cell = currentCell();
    if (!cell)
        return;
    CopiedCell = Vu->image().copy(sheet::stampDestination(*cell));
    CopiedRecord = history_->record(*cell);
    QGuiApplication::clipboard()->setImage(CopiedCell);
    showCommands();   // a paste has something to put now
}

void TForm1::PasteCell(QObject*)
{
    const std::optional<sheet::Cell> cell = currentCell();
    if (!cell || CopiedCell.isNull())
        return;
    history_->putCell(*cell, CopiedCell, CopiedRecord, document::pasteStep(*cell));
}

bool TForm1::settleUnsavedWork()
{
    if (!history_->modified())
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
