// Typed measures and grids on the window: stamped exactly as the mouse stamps
// them, the current cell and its editor, the grid window, ChordPro files.
#include "chart/Grid.h"
#include "files/Files.h"
#include "chart/Measure.h"
#include "mainwindow/GridWindow.h"
#include "mainwindow/TransposeWindow.h"
#include "layout/Layout.h"
#include "render/Margins.h"
#include "sheet/Geometry.h"
#include "document/History.h"
#include "sheet/Signs.h"
#include "tests/support/ByHand.h"
#include "tests/support/Scripted.h"
#include "ui/Lookup.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QTextCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTest>

using testing::u8;
using testing::cellArea;
using testing::activate;
using testing::centreOf;
using testing::composeByHand;
using testing::stampByHand;
using testing::typeKeys;
using testing::Fixture;
using testing::Snapshot;

Q_DECLARE_METATYPE(chart::Measure)

namespace {

const QPoint sheetOrigin(6, 307);

// The middle of a sheet cell, in the form.
QPoint cellCentre(int column, int line)
{
    return sheetOrigin + cellArea(column, line).center();
}

// The whole of 32 bars in 24 cells: repeat bars, a volta, FIN, a repeated
// measure, a measure of silence, labels in the margin.
const char* const autumnLeaves = R"({title: Autumn Leaves}
{composer: J. Kosma}
{time: 4/4}
{tempo: 120}
{start_of_grid}
A |: Cm7 . . . | F7 . . . | BbM7 . . . | EbM7 . . . | AØ . . . | D7 . . . |1 Gm . . . | G7 . . . :|

B || Am7b5 . . . | D7 . . . | Gm . . . | % | Cm7 . . . | F7 . . . | BbM7 . . . | EbΔ . . . ||

Fin | Am7b5 . D7 . | Gm7 . C7 . | Fm7 . Bb7 . | EbΔ . . . | Am7b5 . D7 . | Gm . . . | % | N.C. |.
{end_of_grid}
)";

chart::Measure measure(int templ, const QStringList& chords, const chart::Marks& marks = {})
{
    chart::Measure m{templ, chords, {}};
    chart::layMarks(m, marks);
    return m;
}

chart::Marks marks(chart::Edge left, chart::Edge right, int volta = 0, const char* label = "")
{
    chart::Marks m;
    m.left = left;
    m.right = right;
    m.volta = volta;
    m.label = u8(label);
    return m;
}

// Whether `img` shows the current cell's frame anywhere.
bool showsTheFrame(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0x0070E0u)
                return true;
    return false;
}

QPoint current(const TForm1& w)
{
    const std::optional<sheet::Cell> c = w.currentCell();
    return c ? QPoint(c->column, c->line) : QPoint(-1, -1);
}

// The grid window, opened by Ctrl+E.
GridWindow* openGridWindow(Fixture& f)
{
    f.key(Qt::Key_E, Qt::ControlModifier);
    if (!QTest::qWaitFor([&] { return f.form->gridWindow() && f.form->gridWindow()->isVisible(); }))
        return nullptr;
    return f.form->gridWindow();
}

// The sheet's cells, below its header band.
QImage cells(const QImage& sheet)
{
    return sheet.copy(0, 27, sheet.width(), sheet.height() - 27);
}

chart::Sheet grid(const char* text)
{
    const chart::Result<chart::Sheet> r = chart::readGrid(u8(text));
    if (!r)
        qWarning("%s", qPrintable(r.error().message));
    return r ? r.value() : chart::Sheet{};
}

} // namespace

class TestTyping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedMeasureStampsAsByHand_data();
    void typedMeasureStampsAsByHand();
    void autumnLeavesAsByHand();
    void sheetIsOneStep();

    void currentCellShowsOnScreenOnly();
    void keysMoveTheCurrentCell();
    void keysReachTheSheetFromATextBox();
    void keyboardOnlyGridEqualsText();
    void editorShowsCancelsAndRefuses();
    void editorClosesWhenClickedAway();

    void gridWindowPreviewsAndApplies();
    void gridWindowRefuses_data();
    void gridWindowRefuses();
    void chordProFileMakesANewSheet();
    void chordProFileRefused_data();
    void chordProFileRefused();

    void recordsFollowTheSheet();
    void savedSheetKeepsItsChords();
    void changedOrDamagedFileLoadsAsPicture();
    void chordsTooLongToKeep();
    void enterCorrectsARecordedMeasure();
    void typingOverKeepsTheSigns_data();
    void typingOverKeepsTheSigns();
    void gridWindowOpensWithTheSheet();
    void windowKeysFromEverywhere();
    void mixedEncodingIsSaid();
    void exportWritesTheRecordedMeasures();
    void headerTextsBelongToTheSheet();
    void marginsFollowTheSheet();
};

void TestTyping::typedMeasureStampsAsByHand_data()
{
    using chart::Edge;
    QTest::addColumn<chart::Measure>("m");
    const QStringList chords[] = {{"Cm7"},
                                  {"F7", "BbM7"},
                                  {"Gm", u8("AØ"), "D7"},
                                  {"E7", "Am", u8("EbΔ")},
                                  {"C", "G7", "Am7b5", "F#m"},
                                  {},
                                  {}};
    chart::Marks withSigns[7] = {marks(Edge::Repeat, Edge::Repeat, 1, "A"),
                                 marks(Edge::Double, Edge::Double),
                                 marks(Edge::Repeat, Edge::None, 2),
                                 marks(Edge::None, Edge::Repeat, 0, "Refrain final"),
                                 marks(Edge::Repeat, Edge::Repeat, 4),
                                 marks(Edge::Repeat, Edge::Repeat),
                                 marks(Edge::None, Edge::None, 0, "x")};
    withSigns[1].intro = withSigns[1].fin = true;
    withSigns[2].coda = withSigns[2].segno = true;
    withSigns[4].intro = withSigns[4].fin = withSigns[4].coda = withSigns[4].segno = true;
    withSigns[6].fin = true;
    for (int t = 1; t <= 7; ++t) {
        QTest::addRow("template %d", t) << measure(t, chords[t - 1]);
        QTest::addRow("template %d with signs", t) << measure(t, chords[t - 1], withSigns[t - 1]);
    }
}

void TestTyping::typedMeasureStampsAsByHand()
{
    QFETCH(chart::Measure, m);
    QVERIFY(chart::isValid(m));
    Fixture f;
    TForm1& w = *f.form;
    composeByHand(f, m);
    f.doubleClick(f.onWindow(cellCentre(0, 0)));
    const QImage byHand = testing::parts(w).Vu->image().copy(cellArea(0, 0));
    QVERIFY(byHand != testing::parts(w).Vu->image().copy(cellArea(1, 0)));

    // Typed into the next cell, with the hand-made measure still in the composer.
    const Snapshot composed = Snapshot::of(w);
    const int steps = w.history().undoableSteps();
    w.stampMeasure(m, {1, 0});
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(1, 0)), byHand);
    QCOMPARE(w.history().undoableSteps(), steps + 1);
    QCOMPARE(w.history().undoText(), document::stampStep({1, 0}));
    // The composer, the signs and the labels are as the user left them.
    Snapshot after = Snapshot::of(w);
    after.sheet = composed.sheet;
    QVERIFY(after == composed);
}

