// Transposing the sheet on the window: the window's choices and preview, one
// undo step, picture-only cells left alone, and a sheet made by hand and by text
// that comes back from its file and through two transpositions unchanged.
#include "chart/Grid.h"
#include "chart/Transpose.h"
#include "mainwindow/TransposeWindow.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "tests/support/ByHand.h"
#include "tests/support/Scripted.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using testing::u8;
using testing::cellArea;
using testing::bytesOf;
using testing::activate;
using testing::centreOf;
using testing::Fixture;
using testing::Snapshot;

Q_DECLARE_METATYPE(QList<chart::Measure>)

namespace {

// The sheet's cells, below its header band.
QImage cells(const QImage& sheet)
{
    return sheet.copy(0, 27, sheet.width(), sheet.height() - 27);
}

chart::Sheet grid(const QString& text)
{
    const chart::Result<chart::Sheet> r = chart::readGrid(text);
    if (!r)
        qWarning("%s", qPrintable(r.error().message));
    return r ? r.value() : chart::Sheet{};
}

chart::Measure measure(int templ, const QStringList& chords, const chart::Marks& marks = {})
{
    chart::Measure m{templ, chords, {}};
    chart::layMarks(m, marks);
    return m;
}

// A waltz in B flat, its chords all flat or natural, so that "Selon la tonalité"
// writes them as they are at nought.
const char* const inBb = "{title: Valse en si bémol}\n"
                         "| Bb . . . | Gm7 . . . | Cm7 . F7 . | Eb . Ebm . |\n"
                         "| D7 . . . | Gm . C7 . | F7sus4 . F7 . | Bb . . . |.\n";

// The same moved up a tone, written out.
const char* const inC = "| C . . . | Am7 . . . | Dm7 . G7 . | F . Fm . |\n"
                        "| E7 . . . | Am . D7 . | G7sus4 . G7 . | C . . . |.\n";

// A measure with signs and a label over it, made by hand in the B flat waltz.
chart::Measure handMade(const QStringList& chords)
{
    chart::Marks m;
    m.left = m.right = chart::Edge::Repeat;
    m.volta = 2;
    m.coda = true;
    m.label = QStringLiteral("Pont");
    return measure(3, chords, m);
}

// The transposition window, opened by Ctrl+T.
TransposeWindow* openByKeys(Fixture& f)
{
    // The window the keys go to is active again once a dialog has closed, as a
    // desktop makes it.
    activate(f);
    f.key(Qt::Key_T, Qt::ControlModifier);
    if (!QTest::qWaitFor([&] { return f.form->transposeWindow() && f.form->transposeWindow()->isVisible(); }))
        return nullptr;
    return f.form->transposeWindow();
}

// Opens the window with Ctrl+T, moves the interval by the arrow keys and applies
// with a click on "Appliquer".
void transposeByKeys(Fixture& f, int semitones)
{
    TransposeWindow* t = openByKeys(f);
    QVERIFY(t);
    for (int i = 0; i < std::abs(semitones); ++i)
        QTest::keyClick(t->semitonesBox(), semitones > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(t->semitones(), semitones);
    f.clickOn(t->applyButton(), t->applyButton()->rect().center());
    QTRY_VERIFY(!f.form->transposeWindow());
}

chart::Sheet sheetOf(const chart::Cells& cells)
{
    chart::Sheet s;
    s.cells = cells;
    return s;
}

// What the window's sheet records now.
chart::Sheet recorded(TForm1& w)
{
    return sheetOf(w.history().records());
}

QStringList chordsAt(const chart::Sheet& s, int column, int line)
{
    return s.at(column, line) ? s.at(column, line)->chords : QStringList{QStringLiteral("(none)")};
}

} // namespace

class TestTranspose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowShowsTheChoiceAndItsSheet();
    void appliedAsOneStepUndoneByteForByte();
    void pictureOnlyCellsStayAndAreCounted_data();
    void pictureOnlyCellsStayAndAreCounted();
    void roundTripThroughASavedFile();
    void unreadChordsNamedNotCounted_data();
    void unreadChordsNamedNotCounted();
    void notationShownAppliedAndExported();
    void songKeyFoundCorrectedAndKept();
};

