// Undo and redo of the sheet picture, the history's limits, the current cell's
// clear, copy and paste, the keyboard shortcuts and the context menu, the question
// before unsaved work is lost, and where the file dialogs open. All through real
// window input.
#include "layout/Layout.h"
#include "files/Files.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "document/History.h"
#include "tests/support/Scripted.h"
#include "ui/Drag.h"
#include "ui/InputState.h"
#include "ui/Lookup.h"
#include "ui/ScrollHost.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Declared so that `Answer` can be a QTest column type and be read back with QFETCH in the
// question tests.
Q_DECLARE_METATYPE(ui::Answer)

using testing::centreOf;
using testing::cellArea;
using testing::bytesOf;
using testing::activate;
using testing::Fixture;
using testing::blankSheet;
using testing::readFile;
using testing::WorkingFolder;
using ui::Answer;

namespace {

// The middle of sheet cell (column, line), in the window.
QPoint cellCentre(int column, int line)
{
    // Adds the sheet's origin in the window (6, 307), the 27 pixels above the first line of cells,
    // whole 128 x 82 cells, and half a cell. Example: cell (6, 7) gives (6 + 768 + 64, 307 + 27 +
    // 574 + 41) = (838, 949). In sheet coordinates its top-left pixel is (768, 601), the block
    // that cellCommandsByKeys rebuilds by hand.
    return QPoint(6 + 128 * column + 64, 307 + 27 + 82 * line + 41);
}

// Template 1 chosen and the typed chord put into its slot: a measure to stamp.
void compose(Fixture& f, const QString& chord = QStringLiteral("Am7"))
{
    // Clicks 35 pixels below the centre of Img1; menuShortcuts clicks Img2 the same way to choose
    // template 2.
    f.click(centreOf(testing::parts(*f.form).Img1) + QPoint(0, 35));
    // The chord is put in with setText, so no key reaches the window. Composing makes no history
    // step: after compose and one stamp, the tests expect exactly one undoable step.
    testing::parts(*f.form).Edit0->setText(chord);
    // The double click on Ed1 copies the chord into the slot. The check below fails at once if the
    // slot did not take it, before any stamp depends on it.
    f.doubleClick(centreOf(testing::parts(*f.form).Ed1));
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), chord);
}

// Stamps the composed measure into a cell, which makes one history step and also makes the pressed
// cell current. Steps name cells one-based: stamp(f, 4, 2) is "mesure tamponnée en ligne 3,
// colonne 5".
void stamp(Fixture& f, int column, int line)
{
    f.doubleClick(cellCentre(column, line));
}


// The header fields' texts: measure and tempo, title, author.
QStringList headerTexts(TForm1& w)
{
    // Kept in the order Edit2, Edit3, Edit4 so that it compares element by element with
    // defaultHeader.
    return {testing::parts(w).Edit2->text(), testing::parts(w).Edit3->text(), testing::parts(w).Edit4->text()};
}

// The header a new or loaded sheet shows, in the same order as headerTexts.
const QStringList defaultHeader{sheet::DefaultTempo, sheet::DefaultTitle, sheet::DefaultAuthor};

// What an undo or a redo must leave alone (the header texts aside: undoing a new
// or loaded sheet gives back those it replaced).
struct Untouched {
    // Texts of Edit0, Sup and TL, then the caption of each slot in allSlots order.
    QStringList texts;
    // Window positions of BarD, Intro and Sup.
    QList<QPoint> places;
    // The defaulted comparison is list against list, in order, so both snapshots must be taken by
    // `of` to compare equal.
    bool operator==(const Untouched&) const = default;
    static Untouched of(TForm1& w)
    {
        Untouched u;
        // The list is built from the same fields on every call, so the snapshot before an undo and
        // the one after it line up entry by entry.
        for (ui::Edit* e : {testing::parts(w).Edit0, testing::parts(w).Sup, testing::parts(w).TL})
            u.texts << e->text();
        for (ui::Label* l : w.allSlots())
            u.texts << l->caption();
        // Cast to QWidget* so that the braced list has one element type for the range loop.
        for (QWidget* sign : {static_cast<QWidget*>(testing::parts(w).BarD), static_cast<QWidget*>(testing::parts(w).Intro),
                              static_cast<QWidget*>(testing::parts(w).Sup)})
            u.places << sign->pos();
        return u;
    }
};

// Opens the sheet's context menu with a right press at `at` and, from inside the
// menu's own loop, reads its entries and clicks entry `choose` (or closes the
// menu with Escape when it is -1 or disabled). Returns the entries' enabled states.
QList<bool> contextMenu(Fixture& f, const QPoint& at, int choose, QStringList* texts = nullptr)
{
    // Filled from inside the menu's loop and returned once the right release comes back. It stays
    // empty if no menu appeared within the polling window.
    QList<bool> enabled;
    // Polling is needed because the press opens the menu in its own event loop: code after the
    // release runs only once the menu is gone, so the menu can only be read and driven from a
    // timer that runs inside that loop.
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // 200 tries at 10 ms give the menu about two seconds to appear before polling stops.
            if (++tries > 200)
                poll.stop();
            return;
        }
        poll.stop();
        QList<QAction*> actions = menu->actions();
        // Separators are dropped so that indexes 0 to 7 name the entries as the tests count them:
        // Effacer, Copier, Coller, Corriger, Saisir, Transposer, and the two exports.
        actions.removeIf([](const QAction* a) { return a->isSeparator(); });
        for (QAction* a : actions) {
            enabled << a->isEnabled();
            if (texts)
                *texts << a->text();
        }
        // A disabled or out-of-range choice, -1 included, closes the menu with Escape, so the
        // caller can read the states without running anything.
        if (choose >= 0 && choose < actions.size() && actions[choose]->isEnabled())
            f.clickOn(menu, menu->actionGeometry(actions[choose]).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    // Started before the press, so that the timer is already armed when the menu's loop begins.
    poll.start(10);
    f.press(at, Qt::RightButton);
    f.release(at, Qt::RightButton);
    return enabled;
}

// A seeded picture of random pixels at the sheet's size; the same seed always gives the same
// picture. It stands in for a photograph that the history cannot pack small.
QImage noise(int seed)
{
    QImage img(sheet::Width, sheet::Height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < img.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(img.scanLine(y)), img.width());
    return img;
}

// A drawn sheet: the grid, and strokes that differ with `seed`.
QImage drawnSheet(int seed)
{
    // Starts from the grid so that the picture looks like a drawn sheet and packs as one does.
    QImage img = testing::gridPicture(sheet::Width, sheet::Height);
    // In each line of cells, dots every third pixel along every other row, from 40 to 68 pixels
    // into the cell. The first dot is at x = 10 + seed % 50, so seed 1 starts at 11 and seed 3 at
    // 13, and seeds 50 apart draw the same picture.
    for (int j = 0; j < sheet::Lines; ++j)
        for (int y = 40; y < 70; y += 2)
            for (int x = 10 + seed % 50; x < 1000; x += 3)
                img.setPixel(x, 27 + 82 * j + y, 0xFF000000);
    return img;
}

// The kinds of change that everyChangeUndoneAndRedone makes the step under test.
enum class Change { Stamp, Clear, Paste, HeaderBySave, NewSheet, Load };
// Why a command cannot run: nothing to undo, nothing undone, nothing copied, no
// current cell.
enum class Lacking { Step, Undone, Copy, Cell };
// The three ways of losing unsaved work that the question tests go through.
enum class Action { Close, NewSheet, Load };

// What may lose unsaved work: closing the window, "Nouvelle grille", "Charger 1
// Grille Existante".
void perform(Fixture& f, Action action)
{
    // Only starts the action. Any question is answered from f.dialogs, so the caller queues its
    // answers and file names first.
    switch (action) {
    case Action::Close:
        // Closes f.window(), which is the scrolling host when the fixture has one, as
        // closingTheProgramsWindowAsks checks.
        f.window()->close();
        break;
    case Action::NewSheet:
        f.click(centreOf(testing::parts(*f.form).Nouv));
        break;
    case Action::Load:
        f.click(centreOf(testing::parts(*f.form).SpeedButton1));
        break;
    }
}

// Types `text` into a header field as a user does: a double click empties it, the
// keys fill it, and a click in the chord entry box leaves it (which centres a title).
void typeHeader(Fixture& f, ui::Edit* field, const QString& text)
{
    // The double click only gives the field the focus. Ctrl+A then selects all, so the typed keys
    // replace the whole text.
    f.doubleClick(centreOf(field));
    QTRY_VERIFY(field->hasFocus());
    f.key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(f.window(), c.toLatin1());
    // Leaving the field is what runs its exit handler. For Edit3 that centres the text, so callers
    // compare with sheet::centredTitle.
    f.click(centreOf(testing::parts(*f.form).Edit0));
    QVERIFY(!field->hasFocus());
}

} // namespace

