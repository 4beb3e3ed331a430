// The window's commands, each one QAction: one table gives its text, keys,
// tooltip, glyph and handler. Its button, its entry in the sheet's context menu
// and its keys all trigger that action, and showCommands() says when each can run.
#include "mainwindow/Form1.h"
#include "layout/Layout.h"
#include "ui/Command.h"
#include "ui/EditKeys.h"
#include "ui/Lookup.h"

#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <stdexcept>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Where the sheet's context menu offers a command: its sections, top to bottom,
// each in the table's order.
enum class Offered { No, Cell, Typing, Sheet };

struct CommandSpec {
    const char* name;               // its button's name when it has one
    QList<QKeySequence> keys;       // the window's keys for it
    QString what;                   // what it does: its tooltip, and its text without a button
    void (TForm1::*run)(QObject*);
    Offered offered = Offered::No;
    // What its keys do instead in a text box being worked in; null when they run
    // the command from there too.
    void (*inTextBox)(QLineEdit*) = nullptr;
    // The key the sheet itself takes for it, when the window has none.
    const char* sheetKey = nullptr;
};

const std::vector<CommandSpec>& commands()
{
    using K = QKeySequence;
    static const std::vector<CommandSpec> c = {
        {"Nouv", {K(Qt::CTRL | Qt::Key_N)}, u8("Commencer une nouvelle grille"), &TForm1::NouvClick},
        {"SpeedButton1", {K(Qt::CTRL | Qt::Key_O)}, u8("Charger une grille enregistrée"), &TForm1::SpeedButton1Click},
        {"Sav", {K(Qt::CTRL | Qt::Key_S)}, u8("Enregistrer la grille"), &TForm1::SavClick},
        {"Impri", {K(Qt::CTRL | Qt::Key_P)}, u8("Imprimer la grille"), &TForm1::ImpriClick},
        {"Aid2", {K(Qt::Key_F1)}, u8("Ouvrir l'aide"), &TForm1::Aid2Click},
        {"Annul", {K(Qt::CTRL | Qt::Key_Z)}, u8("Annuler"), &TForm1::AnnulClick, Offered::No,
         [](QLineEdit* e) { e->undo(); }},
        {"Retab", {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, u8("Rétablir"), &TForm1::RetabClick,
         Offered::No, [](QLineEdit* e) { e->redo(); }},
        {"Effacer", {K(Qt::Key_Delete)}, u8("Effacer la mesure"), &TForm1::ClearCell, Offered::Cell,
         [](QLineEdit* e) { e->del(); }},
        {"Copier", {K(Qt::CTRL | Qt::Key_C)}, u8("Copier la mesure"), &TForm1::CopyCell, Offered::Cell,
         [](QLineEdit* e) { e->copy(); }},
        {"Coller", {K(Qt::CTRL | Qt::Key_V)}, u8("Coller la mesure"), &TForm1::PasteCell, Offered::Cell,
         [](QLineEdit* e) { e->paste(); }},
        {"Mesure", {}, u8("Saisir la mesure"), &TForm1::TypeMeasure, Offered::Typing, nullptr, "Entrée"},
        {"SaisGrille", {K(Qt::CTRL | Qt::Key_E)}, u8("Saisir la grille"), &TForm1::SaisGrilleClick, Offered::Typing},
        {"Transposer", {K(Qt::CTRL | Qt::Key_T)}, u8("Transposer la grille"), &TForm1::TransposerClick,
         Offered::Sheet},
        {"ExportChordPro", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, u8("Exporter en ChordPro…"),
         &TForm1::ExportChordPro, Offered::Sheet},
        {"ExportPdf", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, u8("Exporter en PDF…"), &TForm1::ExportPdf,
         Offered::Sheet},
        {"Quitter", {K(Qt::CTRL | Qt::Key_Q)}, u8("Quitter"), &TForm1::QuitterClick},
    };
    return c;
}

std::size_t indexOf(std::string_view name)
{
    const std::vector<CommandSpec>& c = commands();
    const auto found = std::find_if(c.begin(), c.end(), [&](const CommandSpec& s) { return name == s.name; });
    if (found == c.end())
        throw std::logic_error("the window has no command named " + std::string(name));
    return std::size_t(found - c.begin());
}

// Whether the layout gives the command a button of its own.
bool hasButton(const CommandSpec& c)
{
    const std::optional<layout::Id> id = layout::idNamed(c.name);
    return id && layout::kindOf(*id) == layout::Kind::SpeedButton;
}

// The keys as the desktop writes them, "Ctrl+Y, Ctrl+Shift+Z"; the sheet's own
// key for a command the window has none for.
QString keysText(const CommandSpec& c)
{
    if (c.sheetKey)
        return u8(c.sheetKey);
    QStringList keys;
    for (const QKeySequence& k : c.keys)
        keys << k.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

// What it does, the detail after a colon when there is one, then its keys in brackets.
QString tooltip(const CommandSpec& c, const QString& detail = {})
{
    return c.what + (detail.isEmpty() ? QString() : QStringLiteral(" : ") + detail) + QStringLiteral(" (")
        + keysText(c) + u')';
}

// A menu entry's text: the label, then the keys after a tab, where menus show them.
QString entryText(const CommandSpec& c, const QString& label)
{
    return label + u'\t' + keysText(c);
}

} // namespace

void TForm1::bindActions()
{
    std::vector<ui::TextBoxKeys> textBoxKeys;
    QList<QKeySequence> windowKeys;
    for (const CommandSpec& c : commands()) {
        ui::SpeedButton* button = hasButton(c) ? ui::childNamed<ui::SpeedButton>(this, c.name) : nullptr;
        // A handler gets the button as its sender, as a click on it always gave.
        QObject* sender = button ? static_cast<QObject*>(button) : this;
        auto* action = new ui::Command(this, [this, run = c.run, sender] {
            // Any command ends the typing of a measure first, with nothing stamped.
            cancelCellEditor();
            (this->*run)(sender);
        });
        action->setObjectName(QString::fromLatin1(c.name));
        // A button's command is named in menus as the button is.
        action->setText(entryText(c, button ? button->caption() : c.what));
        action->setShortcuts(c.keys);
        action->setToolTip(tooltip(c));
        if (button) {
            if (!button->glyph().isNull())
                action->setIcon(QIcon(QPixmap::fromImage(button->glyph())));
            // The sheet's menu shows texts alone.
            action->setIconVisibleInMenu(false);
            button->setAction(action);
        }
        actions_.push_back(action);
        if (c.inTextBox)
            textBoxKeys.push_back({c.keys, c.inTextBox});
        else
            windowKeys += c.keys;
    }
    editKeys_ = new ui::EditKeys(this, Vu, std::move(textBoxKeys));
    editKeys_->setWindowKeys(windowKeys);
    Vu->handlers().onContextPopup = ui::handler(this, &TForm1::VuContextPopup);
    showCommands();
}

QAction* TForm1::action(std::string_view name) const
{
    const std::size_t i = indexOf(name);
    if (i >= actions_.size())
        throw std::logic_error("the window's commands are not made yet: " + std::string(name));
    return actions_[i];
}

void TForm1::showCommands()
{
    const std::vector<CommandSpec>& c = commands();
    if (actions_.size() != c.size())
        return;   // before the commands are made: they are shown once made
    action("Annul")->setEnabled(history().canUndo());
    action("Retab")->setEnabled(history().canRedo());
    action("Annul")->setToolTip(tooltip(c[indexOf("Annul")], history().undoText()));
    action("Retab")->setToolTip(tooltip(c[indexOf("Retab")], history().redoText()));
    // The current cell's commands need one; a paste, a measure copied before.
    const std::optional<sheet::Cell> cell = currentCell();
    action("Effacer")->setEnabled(cell.has_value());
    action("Copier")->setEnabled(cell.has_value());
    action("Coller")->setEnabled(cell && !CopiedCell.isNull());
    // A cell that knows its measure offers its text to correct.
    const bool known = cell && document().record(*cell);
    action("Mesure")->setEnabled(cell.has_value());
    action("Mesure")->setText(
        entryText(c[indexOf("Mesure")], known ? u8("Corriger la mesure") : u8("Saisir la mesure")));
}

void TForm1::VuContextPopup(QObject*, int X, int Y)
{
    // The right press that asked for the menu has already made its cell current.
    showCommands();
    QMenu menu(this);
    Offered section = Offered::No;
    const std::vector<CommandSpec>& c = commands();
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i].offered == Offered::No)
            continue;
        if (section != Offered::No && c[i].offered != section)
            menu.addSeparator();
        section = c[i].offered;
        menu.addAction(actions_[i]);
    }
    // The chosen entry triggers its action.
    menu.exec(Vu->mapToGlobal(QPoint(X, Y)));
}

void TForm1::TypeMeasure(QObject*)
{
    openCellEditor(QString());
}