void TestTranspose::windowShowsTheChoiceAndItsSheet()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const chart::Sheet s = grid(u8(inBb));
    w.stampSheet(s, testing::parts(w).Vu->image().copy(), document::typedGridStep(), true);
    const Snapshot before = Snapshot::of(w);

    // The button: under "Saisir la grille" on the composer band, over no other control.
    QCOMPARE(testing::parts(w).Transposer->caption(), u8("Transposer\u2026"));
    QCOMPARE(testing::parts(w).Transposer->geometry(), QRect(1428, 264, 90, 24));
    QCOMPARE(testing::parts(w).Transposer->toolTip(), QStringLiteral("Transposer la grille (Ctrl+T)"));
    QVERIFY(testing::parts(w).Shape1->geometry().contains(testing::parts(w).Transposer->geometry()));
    for (QWidget* other : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != testing::parts(w).Transposer && other != testing::parts(w).Shape1 && other->isVisible())
            QVERIFY2(!other->geometry().intersects(testing::parts(w).Transposer->geometry()), qPrintable(other->objectName()));

    f.click(centreOf(testing::parts(w).Transposer));
    QTRY_VERIFY(w.transposeWindow() && w.transposeWindow()->isVisible());
    TransposeWindow* t = w.transposeWindow();
    QCOMPARE(t->windowTitle(), QStringLiteral("Transposer"));
    QCOMPARE(t->semitonesBox()->minimum(), -11);
    QCOMPARE(t->semitonesBox()->maximum(), 11);
    QCOMPARE(t->semitones(), 0);
    // The sheet's key, from its chords; the keys to reach, the fifteen of its mode.
    QVERIFY(t->keyBox()->isEnabled());
    QCOMPARE(t->keyBox()->count(), 15);
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("Bb"));
    QCOMPARE(t->songKeyBox()->currentText(), QStringLiteral("Bb"));
    QCOMPARE(t->songKeyBox()->count(), 30);
    QCOMPARE(t->songKeyNote()->text(), u8("d'après ses accords"));
    QVERIFY(t->byKeyButton()->isChecked());
    QCOMPARE(t->sharpsButton()->text(), u8("Dièses"));
    QCOMPARE(t->flatsButton()->text(), u8("Bémols"));
    QCOMPARE(t->byKeyButton()->text(), u8("Selon la tonalité"));
    QCOMPARE(t->message()->text(), u8("0 demi-ton : 8 mesures transposées, de Bb en Bb."));
    QCOMPARE(cells(t->preview()), cells(testing::parts(w).Vu->image()));

    // Up a tone by the arrow keys: the key follows, the preview shows the sheet in C.
    QTest::keyClick(t->semitonesBox(), Qt::Key_Up);
    QTest::keyClick(t->semitonesBox(), Qt::Key_Up);
    QCOMPARE(t->semitonesBox()->text(), QStringLiteral("+2"));
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("C"));
    QCOMPARE(t->message()->text(), u8("+2 demi-tons : 8 mesures transposées, de Bb en C."));
    Fixture up;
    up.form->stampSheet(grid(u8(inC)), testing::parts(*up.form).Vu->image().copy(), document::typedGridStep(), true);
    QCOMPARE(cells(t->preview()), cells(testing::parts(*up.form).Vu->image()));
    // Its header as the fields show it.
    QVERIFY(testing::darkPixels(t->preview(), QRect(300, 6, 400, 20), 160) > 30);

    // A key chosen from the list (C C# Db D Eb E F...): the shorter way there,
    // down a fourth to F.
    t->keyBox()->setFocus();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(t->keyBox(), Qt::Key_Down);
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("F"));
    QCOMPARE(t->semitones(), -5);
    QCOMPARE(t->semitonesBox()->text(), QStringLiteral("-5"));
    QCOMPARE(chordsAt(t->transposedSheet(), 3, 0), (QStringList{"Bb", "Bbm"}));
    const QImage inF = t->preview();

    // With sharps, E flat down a fourth is A sharp; flats give B flat back.
    f.clickOn(t->sharpsButton(), t->sharpsButton()->rect().center());
    QVERIFY(t->sharpsButton()->isChecked());
    QCOMPARE(chordsAt(t->transposedSheet(), 3, 0), (QStringList{"A#", "A#m"}));
    QVERIFY(t->preview().copy(cellArea(3, 0)) != inF.copy(cellArea(3, 0)));
    QCOMPARE(t->preview().copy(cellArea(1, 0)), inF.copy(cellArea(1, 0)));   // Dm7 either way
    f.clickOn(t->flatsButton(), t->flatsButton()->rect().center());
    QCOMPARE(t->preview(), inF);

    // Typed into the box, with its sign.
    t->semitonesBox()->setFocus();
    QTest::keyClick(t->semitonesBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t->semitonesBox(), QStringLiteral("+4"));
    QCOMPARE(t->semitones(), 4);
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("D"));
    QCOMPARE(chordsAt(t->transposedSheet(), 0, 0), QStringList{"D"});

    // Nothing of the window changed; "Annuler" leaves it so.
    QVERIFY(Snapshot::of(w) == before);
    QCOMPARE(w.history().undoableSteps(), 1);
    f.clickOn(t->cancelButton(), t->cancelButton()->rect().center());
    QTRY_VERIFY(!w.transposeWindow());
    QVERIFY(Snapshot::of(w) == before);
    QCOMPARE(w.history().undoableSteps(), 1);
}