// Declared after the enums so that QTest columns and QFETCH can hold them.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Lacking)

class TestUndo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyChangeUndoneAndRedone_data();
    void everyChangeUndoneAndRedone();
    void saveAfterUndoWritesTheSameBytes();
    void theHundredAndFirstStepDropsTheOldest();
    void memoryStaysWithinItsBound_data();
    void memoryStaysWithinItsBound();
    void wholePicturesPackOnceIdle();

    // Commands reached by buttons, keys and the sheet's context menu, and their enabled state.
    void buttonsAndTooltips();
    void cellCommandsByKeys();
    void cellCommandsNeedACellAndACopy();
    void contextMenuEntries();
    void menuShortcuts_data();
    void menuShortcuts();
    void commandsRunAlikeFromEveryRoute_data();
    void commandsRunAlikeFromEveryRoute();
    void disabledCommandsAreDisabledEverywhere_data();
    void disabledCommandsAreDisabledEverywhere();
    void unknownCommandIsAFault();
    void keysInATextFieldEditItsText_data();
    void keysInATextFieldEditItsText();
    void undoWaitsForTheMouse();

    // The question asked before a close, a new sheet or a load would throw away modified work.
    void questionBeforeWorkIsLost_data();
    void questionBeforeWorkIsLost();
    void noQuestionWithoutUnsavedWork_data();
    void noQuestionWithoutUnsavedWork();
    void typedHeaderIsUnsavedWork_data();
    void typedHeaderIsUnsavedWork();
    void typedHeaderComesBackWithTheSheet_data();
    void typedHeaderComesBackWithTheSheet();
    void closingTheProgramsWindowAsks_data();
    void closingTheProgramsWindowAsks();
};

// ------------------------------------------------------------------ undo and redo

void TestUndo::everyChangeUndoneAndRedone_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("step");
    QTest::newRow("stamp") << Change::Stamp << QStringLiteral("mesure tamponnée en ligne 3, colonne 5");
    QTest::newRow("clear") << Change::Clear << QStringLiteral("mesure effacée en ligne 3, colonne 5");
    QTest::newRow("paste") << Change::Paste << QStringLiteral("mesure collée en ligne 3, colonne 5");
    QTest::newRow("header copied by saving")
        << Change::HeaderBySave << QStringLiteral("en-tête copié dans la grille à l'enregistrement");
    QTest::newRow("new sheet") << Change::NewSheet << QStringLiteral("nouvelle grille");
    QTest::newRow("load") << Change::Load << QStringLiteral("chargement de « chargee.bmp »");
}

void TestUndo::everyChangeUndoneAndRedone()
{
    // Each row first stamps (0, 0) and sets a title and a three-line choice, so the step under
    // test follows earlier state that undo must keep.
    QFETCH(Change, change);
    QFETCH(QString, step);
    QTemporaryDir dir;
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    stamp(f, 0, 0);
    // A clear needs a measure to remove. The stamp's press also makes (4, 2) the current cell,
    // where Delete then acts.
    if (change == Change::Clear) {
        stamp(f, 4, 2);
    } else if (change == Change::Paste) {
        // Copies the measure at (0, 0), then makes (4, 2) current, so that Ctrl+V pastes there.
        f.click(cellCentre(0, 0));
        f.key(Qt::Key_C, Qt::ControlModifier);
        f.click(cellCentre(4, 2));
    }
    // Set with setText, not typed, so the title changes no history step.
    testing::parts(w).Edit3->setText(QStringLiteral("Valse"));
    // Three lines chosen to keep: a new or loaded sheet starts again from eight,
    // and its undo gives the choice back with the sheet.
    testing::parts(w).Choi->setText(sheet::choiceText(3));
    // setText on the chooser runs no change handler, so the handler is called by hand to apply the
    // three-line choice to the sheet height.
    w.ChoiChange(testing::parts(w).Choi);
    const QStringList headerBefore = headerTexts(w);
    const QImage before = testing::parts(w).Vu->image().copy();
    // Whether the header fields were shown before the step; a load hides them, and undo must show
    // them again.
    const bool fieldsBefore = testing::parts(w).Edit2->isVisible();

    switch (change) {
    case Change::Stamp:
        stamp(f, 4, 2);
        break;
    case Change::Clear:
        f.key(Qt::Key_Delete);
        break;
    case Change::Paste:
        f.key(Qt::Key_V, Qt::ControlModifier);
        break;
    case Change::HeaderBySave:
        // Yes to the save question and a file name: the save copies the header into the picture,
        // which is the step under test.
        f.dialogs.answers = {Answer::Yes};
        f.dialogs.fileNames = {dir.filePath(QStringLiteral("grille.bmp"))};
        f.click(centreOf(testing::parts(w).Sav));
        break;
    case Change::NewSheet:
        // The earlier stamp left unsaved work, so the question comes. No goes on without saving.
        f.dialogs.answers = {Answer::No};
        f.click(centreOf(testing::parts(w).Nouv));
        break;
    case Change::Load: {
        const QString name = dir.filePath(QStringLiteral("chargee.bmp"));
        // The picture to load is written first, so that the open dialog's answer names a real
        // file.
        QVERIFY(drawnSheet(1).save(name, "BMP"));
        f.dialogs.answers = {Answer::No};
        f.dialogs.fileNames = {name};
        f.click(centreOf(testing::parts(w).SpeedButton1));
        break;
    }
    }
    // Any error dialog fails the row, with every error text in the message.
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    const QImage after = testing::parts(w).Vu->image().copy();
    const bool fieldsAfter = testing::parts(w).Edit2->isVisible();
    QVERIFY(after != before);
    // The header fields stay visible after every change except a load.
    QCOMPARE(fieldsAfter, change != Change::Load);
    const bool resetsHeader = change == Change::NewSheet || change == Change::Load;
    QCOMPARE(headerTexts(w), resetsHeader ? defaultHeader : headerBefore);
    // A new or loaded sheet goes back to eight lines; the other changes keep three.
    const QString linesBefore = sheet::choiceText(3), linesAfter = sheet::choiceText(resetsHeader ? 8 : 3);
    QCOMPARE(testing::parts(w).Choi->text(), linesAfter);
    QCOMPARE(w.document().sheetHeight(), sheet::heightForChoice(linesAfter).value());
    // The button names its step, for example "Annuler : mesure tamponnée en ligne 3, colonne 5
    // (Ctrl+Z)".
    QCOMPARE(testing::parts(w).Annul->toolTip(), QStringLiteral("Annuler : ") + step + QStringLiteral(" (Ctrl+Z)"));
    // An author written since: undoing a step on cells leaves it, undoing a new or
    // loaded sheet gives back the texts it replaced; redoing gives it back.
    testing::parts(w).Edit4->setText(QStringLiteral("Strauss"));
    const QStringList headerAfter = headerTexts(w);
    // Taken after the author is written, so that neither undo nor redo may move the signs or
    // change the entry box, the text boxes or the slots.
    const Untouched untouched = Untouched::of(w);

    f.click(centreOf(testing::parts(w).Annul));
    // Checked both as images and as raw bytes, so the undone picture must match byte for byte, not
    // only compare equal as an image.
    QCOMPARE(testing::parts(w).Vu->image(), before);
    QCOMPARE(bytesOf(testing::parts(w).Vu->image()), bytesOf(before));
    QCOMPARE(testing::parts(w).Vu->size(), before.size());
    QCOMPARE(testing::parts(w).Edit2->isVisible(), fieldsBefore);
    // For a new or loaded sheet, undo gives back the header it replaced, which predates "Strauss".
    // For the other changes the header is left as it is now, "Strauss" included.
    QCOMPARE(headerTexts(w), resetsHeader ? headerBefore : headerAfter);
    QCOMPARE(testing::parts(w).Choi->text(), linesBefore);
    QCOMPARE(w.document().sheetHeight(), sheet::heightForChoice(linesBefore).value());
    QVERIFY(Untouched::of(w) == untouched);
    QVERIFY(testing::parts(w).Retab->isEnabled());
    // After an undo the redo tooltip names the same step and lists both redo keys.
    QCOMPARE(testing::parts(w).Retab->toolTip(), QStringLiteral("Rétablir : ") + step + QStringLiteral(" (Ctrl+Y, Ctrl+Shift+Z)"));

    f.click(centreOf(testing::parts(w).Retab));
    QCOMPARE(bytesOf(testing::parts(w).Vu->image()), bytesOf(after));
    QCOMPARE(testing::parts(w).Edit2->isVisible(), fieldsAfter);
    QCOMPARE(headerTexts(w), headerAfter);
    QCOMPARE(testing::parts(w).Choi->text(), linesAfter);
    QVERIFY(Untouched::of(w) == untouched);
    // With the only undone step redone, there is nothing left to redo.
    QVERIFY(!testing::parts(w).Retab->isEnabled());
}

