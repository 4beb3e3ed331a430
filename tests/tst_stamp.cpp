// Sheet geometry and the stamping of a finished measure into a sheet cell.
#include "composer/Templates.h"
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"

#include <QTest>

using testing::Fixture;

namespace {
const QPoint sheetOrigin(6, 307);

QPoint onSheet(int x, int y)
{
    return sheetOrigin + QPoint(x, y);
}

// The rectangle in which two images of the same size differ; empty when equal.
QRect changedArea(const QImage& a, const QImage& b)
{
    // Grows r by each differing pixel, since uniting an empty QRect with a rectangle gives that
    // rectangle: pixels differing at (3, 4) and (10, 2) give QRect(3, 2, 8, 3). b must be at least
    // as large as a.
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Fills slots as a chosen template's slots are: enabled, with a chord.
void fill(const std::vector<ui::Label*>& labels, const QString& chord = QStringLiteral("C7"))
{
    // A slot captioned "Accord" counts as unfilled, while any other caption fills it, even an
    // empty one or "accord", as firstCompleteTemplate_data shows. So the default "C7" completes
    // every given slot.
    for (ui::Label* s : labels) {
        ui::setControlEnabled(s, true);
        s->setCaption(chord);
    }
}
} // namespace

// QTest runs these slots in declaration order, feeding each test the rows of its same-named _data
// slot.
class TestStamp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsCells_data();
    void findsCells();
    void andShrinkKeepsOuterLinesAndEveryDarkPixel();
    void andShrinkCombinesMergedPixelsWithAnd();
    void firstCompleteTemplate_data();
    void firstCompleteTemplate();

    void stampThroughTheWindow_data();
    void stampThroughTheWindow();
    void stampedCellIsTheShrunkTemplate();
    void firstCompleteTemplateWins();
    void markersStampTheirOwnPictures_data();
    void markersStampTheirOwnPictures();
    void nothingWithoutAPressOrATemplate();
    void sameMeasureIntoTwoCells();
};

// Columns are 128 pixels wide with vertical lines at x = 0, 128, …, 1024. Horizontal lines lie at
// y = 27 + 82·k, k = 0…8. When no cell is found, rowTop is 656, that is 8 · 82.
void TestStamp::findsCells_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("rowTop");
    QTest::newRow("first cell corner") << QPoint(1, 28) << true << QPoint(0, 0) << 0;
    QTest::newRow("last cell corner") << QPoint(1023, 683) << true << QPoint(7, 7) << 574;
    QTest::newRow("x on the left edge") << QPoint(0, 50) << false << QPoint() << 656;
    QTest::newRow("x on a vertical line") << QPoint(128, 50) << false << QPoint() << 656;
    QTest::newRow("x on the right edge") << QPoint(1024, 50) << false << QPoint() << 656;
    QTest::newRow("y on the first line") << QPoint(50, 27) << false << QPoint() << 656;
    QTest::newRow("y in the header") << QPoint(50, 3) << false << QPoint() << 656;
    QTest::newRow("shared line belongs above") << QPoint(50, 109) << true << QPoint(0, 0) << 0;
    QTest::newRow("first row of line 1") << QPoint(50, 110) << true << QPoint(0, 1) << 82;
    QTest::newRow("next to a vertical line") << QPoint(129, 200) << true << QPoint(1, 2) << 164;
    QTest::newRow("below the sheet") << QPoint(50, 684) << false << QPoint() << 656;
}

void TestStamp::findsCells()
{
    QFETCH(QPoint, press);
    QFETCH(bool, found);
    QFETCH(QPoint, cell);
    QFETCH(int, rowTop);
    const sheet::CellSearch s = sheet::findCell(press.x(), press.y());
    QCOMPARE(s.cell.has_value(), found);
    QCOMPARE(s.rowTop, rowTop);
    if (found) {
        QCOMPARE(QPoint(s.cell->column, s.cell->line), cell);
        const QRect dest = sheet::stampDestination(*s.cell);
        // Destinations tile without overlap: each starts on its cell's left and top lines, and its
        // right and bottom lines start the next cell. Column x = 1024 and row y = 683 of the
        // 1025×684 sheet lie in no destination.
        QCOMPARE(dest, QRect(128 * cell.x(), 27 + 82 * cell.y(), 128, 82));
    }
}