void TestTyping::autumnLeavesAsByHand()
{
    const chart::Sheet s = grid(autumnLeaves);
    QCOMPARE(s.lines, 3);
    Fixture typed;
    TForm1& w = *typed.form;
    const QImage blank = testing::parts(w).Vu->image().copy();
    w.stampSheet(s, blank, document::typedGridStep(), false);
    QCOMPARE(testing::parts(w).Edit3->text().trimmed(), QStringLiteral("Autumn Leaves"));
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("J. Kosma"));
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("4/4 120"));
    // The lines kept at saving stay the user's choice: a song typed on three lines
    // and saved so could not be continued below them.
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    QCOMPARE(w.document().sheetHeight(), 684);

    Fixture mouse;
    stampByHand(mouse, s);
    int stamped = 0;
    for (int i = 0; i < chart::CellCount; ++i) {
        const QRect area = cellArea(i % 8, i / 8);
        QVERIFY2(testing::parts(w).Vu->image().copy(area) == testing::parts(*mouse.form).Vu->image().copy(area), qPrintable(QString::number(i)));
        stamped += testing::parts(w).Vu->image().copy(area) != blank.copy(area);
    }
    QCOMPARE(stamped, 24);
    QCOMPARE(testing::parts(w).Vu->image(), testing::parts(*mouse.form).Vu->image());
}

void TestTyping::sheetIsOneStep()
{
    Fixture f;
    TForm1& w = *f.form;
    const QImage blank = testing::parts(w).Vu->image().copy();
    // Work on the sheet and in the composer first.
    composeByHand(f, measure(2, {"C", "G7"}, marks(chart::Edge::Repeat, chart::Edge::None)));
    f.doubleClick(f.onWindow(cellCentre(5, 6)));
    testing::parts(w).Edit3->setText(QStringLiteral("Mon titre"));
    const Snapshot before = Snapshot::of(w);
    const int steps = w.history().undoableSteps();

    // A grid that names no title: the one typed stays.
    w.stampSheet(grid("{tempo: 96}\n| Dm7 . G7 . | C . . . |"), blank, document::typedGridStep(), true);
    QCOMPARE(w.history().undoableSteps(), steps + 1);
    QCOMPARE(w.history().undoText(), document::typedGridStep());
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Mon titre"));
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("96"));
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    // A new sheet: the cell stamped before is blank again; the composer is as it was.
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(5, 6)), blank.copy(cellArea(5, 6)));
    QVERIFY(testing::parts(w).Vu->image().copy(cellArea(1, 0)) != blank.copy(cellArea(1, 0)));
    Snapshot after = Snapshot::of(w);
    QCOMPARE(after.captions, before.captions);
    QCOMPARE(after.enabled, before.enabled);
    QCOMPARE(after.places, before.places);

    w.history().undo();
    after = Snapshot::of(w);
    QCOMPARE(after.sheet, before.sheet);
    QCOMPARE(after.texts, before.texts);
    w.history().redo();
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("96"));
}

void TestTyping::currentCellShowsOnScreenOnly()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f;
    TForm1& w = *f.form;
    const QImage blank = testing::parts(w).Vu->image().copy();
    // The window opens with the first cell framed, where the keys start.
    QCOMPARE(testing::parts(w).Vu->mark(), cellArea(0, 0));
    f.click(f.onWindow(cellCentre(3, 2)));
    QCOMPARE(testing::parts(w).Vu->mark(), cellArea(3, 2));
    QCOMPARE(current(w), QPoint(3, 2));
    // On screen, around the cell and nowhere else; not in the sheet's pixels.
    const QRect onForm = cellArea(3, 2).translated(sheetOrigin);
    QVERIFY(showsTheFrame(w.grabClient(onForm)));
    QVERIFY(!showsTheFrame(w.grabClient(cellArea(4, 2).translated(sheetOrigin))));
    QCOMPARE(testing::parts(w).Vu->image(), blank);

    // Nor in what a save writes or a print prints.
    f.dialogs.answers = {ui::Answer::Yes};
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("grille.bmp"))};
    w.SavClick(&w);
    const QImage saved(folder.filePath(QStringLiteral("grille.bmp")));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), testing::parts(w).Vu->image());
    QVERIFY(!showsTheFrame(saved));
    f.dialogs.answers = {ui::Answer::Yes};
    w.ImpriClick(&w);
    QCOMPARE(f.printer.pictures.size(), 1);
    QVERIFY(!showsTheFrame(f.printer.pictures.first()));
    // Below the header, which goes onto the page only, the sheet as it is.
    const QRect cells(0, 27, 1025, 684 - 27);
    QCOMPARE(f.printer.pictures.first().convertToFormat(QImage::Format_RGB32).copy(cells), testing::parts(w).Vu->image().copy(cells));
    // Saving and printing left the current cell as it was.
    QCOMPARE(testing::parts(w).Vu->mark(), cellArea(3, 2));

    // A press on no cell shows none.
    f.click(f.onWindow(sheetOrigin + QPoint(128, 200)));
    QVERIFY(testing::parts(w).Vu->mark().isNull());
    QVERIFY(!showsTheFrame(w.grabClient(testing::parts(w).Vu->geometry())));
}

void TestTyping::keysMoveTheCurrentCell()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    // The window opens with the keys on the sheet, its first cell current.
    QTRY_VERIFY(testing::parts(w).Vu->hasFocus());
    QCOMPARE(current(w), QPoint(0, 0));
    QCOMPARE(testing::parts(w).Vu->mark(), cellArea(0, 0));
    const struct {
        Qt::Key key;
        QPoint cell;
    } steps[] = {{Qt::Key_Right, {1, 0}}, {Qt::Key_Right, {2, 0}}, {Qt::Key_Down, {2, 1}}, {Qt::Key_End, {7, 1}},
                 {Qt::Key_Right, {7, 1}}, {Qt::Key_Home, {0, 1}}, {Qt::Key_Left, {0, 1}}, {Qt::Key_Up, {0, 0}},
                 {Qt::Key_Up, {0, 0}}};
    for (const auto& step : steps) {
        f.key(step.key);
        QCOMPARE(current(w), step.cell);
        QCOMPARE(testing::parts(w).Vu->mark(), cellArea(step.cell.x(), step.cell.y()));
    }
    for (int i = 0; i < 9; ++i)
        f.key(Qt::Key_Down);
    QCOMPARE(current(w), QPoint(0, 7));
    // A press makes its cell current as before, and the keys go on from there.
    f.click(f.onWindow(cellCentre(5, 4)));
    f.key(Qt::Key_Left);
    QCOMPARE(current(w), QPoint(4, 4));
    // Suppr clears the cell the frame shows.
    w.stampMeasure(measure(1, {"C"}), {4, 4});
    const QImage blank = sheet::blankSheet();
    f.key(Qt::Key_Delete);
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(4, 4)), blank.copy(cellArea(4, 4)));
}