void TestUndo::saveAfterUndoWritesTheSameBytes()
{
    QTemporaryDir dir;
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    stamp(f, 1, 1);
    // Answers Yes to the save question, gives the name, clicks Sav and returns the bytes written.
    auto save = [&](const QString& name) {
        f.dialogs.answers = {Answer::Yes};
        f.dialogs.fileNames = {dir.filePath(name)};
        f.click(centreOf(testing::parts(w).Sav));
        return readFile(dir.filePath(name));
    };
    const QByteArray first = save(QStringLiteral("avant.bmp"));
    // A BMP file starts with the two bytes "BM".
    QVERIFY(first.startsWith("BM"));

    // A stamp, a paste and a clear, each undone; then a save.
    compose(f, QStringLiteral("G7"));
    stamp(f, 2, 3);
    // Copies (1, 1), pastes at (5, 5), then Delete clears (5, 5), which is still current after the
    // paste.
    f.click(cellCentre(1, 1));
    f.key(Qt::Key_C, Qt::ControlModifier);
    f.click(cellCentre(5, 5));
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_Delete);
    // Three undos take back the clear, the paste and the stamp, leaving the picture as the first
    // save wrote it.
    for (int i = 0; i < 3; ++i)
        f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(save(QStringLiteral("apres.bmp")), first);
}

void TestUndo::theHundredAndFirstStepDropsTheOldest()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    const QImage original = testing::parts(w).Vu->image().copy();
    QImage afterFirst;
    // 64 stamps over the 8 x 8 cells, each one step. afterFirst is the picture with only the first
    // stamp in it.
    int steps = 0;
    for (int line = 0; line < 8; ++line)
        for (int column = 0; column < 8; ++column) {
            stamp(f, column, line);
            if (++steps == 1)
                afterFirst = testing::parts(w).Vu->image().copy();
        }
    // Clears from (0, 0) onwards until 101 steps have been made: 37 clears, i = 0 to 36, the last
    // at (4, 4).
    for (int i = 0; steps < 101; ++i, ++steps) {
        f.click(cellCentre(i % 8, i / 8));
        f.key(Qt::Key_Delete);
    }
    const QImage last = testing::parts(w).Vu->image().copy();
    // The history keeps 100 steps, so the first stamp's step has been dropped.
    QCOMPARE(w.history().undoableSteps(), 100);

    for (int i = 0; i < 100; ++i) {
        QVERIFY(testing::parts(w).Annul->isEnabled());
        f.key(Qt::Key_Z, Qt::ControlModifier);
    }
    // A hundred undos stop at the picture after the first stamp, not at the blank one, because
    // that stamp can no longer be undone.
    QCOMPARE(testing::parts(w).Vu->image(), afterFirst);
    QVERIFY(!testing::parts(w).Annul->isEnabled());
    // With Annul disabled, Ctrl+Z must also leave the picture alone.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image(), afterFirst);
    QVERIFY(testing::parts(w).Vu->image() != original);

    // Redoing all hundred steps gives back the last picture, and nothing is left to redo.
    for (int i = 0; i < 100; ++i)
        f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image(), last);
    QVERIFY(!testing::parts(w).Retab->isEnabled());
}

// A new sheet keeps the old picture as it is, unpacked, so that the button costs
// no more than a frame; once the window is idle both pictures are packed, and
// undo and redo still give them back.
void TestUndo::wholePicturesPackOnceIdle()
{
    Fixture f;
    TForm1& w = *f.form;
    const QImage drawn = drawnSheet(3);
    // Puts the drawn picture in as a step named "dessin" and marks it saved, so that the new sheet
    // asks no question and no answer has to be queued.
    w.history().replaceSheet(drawn, w.document().fields(), QStringLiteral("dessin"));
    w.history().markSaved();
    // The button's handler is called directly; there is no window input in this test.
    w.NouvClick(testing::parts(w).Nouv);
    const QImage blank = testing::parts(w).Vu->image().copy();
    QVERIFY(blank != drawn);
    const qsizetype whole = w.history().bytes();
    // Straight after the new sheet, the history holds at least one whole, unpacked picture.
    QVERIFY2(whole >= drawn.sizeInBytes(), qPrintable(QString::number(whole)));
    // QTRY_VERIFY runs the event loop, so the idle packing can happen. It must bring the history
    // below a twentieth of its size.
    QTRY_VERIFY(w.history().bytes() < whole / 20);
    // Undo and redo must unpack the stored pictures to their exact pixels.
    w.history().undo();
    QCOMPARE(testing::parts(w).Vu->image(), drawn);
    w.history().redo();
    QCOMPARE(testing::parts(w).Vu->image(), blank);
}

void TestUndo::memoryStaysWithinItsBound_data()
{
    QTest::addColumn<bool>("photographs");
    QTest::newRow("drawn sheets") << false;
    QTest::newRow("photographs") << true;
}

// 500 loads of whole pictures, two in turn. Drawn sheets pack small and the step
// limit keeps the last hundred; photographs do not pack, and the oldest steps go
// to keep within the memory budget.
void TestUndo::memoryStaysWithinItsBound()
{
    QFETCH(bool, photographs);
    QTemporaryDir dir;
    // Both rows load two pictures in turn, drawn sheets or random noise, so that each load changes
    // every pixel that differs between them.
    const QImage pictures[2] = {photographs ? noise(1) : drawnSheet(1), photographs ? noise(2) : drawnSheet(2)};
    QString names[2];
    for (int i = 0; i < 2; ++i) {
        names[i] = dir.filePath(QStringLiteral("feuille%1.bmp").arg(i));
        QVERIFY(pictures[i].save(names[i], "BMP"));
    }
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const qsizetype budget = w.history().budget();
    // 64 MiB, that is 67,108,864 bytes.
    QCOMPARE(budget, qsizetype(64) * 1024 * 1024);
    qsizetype most = 0;
    // 500 loads with no answer queued. A load leaves no unsaved work, so no question may come, as
    // checked after the loop.
    for (int i = 0; i < 500; ++i) {
        f.dialogs.fileNames = {names[i % 2]};
        f.click(centreOf(testing::parts(w).SpeedButton1));
        // The largest history seen, for the report line only. The bound itself is checked after
        // every load.
        most = std::max(most, w.history().bytes());
        QVERIFY2(w.history().bytes() <= budget, qPrintable(QString::number(w.history().bytes())));
    }
    QVERIFY(f.dialogs.questions.isEmpty());
    QVERIFY(f.dialogs.errors.isEmpty());
    const int undoable = w.history().undoableSteps();
    // Noise cannot be packed, so the budget keeps between 10 and 99 steps. Drawn sheets hit the
    // 100-step limit first.
    if (photographs)
        QVERIFY2(undoable >= 10 && undoable < 100, qPrintable(QString::number(undoable)));
    else
        QCOMPARE(undoable, 100);
    qInfo("%d steps kept, history at most %lld KB", undoable, qlonglong(most / 1024));

    // Every step kept undoes to the picture before it, down to the oldest kept.
    for (int i = 1; i <= undoable; ++i) {
        f.key(Qt::Key_Z, Qt::ControlModifier);
        // Load k (from 0) showed pictures[k % 2], so undoing i steps from load 499 shows
        // pictures[(499 - i) % 2]. For i = 1 that is pictures[0].
        QCOMPARE(testing::parts(w).Vu->image(), pictures[(499 - i) % 2]);
    }
    // Past the oldest kept step, undo is disabled.
    QVERIFY(!testing::parts(w).Annul->isEnabled());
}

// ------------------------------------------------------------------ buttons, keys, menu

