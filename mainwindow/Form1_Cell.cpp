// The current cell of the sheet, shown and moved with the keys, and the one-line
// editor that types a measure into it.
#include "mainwindow/Form1.h"
#include "chart/Grid.h"
#include "sheet/Geometry.h"
#include "ui/EditKeys.h"
#include "ui/ScrollHost.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <algorithm>

namespace {

// The cell `step` cells on in reading order: after a line's eighth comes the next
// line's first. The sheet's first and last cells are as far as it goes.
sheet::Cell stepped(const sheet::Cell& cell, int step)
{
    const int last = sheet::Columns * sheet::Lines - 1;
    return sheet::cellOf(std::clamp(sheet::cellIndex(cell) + step, 0, last));
}

// The reason a measure is refused, for the cell alone: the place in the text is
// the editor's one line and its one measure.
QString reasonText(const chart::Error& e)
{
    const QString where = chart::where(e.line, e.measure);
    QString why = e.message.startsWith(where) ? e.message.mid(where.size()) : e.message;
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    return why;
}

// The sheet's own keys: where each takes the current cell, or else the command it
// runs: Entrée types the cell's measure, Espace plays the sheet from it. The same
// keys reach the sheet from a text box that kept the focus after a press on the
// sheet.
struct SheetKey {
    int key;
    sheet::Cell (*to)(const sheet::Cell&);
    const char* command = "Mesure";
};
const SheetKey sheetKeys[] = {
    {Qt::Key_Left, [](const sheet::Cell& c) { return sheet::Cell{c.column - 1, c.line}; }},
    {Qt::Key_Right, [](const sheet::Cell& c) { return sheet::Cell{c.column + 1, c.line}; }},
    {Qt::Key_Up, [](const sheet::Cell& c) { return sheet::Cell{c.column, c.line - 1}; }},
    {Qt::Key_Down, [](const sheet::Cell& c) { return sheet::Cell{c.column, c.line + 1}; }},
    {Qt::Key_Home, [](const sheet::Cell& c) { return sheet::Cell{0, c.line}; }},
    {Qt::Key_End, [](const sheet::Cell& c) { return sheet::Cell{sheet::Columns - 1, c.line}; }},
    {Qt::Key_Return, nullptr},
    {Qt::Key_Enter, nullptr},
    {Qt::Key_Space, nullptr, "Ecouter"},
};

} // namespace

void TForm1::bindCellHandlers()
{
    // Reached with Tab like the other controls (the Tab order says so); a press
    // gives it the keys.
    Vu->setFocusOnPress(true);
    Vu->handlers().onKeyDown = ui::handler(this, &TForm1::VuKeyDown);
    QList<int> keys;
    for (const SheetKey& k : sheetKeys)
        keys << k.key;
    editKeys_->setSurfaceKeys(keys);
    // Framed, its text clear of the frame: a box being typed into over the sheet.
    Saisie->setFrame(true);
    Saisie->setTextMargins(3, 0, 3, 0);
    Saisie->handlers().onChange = ui::handler(this, &TForm1::SaisieChange);
    Saisie->handlers().onKeyDown = ui::handler(this, &TForm1::SaisieKeyDown);
    Saisie->handlers().onExit = ui::handler(this, &TForm1::SaisieExit);
    // A press anywhere else closes the editor first, with nothing stamped.
    new ui::ClickAway(Saisie, [this] { cancelCellEditor(); });
}

void TForm1::setCurrentCell(const sheet::Cell& cell)
{
    // The middle of the cell, as though pressed there.
    const QRect area = sheet::stampDestination(cell);
    SheetX = area.center().x();
    SheetY = area.center().y();
    showCurrentCell();
    ui::showInView(Vu, area);
}

void TForm1::showCurrentCell()
{
    const std::optional<sheet::Cell> cell = currentCell();
    Vu->setMark(cell ? sheet::stampDestination(*cell) : QRect());
    showCommands();
}