void TestTyping::keysReachTheSheetFromATextBox()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    f.click(f.onWindow(testing::parts(w).Edit3->geometry().center()));
    QTRY_VERIFY(testing::parts(w).Edit3->hasFocus());
    // A press on the sheet leaves the text box the focus, as it always did.
    f.click(f.onWindow(cellCentre(2, 2)));
    QVERIFY(testing::parts(w).Edit3->hasFocus());
    QCOMPARE(testing::parts(w).Vu->mark(), cellArea(2, 2));
    // The sheet's keys then go to the sheet, which takes the focus.
    f.key(Qt::Key_Right);
    QCOMPARE(current(w), QPoint(3, 2));
    QTRY_VERIFY(testing::parts(w).Vu->hasFocus());
    // Once the text box is clicked again, its keys are its own.
    f.click(f.onWindow(testing::parts(w).Edit3->geometry().center()));
    QTRY_VERIFY(testing::parts(w).Edit3->hasFocus());
    f.key(Qt::Key_Right);
    QCOMPARE(current(w), QPoint(3, 2));
    QVERIFY(testing::parts(w).Edit3->hasFocus());
}

void TestTyping::keyboardOnlyGridEqualsText()
{
    // Sixteen measures, one a cell, typed as a user does: Entrée or the first
    // letter opens the editor, Entrée or Tab stamps and moves on, the arrows go
    // about between the two lines.
    const QStringList cells = {
        "Intro |: C . . .", "Am7 . . .",     "Dm7 . G7 .",   "C A7 Dm .",
        "Em . A7 D7",       "|1 Dm7 G7 C A7 :|", "|2 Dm7 . G7 .", "C . . . ||",
        "Coda | F#m7b5 . . .", "B7 . . .",   "%",            "N.C.",
        "Bbmaj7 . . .",     "Eb9 Ab13 Db7 Gb", "C/E . Ebdim .", "Dm7 G7 C . |."};
    const char* const text = "Intro |: C . . . | Am7 . . . | Dm7 . G7 . | C A7 Dm . | Em . A7 D7 "
                              "|1 Dm7 G7 C A7 :|2 Dm7 . G7 . | C . . . ||\n"
                              "Coda | F#m7b5 . . . | B7 . . . | % | N.C. | Bbmaj7 . . . | Eb9 Ab13 Db7 Gb "
                              "| C/E . Ebdim . | Dm7 G7 C . |.\n";
    Fixture byText;
    byText.form->stampSheet(grid(text), testing::parts(*byText.form).Vu->image().copy(), document::typedGridStep(), false);

    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const Snapshot before = Snapshot::of(w);
    QTRY_VERIFY(testing::parts(w).Vu->hasFocus());
    QCOMPARE(current(w), QPoint(0, 0));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i == 8) {
            // Past the eighth, the next line's first cell; a tour by the arrows.
            QCOMPARE(current(w), QPoint(0, 1));
            for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home, Qt::Key_Down})
                f.key(k);
            QCOMPARE(current(w), QPoint(0, 2));
            f.key(Qt::Key_Up);
        }
        const bool byLetter = cells[i][0].isLetter() && i % 2 == 0;
        if (!byLetter)
            f.key(Qt::Key_Return);
        QTRY_VERIFY(testing::parts(w).Saisie->isVisible() || byLetter);
        typeKeys(f, cells[i]);
        QCOMPARE(testing::parts(w).Saisie->text(), cells[i]);
        f.key(i < 8 ? Qt::Key_Return : Qt::Key_Tab);
        QVERIFY2(!testing::parts(w).Saisie->isVisible(), qPrintable(cells[i]));
    }
    QCOMPARE(current(w), QPoint(0, 2));
    QCOMPARE(testing::parts(w).Vu->image(), testing::parts(*byText.form).Vu->image());
    QCOMPARE(w.history().undoableSteps(), 16);
    // The composer is as it was before the first key.
    Snapshot after = Snapshot::of(w);
    after.sheet = before.sheet;
    QVERIFY(after == before);
}

void TestTyping::editorShowsCancelsAndRefuses()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    f.click(f.onWindow(cellCentre(7, 0)));
    QTRY_VERIFY(testing::parts(w).Vu->hasFocus());
    const Snapshot before = Snapshot::of(w);

    // While typing, the composer shows the measure as it will be stamped.
    typeKeys(f, "C . G7 .");
    QVERIFY(testing::parts(w).Saisie->isVisible());
    QVERIFY(testing::parts(w).Saisie->hasFocus());
    QVERIFY(testing::parts(w).Saisie->geometry().intersects(cellArea(7, 0).translated(sheetOrigin)));
    QCOMPARE(testing::parts(w).Ed2G->caption(), QStringLiteral("C"));
    QCOMPARE(testing::parts(w).Ed2D->caption(), QStringLiteral("G7"));
    QVERIFY(testing::parts(w).Ed2G->isEnabled());
    // Échap: nothing changed, the keys back on the sheet.
    f.key(Qt::Key_Escape);
    QVERIFY(!testing::parts(w).Saisie->isVisible());
    QVERIFY(Snapshot::of(w) == before);
    QCOMPARE(w.history().undoableSteps(), 0);
    QTRY_VERIFY(testing::parts(w).Vu->hasFocus());

    // A measure no template shows: refused, the editor stays with the reason.
    f.key(Qt::Key_Return);
    typeKeys(f, "C D E F G");
    f.key(Qt::Key_Return);
    QVERIFY(testing::parts(w).Saisie->isVisible());
    QVERIFY(testing::parts(w).SaisieMotif->isVisible());
    QVERIFY2(testing::parts(w).SaisieMotif->caption().startsWith(QStringLiteral("5 accords dans une mesure")),
             qPrintable(testing::parts(w).SaisieMotif->caption()));
    QCOMPARE(testing::parts(w).Vu->image(), before.sheet);
    QCOMPARE(w.history().undoableSteps(), 0);
    // The reason follows the text until it reads, then goes.
    f.key(Qt::Key_Backspace);
    f.key(Qt::Key_Backspace);
    QVERIFY(!testing::parts(w).SaisieMotif->isVisible());
    // Mended, it is stamped; after a line's eighth cell comes the next line's first.
    f.key(Qt::Key_Return);
    QVERIFY(!testing::parts(w).Saisie->isVisible());
    QCOMPARE(w.history().undoText(), document::stampStep({7, 0}));
    QCOMPARE(current(w), QPoint(0, 1));
    const QImage mended = testing::parts(w).Vu->image().copy(cellArea(7, 0));

    // Maj+Tab stamps too, and goes back a cell.
    typeKeys(f, "G");
    f.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(current(w), QPoint(7, 0));
    QCOMPARE(w.history().undoText(), document::stampStep({0, 1}));
    // Entrée on an empty editor moves on with nothing stamped.
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    QCOMPARE(current(w), QPoint(0, 1));
    QCOMPARE(w.history().undoableSteps(), 2);

    // What was stamped is the measure the text reads as.
    Fixture other;
    other.form->stampMeasure(chart::readMeasure(QStringLiteral("C D E F")).value(), {7, 0});
    QCOMPARE(mended, testing::parts(*other.form).Vu->image().copy(cellArea(7, 0)));
}