void TestUndo::buttonsAndTooltips()
{
    Fixture f;
    TForm1& w = *f.form;
    // In the free stretch of the menu bar between "3- Imprimer" and "Aide", clear
    // of every other control.
    for (ui::SpeedButton* b : {testing::parts(w).Annul, testing::parts(w).Retab}) {
        QCOMPARE(b->parentWidget(), static_cast<QWidget*>(testing::parts(w).PanelMenu));
        QVERIFY(b->geometry().left() >= testing::parts(w).Impri->geometry().right());
        QVERIFY(b->geometry().right() < testing::parts(w).Aid2->geometry().left());
        // Direct children only, since only those share the buttons' coordinates.
        for (QWidget* other : testing::parts(w).PanelMenu->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != b)
                QVERIFY2(!other->geometry().intersects(b->geometry()), qPrintable(other->objectName()));
    }
    QCOMPARE(testing::parts(w).Annul->caption(), QStringLiteral("Annuler"));
    QCOMPARE(testing::parts(w).Retab->caption(), QStringLiteral("Rétablir"));
    // At start there is nothing to undo or redo.
    QVERIFY(!testing::parts(w).Annul->isEnabled());
    QVERIFY(!testing::parts(w).Retab->isEnabled());
    // With nothing to undo the tooltip names no step, unlike the "Annuler : <step> (Ctrl+Z)" form.
    QCOMPARE(testing::parts(w).Annul->toolTip(), QStringLiteral("Annuler (Ctrl+Z)"));
    QCOMPARE(testing::parts(w).Nouv->toolTip(), QStringLiteral("Commencer une nouvelle grille (Ctrl+N)"));
    QCOMPARE(testing::parts(w).SpeedButton1->toolTip(), QStringLiteral("Charger une grille enregistrée (Ctrl+O)"));
    QCOMPARE(testing::parts(w).Sav->toolTip(), QStringLiteral("Enregistrer la grille (Ctrl+S)"));
    QCOMPARE(testing::parts(w).Impri->toolTip(), QStringLiteral("Imprimer la grille (Ctrl+P)"));
    QCOMPARE(testing::parts(w).Aid2->toolTip(), QStringLiteral("Ouvrir l'aide (F1)"));

    // A click on the disabled button does nothing.
    compose(f);
    stamp(f, 4, 2);
    // One stamp, one undo: Annul goes grey and Retab lights. A second click on the grey Annul must
    // leave the picture as it was.
    f.click(centreOf(testing::parts(w).Annul));
    QVERIFY(!testing::parts(w).Annul->isEnabled());
    QVERIFY(testing::parts(w).Retab->isEnabled());
    const QImage undone = testing::parts(w).Vu->image().copy();
    f.click(centreOf(testing::parts(w).Annul));
    QCOMPARE(testing::parts(w).Vu->image(), undone);
}

void TestUndo::cellCommandsByKeys()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    // Emptied first, so the clipboard image below can only come from the copy.
    QGuiApplication::clipboard()->clear();
    compose(f);
    stamp(f, 2, 1);
    const QImage measure = testing::parts(w).Vu->image().copy(cellArea(2, 1));

    f.click(cellCentre(2, 1));
    f.key(Qt::Key_C, Qt::ControlModifier);
    // CopiedCell holds exactly one cell, 128 x 82 pixels.
    QCOMPARE(testing::parts(w).CopiedCell, measure);
    QCOMPARE(testing::parts(w).CopiedCell.size(), QSize(128, 82));
    // The clipboard image is converted to RGB32 before comparing, so that only its pixels count,
    // not its format.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), measure);

    f.click(cellCentre(6, 7));
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(6, 7)), measure);
    // Delete clears (6, 7), still current from the click before the paste.
    f.key(Qt::Key_Delete);
    // Back to the blank sheet's cell, grid lines included; the neighbours keep theirs.
    QCOMPARE(testing::parts(w).Vu->image(), [&] {
        // Expected picture: the current one with only the block at sheet (768, 601) to (895, 682),
        // that is cell (6, 7), taken from the blank sheet. Every other pixel must be unchanged.
        QImage expected = testing::parts(w).Vu->image().copy();
        QImage blank = blankSheet();
        for (int y = 0; y < 82; ++y)
            for (int x = 0; x < 128; ++x)
                expected.setPixel(768 + x, 601 + y, blank.pixel(768 + x, 601 + y));
        return expected;
    }());
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(6, 7)), blankSheet().copy(cellArea(6, 7)));

    const QImage cleared = testing::parts(w).Vu->image().copy();
    // Two undos: the clear, then the paste. Ctrl+Y redoes the paste, and Ctrl+Shift+Z redoes the
    // clear, as the second redo key.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(6, 7)), measure);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(6, 7)), blankSheet().copy(cellArea(6, 7)));
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(6, 7)), measure);
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(testing::parts(w).Vu->image(), cleared);
}

void TestUndo::cellCommandsNeedACellAndACopy()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    stamp(f, 0, 0);
    const QImage sheet = testing::parts(w).Vu->image().copy();
    // One step, the stamp, and the same picture: any command that ran would change one or the
    // other.
    auto nothingHappens = [&](const char* what) {
        QVERIFY2(testing::parts(w).Vu->image() == sheet, what);
        QVERIFY2(w.history().undoableSteps() == 1, what);
    };
    // Nothing copied yet.
    f.click(cellCentre(3, 3));
    f.key(Qt::Key_V, Qt::ControlModifier);
    nothingHappens("paste with nothing copied");
    // The right press makes (3, 3) current, so only Coller, entry 2, is grey. Choosing it is
    // turned into Escape by contextMenu.
    QCOMPARE(contextMenu(f, cellCentre(3, 3), 2), (QList<bool>{true, true, false, true, true, true, true, true}));
    nothingHappens("paste entry with nothing copied");
    // Copies the blank cell (3, 3), so from here on only the lack of a current cell can stop
    // Coller.
    f.key(Qt::Key_C, Qt::ControlModifier);   // cell (3, 3), blank

    // A press on a grid line or in the header makes no cell current.
    for (const QPoint& at : {QPoint(6 + 128, 307 + 200), QPoint(300, 307 + 3)}) {
        f.click(at);
        f.key(Qt::Key_Delete);
        f.key(Qt::Key_V, Qt::ControlModifier);
        nothingHappens("clear or paste without a current cell");
        // Without a current cell the four cell entries are grey and the four sheet-wide entries
        // stay enabled.
        QCOMPARE(contextMenu(f, at, 0), (QList<bool>{false, false, false, false, true, true, true, true}));
        nothingHappens("menu without a current cell");
    }
}

void TestUndo::contextMenuEntries()
{
    Fixture f;
    TForm1& w = *f.form;
    compose(f);
    stamp(f, 1, 0);
    const QImage measure = testing::parts(w).Vu->image().copy(cellArea(1, 0));

    // Coller is grey until something has been copied. Entry 1 copies the cell under the right
    // press.
    QCOMPARE(contextMenu(f, cellCentre(1, 0), 1), (QList<bool>{true, true, false, true, true, true, true, true}));   // Copier
    QCOMPARE(testing::parts(w).CopiedCell, measure);
    // The right press made its cell current, as any press does.
    QCOMPARE(QPoint(testing::parts(w).SheetX, testing::parts(w).SheetY), cellCentre(1, 0) - QPoint(6, 307));

    QCOMPARE(contextMenu(f, cellCentre(3, 4), 2), (QList<bool>{true, true, true, true, true, true, true, true}));    // Coller
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(3, 4)), measure);
    // The undo text names the paste step at (3, 4), as document::pasteStep spells it.
    QCOMPARE(w.history().undoText(), document::pasteStep({3, 4}));

    contextMenu(f, cellCentre(1, 0), 0);                                                 // Effacer
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(1, 0)), blankSheet().copy(cellArea(1, 0)));
    QCOMPARE(w.history().undoText(), document::clearStep({1, 0}));

    // Both are steps like any other.
    f.click(centreOf(testing::parts(w).Annul));
    f.click(centreOf(testing::parts(w).Annul));
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(1, 0)), measure);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(3, 4)), blankSheet().copy(cellArea(3, 4)));

    // The entries name their keys.
    QStringList texts;
    // -1 closes the menu with Escape after its texts are read.
    contextMenu(f, cellCentre(1, 0), -1, &texts);
    // Each entry shows its key after a tab. Corriger's key is Entrée, the key that
    // commandsRunAlikeFromEveryRoute presses for Mesure.
    QCOMPARE(texts, (QStringList{QStringLiteral("Effacer la mesure\tDel"), QStringLiteral("Copier la mesure\tCtrl+C"),
                                 QStringLiteral("Coller la mesure\tCtrl+V"), QStringLiteral("Corriger la mesure\tEntrée"),
                                 QStringLiteral("Saisir la grille\tCtrl+E"), QString::fromUtf8("Transposer\u2026\tCtrl+T"),
                                 QStringLiteral("Exporter en ChordPro…\tCtrl+Shift+E"),
                                 QStringLiteral("Exporter en PDF…\tCtrl+Shift+P")}));
}