void TestStamp::andShrinkKeepsOuterLinesAndEveryDarkPixel()
{
    // A cell with both pairs of its grid lines is one pixel larger each way than its 128×82
    // destination.
    QImage frame(129, 83, QImage::Format_RGB32);
    frame.fill(Qt::white);
    for (int x = 0; x < 129; ++x)
        frame.setPixel(x, 0, 0xFF000000), frame.setPixel(x, 82, 0xFF000000);
    for (int y = 0; y < 83; ++y)
        frame.setPixel(0, y, 0xFF000000), frame.setPixel(128, y, 0xFF000000);
    const QImage out = sheet::andShrink(frame, QSize(128, 82));
    QCOMPARE(out.size(), QSize(128, 82));
    for (int x = 0; x < 128; ++x) {
        QCOMPARE(out.pixel(x, 0), 0xFF000000u);
        QCOMPARE(out.pixel(x, 81), 0xFF000000u);
    }
    for (int y = 0; y < 82; ++y) {
        QCOMPARE(out.pixel(0, y), 0xFF000000u);
        QCOMPARE(out.pixel(127, y), 0xFF000000u);
    }
    // Exactly the border is dark: two rows of 128 plus two columns of 80 without the corners.
    // Merging the white interior therefore adds no dark pixel.
    QCOMPARE(testing::darkPixels(out, out.rect()), 2 * 128 + 2 * 80);

    // A lone dark pixel anywhere survives the shrink, also in the header strip's
    // stronger narrowing.
    for (const QSize& to : {QSize(128, 82), QSize(1013, 20)}) {
        // The header strip narrows by four columns, 1017 to 1013, at the same height. Pixels are
        // sampled every 7th column and 3rd row.
        const QSize from = to.width() == 128 ? QSize(129, 83) : QSize(1017, 20);
        for (int y = 0; y < from.height(); y += 3)
            for (int x = 0; x < from.width(); x += 7) {
                QImage one(from, QImage::Format_RGB32);
                one.fill(Qt::white);
                one.setPixel(x, y, qRgb(10, 10, 10));
                // Exactly one dark pixel: the shrink neither loses a dark pixel nor spreads it
                // into two.
                QCOMPARE(testing::darkPixels(sheet::andShrink(one, to), QRect(QPoint(), to)), 1);
            }
    }
}

void TestStamp::andShrinkCombinesMergedPixelsWithAnd()
{
    // Two differently coloured columns side by side: somewhere they merge, and
    // there the colour is their AND; elsewhere each colour is kept as it was.
    QImage img(129, 1, QImage::Format_RGB32);
    // The two colours AND to 0x0000FF. That value appears only where an odd and an even column are
    // merged.
    for (int x = 0; x < 129; ++x)
        img.setPixel(x, 0, x % 2 ? qRgb(0xF0, 0x0F, 0xFF) : qRgb(0x0F, 0xF0, 0xFF));
    const QImage out = sheet::andShrink(img, QSize(128, 1));
    int merged = 0;
    for (int x = 0; x < 128; ++x) {
        const QRgb p = out.pixel(x, 0) & 0xFFFFFF;
        if (p == 0x0000FF)
            ++merged;
        else
            QVERIFY(p == 0xF00FFF || p == 0x0FF0FF);
    }
    // Shrinking 129 columns into 128 merges exactly one pair.
    QCOMPARE(merged, 1);
    // Column 0 is even and unmerged, so it keeps 0x0FF0FF.
    QCOMPARE(out.pixel(0, 0) & 0xFFFFFF, 0x0FF0FFu);
}