void TForm1::focusSheet()
{
    window()->activateWindow();
    Vu->setFocus(Qt::OtherFocusReason);
    setCurrentCell(currentCell().value_or(sheet::Cell{0, 0}));
}

void TForm1::whenClosed(QDialog* w)
{
    const QPointer<QWidget> had = QApplication::focusWidget();
    connect(w, &QDialog::finished, this, [this, had](int result) {
        if (result == QDialog::Accepted || !had || !had->isVisible())
            return focusSheet();
        // Without a window manager nobody else gives the form the keys back.
        window()->activateWindow();
        had->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::VuKeyDown(QObject*, int Key, ui::ShiftState Shift, const QString& Text, bool& Handled)
{
    if (Shift.has(ui::ShiftState::Ctrl) || Shift.has(ui::ShiftState::Alt))
        return;
    if (Key == Qt::Key_Escape && listening()) {
        Handled = true;
        return stopListening();
    }
    const std::optional<sheet::Cell> now = currentCell();
    const sheet::Cell cell = now.value_or(sheet::Cell{0, 0});
    const auto sheetKey = std::find_if(std::begin(sheetKeys), std::end(sheetKeys),
                                       [&](const SheetKey& k) { return k.key == Key; });
    if (sheetKey != std::end(sheetKeys)) {
        Handled = true;
        if (sheetKey->to) {
            // The first key on a sheet without a current cell shows the first cell.
            const sheet::Cell to = sheetKey->to(cell);
            return setCurrentCell(now ? sheet::Cell{std::clamp(to.column, 0, sheet::Columns - 1),
                                                    std::clamp(to.line, 0, sheet::Lines - 1)}
                                      : cell);
        }
        // Entrée and Espace: the sheet's menu entries, on the first cell when none
        // is current.
        if (!now)
            setCurrentCell(cell);
        return action(sheetKey->command)->trigger();
    }
    // Typing a measure starts with what it is typed with: a chord's letter, a bar,
    // a word of the margin, "%".
    if (!Text.isEmpty() && Text[0].isPrint() && !Text[0].isSpace()) {
        openCellEditor(Text);
        Handled = true;
    }
}

namespace {
// `typed` with the signs and labels of `before` that its text does not replace:
// a bar on a side it leaves bare, the volta, INTRO, FIN, coda and segno it does
// not write, the label when it has none.
chart::Measure withMarksKept(chart::Measure typed, const chart::Measure& before)
{
    const chart::Marks said = chart::marksOf(typed);
    const chart::Marks was = chart::marksOf(before);
    chart::Marks m = said;
    if (m.left == chart::Edge::None)
        m.left = was.left;
    if (m.right == chart::Edge::None)
        m.right = was.right;
    if (m.volta == 0)
        m.volta = was.volta;
    m.intro = m.intro || was.intro;
    m.fin = m.fin || was.fin;
    m.coda = m.coda || was.coda;
    m.segno = m.segno || was.segno;
    if (m.label.isEmpty())
        m.label = was.label;
    if (!(m == said))
        chart::layMarks(typed, m);
    return typed;
}
} // namespace

chart::Measure TForm1::edited(const chart::Measure& typed) const
{
    const document::Record& record = document().record(editorCell_);
    if (!record)
        return typed;
    // Started from the measure's own text, the text says every sign it keeps;
    // started from a key typed over it, the new text replaces what it says only.
    return chart::keepingPlaces(editorFromRecord_ ? typed : withMarksKept(typed, *record), *record);
}

bool TForm1::cellEditorOpen() const
{
    return editorMemo_.has_value();
}

void TForm1::openCellEditor(const QString& text)
{
    if (cellEditorOpen())
        return;
    // Typing a measure is editing: the playback stops first.
    stopListening();
    const sheet::Cell cell = currentCell().value_or(sheet::Cell{0, 0});
    setCurrentCell(cell);
    editorCell_ = cell;
    editorMemo_ = rememberComposer();
    // Entrée on a stamped measure gives its text, to correct it.
    const document::Record& record = document().record(cell);
    editorFromRecord_ = text.isEmpty() && record;
    const QString start = editorFromRecord_ ? chart::writeMeasure(*record) : text;
    // Over the cell, wider than it for a measure with bars and signs, inside the sheet.
    const QRect area = sheet::stampDestination(cell).translated(Vu->pos());
    const int left = std::min(area.left(), Vu->geometry().right() + 1 - Saisie->width());
    Saisie->move(left, area.top() + (area.height() - Saisie->height()) / 2);
    SaisieMotif->hide();
    Saisie->setText(start);
    Saisie->show();
    Saisie->raise();
    Saisie->setFocus(Qt::OtherFocusReason);
    editKeys_->toField();
    ui::showInView(Vu, Saisie->geometry().translated(-Vu->pos()));
}

void TForm1::SaisieChange(QObject*)
{
    if (!cellEditorOpen())
        return;
    // The composer shows what the text reads as, so that the user sees what will be
    // stamped; a text that does not read leaves the last measure that did.
    const QString text = Saisie->text();
    if (text.trimmed().isEmpty()) {
        restoreComposer(*editorMemo_);
        SaisieMotif->hide();
        return;
    }
    const chart::Result<chart::Measure> read = chart::readMeasure(text);
    if (read) {
        composeMeasure(edited(read.value()));
        SaisieMotif->hide();
    } else if (SaisieMotif->isVisible()) {
        // Once a reason is shown, it follows the text until the text reads.
        SaisieMotif->setCaption(reasonText(read.error()));
    }
}

bool TForm1::commitCellEditor(int step)
{
    if (!cellEditorOpen())
        return true;
    const sheet::Cell cell = editorCell_;
    const QString text = Saisie->text();
    if (text.trimmed().isEmpty()) {
        cancelCellEditor();
        setCurrentCell(stepped(cell, step));
        return true;
    }
    const chart::Result<chart::Measure> read = chart::readMeasure(text);
    if (!read) {
        SaisieMotif->setCaption(reasonText(read.error()));
        // Below the editor, or above it on the sheet's last line.
        const QRect editor = Saisie->geometry();
        const QRect sheetArea = Vu->geometry();
        const int left = std::min(editor.left(), sheetArea.right() + 1 - SaisieMotif->width());
        const int below = editor.bottom() + 2;
        SaisieMotif->move(left, below + SaisieMotif->height() <= sheetArea.bottom() + 1
                                    ? below
                                    : editor.top() - 2 - SaisieMotif->height());
        SaisieMotif->show();
        SaisieMotif->raise();
        return false;
    }
    const chart::Measure m = edited(read.value());
    cancelCellEditor();
    stampMeasure(m, cell);
    setCurrentCell(stepped(cell, step));
    return true;
}

void TForm1::cancelCellEditor()
{
    if (!cellEditorOpen())
        return;
    const ComposerMemo memo = *editorMemo_;
    editorMemo_.reset();
    // The keys go back to the sheet before the editor hides: hiding the control
    // that has the focus would hand it on to the next one in the Tab order.
    if (Saisie->hasFocus())
        Vu->setFocus(Qt::OtherFocusReason);
    Saisie->hide();
    SaisieMotif->hide();
    restoreComposer(memo);
}

void TForm1::SaisieKeyDown(QObject*, int Key, ui::ShiftState Shift, const QString&, bool& Handled)
{
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        commitCellEditor(Key == Qt::Key_Tab && Shift.has(ui::ShiftState::Shift) ? -1 : 1);
        Handled = true;
        return;
    case Qt::Key_Backtab:
        commitCellEditor(-1);
        Handled = true;
        return;
    case Qt::Key_Escape:
        cancelCellEditor();
        Handled = true;
        return;
    default:
        return;
    }
}

void TForm1::SaisieExit(QObject*)
{
    // The focus went to another control: the measure is left unstamped.
    cancelCellEditor();
}