void TestTyping::editorClosesWhenClickedAway()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    f.click(f.onWindow(cellCentre(1, 1)));
    const Snapshot before = Snapshot::of(w);
    typeKeys(f, "Dm7 G7");
    QCOMPARE(testing::parts(w).Ed2D->caption(), QStringLiteral("G7"));
    // A press on another cell: the editor closes unstamped, that cell is current.
    f.click(f.onWindow(cellCentre(4, 4)));
    QVERIFY(!testing::parts(w).Saisie->isVisible());
    QCOMPARE(current(w), QPoint(4, 4));
    Snapshot after = Snapshot::of(w);
    QVERIFY(after == before);
    // A template clicked while typing: the editor closes, then the click chooses it.
    typeKeys(f, "Dm7 G7");
    f.click(f.onWindow(layout::templateRect(5).topLeft() + QPoint(20, 60)));
    QVERIFY(!testing::parts(w).Saisie->isVisible());
    QVERIFY(testing::parts(w).Ed5G->isEnabled());
    QCOMPARE(testing::parts(w).Ed2D->caption(), QStringLiteral("Accord"));
    QCOMPARE(w.history().undoableSteps(), 0);
    // A shortcut while typing ends the typing first.
    f.click(f.onWindow(cellCentre(4, 4)));
    typeKeys(f, "C");
    f.key(Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!testing::parts(w).Saisie->isVisible());
    QTRY_VERIFY(w.gridWindow());
    w.gridWindow()->close();
}

void TestTyping::gridWindowPreviewsAndApplies()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const QImage blank = testing::parts(w).Vu->image().copy();
    // Through the button, as through Ctrl+E and the sheet's menu.
    f.click(f.onWindow(testing::parts(w).SaisGrille->geometry().center()));
    QTRY_VERIFY(w.gridWindow() && w.gridWindow()->isVisible());
    GridWindow* g = w.gridWindow();
    QVERIFY(g->text().isEmpty());
    QVERIFY(testing::parts(w).SaisGrille->geometry().intersects(testing::parts(w).Shape1->geometry()));

    // Each change of the text shows at once what it gives.
    g->editor()->setPlainText(u8(autumnLeaves));
    QVERIFY(g->result().ok());
    QCOMPARE(g->message()->text(), QStringLiteral("24 mesures sur 3 lignes."));
    Fixture expected;
    expected.form->stampSheet(grid(autumnLeaves), blank, document::typedGridStep(), false);
    QCOMPARE(cells(g->preview()), cells(testing::parts(*expected.form).Vu->image()));
    // Its header as the fields will show it: dark strokes where the title goes.
    QVERIFY(testing::darkPixels(g->preview(), QRect(300, 6, 400, 20), 160) > 30);
    // Opening and previewing changed nothing of the window.
    QCOMPARE(testing::parts(w).Vu->image(), blank);
    QCOMPARE(w.history().undoableSteps(), 0);

    // A slip is named and marked at its place; the last good sheet stays shown.
    QTextCursor end(g->editor()->document());
    end.setPosition(int(g->text().indexOf(QStringLiteral("{end_of_grid}"))));
    g->editor()->setTextCursor(end);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    QTest::keyClick(g->editor(), Qt::Key_Up);
    QTest::keyClicks(g->editor(), QStringLiteral("| C :|"));
    QVERIFY2(g->result().ok(), qPrintable(g->message()->text()));
    const QImage lastGood = g->preview();
    QVERIFY(cells(lastGood) != cells(testing::parts(*expected.form).Vu->image()));
    QTest::keyClicks(g->editor(), QStringLiteral("5 D |"));
    QVERIFY(!g->result().ok());
    QVERIFY2(g->message()->text().startsWith(QStringLiteral("Ligne 11, mesure 1 :")), qPrintable(g->message()->text()));
    const QList<QTextEdit::ExtraSelection> marks = g->editor()->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().cursor.selectedText(), QStringLiteral(":|5"));
    QCOMPARE(g->preview(), lastGood);
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(g->editor(), Qt::Key_Backspace);
    QTest::keyClick(g->editor(), Qt::Key_Delete);
    QCOMPARE(g->text(), u8(autumnLeaves));
    QVERIFY(g->result().ok());
    QVERIFY(g->editor()->extraSelections().isEmpty());

    // Appliquer: the sheet of the preview, in one step; the window closes.
    f.clickOn(g->applyButton(), g->applyButton()->rect().center());
    QTRY_VERIFY(!w.gridWindow());
    QCOMPARE(testing::parts(w).Vu->image(), testing::parts(*expected.form).Vu->image());
    QCOMPARE(testing::parts(w).Edit3->text(), testing::parts(*expected.form).Edit3->text());
    QCOMPARE(w.history().undoableSteps(), 1);
    QCOMPARE(w.history().undoText(), document::typedGridStep());
    QVERIFY(w.history().modified());

    // The text comes back at the next opening, through the sheet's menu this time.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            poll.stop();
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QStringLiteral("Saisir la grille")))
                    f.clickOn(menu, menu->actionGeometry(a).center());
        }
    });
    poll.start(10);
    f.press(f.onWindow(cellCentre(2, 5)), Qt::RightButton);
    f.release(f.onWindow(cellCentre(2, 5)), Qt::RightButton);
    QTRY_VERIFY(w.gridWindow() && w.gridWindow()->isVisible());
    GridWindow* again = w.gridWindow();
    QCOMPARE(again->text(), u8(autumnLeaves));
    again->editor()->setPlainText(QStringLiteral("| C |"));
    f.clickOn(again->closeButton(), again->closeButton()->rect().center());
    QTRY_VERIFY(!w.gridWindow());
    QCOMPARE(testing::parts(w).GridText, QStringLiteral("| C |"));
    QCOMPARE(w.history().undoableSteps(), 1);
}

void TestTyping::gridWindowRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("atMeasure");
    QString sixtyFive;
    for (int j = 0; j < 8; ++j)
        sixtyFive += QStringLiteral("| C | C | C | C | C | C | C | C |\n");
    sixtyFive += QStringLiteral("| D . . . |\n");
    QString nineLines;
    for (int j = 0; j < 9; ++j)
        nineLines += QStringLiteral("| C . . . |\n\n");
    QTest::newRow("unknown bar symbol") << "| C . . . | D . . . |x E |" << 1 << 2;
    QTest::newRow("five chords") << "{title: x}\n| C . . . |\n| C | D E F G A |" << 3 << 2;
    QTest::newRow("65 measures") << sixtyFive << 9 << 1;
    QTest::newRow("nine lines") << nineLines << 17 << 1;
    QTest::newRow("volta 5") << "| C . . . |\n| C :|5 D |" << 2 << 1;
    QTest::newRow("empty grid") << "{title: x}\n{start_of_grid}\n{end_of_grid}\n" << 2 << 1;
    QTest::newRow("nothing typed") << "" << 1 << 1;
}

void TestTyping::gridWindowRefuses()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, atMeasure);
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    composeByHand(f, measure(3, {"C", "D", "E"}, marks(chart::Edge::Repeat, chart::Edge::None, 1)));
    f.doubleClick(f.onWindow(cellCentre(2, 2)));
    const Snapshot before = Snapshot::of(w);
    const int steps = w.history().undoableSteps();

    GridWindow* g = openGridWindow(f);
    QVERIFY(g);
    g->editor()->setPlainText(text);
    f.clickOn(g->applyButton(), g->applyButton()->rect().center());
    // Refused: the window stays open with the reason, the cursor at the fault.
    QVERIFY(g->isVisible());
    const QString says = g->message()->text();
    QVERIFY2(says.startsWith(QStringLiteral("Ligne %1, mesure %2 : ").arg(line).arg(atMeasure)), qPrintable(says));
    QCOMPARE(g->editor()->textCursor().position(), g->result().error().position);
    QVERIFY(Snapshot::of(w) == before);
    QCOMPARE(w.history().undoableSteps(), steps);
    g->close();
    QTRY_VERIFY(!w.gridWindow());
    QVERIFY(Snapshot::of(w) == before);
}