void TestUndo::menuShortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");   // the control that has the focus
    // Only the Edit3 rows move the focus. The others keep it where activation and the template
    // click left it.
    for (const char* focus : {"SGOr", "Edit3"}) {
        const QString in = QStringLiteral(" in ") + QString::fromLatin1(focus);
        QTest::newRow(qPrintable("Ctrl+N" + in)) << int(Qt::Key_N) << int(Qt::ControlModifier) << focus;
        QTest::newRow(qPrintable("Ctrl+O" + in)) << int(Qt::Key_O) << int(Qt::ControlModifier) << focus;
        QTest::newRow(qPrintable("Ctrl+S" + in)) << int(Qt::Key_S) << int(Qt::ControlModifier) << focus;
        QTest::newRow(qPrintable("Ctrl+P" + in)) << int(Qt::Key_P) << int(Qt::ControlModifier) << focus;
        QTest::newRow(qPrintable("F1" + in)) << int(Qt::Key_F1) << 0 << focus;
    }
}

// Each key runs what its button runs, whether or not a text field has the focus.
void TestUndo::menuShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    // Template 2 enables Ed2G, so that Ctrl+N can be seen to reset it.
    f.click(centreOf(testing::parts(w).Img2) + QPoint(0, 35));   // template 2: a new sheet resets it
    QVERIFY(testing::parts(w).Ed2G->isEnabled());
    if (focus == QLatin1String("Edit3")) {
        f.click(centreOf(testing::parts(w).Edit3));
        QTRY_VERIFY(testing::parts(w).Edit3->hasFocus());
    }
    // Cancel to any question and an empty file name for any dialog: each command gets only as far
    // as its first question or dialog.
    f.dialogs.answers = {Answer::Cancel};
    f.dialogs.fileNames = {QString()};
    f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    switch (key) {
    case Qt::Key_N:
        QVERIFY(!testing::parts(w).Ed2G->isEnabled());
        QCOMPARE(testing::parts(w).Vu->image(), blankSheet());
        break;
    case Qt::Key_O:
        // Ctrl+O got as far as the open dialog, once.
        QCOMPARE(f.dialogs.openDialogs, 1);
        break;
    case Qt::Key_S:
        QCOMPARE(f.dialogs.questions, QStringList{files::saveQuestion()});
        break;
    case Qt::Key_P:
        QCOMPARE(f.dialogs.questions, QStringList{files::printQuestion()});
        break;
    case Qt::Key_F1:
        // F1 opened the help once, through the fixture's browser.
        QCOMPARE(f.browser.opened.size(), 1);
        break;
    }
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
}

namespace {
// Presses `keys` ("Ctrl+Y, Ctrl+Shift+Z") one after the other.
void pressEach(Fixture& f, const QString& keys)
{
    // With no keys, nothing is pressed.
    if (keys.isEmpty())
        return;
    // listFromString splits "Ctrl+Y, Ctrl+Shift+Z" into two sequences. Only the first combination
    // of each is pressed.
    for (const QKeySequence& k : QKeySequence::listFromString(keys)) {
        const QKeyCombination c = k[0];
        f.key(c.key(), c.keyboardModifiers());
    }
}
} // namespace

void TestUndo::commandsRunAlikeFromEveryRoute_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("button");   // a button of its own
    QTest::addColumn<int>("entry");     // its place in the sheet's menu, -1 for none
    QTest::addColumn<QString>("keys");  // none: Entrée on the sheet
    // One row per command: its action's name, whether a button carries that name, its menu index
    // and its keys.
    const auto row = [](const char* name, bool button, int entry, const char* keys) {
        QTest::newRow(name) << QString::fromLatin1(name) << button << entry << QString::fromLatin1(keys);
    };
    row("Nouv", true, -1, "Ctrl+N");
    row("SpeedButton1", true, -1, "Ctrl+O");
    row("Sav", true, -1, "Ctrl+S");
    row("Impri", true, -1, "Ctrl+P");
    row("Aid2", true, -1, "F1");
    row("Annul", true, -1, "Ctrl+Z");
    row("Retab", true, -1, "Ctrl+Y, Ctrl+Shift+Z");
    row("Effacer", false, 0, "Del");
    row("Copier", false, 1, "Ctrl+C");
    row("Coller", false, 2, "Ctrl+V");
    // Mesure has no key of its own: Entrée pressed on the sheet runs it.
    row("Mesure", false, 3, "");
    row("SaisGrille", true, 4, "Ctrl+E");
    row("Transposer", true, 5, "Ctrl+T");
    row("ExportChordPro", false, 6, "Ctrl+Shift+E");
    row("ExportPdf", false, 7, "Ctrl+Shift+P");
    // Quitter is reached by its key alone.
    row("Quitter", false, -1, "Ctrl+Q");
}

// A command's button, its entry in the sheet's menu and each of its keys trigger
// its one action. Every question is left unanswered and every dialog cancelled:
// only the route is looked at here.
void TestUndo::commandsRunAlikeFromEveryRoute()
{
    QFETCH(QString, name);
    QFETCH(bool, button);
    QFETCH(int, entry);
    QFETCH(QString, keys);
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    // Two steps to undo, three to redo, a measure copied: every command can run.
    compose(f);
    for (int column = 0; column < 5; ++column)
        stamp(f, column, 0);
    for (int i = 0; i < 3; ++i)
        f.key(Qt::Key_Z, Qt::ControlModifier);
    f.click(cellCentre(0, 0));
    f.key(Qt::Key_C, Qt::ControlModifier);
    f.click(cellCentre(5, 5));
    // Looked up by name. An unknown name throws, as unknownCommandIsAFault checks.
    QAction* action = w.action(name.toStdString());
    QVERIFY(action->isEnabled());
    // Counts triggered signals, so each route must add exactly one.
    QSignalSpy runs(action, &QAction::triggered);
    int expected = 0;
    // After each route, closes what the command opened: the Saisie panel with Escape, any visible
    // dialog, and the grid and transpose windows. Then it shows and activates the window again, so
    // that the next route starts from the same state.
    const auto ranOnce = [&](const char* route) {
        QVERIFY2(runs.count() == ++expected, route);
        // What the command opened is closed again.
        if (testing::parts(w).Saisie->isVisible())
            f.key(Qt::Key_Escape);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(top) && top->isVisible())
                top->close();
        QTRY_VERIFY(!w.gridWindow() && !w.transposeWindow());
        w.window()->show();
        activate(f);
    };

    if (button) {
        // The button has the action's own name as its object name.
        f.click(centreOf(ui::childNamed<ui::SpeedButton>(&w, name)));
        ranOnce("button");
    }
    if (entry >= 0) {
        // The right press on (5, 5) makes that cell current again before the entry is chosen.
        contextMenu(f, cellCentre(5, 5), entry);
        ranOnce("menu entry");
    }
    // The sheet gets the focus, so the keys reach the window's commands rather than a text field.
    testing::parts(w).Vu->setFocus(Qt::OtherFocusReason);
    if (keys.isEmpty()) {
        f.key(Qt::Key_Return);
        ranOnce("Entrée");
    }
    const QList<QKeySequence> sequences = keys.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(keys);
    for (const QKeySequence& k : sequences) {
        const QKeyCombination c = k[0];
        f.key(c.key(), c.keyboardModifiers());
        // Every listed key must trigger, so both redo keys are checked.
        ranOnce(qPrintable(k.toString()));
    }
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
}

void TestUndo::disabledCommandsAreDisabledEverywhere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Lacking>("lacking");
    QTest::addColumn<int>("entry");     // its place in the sheet's menu, -1 for none
    QTest::addColumn<QString>("keys");  // none: no key of the window's
    QTest::newRow("Annul, nothing to undo") << "Annul" << Lacking::Step << -1 << "Ctrl+Z";
    QTest::newRow("Retab, nothing undone") << "Retab" << Lacking::Undone << -1 << "Ctrl+Y, Ctrl+Shift+Z";
    QTest::newRow("Coller, nothing copied") << "Coller" << Lacking::Copy << 2 << "Ctrl+V";
    QTest::newRow("Effacer, no current cell") << "Effacer" << Lacking::Cell << 0 << "Del";
    QTest::newRow("Copier, no current cell") << "Copier" << Lacking::Cell << 1 << "Ctrl+C";
    QTest::newRow("Coller, no current cell") << "Coller" << Lacking::Cell << 2 << "Ctrl+V";
    QTest::newRow("Mesure, no current cell") << "Mesure" << Lacking::Cell << 3 << "";
}