void TestTranspose::appliedAsOneStepUndoneByteForByte()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const QImage blank = testing::parts(w).Vu->image().copy();
    w.stampSheet(grid(u8(inBb)), blank, document::typedGridStep(), true);
    testing::composeByHand(f, handMade({"Cm7", "F7", "Bb"}));
    f.doubleClick(f.onWindow(testing::sheetCellCentre(2, 2)));
    testing::parts(w).Edit3->setText(QStringLiteral("Ma valse"));
    const Snapshot before = Snapshot::of(w);
    const QByteArray beforeBytes = bytesOf(testing::parts(w).Vu->image());
    const chart::Cells recordsBefore = w.history().records();
    const int steps = w.history().undoableSteps();

    // Typed into the box, Entrée applies.
    TransposeWindow* t = openByKeys(f);
    QVERIFY(t);
    t->semitonesBox()->setFocus();
    QTest::keyClick(t->semitonesBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t->semitonesBox(), QStringLiteral("+2"));
    QTest::keyClick(t->semitonesBox(), Qt::Key_Return);
    QTRY_VERIFY(!w.transposeWindow());

    // The sheet a user would have made in C, signs and label where they were.
    Fixture expected;
    expected.form->stampSheet(grid(u8(inC)), blank, document::typedGridStep(), true);
    expected.form->stampMeasure(handMade({"Dm7", "G7", "C"}), {2, 2});
    QCOMPARE(testing::parts(w).Vu->image(), testing::parts(*expected.form).Vu->image());
    QCOMPARE(w.history().records(),
             chart::transposed(sheetOf(recordsBefore), 2, chart::Accidentals::Sharps).cells);
    // One step, named; the header fields, the composer and the signs as they were.
    QCOMPARE(w.history().undoableSteps(), steps + 1);
    QCOMPARE(w.history().undoText(), QStringLiteral("transposition de +2 demi-tons"));
    QCOMPARE(testing::parts(w).Annul->toolTip(), QStringLiteral("Annuler : transposition de +2 demi-tons (Ctrl+Z)"));
    Snapshot after = Snapshot::of(w);
    after.sheet = before.sheet;
    QVERIFY(after == before);
    QVERIFY(f.dialogs.messages.isEmpty());

    // Undone: the sheet and its records come back byte for byte.
    f.click(centreOf(testing::parts(w).Annul));
    QCOMPARE(bytesOf(testing::parts(w).Vu->image()), beforeBytes);
    QCOMPARE(w.history().records(), recordsBefore);
    QCOMPARE(w.history().undoableSteps(), steps);
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Ma valse"));
    f.click(centreOf(testing::parts(w).Retab));
    QCOMPARE(testing::parts(w).Vu->image(), testing::parts(*expected.form).Vu->image());
}