void TestTyping::chordProFileMakesANewSheet()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    const QImage blank = testing::parts(w).Vu->image().copy();
    w.stampMeasure(measure(1, {"C"}), {0, 0});
    const QString file = folder.filePath(QStringLiteral("Feuilles mortes.CHO"));
    // A song file: verses and chords around its grid, which alone is read.
    QByteArray song = "{title: Autumn Leaves}\n{artist: J. Kosma}\n{tempo: 120}\n[Cm7]The falling [F7]leaves\n";
    song += QByteArray(autumnLeaves).mid(QByteArray(autumnLeaves).indexOf("{start_of_grid}"));
    song += "{start_of_grid}\n| G . . . |\n{end_of_grid}\n";
    QVERIFY(testing::writeFile(file, song));

    // The work on the sheet is asked about first; Non goes on without saving.
    f.dialogs.answers = {ui::Answer::No};
    f.dialogs.fileNames = {file};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.openFilters.last(),
             QStringLiteral("Grilles ChordPro (*.cho *.chopro *.chordpro *.crd *.pro *.txt)"));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));

    Fixture expected;
    expected.form->stampSheet(grid(autumnLeaves), blank, document::typedGridStep(), false);
    QCOMPARE(testing::parts(w).Vu->image(), testing::parts(*expected.form).Vu->image());
    QCOMPARE(testing::parts(w).Edit3->text().trimmed(), QStringLiteral("Autumn Leaves"));
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("120"));
    QVERIFY(testing::parts(w).Edit3->isVisible());
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    // A loaded sheet: nothing to save yet, one step back to the sheet before.
    QVERIFY(!w.history().modified());
    QCOMPARE(w.history().undoText(), document::loadStep(QStringLiteral("Feuilles mortes.CHO")));
    w.history().undo();
    QVERIFY(testing::parts(w).Vu->image().copy(cellArea(0, 0)) != blank.copy(cellArea(0, 0)));
}

void TestTyping::chordProFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QByteArray huge;
    const QByteArray line = "| C . . . |\n";
    while (huge.size() < 10 * 1024 * 1024)
        huge += line;
    QTest::newRow("binary file named .cho") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                                            << u8("Ligne 2, mesure 1 : ce n'est pas un texte");
    QTest::newRow("10 MB text") << huge
                                << u8("Ligne 83334, mesure 1 : le fichier fait ") + QLocale(QLocale::French).toString(huge.size())
                                       + u8(" octets");
    QTest::newRow("five chords") << QByteArray("{start_of_grid}\n| C | D E F G A |\n{end_of_grid}")
                                 << u8("Ligne 2, mesure 2 : 5 accords");
}

void TestTyping::chordProFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    w.stampMeasure(measure(2, {"C", "D"}), {1, 1});
    w.history().markSaved();
    const Snapshot before = Snapshot::of(w);
    const QString file = folder.filePath(QStringLiteral("chanson.cho"));
    QVERIFY(testing::writeFile(file, bytes));
    f.dialogs.fileNames = {file};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    QVERIFY2(error.contains(file) && error.contains(says), qPrintable(error.left(300)));
    QVERIFY(Snapshot::of(w) == before);
    QCOMPARE(w.history().undoableSteps(), 1);
    QVERIFY(!w.history().modified());
}

namespace {
// A measure made by hand, with signs and a label where no grid text lays them.
chart::Measure handMade()
{
    chart::Measure m = measure(3, {"Dm7", "G7", "C"}, marks(chart::Edge::Repeat, chart::Edge::None, 2));
    m.overlays << chart::Overlay{QStringLiteral("Sup"), QPoint(40, 55), QStringLiteral("pont")};
    m.overlays[0].offset += QPoint(3, 0);
    return m;
}

// The BMP file `path` with the byte at `offset` from its pixel array changed.
void changePixelByte(const QString& path, qint64 offset)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qint64 pixels = qFromLittleEndian<quint32>(bytes.constData() + 10);
    bytes[pixels + offset] = char(bytes[pixels + offset] ^ 0x5A);
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Ctrl+S answered Oui, into `path`.
void saveAs(Fixture& f, const QString& path)
{
    f.dialogs.answers = {ui::Answer::Yes};
    f.dialogs.fileNames = {path};
    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
}

// Ctrl+O on an unmodified sheet, from `path`.
void load(Fixture& f, const QString& path)
{
    f.dialogs.fileNames = {path};
    f.key(Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
}
} // namespace

void TestTyping::recordsFollowTheSheet()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    const chart::Measure byHand = handMade();
    composeByHand(f, byHand);
    f.doubleClick(f.onWindow(cellCentre(0, 0)));
    QCOMPARE(w.history().record({0, 0}), std::optional(byHand));
    const chart::Measure typed = measure(5, {"A", "B", "C#m", "D"});
    w.stampMeasure(typed, {1, 0});
    QCOMPARE(w.history().record({1, 0}), std::optional(typed));

    // Copied and pasted with its pixels; cleared; each undone and redone.
    f.click(f.onWindow(cellCentre(0, 0)));
    f.key(Qt::Key_C, Qt::ControlModifier);
    f.click(f.onWindow(cellCentre(2, 0)));
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.history().record({2, 0}), std::optional(byHand));
    f.click(f.onWindow(cellCentre(1, 0)));
    f.key(Qt::Key_Delete);
    QVERIFY(!w.history().record({1, 0}));
    w.history().undo();
    QCOMPARE(w.history().record({1, 0}), std::optional(typed));
    w.history().undo();
    QVERIFY(!w.history().record({2, 0}));
    w.history().redo();
    QCOMPARE(w.history().record({2, 0}), std::optional(byHand));

    // A new sheet knows nothing; its undo gives every record back.
    const chart::Cells before = w.history().records();
    f.dialogs.answers = {ui::Answer::No};
    f.key(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(std::none_of(w.history().records().begin(), w.history().records().end(),
                         [](const auto& r) { return r.has_value(); }));
    w.history().undo();
    QVERIFY(w.history().records() == before);
    // A grid typed as text records its measures.
    w.stampSheet(grid(autumnLeaves), testing::parts(w).Vu->image(), document::typedGridStep(), false);
    QVERIFY(w.history().records() == grid(autumnLeaves).cells);
}