// A command that cannot run is greyed as a button and as a menu entry, and its
// keys do nothing, wherever the focus is outside a text box (the list of
// instructions does not copy its line either); once it can run, all three run it.
void TestUndo::disabledCommandsAreDisabledEverywhere()
{
    QFETCH(QString, name);
    QFETCH(Lacking, lacking);
    QFETCH(int, entry);
    QFETCH(QString, keys);
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    // One stamp: one step, and (2, 2) is current.
    stamp(f, 2, 2);
    const QPoint gridLine(6 + 128, 307 + 200);
    QPoint menuAt = cellCentre(2, 2);
    // Step: undoing the only step leaves nothing to undo. Undone and Copy hold from the start.
    // Cell: a copy is made first, so Coller lacks only the cell, and a press on a grid line drops
    // the current cell.
    switch (lacking) {
    case Lacking::Step:
        f.key(Qt::Key_Z, Qt::ControlModifier);
        break;
    case Lacking::Undone:
    case Lacking::Copy:
        break;
    case Lacking::Cell:
        f.key(Qt::Key_C, Qt::ControlModifier);
        f.click(gridLine);
        // The menu is opened on the grid line too, since a right press on a cell would make that
        // cell current.
        menuAt = gridLine;
        break;
    }
    QAction* action = w.action(name.toStdString());
    // Null for commands without a button: the cell commands have none.
    auto* button = w.findChild<ui::SpeedButton*>(name);
    QSignalSpy runs(action, &QAction::triggered);
    QVERIFY(!action->isEnabled());
    if (button)
        QVERIFY(!button->isEnabled());
    // The grey entry is chosen, so contextMenu closes the menu with Escape.
    if (entry >= 0)
        QVERIFY(!contextMenu(f, menuAt, entry).at(entry));

    const QImage sheet = testing::parts(w).Vu->image().copy();
    const int steps = w.history().undoableSteps();
    // A marker text: if it is still there afterwards, no copy ran.
    QGuiApplication::clipboard()->setText(QStringLiteral("inchangé"));
    // The keys are tried with the focus on the sheet and on ListBox1, the list of instructions.
    for (QWidget* focus : {static_cast<QWidget*>(testing::parts(w).Vu), static_cast<QWidget*>(testing::parts(w).ListBox1)}) {
        focus->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focus->hasFocus());
        pressEach(f, keys);
    }
    QCOMPARE(runs.count(), 0);
    QCOMPARE(testing::parts(w).Vu->image(), sheet);
    QCOMPARE(w.history().undoableSteps(), steps);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("inchangé"));
    QVERIFY(!testing::parts(w).Saisie->isVisible());

    // Lifts the lack: a new stamp, an undo, a copy of (2, 2), or a press on (2, 2).
    switch (lacking) {
    case Lacking::Step:
        stamp(f, 3, 3);
        break;
    case Lacking::Undone:
        f.key(Qt::Key_Z, Qt::ControlModifier);
        break;
    case Lacking::Copy:
        f.key(Qt::Key_C, Qt::ControlModifier);
        break;
    case Lacking::Cell:
        f.click(cellCentre(2, 2));
        menuAt = cellCentre(2, 2);
        break;
    }
    QVERIFY(action->isEnabled());
    if (button)
        QVERIFY(button->isEnabled());
    // The menu is only read, then closed with Escape.
    if (entry >= 0)
        QVERIFY(contextMenu(f, menuAt, -1).at(entry));
    // Only the first key is pressed, for example "Ctrl+Y" from "Ctrl+Y, Ctrl+Shift+Z". Mesure has
    // no key, so its row stops at the menu.
    if (!keys.isEmpty()) {
        testing::parts(w).Vu->setFocus(Qt::OtherFocusReason);
        const QKeyCombination c = QKeySequence::fromString(keys.section(u',', 0, 0))[0];
        f.key(c.key(), c.keyboardModifiers());
        QCOMPARE(runs.count(), 1);
    }
}

// A command looked for under a name the table lacks (a button's caption, say) is
// a fault of the program, said with the name, never a null action.
void TestUndo::unknownCommandIsAFault()
{
    Fixture f;
    // Looking up a caption instead of an action name throws std::logic_error.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, f.form->action("Imprimer"));
}

void TestUndo::keysInATextFieldEditItsText_data()
{
    QTest::addColumn<QString>("field");
    // Each field is tried both on a plain form and on a form inside the scrolling host.
    QTest::addColumn<bool>("hosted");   // in the scrolling window the program opens
    const std::pair<const char*, const char*> fields[] = {
        {"title field", "Edit3"}, {"chord entry box", "Edit0"}, {"text label", "TL"}, {"line chooser", "Choi"}};
    for (const auto& [name, field] : fields) {
        QTest::newRow(name) << field << false;
        QTest::newRow(qPrintable(QString::fromLatin1(name) + ", program's window")) << field << true;
    }
}

// While a text field has the focus and is being worked in, the editing keys act
// on its text, as in any text box, and the sheet is left alone. A press on the
// sheet gives them back to the sheet, though the field keeps the focus; typing in
// the field takes them again.
void TestUndo::keysInATextFieldEditItsText()
{
    QFETCH(QString, field);
    QFETCH(bool, hosted);
    // A fixture built with a screen puts the form in the scrolling host; both branches give a
    // unique_ptr, so one variable holds either.
    const auto fixture = hosted ? std::make_unique<Fixture>(QGuiApplication::primaryScreen()) : std::make_unique<Fixture>();
    Fixture& f = *fixture;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    stamp(f, 0, 0);
    f.click(cellCentre(0, 0));
    // A copied measure makes Ctrl+V a live sheet command, so the test can show that the key went
    // to the field instead.
    f.key(Qt::Key_C, Qt::ControlModifier);   // a copied measure, so that Ctrl+V could paste one
    const QImage sheet = testing::parts(w).Vu->image().copy();

    QWidget* target = ui::childNamed(&w, field);
    // Choi is a combo box, so its keys act on its line edit.
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (!edit)
        edit = qobject_cast<QComboBox*>(target)->lineEdit();
    target->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(target->hasFocus());
    edit->setText(QString());
    QTest::keyClicks(target, QStringLiteral("ab"));
    const QString typed = edit->text();
    QCOMPARE(typed, QStringLiteral("ab"));

    // Ctrl+Z takes the whole "ab" back to empty, and Ctrl+Y puts it back: the field's own undo,
    // not the sheet's.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(edit->text(), typed);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z also redoes the typing in the field.
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit->text(), typed);
    edit->selectAll();
    // Copies the selected "ab" as text. Then End and Ctrl+V paste it after itself, giving "abab".
    f.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), typed);
    f.key(Qt::Key_End);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), typed + typed);
    f.key(Qt::Key_Home);
    // From Home, Delete removes the first character: "abab" becomes "bab".
    f.key(Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("bab"));

    QCOMPARE(testing::parts(w).Vu->image(), sheet);
    // The sheet's history still holds only the stamp, with nothing to redo.
    QCOMPARE(w.history().undoableSteps(), 1);
    QVERIFY(!testing::parts(w).Retab->isEnabled());

    // The press on the sheet leaves the focus in the field but makes (3, 3) current, and the
    // editing keys now act on the sheet: the paste lands in that cell.
    f.click(cellCentre(3, 3));
    QVERIFY(target->hasFocus());
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(3, 3)), testing::parts(w).CopiedCell);
    // Two undos take back the paste and the stamp. The redo brings back the stamp, and the field
    // keeps "bab".
    f.key(Qt::Key_Z, Qt::ControlModifier);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image(), blankSheet());   // the paste and the stamp undone
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image(), sheet);
    QCOMPARE(edit->text(), QStringLiteral("bab"));

    // Typing hands the keys back to the field. The cursor is still at the start, so "xbab", and
    // Ctrl+Z undoes that "x" rather than a sheet step.
    QTest::keyClicks(target, QStringLiteral("x"));
    QCOMPARE(edit->text(), QStringLiteral("xbab"));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("bab"));
    QCOMPARE(testing::parts(w).Vu->image(), sheet);
}