void TestStamp::firstCompleteTemplate_data()
{
    QTest::addColumn<QStringList>("t1");
    QTest::addColumn<QStringList>("t2");
    QTest::addColumn<QStringList>("t5");
    QTest::addColumn<bool>("m6");
    QTest::addColumn<bool>("m7");
    QTest::addColumn<int>("expected");
    const QString A = QStringLiteral("Accord");
    // Slot counts per template: 1 has one, 2 has two, 3 and 4 three each, 5 four. Here template
    // 5's four slots are all unfilled.
    const QStringList t5empty{A, A, A, A};
    QTest::newRow("nothing") << QStringList{A} << QStringList{A, A} << t5empty << false << false << 0;
    QTest::newRow("template 1") << QStringList{"C"} << QStringList{A, A} << t5empty << false << false << 1;
    QTest::newRow("half of 2") << QStringList{A} << QStringList{"C", A} << t5empty << false << false << 0;
    QTest::newRow("1 before 2") << QStringList{"C"} << QStringList{"D", "E"} << t5empty << false << false << 1;
    QTest::newRow("empty caption fills") << QStringList{A} << QStringList{"", ""} << t5empty << false << false << 2;
    QTest::newRow("case counts") << QStringList{"accord"} << QStringList{A, A} << t5empty << false << false << 1;
    // A complete template 5 beats both enabled markers; with nothing complete the result is 0.
    QTest::newRow("5 before markers") << QStringList{A} << QStringList{A, A} << QStringList{"a", "b", "c", "d"}
                                      << true << true << 5;
    QTest::newRow("6 before 7") << QStringList{A} << QStringList{A, A} << t5empty << true << true << 6;
    QTest::newRow("7") << QStringList{A} << QStringList{A, A} << t5empty << false << true << 7;
}

void TestStamp::firstCompleteTemplate()
{
    QFETCH(QStringList, t1);
    QFETCH(QStringList, t2);
    QFETCH(QStringList, t5);
    QFETCH(bool, m6);
    QFETCH(bool, m7);
    QFETCH(int, expected);
    const QString A = QStringLiteral("Accord");
    // Templates 3 and 4 are left unfilled in every row. m6 and m7 are the marker flags that can
    // make 6 or 7 the result.
    composer::ComposerState s{{t1, t2, QStringList{A, A, A}, QStringList{A, A, A}, t5}, m6, m7};
    QCOMPARE(composer::firstCompleteTemplate(s), expected);
}

void TestStamp::stampThroughTheWindow_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QRect>("changed");
    QTest::newRow("first cell") << QPoint(1, 28) << QRect(0, 27, 128, 82);
    QTest::newRow("last cell") << QPoint(1023, 683) << QRect(896, 601, 128, 82);
    QTest::newRow("line 0 at y 109") << QPoint(300, 109) << QRect(256, 27, 128, 82);
    QTest::newRow("line 1 at y 110") << QPoint(300, 110) << QRect(256, 109, 128, 82);
    // Presses on the left edge, a vertical line, the right edge or the first horizontal line find
    // no cell, so the sheet stays as it was.
    QTest::newRow("x 0") << QPoint(0, 200) << QRect();
    QTest::newRow("x 128") << QPoint(128, 200) << QRect();
    QTest::newRow("x 1024") << QPoint(1024, 200) << QRect();
    QTest::newRow("y 27") << QPoint(300, 27) << QRect();
}

void TestStamp::stampThroughTheWindow()
{
    QFETCH(QPoint, press);
    QFETCH(QRect, changed);
    Fixture f;
    fill({testing::parts(*f.form).Ed1});
    // Copied so the comparison keeps the picture from before the double click.
    const QImage before = testing::parts(*f.form).Vu->image().copy();
    f.doubleClick(onSheet(press.x(), press.y()));
    const QImage after = testing::parts(*f.form).Vu->image();
    QCOMPARE(after.size(), QSize(1025, 684));
    const QRect diff = changedArea(before, after);
    if (changed.isEmpty()) {
        QVERIFY2(diff.isEmpty(), "nothing may change");
        return;
    }
    // Only the destination changes (its grid lines were black already, so the
    // changed area may be smaller), and the frame lies on its left and top lines.
    QVERIFY(changed.contains(diff));
    QVERIFY(!diff.isEmpty());
    QCOMPARE(testing::parts(*f.form).SheetX, press.x());
    QCOMPARE(testing::parts(*f.form).SheetY, press.y());
    // The bottom and right edges are the shrunk template's frame, which andShrink keeps black.
    for (int x = changed.left(); x <= changed.right(); ++x) {
        QCOMPARE(after.pixel(x, changed.top()) & 0xFFFFFF, 0u);
        QCOMPARE(after.pixel(x, changed.bottom()) & 0xFFFFFF, 0u);   // the template's bottom frame
    }
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        QCOMPARE(after.pixel(changed.left(), y) & 0xFFFFFF, 0u);
        QCOMPARE(after.pixel(changed.right(), y) & 0xFFFFFF, 0u);    // the template's right frame
    }
    // The chord's strokes are inside the cell.
    QVERIFY(testing::darkPixels(after, changed.adjusted(2, 2, -2, -2)) > 20);
}

