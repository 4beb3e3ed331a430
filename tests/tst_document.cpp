// The document without a window, and the window as a view of it.
#include "document/Document.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "tests/support/Scripted.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QImage blankPicture()
{
    // Format_RGB32 keeps every pixel opaque, so pixel() compares equal to plain qRgb values.
    QImage picture(sheet::Width, sheet::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

QImage cellOf(QRgb colour)
{
    // A solid block the size of one cell, so the centre of its stamp destination shows the colour.
    QImage pixels(sheet::CellWidth, sheet::CellHeight, QImage::Format_RGB32);
    pixels.fill(colour);
    return pixels;
}

chart::Measure measure(const QString& chord)
{
    // A template 1 record with one chord, enough for records to be compared by value.
    chart::Measure m;
    m.templ = 1;
    m.chords = {chord};
    return m;
}

} // namespace

// Tests a Document on its own first, then the window as a view of the document it returns from
// document().
class TestDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stepsChangeItAndSayWhat();
    void typingAndLinesAreNoSteps();
    void whatTheSheetKnowsOfItself();
    void pictureOnlyCells();
    void theWindowShowsTheDocument();
    void theWindowTellsTheDocument();
};

void TestDocument::stepsChangeItAndSayWhat()
{
    document::Document d(blankPicture());
    // One spy per signal, so each check counts how often the document reported that kind of
    // change.
    QSignalSpy picture(&d, &document::Document::pictureChanged);
    QSignalSpy fields(&d, &document::Document::fieldsChanged);
    QSignalSpy lines(&d, &document::Document::linesChanged);
    QSignalSpy history(&d, &document::Document::historyChanged);
    QVERIFY(!d.modified());

    const sheet::Cell cell{2, 1};
    // putCell is an undo step. It paints the cell, keeps its record, and reports the stamp's
    // destination rectangle as the changed area.
    d.history().putCell(cell, cellOf(qRgb(0, 0, 200)), measure(QStringLiteral("Am")), document::stampStep(cell));
    QCOMPARE(picture.size(), 1);
    QCOMPARE(picture.last().at(0).toRect(), sheet::stampDestination(cell));
    QCOMPARE(d.picture().pixel(sheet::stampDestination(cell).center()), qRgb(0, 0, 200));
    QCOMPARE(d.record(cell), std::optional(measure(QStringLiteral("Am"))));
    QVERIFY(d.modified());
    QVERIFY(!history.isEmpty());

    // A new sheet replaces picture, fields and records; its undo gives back all
    // three and the line count chosen before.
    d.setLines(3);
    const document::HeaderFields loaded{false, {QStringLiteral("4/4"), QStringLiteral("Valse"), QStringLiteral("Moi")}, true};
    QImage other = blankPicture();
    other.fill(qRgb(250, 250, 200));
    // Replacing the sheet is a step of its own. It drops the record of cell (2, 1) and sets the
    // loaded fields.
    d.history().replaceSheet(other, loaded, document::loadStep(QStringLiteral("valse.bmp")), {}, 3);
    QCOMPARE(d.fields(), loaded);
    QVERIFY(!d.record(cell));
    // An empty rectangle in pictureChanged stands for the whole picture.
    QVERIFY(picture.last().at(0).toRect().isEmpty());   // the whole picture
    // Changing the line count is not a step, so the undo below returns to the count held before
    // the replacement: 3, not 8.
    d.setLines(8);
    d.history().undo();
    QCOMPARE(d.lines(), 3);
    QVERIFY(d.fields().shown);
    // Texts never set before the replacement come back as their defaults.
    QCOMPARE(d.texts().title, sheet::DefaultTitle);
    QCOMPARE(d.record(cell), std::optional(measure(QStringLiteral("Am"))));
    QCOMPARE(d.picture().pixel(sheet::stampDestination(cell).center()), qRgb(0, 0, 200));
    // These are lower bounds only: the checks need each change to be reported, not an exact number
    // of emits.
    QVERIFY(fields.size() >= 2);
    QVERIFY(lines.size() >= 3);
}