void TestTranspose::pictureOnlyCellsStayAndAreCounted_data()
{
    QTest::addColumn<int>("pictures");   // cells of the loaded picture drawn by another program
    QTest::addColumn<bool>("typed");     // a measure typed into the sheet after the load
    QTest::addColumn<QString>("says");
    QTest::newRow("a picture and nothing recorded") << 1 << false << u8("Rien à transposer");
    QTest::newRow("nothing at all") << 0 << false << u8("Rien à transposer");
    QTest::newRow("one picture-only cell") << 1 << true << u8("1 case de la grille n'a que son image");
    QTest::newRow("three picture-only cells") << 3 << true << u8("3 cases de la grille n'ont que leur image");
    QTest::newRow("none") << 0 << true << QString();
}

void TestTranspose::pictureOnlyCellsStayAndAreCounted()
{
    QFETCH(int, pictures);
    QFETCH(bool, typed);
    QFETCH(QString, says);
    // A plain picture of a sheet, its measures drawn elsewhere: no records in it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("image.bmp"));
    {
        Fixture other;
        for (int i = 0; i < pictures; ++i)
            other.form->stampMeasure(measure(2, {"Cm", "G7"}), {i, 1});
        QVERIFY(testing::writeFile(file, testing::encoded(testing::parts(*other.form).Vu->image(), "bmp")));
    }
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    f.dialogs.fileNames = {file};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    if (typed)
        w.stampMeasure(measure(1, {"Am"}), {4, 4});
    QCOMPARE(int(w.pictureOnlyCells().size()), pictures);
    const Snapshot before = Snapshot::of(w);
    const int steps = w.history().undoableSteps();

    if (!typed) {
        // A clear word, no window, no change.
        f.key(Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages.first().startsWith(says), qPrintable(f.dialogs.messages.first()));
        QVERIFY(!w.transposeWindow());
        QVERIFY(Snapshot::of(w) == before);
        QCOMPARE(w.history().undoableSteps(), steps);
        return;
    }
    TransposeWindow* t = openByKeys(f);
    QVERIFY(t);
    // Said beforehand too.
    QCOMPARE(t->message()->text().contains(QStringLiteral("image seule")), pictures > 0);
    f.clickOn(t->cancelButton(), t->cancelButton()->rect().center());
    QTRY_VERIFY(!w.transposeWindow());
    QVERIFY(f.dialogs.messages.isEmpty());
    transposeByKeys(f, 3);
    QCOMPARE(w.history().undoableSteps(), steps + 1);
    QCOMPARE(chordsAt(recorded(w), 4, 4), QStringList{"Cm"});
    // The pictures stay as they were, the recorded cell moved.
    for (int i = 0; i < pictures; ++i)
        QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(i, 1)), before.sheet.copy(cellArea(i, 1)));
    QVERIFY(testing::parts(w).Vu->image().copy(cellArea(4, 4)) != before.sheet.copy(cellArea(4, 4)));
    if (says.isEmpty()) {
        QVERIFY2(f.dialogs.messages.isEmpty(), qPrintable(f.dialogs.messages.join(u'\n')));
    } else {
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages.first().startsWith(says), qPrintable(f.dialogs.messages.first()));
    }
}