void TestTyping::savedSheetKeepsItsChords()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    composeByHand(f, handMade());
    f.doubleClick(f.onWindow(cellCentre(3, 1)));
    w.stampMeasure(measure(4, {"Eb", "F", "Gm7"}, marks(chart::Edge::None, chart::Edge::Double)), {0, 0});
    testing::parts(w).Edit2->setText(QStringLiteral("4/4 - 120"));
    testing::parts(w).Edit3->setText(QStringLiteral("Ma chanson"));
    testing::parts(w).Edit4->setText(QStringLiteral("Moi"));
    testing::parts(w).Choi->setText(sheet::choiceText(2));
    w.ChoiChange(testing::parts(w).Choi);
    const QString file = folder.filePath(QStringLiteral("grille.bmp"));
    saveAs(f, file);
    const QImage saved = testing::parts(w).Vu->image().copy();
    const chart::Cells records = w.history().records();

    Fixture g({QCoreApplication::applicationDirPath()});
    TForm1& v = *g.form;
    activate(g);
    load(g, file);
    QVERIFY(g.dialogs.messages.isEmpty());
    const int rows = sheet::heightForLines(2);
    QCOMPARE(testing::parts(v).Vu->image().copy(0, 0, 1025, rows), saved.copy(0, 0, 1025, rows));
    QVERIFY(v.history().records() == records);
    // The header's real texts, in the fields the loaded picture hides.
    QVERIFY(testing::parts(v).Edit3->isHidden());
    QCOMPARE(testing::parts(v).Edit2->text(), QStringLiteral("4/4 - 120"));
    QCOMPARE(testing::parts(v).Edit3->text(), testing::parts(w).Edit3->text());
    QCOMPARE(testing::parts(v).Edit4->text(), QStringLiteral("Moi"));
    // A load starts a new sheet, of eight lines to save: what is added below the
    // two saved is not cut off at the next save.
    QCOMPARE(testing::parts(v).Choi->text(), sheet::choiceText(8));
    QVERIFY(!v.history().modified());
    // "Changer Mesure,Titre,Auteur" shows them, not the placeholders.
    g.click(g.onWindow(testing::parts(v).BMTA->geometry().center()));
    QVERIFY(testing::parts(v).Edit3->isVisible());
    QCOMPARE(testing::parts(v).Edit2->text(), QStringLiteral("4/4 - 120"));
    QCOMPARE(testing::parts(v).Edit4->text(), QStringLiteral("Moi"));
    // Saved again on the same two lines, the file is the same.
    testing::parts(v).Choi->setText(sheet::choiceText(2));
    v.ChoiChange(testing::parts(v).Choi);
    const QString again = folder.filePath(QStringLiteral("encore.bmp"));
    saveAs(g, again);
    QFile a(file), b(again);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
}

void TestTyping::changedOrDamagedFileLoadsAsPicture()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    w.stampMeasure(measure(1, {"C"}), {0, 0});
    w.stampMeasure(measure(1, {"G"}), {1, 7});
    const QString file = folder.filePath(QStringLiteral("grille.bmp"));
    saveAs(f, file);

    // Another program drew into the last line's second cell (rows are stored from
    // the bottom): that cell only is picture only.
    const QString changed = folder.filePath(QStringLiteral("retouchée.bmp"));
    QVERIFY(QFile::copy(file, changed));
    const int rowBytes = (1025 * 3 + 3) / 4 * 4;
    changePixelByte(changed, qint64(684 - 1 - (27 + 7 * 82 + 40)) * rowBytes + (128 + 60) * 3);
    Fixture g({QCoreApplication::applicationDirPath()});
    activate(g);
    load(g, changed);
    QVERIFY(g.dialogs.messages.isEmpty());
    QVERIFY(g.form->history().record({0, 0}));
    QVERIFY(!g.form->history().record({1, 7}));

    // A block whose bytes were damaged: the picture as before, no record, a note.
    QFile bytes(file);
    QVERIFY(bytes.open(QIODevice::ReadWrite));
    QVERIFY(bytes.seek(bytes.size() - 3));
    QVERIFY(bytes.write("???") == 3);
    bytes.close();
    Fixture h({QCoreApplication::applicationDirPath()});
    activate(h);
    load(h, file);
    QCOMPARE(h.dialogs.messages.size(), 1);
    QVERIFY2(h.dialogs.messages[0].contains(QStringLiteral("grille.bmp")), qPrintable(h.dialogs.messages[0]));
    QCOMPARE(testing::parts(*h.form).Vu->image().copy(0, 27, 1025, 657), testing::parts(w).Vu->image().copy(0, 27, 1025, 657));
    QVERIFY(!h.form->history().record({0, 0}));
    QCOMPARE(testing::parts(*h.form).Edit3->text(), sheet::DefaultTitle);

    // Saved over, the file loses what it could not give back: the confirmation
    // says so, with the load's note. Saved again, it has nothing more to say.
    const QString note = h.dialogs.messages[0];
    h.dialogs.messages.clear();
    saveAs(h, file);
    QCOMPARE(h.dialogs.messages.size(), 1);
    QVERIFY2(h.dialogs.messages[0].startsWith(files::savedMessage(file)), qPrintable(h.dialogs.messages[0]));
    QVERIFY2(h.dialogs.messages[0].contains(note), qPrintable(h.dialogs.messages[0]));
    saveAs(h, file);
    QCOMPARE(h.dialogs.messages.last(), files::savedMessage(file));
}

// Chords too long for the room a saved file keeps for them: asked before saving;
// No writes nothing, Oui a plain picture.
void TestTyping::chordsTooLongToKeep()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    // 64 cells of 6,000 flats, three bytes each in UTF-8: past the 1 MiB kept.
    const QString flats(6000, QChar(0x266D));
    for (int i = 0; i < chart::CellCount; ++i)
        w.stampMeasure(measure(1, {QStringLiteral("B") + flats}), {i % 8, i / 8});
    const QString file = folder.filePath(QStringLiteral("longue.bmp"));
    f.dialogs.answers = {ui::Answer::Yes, ui::Answer::No};
    f.dialogs.fileNames = {file};
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.questions.size(), 2);
    QCOMPARE(f.dialogs.questions[1], files::chordsTooLongQuestion(file));
    QVERIFY(!QFile::exists(file));
    QVERIFY(w.history().modified());
    f.dialogs.answers = {ui::Answer::Yes, ui::Answer::Yes};
    f.dialogs.fileNames = {file};
    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(file));
    QVERIFY(!w.history().modified());
    QCOMPARE(f.dialogs.messages.last(), files::savedMessage(file));
}

void TestTyping::enterCorrectsARecordedMeasure()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const chart::Measure byHand = handMade();
    composeByHand(f, byHand);
    f.doubleClick(f.onWindow(cellCentre(4, 2)));
    f.click(f.onWindow(cellCentre(4, 2)));
    QTRY_VERIFY(testing::parts(w).Vu->hasFocus());
    f.key(Qt::Key_Return);
    QVERIFY(testing::parts(w).Saisie->isVisible());
    QCOMPARE(testing::parts(w).Saisie->text(), chart::writeMeasure(byHand));
    // One chord changed: the signs and the label stay where the hand laid them.
    QString text = testing::parts(w).Saisie->text();
    text.replace(QStringLiteral("G7"), QStringLiteral("Db7"));
    testing::parts(w).Saisie->setText(text);
    f.key(Qt::Key_Return);
    chart::Measure corrected = byHand;
    corrected.chords[1] = QStringLiteral("Db7");
    QCOMPARE(w.history().record({4, 2}), std::optional(corrected));
    Fixture expected;
    expected.form->stampMeasure(corrected, {4, 2});
    QCOMPARE(testing::parts(w).Vu->image().copy(cellArea(4, 2)), testing::parts(*expected.form).Vu->image().copy(cellArea(4, 2)));
    QCOMPARE(current(w), QPoint(5, 2));
}