// Ctrl+Z while a chord is dragged or a sign is moved does nothing; once the mouse
// is released it undoes as usual, and nothing is left waiting.
void TestUndo::undoWaitsForTheMouse()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    compose(f);
    stamp(f, 0, 0);
    const QImage stamped = testing::parts(w).Vu->image().copy();

    // A chord dragged from the palette.
    const QPoint cell(8 + 63 * 5 + 30, 34 + 16 * 2 + 7);
    f.press(cell);
    f.move(cell + QPoint(0, 10));
    QVERIFY(ui::DragController::instance().active());
    // Pressed during the drag, Ctrl+Z leaves the stamp in place.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(testing::parts(w).Vu->image(), stamped);
    f.release(cell + QPoint(0, 10));
    // Once the release ends the drag, the pointer is no longer busy.
    QVERIFY(!ui::pointerBusy());

    // A sign moved with the mouse: the key comes inside the move's own loop.
    bool busyWhileMoving = false;
    QImage whileMoving;
    const QPoint sign = centreOf(testing::parts(w).BarD);
    // The press on a sign starts its move loop and returns only when the move ends, so the move,
    // the key and the release are sent from a zero timer that runs inside that loop.
    QTimer::singleShot(0, [&] {
        f.move(sign + QPoint(-20, 0));
        busyWhileMoving = ui::pointerBusy();
        f.key(Qt::Key_Z, Qt::ControlModifier);
        whileMoving = testing::parts(w).Vu->image().copy();
        f.release(sign + QPoint(-20, 0));
    });
    f.press(sign);
    // The press returns after the timer's release. This waits until the input state has seen the
    // button come up.
    QTRY_VERIFY(!ui::InputState::instance().leftButtonDown());
    QVERIFY(busyWhileMoving);
    QCOMPARE(whileMoving, stamped);
    QCOMPARE(testing::parts(w).Vu->image(), stamped);
    QVERIFY(!ui::pointerBusy());

    // With the mouse free, Ctrl+Z undoes the stamp, the only step, and Annul goes grey.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(testing::parts(w).Vu->image() != stamped);
    QVERIFY(!testing::parts(w).Annul->isEnabled());
}

// ------------------------------------------------------------------ unsaved work

void TestUndo::questionBeforeWorkIsLost_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Answer>("answer");       // to "La grille a été modifiée..."
    QTest::addColumn<Answer>("saveAnswer");   // to the save question, after Oui
    QTest::addColumn<QString>("saveTo");      // "file", "" (dialog cancelled), "Grille.bmp" (refused)
    QTest::addColumn<bool>("goesOn");
    const std::pair<const char*, Action> actions[] = {
        {"close", Action::Close}, {"new sheet", Action::NewSheet}, {"load", Action::Load}};
    for (const auto& [name, action] : actions) {
        const QString n = QString::fromLatin1(name);
        // Seven rows per action, 21 in all. Only Oui with the file saved, and Non, let the action
        // go on.
        QTest::newRow(qPrintable(n + ", Oui, saved")) << action << Answer::Yes << Answer::Yes << "file" << true;
        QTest::newRow(qPrintable(n + ", Oui, save question answered Non"))
            << action << Answer::Yes << Answer::No << "file" << false;
        QTest::newRow(qPrintable(n + ", Oui, save dialog cancelled"))
            << action << Answer::Yes << Answer::Yes << "" << false;
        QTest::newRow(qPrintable(n + ", Oui, save refused"))
            << action << Answer::Yes << Answer::Yes << "Grille.bmp" << false;
        QTest::newRow(qPrintable(n + ", Non")) << action << Answer::No << Answer::None << "" << true;
        QTest::newRow(qPrintable(n + ", Annuler")) << action << Answer::Cancel << Answer::None << "" << false;
        QTest::newRow(qPrintable(n + ", box closed")) << action << Answer::None << Answer::None << "" << false;
    }
}

void TestUndo::questionBeforeWorkIsLost()
{
    QFETCH(Action, action);
    QFETCH(Answer, answer);
    QFETCH(Answer, saveAnswer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    QTemporaryDir dir;
    // Grille.bmp is written into this folder with known bytes. A save aimed at it must be refused
    // with one error and leave those bytes as they are.
    const WorkingFolder here(dir.path());
    QVERIFY(blankSheet().save(dir.filePath(QStringLiteral("Grille.bmp")), "BMP"));
    const QByteArray grille = readFile(dir.filePath(QStringLiteral("Grille.bmp")));
    const QString saved = dir.filePath(QStringLiteral("travail.bmp"));
    const QString loaded = dir.filePath(QStringLiteral("autre.bmp"));
    QVERIFY(drawnSheet(3).save(loaded, "BMP"));

    Fixture f;
    TForm1& w = *f.form;
    compose(f);
    stamp(f, 2, 2);
    const QImage work = testing::parts(w).Vu->image().copy();
    QVERIFY(w.history().modified());

    // Answers in the order they are asked: the modified question, then the save question only
    // after Oui. A save file name is queued only when the save question is answered Oui; an empty
    // name cancels the save dialog.
    f.dialogs.answers = {answer};
    if (answer == Answer::Yes) {
        f.dialogs.answers.push_back(saveAnswer);
        if (saveAnswer == Answer::Yes)
            f.dialogs.fileNames.push_back(saveTo.isEmpty() ? QString() : dir.filePath(saveTo == "file" ? "travail.bmp" : saveTo));
    }
    // Queued last, because the open dialog of a load comes after the question and any save.
    if (action == Action::Load)
        f.dialogs.fileNames.push_back(loaded);
    perform(f, action);

    // value() gives an empty string for a question never asked, so rows without a save question
    // compare with an empty text.
    QCOMPARE(f.dialogs.questions.value(0), document::modifiedQuestion());
    const bool saving = answer == Answer::Yes;
    QCOMPARE(f.dialogs.questions.value(1), saving ? files::saveQuestion() : QString());
    // Only a save named "file" writes travail.bmp, and the written cell must be the stamped one.
    const bool written = saving && saveAnswer == Answer::Yes && saveTo == "file";
    QCOMPARE(QFileInfo::exists(saved), written);
    if (written)
        QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32).copy(cellArea(2, 2)), work.copy(cellArea(2, 2)));
    QCOMPARE(f.dialogs.errors.size(), saveTo == "Grille.bmp" && saving && saveAnswer == Answer::Yes ? 1 : 0);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("Grille.bmp"))), grille);

    switch (action) {
    case Action::Close:
        QCOMPARE(w.isVisible(), !goesOn);
        break;
    case Action::NewSheet:
        QCOMPARE(testing::parts(w).Vu->image() == blankSheet(), goesOn);
        break;
    case Action::Load:
        QCOMPARE(f.dialogs.openDialogs, goesOn ? 1 : 0);
        QCOMPARE(testing::parts(w).Vu->image() == drawnSheet(3), goesOn);
        break;
    }
    // When the action stops, the stamped cell is still on the sheet. A close is checked by the
    // window staying visible instead.
    if (!goesOn && action != Action::Close)
        QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(2, 2)), work.copy(cellArea(2, 2)));
}

void TestUndo::noQuestionWithoutUnsavedWork_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("before");
    const std::pair<const char*, Action> actions[] = {
        {"close", Action::Close}, {"new sheet", Action::NewSheet}, {"load", Action::Load}};
    // Five starting states for each action, 15 rows.
    for (const auto& [name, action] : actions)
        for (const char* before : {"nothing done", "saved", "undone back", "loaded", "new sheet"})
            QTest::newRow(qPrintable(QString::fromLatin1(name) + ", " + before)) << action << before;
}

void TestUndo::noQuestionWithoutUnsavedWork()
{
    QFETCH(Action, action);
    QFETCH(QString, before);
    QTemporaryDir dir;
    const QString loaded = dir.filePath(QStringLiteral("autre.bmp"));
    QVERIFY(drawnSheet(4).save(loaded, "BMP"));
    Fixture f;
    TForm1& w = *f.form;
    if (before != QLatin1String("nothing done")) {
        compose(f);
        stamp(f, 3, 3);
        // A new sheet or a load over the stamp asks the question, and Non lets it go on. The
        // "saved" state replaces this with a Yes to the save question.
        f.dialogs.answers = {Answer::No};   // a new sheet or a load over the stamp
        if (before == QLatin1String("saved")) {
            f.dialogs.answers = {Answer::Yes};
            f.dialogs.fileNames = {dir.filePath(QStringLiteral("travail.bmp"))};
            f.click(centreOf(testing::parts(w).Sav));
        } else if (before == QLatin1String("undone back")) {
            f.click(centreOf(testing::parts(w).Annul));
        } else if (before == QLatin1String("loaded")) {
            f.dialogs.fileNames = {loaded};
            f.click(centreOf(testing::parts(w).SpeedButton1));
        } else {
            f.click(centreOf(testing::parts(w).Nouv));
        }
    }
    // Each starting state must leave no unsaved work.
    QVERIFY(!w.history().modified());
    f.dialogs.questions.clear();
    f.dialogs.answers.clear();
    // No answer is queued; only the open dialog has a name. The final check expects no question at
    // all.
    f.dialogs.fileNames = {loaded};
    switch (action) {
    case Action::Close:
        f.window()->close();
        QVERIFY(!w.isVisible());
        break;
    case Action::NewSheet:
        f.click(centreOf(testing::parts(w).Nouv));
        QCOMPARE(testing::parts(w).Vu->image(), blankSheet());
        break;
    case Action::Load:
        f.click(centreOf(testing::parts(w).SpeedButton1));
        QCOMPARE(testing::parts(w).Vu->image(), drawnSheet(4));
        break;
    }
    QCOMPARE(f.dialogs.questions, QStringList());
}