void TestTranspose::roundTripThroughASavedFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("valse.bmp"));
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    // By text: a line of the waltz in F, header texts with it.
    const QString text = u8("{title: Valse en fa}\n{artist: A. Dupont}\n{time: 3/4}\n{tempo: 96}\n"
                            "Intro |: F . . . | Dm7 . Gm7 . | C7 . . . | F . C/E . :|\n"
                            "| Bb . Bbm . | F/C . D7 . | Gm7 . C7 . | Ab7 . Db . |\n");
    w.stampSheet(grid(text), testing::parts(w).Vu->image().copy(), document::typedGridStep(), true);
    // By hand, on the second line: signs, a volta and a label, a pause, four chords.
    chart::Marks last;
    last.right = chart::Edge::Double;
    last.fin = true;
    last.label = QStringLiteral("fin");
    const chart::Sheet byHand = [&] {
        chart::Sheet s;
        s.at(0, 1) = handMade({"Gm7", "C7", "F"});
        s.at(1, 1) = measure(7, {}, last);
        s.at(2, 1) = measure(5, {"Bb", "Eb7", "Am7", u8("DØ")});
        s.at(3, 1) = measure(1, {"F"});
        return s;
    }();
    testing::stampByHand(f, byHand);
    testing::chooseLines(w, 2);
    const chart::Cells records = w.history().records();
    for (int i = 0; i < 12; ++i)
        QVERIFY2(records[size_t(i)].has_value(), qPrintable(QString::number(i)));

    // Saved the way the user saves: the question, the dialog, the file.
    f.dialogs.answers = {ui::Answer::Yes};
    f.dialogs.fileNames = {file};
    f.click(centreOf(testing::parts(w).Sav));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.messages.size(), 1);
    const QImage saved = testing::parts(w).Vu->image().copy();
    // The title is kept without the spaces that centre it in its field.
    const QStringList texts = {testing::parts(w).Edit2->text(), sheet::uncentredTitle(testing::parts(w).Edit3->text()), testing::parts(w).Edit4->text()};
    QCOMPARE(texts[0], QStringLiteral("3/4 96"));
    QCOMPARE(texts[2], QStringLiteral("A. Dupont"));

    // A new sheet, then the file loaded back: its picture, its chords, its texts.
    f.click(centreOf(testing::parts(w).Nouv));
    QVERIFY(testing::parts(w).Vu->image() != saved);
    f.dialogs.fileNames = {file};
    f.click(centreOf(testing::parts(w).SpeedButton1));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.messages.size(), 1);
    // The two lines saved, white below them.
    const QImage loaded = testing::parts(w).Vu->image().copy();
    const QRect kept(0, 0, 1025, sheet::heightForLines(2));
    QCOMPARE(loaded.copy(kept), saved.copy(kept));
    QCOMPARE(testing::darkPixels(loaded, QRect(0, kept.bottom() + 1, 1025, 684 - kept.height())), 0);
    QCOMPARE(w.history().records(), records);
    QCOMPARE((QStringList{testing::parts(w).Edit2->text(), testing::parts(w).Edit3->text(), testing::parts(w).Edit4->text()}), texts);
    QVERIFY(w.pictureOnlyCells().isEmpty());   // the white lines below the two saved are not pictures

    // Up a tone into G, spelled by function: F's bIII7 and bVI are G's Bb7 and
    // Eb, not A#7 and D#; then down again into F.
    transposeByKeys(f, 2);
    QCOMPARE(chordsAt(recorded(w), 7, 0), (QStringList{"Bb7", "Eb"}));
    QVERIFY(cells(testing::parts(w).Vu->image()) != cells(loaded));
    transposeByKeys(f, -2);
    QCOMPARE(w.history().records(), records);
    QCOMPARE(testing::parts(w).Vu->image(), loaded);
    QCOMPARE((QStringList{testing::parts(w).Edit2->text(), testing::parts(w).Edit3->text(), testing::parts(w).Edit4->text()}), texts);
    QCOMPARE(f.dialogs.messages.size(), 1);   // no cell was left alone
    QCOMPARE(w.history().undoText(), QStringLiteral("transposition de -2 demi-tons"));
}

QTEST_MAIN(TestTranspose)
// A chord the transposer cannot read stays as typed, is named, and its measure is
// not counted among those transposed; a measure with one chord that moves is.
void TestTranspose::unreadChordsNamedNotCounted_data()
{
    QTest::addColumn<QList<chart::Measure>>("measures");
    QTest::addColumn<int>("moving");
    QTest::addColumn<QStringList>("unread");
    // The window reads solfège too.
    QTest::addColumn<int>("shownMoving");
    QTest::addColumn<QStringList>("shownUnread");
    using M = chart::Measure;
    QTest::newRow("German B and a lower-case root")
        << QList<M>{measure(1, {"H7"}), measure(1, {"cm7"}), measure(1, {"F"})} << 1 << QStringList{"H7", "cm7"}
        << 1 << QStringList{"H7", "cm7"};
    QTest::newRow("solfège, each named once")
        << QList<M>{measure(2, {u8("Ré"), "Sol7"}), measure(2, {u8("Ré"), "G"})} << 1
        << QStringList{u8("Ré"), "Sol7"} << 2 << QStringList{};
    QTest::newRow("no chords to move: repeat, silence, N.C., symbols")
        << QList<M>{measure(6, {}), measure(7, {}), measure(2, {"N.C.", "%"}), measure(1, {QString::fromUtf8("\u25A0")})}
        << 0 << QStringList{} << 0 << QStringList{};
    QTest::newRow("all readable") << QList<M>{measure(3, {"Bbmaj7", "C#m7b5", "F#7/A#"})} << 1 << QStringList{}
                                  << 1 << QStringList{};
}