// A key typed over a recorded measure starts a new text: what it writes replaces
// the chords, and the signs and label it does not write stay. Started with
// Entrée, the text is the measure's own: a sign taken out of it goes.
void TestTyping::typingOverKeepsTheSigns_data()
{
    QTest::addColumn<QString>("typed");      // keys typed over the cell, Entrée first when it starts so
    QTest::addColumn<bool>("fromEnter");
    QTest::addColumn<chart::Measure>("expected");
    chart::Marks fin = marks(chart::Edge::Repeat, chart::Edge::None, 0, "solo");
    fin.fin = true;
    chart::Marks finDouble = fin;
    finDouble.right = chart::Edge::Double;
    QTest::newRow("a chord keeps FIN, the bar and the label") << QStringLiteral("Dm7") << false
                                                              << measure(1, {"Dm7"}, fin);
    QTest::newRow("a double bar added to them") << QStringLiteral("Dm7 ||") << false << measure(1, {"Dm7"}, finDouble);
    QTest::newRow("two chords, another template") << QStringLiteral("C . G .") << false
                                                  << measure(2, {"C", "G"}, fin);
    const chart::Measure noFin = measure(1, {"C"}, marks(chart::Edge::Repeat, chart::Edge::None, 0, "solo"));
    QTest::newRow("Entrée, FIN taken out of the text") << chart::writeMeasure(noFin) << true << noFin;
}

void TestTyping::typingOverKeepsTheSigns()
{
    QFETCH(QString, typed);
    QFETCH(bool, fromEnter);
    QFETCH(chart::Measure, expected);
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    chart::Marks fin = marks(chart::Edge::Repeat, chart::Edge::None, 0, "solo");
    fin.fin = true;
    w.stampMeasure(measure(1, {"C"}, fin), {2, 1});
    w.setCurrentCell({2, 1});
    testing::parts(w).Vu->setFocus();
    if (fromEnter) {
        f.key(Qt::Key_Return);
        testing::parts(w).Saisie->setText(typed);
    } else {
        QTest::keyClicks(testing::parts(w).Vu, typed.left(1));
        QVERIFY(testing::parts(w).Saisie->isVisible());
        QTest::keyClicks(testing::parts(w).Saisie, typed.mid(1));
    }
    QCOMPARE(testing::parts(w).Saisie->text(), typed);
    f.key(Qt::Key_Return);
    QVERIFY2(!testing::parts(w).Saisie->isVisible(), qPrintable(testing::parts(w).SaisieMotif->caption()));
    const std::optional<chart::Measure> got = w.history().record({2, 1});
    QVERIFY(got);
    QCOMPARE(chart::writeMeasure(*got), chart::writeMeasure(expected));
    QCOMPARE(chart::marksOf(*got), chart::marksOf(expected));
}

// The window's commands from wherever the keys are: Ctrl+E from every text box
// (where Qt would move to the end of the line with it), the focus back where it
// was when the window closes; the sheet takes the keys after a grid applied, a
// new sheet and a transposition; Ctrl+Q asks about unsaved work before quitting.
void TestTyping::windowKeysFromEverywhere()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    for (QWidget* box : std::initializer_list<QWidget*>{testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4, testing::parts(w).Edit0, testing::parts(w).Choi}) {
        f.click(centreOf(box, &w));
        QTRY_VERIFY2(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()), qPrintable(box->objectName()));
        f.key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY2(w.gridWindow() && w.gridWindow()->isVisible(), qPrintable(box->objectName()));
        w.gridWindow()->close();
        QTRY_VERIFY(!w.gridWindow());
        QTRY_VERIFY2(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()), qPrintable(box->objectName()));
    }

    // A grid applied: the sheet has the keys, its current cell framed.
    f.click(centreOf(testing::parts(w).Edit0, &w));
    f.key(Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(w.gridWindow() && w.gridWindow()->isVisible());
    w.gridWindow()->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("| C . . . | Dm7 . G7 . |"));
    f.clickOn(w.gridWindow()->applyButton(), w.gridWindow()->applyButton()->rect().center());
    QTRY_VERIFY(!w.gridWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(w).Vu));
    QVERIFY(w.currentCell());
    QCOMPARE(testing::parts(w).Vu->mark(), cellArea(w.currentCell()->column, w.currentCell()->line));

    // Transposed: the window's interval opens selected, "2" replaces it.
    f.click(centreOf(testing::parts(w).Edit3, &w));
    f.key(Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(w.transposeWindow() && w.transposeWindow()->isVisible());
    auto* interval = w.transposeWindow()->findChild<QSpinBox*>(QStringLiteral("TransposeSemitones"));
    QTRY_VERIFY(interval->hasFocus());
    QTest::keyClicks(interval, QStringLiteral("2"));
    QCOMPARE(interval->value(), 2);
    QTest::keyClick(interval, Qt::Key_Return);
    QTRY_VERIFY(!w.transposeWindow());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(w).Vu));
    QCOMPARE(w.history().record({0, 0})->chords, QStringList{QStringLiteral("D")});

    // A new sheet: the keys on it too.
    f.click(centreOf(testing::parts(w).Edit2, &w));
    f.dialogs.answers = {ui::Answer::No};
    f.key(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(w).Vu));

    // Ctrl+Q: unsaved work is asked about; Annuler keeps the window open.
    w.stampMeasure(measure(1, {"C"}), {0, 0});
    f.dialogs.answers = {ui::Answer::Cancel};
    f.key(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(f.dialogs.questions.last(), document::modifiedQuestion());
    QVERIFY(w.isVisible());
    f.dialogs.answers = {ui::Answer::No};
    f.key(Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!w.isVisible());
}

// A ChordPro file in UTF-8 with one Latin-1 byte: loaded, and the user is told
// which line held it, not shown "Ã‰tÃ©" without a word.
void TestTyping::mixedEncodingIsSaid()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    const QString path = folder.filePath(QStringLiteral("été.cho"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("{title: Été}\n| C . . . |\n").toUtf8() + "{artist: Andr\xE9}\n");
    file.close();
    load(f, path);
    QCOMPARE(w.document().sheet().header.title, std::optional(QStringLiteral("Été")));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(QStringLiteral("Ligne 3")), qPrintable(f.dialogs.messages[0]));
    QVERIFY2(f.dialogs.messages[0].contains(path), qPrintable(f.dialogs.messages[0]));
}