void TestUndo::typedHeaderIsUnsavedWork_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("field");   // the header field typed into
    QTest::addColumn<QString>("typed");   // "": the field only entered and left
    QTest::addColumn<bool>("thenSaved");
    QTest::addColumn<bool>("asks");
    const std::pair<const char*, Action> actions[] = {
        {"close", Action::Close}, {"new sheet", Action::NewSheet}, {"load", Action::Load}};
    for (const auto& [name, action] : actions) {
        const QString n = QString::fromLatin1(name) + QStringLiteral(", ");
        // Six rows per action. A title typed as it was, or a field only entered and left, changes
        // nothing, so no question is asked.
        QTest::newRow(qPrintable(n + "title typed")) << action << "Edit3" << "Ma chanson" << false << true;
        QTest::newRow(qPrintable(n + "measure typed")) << action << "Edit2" << "3/4 - 96" << false << true;
        QTest::newRow(qPrintable(n + "author typed")) << action << "Edit4" << "Moi" << false << true;
        QTest::newRow(qPrintable(n + "title typed, then saved")) << action << "Edit3" << "Ma chanson" << true << false;
        QTest::newRow(qPrintable(n + "title typed as it was"))
            << action << "Edit3" << sheet::DefaultTitle << false << false;
        QTest::newRow(qPrintable(n + "title entered and left")) << action << "Edit3" << "" << false << false;
    }
}

// Typing makes no step, yet a changed header is work that the question guards.
// Answered Annuler, the typed text stays; without a question the action goes ahead.
void TestUndo::typedHeaderIsUnsavedWork()
{
    QFETCH(Action, action);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, thenSaved);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    const QString loaded = dir.filePath(QStringLiteral("autre.bmp"));
    QVERIFY(drawnSheet(5).save(loaded, "BMP"));
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    auto* edit = ui::childNamed<ui::Edit>(&w, field);
    if (typed.isEmpty()) {
        f.click(centreOf(edit));
        QTRY_VERIFY(edit->hasFocus());
        f.click(centreOf(testing::parts(w).Edit0));
        QVERIFY(!edit->hasFocus());
        // Leaving the title field centres its text, and the centred default still counts as no
        // change.
        QCOMPARE(edit->text(), sheet::centredTitle(sheet::DefaultTitle));
    } else {
        typeHeader(f, edit, typed);
        // Only the title is centred on leaving; the measure and author fields keep what was typed.
        QCOMPARE(edit->text(), edit == testing::parts(w).Edit3 ? sheet::centredTitle(typed) : typed);
    }
    if (thenSaved) {
        f.dialogs.answers = {Answer::Yes};
        f.dialogs.fileNames = {dir.filePath(QStringLiteral("travail.bmp"))};
        f.click(centreOf(testing::parts(w).Sav));
        // The save shows one message once it has written the file.
        QCOMPARE(f.dialogs.messages.size(), 1);
    }
    // Typing makes no step. A save adds one, the header copied into the picture.
    QCOMPARE(w.history().undoableSteps(), thenSaved ? 1 : 0);   // the header copied by the save
    QCOMPARE(w.history().modified(), asks);
    const QStringList header = headerTexts(w);

    f.dialogs.questions.clear();
    // Cancel to the question, if one comes. The open dialog gets a file name, for the case where
    // no question comes.
    f.dialogs.answers = {Answer::Cancel};
    f.dialogs.fileNames = {loaded};
    perform(f, action);
    QCOMPARE(f.dialogs.questions, asks ? QStringList{document::modifiedQuestion()} : QStringList());
    switch (action) {
    case Action::Close:
        QCOMPARE(w.isVisible(), asks);
        break;
    case Action::NewSheet:
        // When the question was cancelled the typed header stays; otherwise the new sheet resets
        // it.
        QCOMPARE(headerTexts(w), asks ? header : defaultHeader);
        break;
    case Action::Load:
        QCOMPARE(testing::parts(w).Vu->image() == drawnSheet(5), !asks);
        // A load that went ahead hides the header fields.
        QCOMPARE(testing::parts(w).Edit3->isVisible(), asks);
        break;
    }
    if (asks)
        QCOMPARE(headerTexts(w), header);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
}

void TestUndo::typedHeaderComesBackWithTheSheet_data()
{
    QTest::addColumn<Action>("action");
    QTest::newRow("new sheet") << Action::NewSheet;
    QTest::newRow("load") << Action::Load;
}

// A new or loaded sheet resets the header; undone, it gives back the typed texts
// with the picture, and redone resets them again. Texts typed over it since are
// not lost by going back and forth.
void TestUndo::typedHeaderComesBackWithTheSheet()
{
    QFETCH(Action, action);
    QTemporaryDir dir;
    const QString loaded = dir.filePath(QStringLiteral("autre.bmp"));
    QVERIFY(drawnSheet(6).save(loaded, "BMP"));
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    typeHeader(f, testing::parts(w).Edit3, QStringLiteral("AVANT"));
    typeHeader(f, testing::parts(w).Edit4, QStringLiteral("Moi"));
    compose(f);
    stamp(f, 1, 0);
    stamp(f, 2, 0);
    const QStringList typed = headerTexts(w);
    const QImage work = testing::parts(w).Vu->image().copy();

    // Non to the question that the typed header and the stamps raise.
    f.dialogs.answers = {Answer::No};
    f.dialogs.fileNames = {loaded};
    perform(f, action);
    QCOMPARE(f.dialogs.questions, QStringList{document::modifiedQuestion()});
    QCOMPARE(headerTexts(w), defaultHeader);
    const QImage sheetAfter = testing::parts(w).Vu->image().copy();
    QCOMPARE(sheetAfter, action == Action::Load ? drawnSheet(6) : blankSheet());
    // A fresh or loaded sheet is no unsaved work.
    QVERIFY(!w.history().modified());

    f.click(centreOf(testing::parts(w).Annul));
    QCOMPARE(testing::parts(w).Vu->image(), work);
    QCOMPARE(headerTexts(w), typed);
    QVERIFY(testing::parts(w).Edit3->isVisible());
    // Undoing the new or loaded sheet gives back the typed texts and the picture, and the work
    // counts as unsaved again.
    QVERIFY(w.history().modified());

    f.click(centreOf(testing::parts(w).Retab));
    QCOMPARE(testing::parts(w).Vu->image(), sheetAfter);
    QCOMPARE(headerTexts(w), defaultHeader);
    // After a load the fields are hidden again; after a new sheet they stay shown.
    QCOMPARE(testing::parts(w).Edit3->isVisible(), action == Action::NewSheet);
    QVERIFY(!w.history().modified());

    // After a load Edit3 is hidden, and BMTA is clicked before it is typed into.
    if (action == Action::Load)
        f.click(centreOf(testing::parts(w).BMTA));
    typeHeader(f, testing::parts(w).Edit3, QStringLiteral("APRES"));
    const QStringList later = headerTexts(w);
    QVERIFY(w.history().modified());
    f.click(centreOf(testing::parts(w).Annul));
    // Undo and redo swap the header saved with each step: the undo gives "AVANT" back, and the
    // redo gives the texts typed since.
    QCOMPARE(headerTexts(w), typed);
    f.click(centreOf(testing::parts(w).Retab));
    QCOMPARE(headerTexts(w), later);
    QVERIFY(testing::parts(w).Edit3->isVisible());
    QVERIFY(w.history().modified());

    f.dialogs.questions.clear();
    f.dialogs.answers = {Answer::Cancel};
    // Cancel to the question: the typed header is unsaved work, so the window stays.
    f.window()->close();
    QCOMPARE(f.dialogs.questions, QStringList{document::modifiedQuestion()});
    QVERIFY(w.isVisible());
}

// The program's window is the scrolling host around the form: closing it, as the
// window manager does, asks the same question.
void TestUndo::closingTheProgramsWindowAsks_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Non") << Answer::No << true;
    QTest::newRow("Annuler") << Answer::Cancel << false;
}

void TestUndo::closingTheProgramsWindowAsks()
{
    QFETCH(Answer, answer);
    QFETCH(bool, closes);
    // A fixture built with a screen puts the form inside the host window; f.host must exist.
    Fixture f(QGuiApplication::primaryScreen());
    QVERIFY(f.host);
    compose(f);
    stamp(f, 1, 0);
    QVERIFY(f.form->history().modified());
    f.dialogs.answers = {answer};
    // Closes the host itself, as the window manager would.
    f.window()->close();
    QCOMPARE(f.dialogs.questions, QStringList{document::modifiedQuestion()});
    QCOMPARE(f.host->isVisible(), !closes);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