void TestTranspose::unreadChordsNamedNotCounted()
{
    QFETCH(QList<chart::Measure>, measures);
    QFETCH(int, moving);
    QFETCH(QStringList, unread);
    QFETCH(int, shownMoving);
    QFETCH(QStringList, shownUnread);
    chart::Sheet s;
    for (qsizetype i = 0; i < measures.size(); ++i)
        s.cells[size_t(i)] = measures[i];
    QCOMPARE(chart::movingMeasures(s), moving);
    QCOMPARE(chart::unreadChords(s), unread);
    // The unread stay as typed.
    const chart::Sheet up = chart::transposed(s, 2, chart::Accidentals::Sharps);
    for (qsizetype i = 0; i < measures.size(); ++i)
        for (const QString& chord : up.cells[size_t(i)]->chords)
            if (unread.contains(chord))
                QVERIFY(measures[i].chords.contains(chord));

    // The window says so.
    Fixture f;
    for (qsizetype i = 0; i < measures.size(); ++i)
        f.form->stampMeasure(measures[i], {int(i), 0});
    TransposeWindow* t = openByKeys(f);
    QVERIFY(t);
    const QString said = t->message()->text();
    QVERIFY2(said.contains(QStringLiteral(": %1 mesure").arg(shownMoving)), qPrintable(said));
    for (const QString& chord : shownUnread)
        QVERIFY2(said.contains(QStringLiteral("«\u00A0%1\u00A0»").arg(chord)), qPrintable(said));
    QCOMPARE(said.contains(QStringLiteral("tel")), !shownUnread.isEmpty());
    t->close();
}

// "Notation": the sheet shown, applied and exported with its notes named Do Ré Mi
// or C D E; the window opens with the naming most chords have.
void TestTranspose::notationShownAppliedAndExported()
{
    QTemporaryDir folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    w.stampSheet(grid(u8(inBb)), testing::parts(w).Vu->image().copy(), document::typedGridStep(), true);
    TransposeWindow* t = openByKeys(f);
    QVERIFY(t);
    QVERIFY(t->lettersButton()->isChecked());
    QCOMPARE(t->solfegeButton()->text(), u8("Do Ré Mi"));
    QCOMPARE(t->lettersButton()->text(), QStringLiteral("C D E"));
    const QImage inLetters = t->preview();
    f.clickOn(t->solfegeButton(), t->solfegeButton()->rect().center());
    QCOMPARE(chordsAt(t->transposedSheet(), 2, 0), (QStringList{"Dom7", "Fa7"}));
    QVERIFY(t->preview().copy(cellArea(0, 0)) != inLetters.copy(cellArea(0, 0)));
    QTest::keyClick(t->semitonesBox(), Qt::Key_Up);
    QTest::keyClick(t->semitonesBox(), Qt::Key_Up);
    QCOMPARE(chordsAt(t->transposedSheet(), 0, 0), QStringList{"Do"});
    QCOMPARE(chordsAt(t->transposedSheet(), 3, 0), (QStringList{"Fa", "Fam"}));
    f.clickOn(t->applyButton(), t->applyButton()->rect().center());
    QTRY_VERIFY(!w.transposeWindow());
    QCOMPARE(chordsAt(w.document().sheet(), 4, 0), QStringList{"Mi7"});

    // Exported so, and read back the same.
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("solfege"))};
    f.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QFile file(folder.filePath(QStringLiteral("solfege.cho")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("| Sol7sus4 . Sol7 . |")), qPrintable(text));
    QVERIFY(grid(text).cells == w.document().sheet().cells);

    // Opened again, in solfège; down a tone and back to letters.
    t = openByKeys(f);
    QVERIFY(t);
    QVERIFY(t->solfegeButton()->isChecked());
    QTest::keyClick(t->semitonesBox(), Qt::Key_Down);
    QTest::keyClick(t->semitonesBox(), Qt::Key_Down);
    QCOMPARE(chordsAt(t->transposedSheet(), 0, 0), QStringList{"Sib"});
    f.clickOn(t->lettersButton(), t->lettersButton()->rect().center());
    QVERIFY(t->transposedSheet().cells == grid(u8(inBb)).cells);
    QCOMPARE(cells(t->preview()), cells(inLetters));
    t->close();
}