// The grid window opens with the text typed last only while the sheet is as it
// left it: after a measure corrected, the sheet's own grid.
void TestTyping::gridWindowOpensWithTheSheet()
{
    Fixture f;
    TForm1& w = *f.form;
    activate(f);
    const QString typed = QStringLiteral("| C . . . | G7 . . . |");
    f.key(Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(w.gridWindow());
    w.gridWindow()->findChild<QPlainTextEdit*>()->setPlainText(typed);
    f.clickOn(w.gridWindow()->applyButton(), w.gridWindow()->applyButton()->rect().center());
    QTRY_VERIFY(!w.gridWindow());
    // The sheet as the window left it: the text as typed, comments and all.
    QCOMPARE(w.gridTextToOpen(), typed);
    w.stampMeasure(measure(1, {"Am"}), {1, 0});
    const QString opened = w.gridTextToOpen();
    QVERIFY2(opened.contains(QStringLiteral("Am")), qPrintable(opened));
    QVERIFY(chart::readGrid(opened));
    QVERIFY(chart::readGrid(opened).value().cells == w.history().records());
    // Typed into the header, too, the sheet changed.
    testing::parts(w).Edit3->setText(QStringLiteral("Valse"));
    QVERIFY2(w.gridTextToOpen().contains(QStringLiteral("Valse")), qPrintable(w.gridTextToOpen()));
}

void TestTyping::exportWritesTheRecordedMeasures()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    // Nothing recorded: nothing to export, and no dialog.
    f.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.dialogs.saveDialogs, 0);
    f.dialogs.errors.clear();

    const QImage blank = testing::parts(w).Vu->image().copy();
    w.stampSheet(grid(autumnLeaves), blank, document::typedGridStep(), false);
    // A cell drawn from elsewhere: pixels without a record.
    const QImage other = testing::parts(w).Vu->image().copy(cellArea(0, 0));
    w.history().put(cellArea(2, 3), other, QStringLiteral("ailleurs"));
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("feuilles"))};
    f.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.saveSuffixes.last(), QStringLiteral("cho"));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(QStringLiteral("feuilles.cho")), qPrintable(f.dialogs.messages[0]));
    QVERIFY2(f.dialogs.messages[0].contains(QStringLiteral("1 mesure")), qPrintable(f.dialogs.messages[0]));

    QFile file(folder.filePath(QStringLiteral("feuilles.cho")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("{title: Autumn Leaves}")));
    QVERIFY(text.contains(QStringLiteral("ligne 4 mesure 3")));
    // Read back, the same measures, the unknown one as an empty cell.
    const chart::Result<chart::Sheet> back = chart::readGrid(text);
    QVERIFY(back);
    chart::Cells expected = grid(autumnLeaves).cells;
    QVERIFY(back.value().cells == expected);
    Fixture again({QCoreApplication::applicationDirPath()});
    activate(again);
    load(again, file.fileName());
    for (int i = 0; i < chart::CellCount; ++i)
        if (expected[size_t(i)])
            QCOMPARE(testing::parts(*again.form).Vu->image().copy(cellArea(i % 8, i / 8)), testing::parts(w).Vu->image().copy(cellArea(i % 8, i / 8)));
}

// The header texts a sheet records: what the fields say, never their placeholders,
// and after undo and redo of loads those of the sheet shown.
void TestTyping::headerTextsBelongToTheSheet()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    QVERIFY(w.document().sheet().header == chart::Header());

    // A file naming its title alone gives a title alone.
    const QString titled = folder.filePath(QStringLiteral("titre.cho"));
    QFile cho(titled);
    QVERIFY(cho.open(QIODevice::WriteOnly));
    cho.write("{title: Valse}\n| C . . . |\n");
    cho.close();
    load(f, titled);
    QVERIFY(w.document().sheet().header == (chart::Header{QStringLiteral("Valse"), std::nullopt, std::nullopt}));

    // Two sheets saved with their titles, loaded one after the other.
    auto saved = [&](const QString& title, const QString& name) {
        testing::parts(w).Edit3->setText(title);
        testing::parts(w).Edit4->setText(QStringLiteral("Moi"));
        const QString path = folder.filePath(name);
        saveAs(f, path);
        return path;
    };
    const QString a = saved(QStringLiteral("Titre A"), QStringLiteral("a.bmp"));
    const QString b = saved(QStringLiteral("Titre B"), QStringLiteral("b.bmp"));
    load(f, a);
    load(f, b);
    QCOMPARE(w.document().sheet().header.title.value_or(QString()).trimmed(), QStringLiteral("Titre B"));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.document().sheet().header.title.value_or(QString()).trimmed(), QStringLiteral("Titre A"));
    QCOMPARE(w.document().sheet().header.author, std::optional(QStringLiteral("Moi")));
    f.click(f.onWindow(testing::parts(w).BMTA->geometry().center()));
    QCOMPARE(testing::parts(w).Edit3->text().trimmed(), QStringLiteral("Titre A"));
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("Moi"));
    QCOMPARE(testing::parts(w).Edit2->text(), sheet::DefaultTempo);
    QCOMPARE(w.document().sheet().header.tempo, std::nullopt);
}

void TestTyping::marginsFollowTheSheet()
{
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    activate(f);
    const char* const text = "{title: Marges}\n{start_of_grid}\n"
                             "Intro | C . . . | Am . . . | Dm . . . | G7 . . . | x4\n"
                             "| C | Am | Dm | G7 | C | F | G7 | C | bis\n"
                             "|: Dm7 . G7 . | C . . . :| 2 fois\n{end_of_grid}\n";
    chart::Margins margins;
    margins[0] = QStringLiteral("x4");
    margins[1] = QStringLiteral("bis");
    margins[2] = QStringLiteral("2 fois");
    GridWindow* g = openGridWindow(f);
    QVERIFY(g);
    g->editor()->setPlainText(u8(text));
    QVERIFY2(g->result().ok(), qPrintable(g->message()->text()));
    f.clickOn(g->applyButton(), g->applyButton()->rect().center());
    QTRY_VERIFY(!w.gridWindow());
    QCOMPARE(w.document().sheet().margins, margins);

    // Shown at each line's end over the sheet, never in its pixels: after the last
    // measure of a short line, in the corner of a full line's last cell.
    ui::Picture* vu = testing::parts(w).Vu;
    QImage shown(vu->size(), QImage::Format_RGB32);
    vu->render(&shown);
    const chart::Cells& records = w.document().records();
    QCOMPARE(render::marginArea(records, 0, margins[0]).left(), 4 * 128 + 4);
    QCOMPARE(render::marginArea(records, 1, margins[1]).right(), 8 * 128 - 4);
    for (int line = 0; line < 3; ++line) {
        const QRect note = render::marginArea(records, line, margins[size_t(line)]);
        QVERIFY(!note.isEmpty());
        QVERIFY2(testing::darkPixels(shown, note, 160) > 10, qPrintable(margins[size_t(line)]));
        QVERIFY(shown.copy(note) != vu->image().copy(note));
    }

    // A cell stamped or cleared keeps them; undo and redo of the grid take them
    // away and back; a transposition keeps them.
    w.stampMeasure(measure(1, {"E7"}), {5, 0});
    QCOMPARE(w.document().sheet().margins, margins);
    w.history().undo();
    w.history().undo();
    QCOMPARE(w.document().sheet().margins, chart::Margins());
    w.history().redo();
    QCOMPARE(w.document().sheet().margins, margins);
    w.transposeSheet(chart::transposed(w.document().sheet(), 2, chart::Accidentals::Sharps), 2);
    QCOMPARE(w.document().sheet().margins, margins);
    QVERIFY(w.gridTextToOpen().contains(QStringLiteral("| 2 fois")));

    // Saved with the picture and loaded back; exported in ChordPro and read back.
    const QString bmp = folder.filePath(QStringLiteral("marges.bmp"));
    saveAs(f, bmp);
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("marges"))};
    f.key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    for (const QString& file : {bmp, folder.filePath(QStringLiteral("marges.cho"))}) {
        Fixture again({QCoreApplication::applicationDirPath()});
        activate(again);
        load(again, file);
        QCOMPARE(again.form->document().sheet().margins, margins);
        QVERIFY(again.form->document().sheet().cells == w.document().sheet().cells);
        // A new sheet has none; its undo gives them back.
        again.form->NouvClick(nullptr);
        QCOMPARE(again.form->document().sheet().margins, chart::Margins());
        again.form->history().undo();
        QCOMPARE(again.form->document().sheet().margins, margins);
    }
}

QTEST_MAIN(TestTyping)
#include "tst_typing.moc"