void TestDocument::typingAndLinesAreNoSteps()
{
    document::Document d(blankPicture());
    QSignalSpy fields(&d, &document::Document::fieldsChanged);
    QSignalSpy lines(&d, &document::Document::linesChanged);

    // Setting texts emits fieldsChanged and marks the document modified, but records no undo step.
    d.setTexts({QStringLiteral("4/4 Swing"), sheet::DefaultTitle, sheet::DefaultAuthor});
    QCOMPARE(fields.size(), 1);
    QVERIFY(!d.history().canUndo());
    QVERIFY(d.modified());   // typing is work too
    // Setting the same texts again emits nothing.
    d.setTexts(d.texts());
    QCOMPARE(fields.size(), 1);   // the same texts say nothing
    // markSaved makes the current state the saved one, so modified turns false.
    d.history().markSaved();
    QVERIFY(!d.modified());

    // Each pair is (asked, kept), starting from 8 lines. 3 stays 3; asking 3 again changes
    // nothing; 0 is raised to 1; 12 is cut to 8.
    const std::pair<int, int> cases[] = {{3, 3}, {3, 3}, {0, 1}, {12, 8}};
    for (const auto& [asked, kept] : cases) {
        d.setLines(asked);
        QCOMPARE(d.lines(), kept);
        // The sheet height follows the kept count through heightForLines, not the asked one.
        QCOMPARE(d.sheetHeight(), sheet::heightForLines(kept));
    }
    QCOMPARE(lines.size(), 3);   // 8 -> 3, 3 -> 1, 1 -> 8
    QVERIFY(!d.history().canUndo());

    QSignalSpy file(&d, &document::Document::fileNameChanged);
    d.setFileName(QStringLiteral("/tmp/a.bmp"));
    // The same file name set twice emits only once.
    d.setFileName(QStringLiteral("/tmp/a.bmp"));
    QCOMPARE(file.size(), 1);
    QCOMPARE(d.fileName(), QStringLiteral("/tmp/a.bmp"));
}

void TestDocument::whatTheSheetKnowsOfItself()
{
    document::Document d(blankPicture());
    d.setLines(5);
    // Cell (7, 4) is column 7 of the fifth and last line of the 5-line sheet.
    d.history().putCell({7, 4}, cellOf(qRgb(1, 2, 3)), measure(QStringLiteral("G7")), QStringLiteral("tampon"));
    // Placeholders are no texts; the title comes without its centring spaces.
    QVERIFY(d.sheet().header == chart::Header());
    // The tempo is the default placeholder and the title is padded by centredTitle. sheet() must
    // leave out the first and strip the second.
    d.setTexts({sheet::DefaultTempo, sheet::centredTitle(QStringLiteral("Valse")), QStringLiteral("Moi")});
    const chart::Sheet s = d.sheet();
    QCOMPARE(s.lines, 5);
    QCOMPARE(s.at(7, 4), std::optional(measure(QStringLiteral("G7"))));
    // Only the stripped title and the author come through; the last member stays nullopt.
    QVERIFY(s.header == (chart::Header{QStringLiteral("Valse"), QStringLiteral("Moi"), std::nullopt}));
    // Hidden fields that hold a file's texts are the sheet's texts all the same.
    d.setFields({false, d.texts(), true});
    // Hiding the fields while they hold these texts leaves the header exactly as it was.
    QCOMPARE(d.sheet().header, s.header);
}