// The song's key: found from its chords (not the last one), spelled by function
// in the key reached, corrected by the user, recorded with the sheet through
// undo, redo, the saved file and the ChordPro export.
void TestTranspose::songKeyFoundCorrectedAndKept()
{
    QTemporaryDir folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    // In D minor, the leading-tone chord written as Db°7, ending on the dominant.
    w.stampSheet(grid(u8("| Dm . . . | Gm . . . | Db°7 . . . | A7 . . . |\n| Dm . Bb . | Em7b5 . A7 . |")),
                 testing::parts(w).Vu->image().copy(), document::typedGridStep(), true);
    TransposeWindow* t = openByKeys(f);
    QVERIFY(t);
    QCOMPARE(t->songKeyBox()->currentText(), QStringLiteral("Dm"));
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("Dm"));
    QCOMPARE(t->keyBox()->count(), 15);
    QCOMPARE(chordsAt(t->transposedSheet(), 2, 0), QStringList{u8("C#°7")});
    QTest::keyClick(t->semitonesBox(), Qt::Key_Up);
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("Ebm"));
    QCOMPARE(chordsAt(t->transposedSheet(), 2, 0), QStringList{u8("D°7")});
    QCOMPARE(chordsAt(t->transposedSheet(), 5, 0), (QStringList{u8("Fm7b5"), "Bb7"}));
    // The key corrected: F major, the keys to reach now major ones.
    t->songKeyBox()->setFocus();
    t->songKeyBox()->setCurrentIndex(t->songKeyBox()->findText(QStringLiteral("F")));
    emit t->songKeyBox()->activated(t->songKeyBox()->currentIndex());
    QCOMPARE(t->songKeyNote()->text(), QStringLiteral("choisie"));
    QCOMPARE(t->keyBox()->currentText(), QStringLiteral("F#"));
    QCOMPARE(t->keyBox()->findText(QStringLiteral("Dm")), -1);
    QVERIFY2(t->message()->text().contains(QStringLiteral("de F en F#")), qPrintable(t->message()->text()));
    // Gb rather than F#: the same interval, written in flats.
    t->keyBox()->setCurrentIndex(t->keyBox()->findText(QStringLiteral("Gb")));
    emit t->keyBox()->activated(t->keyBox()->currentIndex());
    QCOMPARE(t->semitones(), 1);
    QCOMPARE(chordsAt(t->transposedSheet(), 0, 0), QStringList{"Ebm"});
    f.clickOn(t->applyButton(), t->applyButton()->rect().center());
    QTRY_VERIFY(!w.transposeWindow());
    QVERIFY(w.document().sheet().key == chart::parseKey("Gb"));
    w.history().undo();
    QVERIFY(!w.document().sheet().key);
    w.history().redo();
    QVERIFY(w.document().sheet().key == chart::parseKey("Gb"));

    // Opened again: the key the sheet records.
    t = openByKeys(f);
    QVERIFY(t);
    QCOMPARE(t->songKeyBox()->currentText(), QStringLiteral("Gb"));
    QCOMPARE(t->songKeyNote()->text(), u8("notée dans la grille"));
    t->close();
    QTRY_VERIFY(!w.transposeWindow());

    // Exported with {key}; saved and loaded with it.
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("cle"))};
    f.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QFile cho(folder.filePath(QStringLiteral("cle.cho")));
    QVERIFY(cho.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(cho.readAll());
    QVERIFY2(text.contains(QStringLiteral("{key: Gb}")), qPrintable(text));
    QVERIFY(grid(text).key == chart::parseKey("Gb"));
    const QString bmp = folder.filePath(QStringLiteral("cle.bmp"));
    f.dialogs.answers = {ui::Answer::Yes};
    f.dialogs.fileNames = {bmp};
    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    Fixture g({QCoreApplication::applicationDirPath()});
    activate(g);
    g.dialogs.fileNames = {bmp};
    g.key(Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(g.dialogs.errors.isEmpty(), qPrintable(g.dialogs.errors.join(u'\n')));
    QVERIFY(g.form->document().sheet().key == chart::parseKey("Gb"));
}

#include "tst_transpose.moc"