void TestStamp::stampedCellIsTheShrunkTemplate()
{
    Fixture f;
    fill(f.form->templateSlots(3), QStringLiteral("F#m7"));
    // The expected cell is built the same way as the stamp: the template's 129×83 picture is
    // grabbed from the window and shrunk to 128×82.
    const QImage expected = sheet::andShrink(f.form->grabClient(QRect(284, 207, 129, 83)), QSize(128, 82));
    f.doubleClick(onSheet(400, 300));   // cell (3, 3)
    const QImage cell = testing::parts(*f.form).Vu->image().copy(QRect(384, 273, 128, 82));
    QCOMPARE(cell, expected);
    QCOMPARE(testing::parts(*f.form).RowTop, 3 * 82);
}

void TestStamp::firstCompleteTemplateWins()
{
    Fixture f;
    // Templates 2 and 5 are complete and marker 6 is enabled. The lowest-numbered candidate, 2, is
    // stamped.
    fill(f.form->templateSlots(2));
    fill(f.form->templateSlots(5));
    ui::setControlEnabled(testing::parts(*f.form).Ed6, true);
    const QImage t2 = sheet::andShrink(f.form->grabClient(QRect(153, 207, 129, 83)), QSize(128, 82));
    // (60, 60) is inside cell (0, 0), whose destination is (0, 27, 128, 82).
    f.doubleClick(onSheet(60, 60));
    QCOMPARE(testing::parts(*f.form).Vu->image().copy(QRect(0, 27, 128, 82)), t2);
}

void TestStamp::markersStampTheirOwnPictures_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("left");
    // The window x-position of each marker's 129×83 picture, grabbed at y = 207 like the
    // templates.
    QTest::newRow("6 stands at 808") << 6 << 808;
    QTest::newRow("7 stands at 677") << 7 << 677;
}

void TestStamp::markersStampTheirOwnPictures()
{
    QFETCH(int, marker);
    QFETCH(int, left);
    Fixture f;
    ui::setControlEnabled(marker == 6 ? testing::parts(*f.form).Ed6 : testing::parts(*f.form).Ed7, true);
    const QImage expected = sheet::andShrink(f.form->grabClient(QRect(left, 207, 129, 83)), QSize(128, 82));
    f.doubleClick(onSheet(700, 650));   // cell (5, 7)
    QCOMPARE(testing::parts(*f.form).Vu->image().copy(QRect(640, 601, 128, 82)), expected);
    // The marker itself is in the cell: a block of dark pixels in the middle.
    QVERIFY(testing::darkPixels(expected, QRect(40, 20, 48, 45)) > 60);
}

void TestStamp::nothingWithoutAPressOrATemplate()
{
    Fixture f;
    // Copied before any press so both checks compare against the start-up sheet.
    const QImage blank = testing::parts(*f.form).Vu->image().copy();
    // No complete template right after start-up.
    f.doubleClick(onSheet(60, 60));
    QCOMPARE(testing::parts(*f.form).Vu->image(), blank);
    // A complete template but no press yet: the recorded point is 0, 0.
    Fixture g;
    fill({testing::parts(*g.form).Ed1});
    // Called without any press, so the recorded point (0, 0) lies on the left edge. No cell is
    // found and RowTop takes the not-found value 656.
    g.form->VuDblClick(testing::parts(*g.form).Vu);
    QCOMPARE(testing::parts(*g.form).Vu->image(), blank);
    QCOMPARE(testing::parts(*g.form).RowTop, 656);
}

void TestStamp::sameMeasureIntoTwoCells()
{
    Fixture f;
    fill({testing::parts(*f.form).Ed1}, QStringLiteral("Gsus4"));
    f.doubleClick(onSheet(60, 60));
    // (600, 500) is cell (4, 5), whose destination is (512, 437).
    f.doubleClick(onSheet(600, 500));
    const QImage& s = testing::parts(*f.form).Vu->image();
    QCOMPARE(s.copy(QRect(0, 27, 128, 82)), s.copy(QRect(512, 437, 128, 82)));
    // Stamping leaves the slot's caption, so the template stays complete and can be stamped again.
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), QStringLiteral("Gsus4"));
}

QTEST_MAIN(TestStamp)
#include "tst_stamp.moc"
