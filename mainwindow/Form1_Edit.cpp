// Undo and redo of the sheet; clearing, copying and pasting the current cell; the
// window's keyboard shortcuts; the question before unsaved work would be lost.
#include "mainwindow/Form1.h"
#include "layout/Layout.h"
#include "sheet/Header.h"
#include "ui/Drag.h"
#include "ui/EditKeys.h"
#include "ui/Guard.h"
#include "ui/Lookup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>

// ------------------------------------------------------------------ wiring

namespace {
using Command = void (TForm1::*)(QObject*);

// The sheet's commands that have no button, by the name the shortcut table gives
// them: those of the current cell, and those of the whole sheet.
struct SheetCommand {
    Command run = nullptr;
    bool onCell = false;   // works on the current cell, and only with one
    bool inMenu = true;    // offered by the sheet's context menu
    explicit operator bool() const { return run != nullptr; }
};

SheetCommand sheetCommand(const QByteArray& target)
{
    if (target == "Effacer")
        return {&TForm1::ClearCell, true};
    if (target == "Copier")
        return {&TForm1::CopyCell, true};
    if (target == "Coller")
        return {&TForm1::PasteCell, true};
    if (target == "ExportChordPro")
        return {&TForm1::ExportChordPro, false};
    if (target == "Quitter")
        return {&TForm1::QuitterClick, false, false};
    return {};
}
} // namespace

void TForm1::bindEditHandlers()
{
    Annul->handlers().onClick = ui::handler(this, &TForm1::AnnulClick);
    Retab->handlers().onClick = ui::handler(this, &TForm1::RetabClick);
    Vu->handlers().onContextPopup = ui::handler(this, &TForm1::VuContextPopup);

    QList<QKeySequence> editingKeys, windowKeys;
    for (const layout::ShortcutSpec& s : layout::shortcuts()) {
        if (sheetCommand(s.target).onCell || qstrcmp(s.target, "Annul") == 0 || qstrcmp(s.target, "Retab") == 0)
            editingKeys += s.keys;
        else
            windowKeys += s.keys;
        for (const QKeySequence& keys : s.keys) {
            auto* shortcut = new QShortcut(keys, this);
            const char* target = s.target;
            connect(shortcut, &QShortcut::activated, this,
                    [this, target] { ui::guarded(this, [&] { runShortcut(target); }); });
        }
        if (!sheetCommand(s.target))
            ui::childNamed<ui::SpeedButton>(this, s.target)->setToolTip(layout::tooltip(s));
    }
    editKeys_ = new ui::EditKeys(this, Vu, editingKeys);
    editKeys_->setWindowKeys(windowKeys);
    showHistory();
}

void TForm1::runShortcut(const char* target)
{
    // A step taken in the middle of a drag or of a sign's move would land under
    // it; the keys wait for the mouse to be done.
    if (ui::pointerBusy())
        return;
    const QByteArray name(target);
    QLineEdit* field = ui::focusedTextField(this);
    if (field && !editKeys_->toWindow()) {
        // In a text box being worked in these keys edit its text. Qt's text boxes
        // take most of them before any shortcut sees them, but which ones depends
        // on the desktop (Ctrl+Y is not "redo" everywhere): the rest come here.
        if (name == "Annul")
            return field->undo();
        if (name == "Retab")
            return field->redo();
        if (name == "Effacer")
            return field->del();
        if (name == "Copier")
            return field->copy();
        if (name == "Coller")
            return field->paste();
    }
    // Any other command ends the typing of a measure first, with nothing stamped.
    cancelCellEditor();
    if (const SheetCommand command = sheetCommand(name))
        return (this->*command.run)(this);
    // Exactly what a click on the button runs.
    auto* button = ui::childNamed<ui::SpeedButton>(this, target);
    if (button->isEnabled() && button->handlers().onClick)
        button->handlers().onClick(button);
}

void TForm1::showHistory()
{
    ui::setControlEnabled(Annul, history().canUndo());
    ui::setControlEnabled(Retab, history().canRedo());
    Annul->setToolTip(layout::tooltip(layout::shortcut("Annul"), history().undoText()));
    Retab->setToolTip(layout::tooltip(layout::shortcut("Retab"), history().redoText()));
}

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

void TForm1::VuContextPopup(QObject*, int X, int Y)
{
    // The right press that asked for the menu has already made its cell current.
    const bool onCell = currentCell().has_value();
    QMenu menu(this);
    for (const layout::ShortcutSpec& s : layout::shortcuts()) {
        const SheetCommand command = sheetCommand(s.target);
        if (!command.onCell)
            continue;
        // The keys are shown, not bound: the window's shortcuts already run them.
        QAction* entry = menu.addAction(s.what + u'\t' + layout::keysText(s));
        entry->setData(QByteArray(s.target));
        entry->setEnabled(onCell && (command.run != &TForm1::PasteCell || !CopiedCell.isNull()));
    }
    // Typing: a measure into this cell, or the whole grid.
    menu.addSeparator();
    // A cell that knows its measure offers its text to correct.
    const bool known = onCell && history().record(*currentCell());
    QAction* typeMeasure = menu.addAction(known ? QStringLiteral("Corriger la mesure\tEntrée")
                                                : QStringLiteral("Saisir la mesure\tEntrée"));
    typeMeasure->setEnabled(onCell);
    const layout::ShortcutSpec& grid = layout::shortcut("SaisGrille");
    QAction* typeGrid = menu.addAction(grid.what + u'\t' + layout::keysText(grid));
    // The whole sheet's commands: its chords moved, under the button's name, then
    // those without a button.
    menu.addSeparator();
    const layout::ShortcutSpec& transposeKeys = layout::shortcut("Transposer");
    QAction* transpose = menu.addAction(Transposer->caption() + u'\t' + layout::keysText(transposeKeys));
    for (const layout::ShortcutSpec& s : layout::shortcuts()) {
        const SheetCommand command = sheetCommand(s.target);
        if (command && !command.onCell && command.inMenu)
            menu.addAction(s.what + u'\t' + layout::keysText(s))->setData(QByteArray(s.target));
    }
    const QAction* chosen = menu.exec(Vu->mapToGlobal(QPoint(X, Y)));
    if (!chosen)
        return;
    if (chosen == typeMeasure)
        return openCellEditor(QString());
    if (chosen == typeGrid)
        return SaisGrilleClick(this);
    if (chosen == transpose)
        return TransposerClick(this);
    (this->*sheetCommand(chosen->data().toByteArray()).run)(this);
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
    CopiedCell = Vu->image().copy(sheet::stampDestination(*cell));
    CopiedRecord = history().record(*cell);
    QGuiApplication::clipboard()->setImage(CopiedCell);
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