void TestDocument::pictureOnlyCells()
{
    QImage blank = blankPicture();
    // Black rows at each of the Lines + 1 grid positions, HeaderRows + line × CellHeight down,
    // make the start picture match a blank sheet's grid.
    for (int line = 0; line <= sheet::Lines; ++line)   // grid lines, as the blank sheet has
        for (int x = 0; x < sheet::Width; ++x)
            blank.setPixel(x, sheet::HeaderRows + line * sheet::CellHeight, qRgb(0, 0, 0));
    document::Document d(blank);
    int asked = 0;
    // Counts its calls, so the test can see whether pictureOnlyCells reads the blank sheet at all.
    auto blankSheet = [&] {
        ++asked;
        return blank;
    };
    // With no cell painted, no cell is reported.
    QVERIFY(d.pictureOnlyCells(blankSheet).isEmpty());
    QCOMPARE(asked, 0);   // nothing differs from white: the blank sheet is not read

    // Cell (1, 0) is painted with no record, which is the one kind of cell to report.
    d.history().putCell({1, 0}, cellOf(qRgb(9, 9, 9)), std::nullopt, QStringLiteral("image"));
    // A painted cell with a record is not picture-only.
    d.history().putCell({2, 0}, cellOf(qRgb(9, 9, 9)), measure(QStringLiteral("C")), QStringLiteral("tampon"));
    // A cell painted with the blank sheet's own pixels counts as unpainted, even without a record.
    d.history().putCell({3, 0}, blank.copy(sheet::stampDestination({3, 0})), std::nullopt, QStringLiteral("vide"));
    // Of the three cells, only cell (1, 0) is reported.
    QCOMPARE(d.pictureOnlyCells(blankSheet), QList<int>{1});
}

void TestDocument::theWindowShowsTheDocument()
{
    testing::Fixture f;
    TForm1& w = *f.form;
    document::Document& d = w.document();
    // Same address: the view draws from the document's own picture object.
    QCOMPARE(&testing::parts(w).Vu->image(), &d.picture());   // shown, not copied

    // setFields pushes the three texts into Edit2, Edit3 and Edit4.
    d.setFields({true, {QStringLiteral("3/4"), QStringLiteral("Valse"), QStringLiteral("Moi")}, false});
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("3/4"));
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Valse"));
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("Moi"));
    // Hiding the fields keeps the texts exactly as they were.
    d.setFields({false, d.texts(), true});
    QVERIFY(testing::parts(w).Edit2->isHidden() && testing::parts(w).Edit3->isHidden() && testing::parts(w).Edit4->isHidden());
    QCOMPARE(d.texts().title, QStringLiteral("Valse"));   // hiding the title's field adds no centring

    d.setLines(4);
    // The new line count reaches Choi as the text that choiceText(4) produces.
    QCOMPARE(testing::parts(w).Choi->text(), sheet::choiceText(4));

    const sheet::Cell cell{0, 2};
    d.history().putCell(cell, cellOf(qRgb(200, 0, 0)), std::nullopt, QStringLiteral("rouge"));
    // A painted cell appears in the view at once, and the new undo step enables Annul.
    QCOMPARE(testing::parts(w).Vu->image().pixel(sheet::stampDestination(cell).center()), qRgb(200, 0, 0));
    QVERIFY(testing::parts(w).Annul->isEnabled());
}

void TestDocument::theWindowTellsTheDocument()
{
    testing::Fixture f;
    TForm1& w = *f.form;
    document::Document& d = w.document();

    // Typing into the tempo field reaches the document's texts and marks the document modified.
    testing::parts(w).Edit2->setText(QStringLiteral("4/4 Swing 132"));
    QCOMPARE(d.texts().tempo, QStringLiteral("4/4 Swing 132"));
    QVERIFY(d.modified());

    testing::parts(w).Choi->setText(sheet::choiceText(2));
    // ChoiChange reads the count back from the box's text, and choiceText(2) is one of its items.
    w.ChoiChange(testing::parts(w).Choi);
    QCOMPARE(d.lines(), 2);
    // A text that matches no item, here differing only in one capital letter, leaves the count at
    // 2 and keeps the typed text.
    testing::parts(w).Choi->setText(QStringLiteral("2 Lignes de mesures"));   // no item: the count stays
    w.ChoiChange(testing::parts(w).Choi);
    QCOMPARE(d.lines(), 2);
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("2 Lignes de mesures"));
    // RAZ goes back to 8 lines and rewrites the box with that item's text.
    w.RAZ(&w);   // a composer reset chooses 8 lines again
    QCOMPARE(d.lines(), 8);
    QCOMPARE(testing::parts(w).Choi->text(), sheet::choiceText(8));
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
