// The built-in pictures, loaded from the resources as the window loads them:
// their sizes, the template frames and division lines; and the blank sheet, as
// the window draws it and as Grille.bmp beside the program stores it, with the
// grid and palette that other code relies on.

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "sheet/Geometry.h"
#include "tests/support/PictureChecks.h"

using namespace testing::pictures;

namespace {

// Grille.bmp as the build wrote it beside the program.
QImage storedSheet()
{
    // The build directory comes from the HARMOBLOC_BUILD_DIR environment variable, or the working
    // directory when it is unset. A missing file gives a null image, so the size comparison in
    // sheetGrid fails rather than crashing.
    return QImage(qEnvironmentVariable("HARMOBLOC_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/Grille.bmp"));
}

// A straight division line of a template, from its left end to its right end.
struct Segment {
    // Both ends are in template pixel coordinates, with x0 < x1. rowAt divides by x1 - x0, so a
    // vertical segment cannot be described this way.
    int x0, y0, x1, y1;
    // Linear interpolation between the two ends. For kRising at x = 64: 81 + 63 * (1 - 81) / 126 =
    // 81 - 40 = 41, the template's centre.
    double rowAt(int x) const { return y0 + double(x - x0) * (y1 - y0) / (x1 - x0); }
    // Both ends count, so the end columns are checked like any other.
    bool spans(int x) const { return x >= x0 && x <= x1; }
};

// Every end lies inside the 129 x 83 picture's black frame, on columns 1 to 127 and rows 1 to 81.
// kRising runs from the lower left corner to the upper right one.
const Segment kRising{1, 81, 127, 1};
const Segment kFalling{1, 1, 127, 81};
const Segment kCentreToLowerRight{64, 41, 127, 81};
const Segment kUpperLeftToCentre{1, 1, 64, 41};

// Template numbers 1, 6, 7 and any other number fall to the default. They have no division line,
// which the tests below read as a framed, empty cell.
QList<Segment> divisionsOf(int n)
{
    switch (n) {
    case 2: return {kRising};
    case 3: return {kRising, kCentreToLowerRight};
    case 4: return {kRising, kUpperLeftToCentre};
    case 5: return {kRising, kFalling};
    default: return {};
    }
}

// Vertical distance from a pixel to the nearest division line spanning its column.
std::optional<double> rowsOffLine(const QList<Segment>& lines, int x, int y)
{
    // best stays empty when no line spans column x. The caller can then tell "no line here" from
    // "far from a line".
    std::optional<double> best;
    for (const Segment& line : lines) {
        if (!line.spans(x))
            continue;
        // For example, on kRising at x = 64 the line's row is 41, so a pixel at row 42 is 1 row
        // off.
        const double off = std::abs(y - line.rowAt(x));
        // The nearest line wins where two lines cross or meet, as at the centre of templates 3 and
        // 4.
        if (!best || off < *best)
            best = off;
    }
    return best;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void sizes_data();
    void sizes();

    void templateFrameAndLines_data();
    void templateFrameAndLines();
    void templateLineEnds_data();
    void templateLineEnds();
    void templatesThatShareAPicture();

    void sheetGrid();
    void sheetPalette_data();
    void sheetPalette();



};
// Loading one picture first fails the run once, up front, if the resources are not reachable at
// all.
void TestPictures::initTestCase()
{
    QVERIFY(!load("Img1.png").isNull());
}

void TestPictures::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Templates are 129 x 83, one pixel more each way than a sheet cell of 128 x 82, so that both
    // frame edges are drawn.
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString("Img%1").arg(n))) << QString("Img%1.png").arg(n) << QSize(129, 83);
    for (const char* bar : {"BarG", "BarD", "BarG2", "BarD2", "BarG3", "BarD3"})
        QTest::newRow(bar) << QString(bar) + ".png" << QSize(15, 83);
    QTest::newRow("Intro") << "Intro.png" << QSize(35, 12);
    QTest::newRow("Fin") << "Fin.png" << QSize(19, 12);
    for (const char* times : {"fois1", "fois2", "fois3", "fois4"})
        QTest::newRow(times) << QString(times) + ".png" << QSize(42, 12);
    QTest::newRow("C1") << "C1.png" << QSize(17, 15);
    QTest::newRow("S1") << "S1.png" << QSize(14, 15);
    for (const char* glyph : {"Nouv", "BMTA", "Impri"})
        QTest::newRow(glyph) << QString(glyph) + ".png" << QSize(17, 17);
    for (const char* glyph : {"Sav", "SpeedButton1", "Aid2", "Annul", "Retab"})
        QTest::newRow(glyph) << QString(glyph) + ".png" << QSize(16, 16);
}

void TestPictures::sizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = load(name);
    QVERIFY2(!image.isNull(), qPrintable(name + " is missing from the resources"));
    QCOMPARE(image.size(), size);
}

void TestPictures::templateFrameAndLines_data()
{
    QTest::addColumn<int>("n");
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString("Img%1").arg(n))) << n;
}

// Frame on the outer pixels; inside, one grey pixel per column on each
// division line, silver only beside a grey pixel, white everywhere else.
void TestPictures::templateFrameAndLines()
{
    QFETCH(int, n);
    const QImage image = load(QString("Img%1.png").arg(n));
    QCOMPARE(image.size(), QSize(129, 83));
    QVERIFY(!image.hasAlphaChannel());

    // The frame is the outermost column and row on every side: x 0 and 128, y 0 and 82.
    for (int x = 0; x <= 128; ++x) {
        QCOMPARE(image.pixel(x, 0), kBlack);
        QCOMPARE(image.pixel(x, 82), kBlack);
    }
    for (int y = 0; y <= 82; ++y) {
        QCOMPARE(image.pixel(0, y), kBlack);
        QCOMPARE(image.pixel(128, y), kBlack);
    }

    const QList<Segment> lines = divisionsOf(n);
    for (const Segment& line : lines) {
        for (int x = line.x0; x <= line.x1; ++x) {
            // Each column the segment spans must hold grey at the rounded row. On kRising the row
            // drops about 0.63 per column, so most columns step.
            const int y = qRound(line.rowAt(x));
            QVERIFY2(image.pixel(x, y) == kGrey, qPrintable(QString("no line pixel at (%1, %2)").arg(x).arg(y)));
        }
        // Wherever the line steps to another row, a corner pixel softens the stair.
        for (int x = line.x0; x < line.x1; ++x) {
            const int here = qRound(line.rowAt(x));
            const int next = qRound(line.rowAt(x + 1));
            if (here == next)
                continue;
            const QRgb ahead = image.pixel(x + 1, here);
            const QRgb behind = image.pixel(x, next);
            // Grey also passes, because the next column's own line pixel, or a crossing line, can
            // fill the corner.
            QVERIFY2(ahead == kSilver || behind == kSilver || ahead == kGrey || behind == kGrey,
                     qPrintable(QString("bare stair between columns %1 and %2").arg(x).arg(x + 1)));
        }
    }

    int silver = 0;
    for (int y = 1; y <= 81; ++y) {
        for (int x = 1; x <= 127; ++x) {
            const QRgb c = image.pixel(x, y);
            const std::optional<double> off = rowsOffLine(lines, x, y);
            const QString where = QString("(%1, %2) is %3").arg(x).arg(y).arg(describe(c));
            if (c == kWhite)
                continue;
            if (c == kGrey) {
                // Grey must lie within half a row of a spanning line, which means it is on that
                // line's rounded row.
                QVERIFY2(off && *off <= 0.5, qPrintable(where + ", off every division line"));
            } else if (c == kSilver) {
                ++silver;
                // Silver may be up to 1.5 rows off, since it sits one pixel beside a line pixel,
                // itself up to half a row off.
                QVERIFY2(off && *off < 1.5, qPrintable(where + ", off every division line"));
                const bool besideLine = image.pixel(x - 1, y) == kGrey || image.pixel(x + 1, y) == kGrey
                                        || image.pixel(x, y - 1) == kGrey || image.pixel(x, y + 1) == kGrey;
                QVERIFY2(besideLine, qPrintable(where + ", not beside a line pixel"));
            } else {
                QFAIL(qPrintable(where + ", not a template colour"));
            }
        }
    }
    // Templates with lines must show some silver softening; those without lines must show none.
    QCOMPARE(silver > 0, !lines.isEmpty());
}

void TestPictures::templateLineEnds_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("onLine");
    // The ends and the centre of the division lines, as kRising and the other segments above name
    // them.
    const QPoint lowerLeft(1, 81), upperRight(127, 1), upperLeft(1, 1), lowerRight(127, 81), centre(64, 41);
    const struct {
        int n;
        QList<QPoint> on;
        QList<QPoint> off;
    } cases[] = {
        {2, {lowerLeft, upperRight, centre}, {upperLeft, lowerRight}},
        {3, {lowerLeft, upperRight, centre, lowerRight}, {upperLeft}},
        {4, {lowerLeft, upperRight, centre, upperLeft}, {lowerRight}},
        {5, {lowerLeft, upperRight, centre, upperLeft, lowerRight}, {}},
        {1, {}, {lowerLeft, upperRight, centre, upperLeft, lowerRight}},
    };
    for (const auto& c : cases) {
        for (const QPoint p : c.on)
            QTest::addRow("Img%d on (%d,%d)", c.n, p.x(), p.y()) << c.n << p << true;
        for (const QPoint p : c.off)
            QTest::addRow("Img%d off (%d,%d)", c.n, p.x(), p.y()) << c.n << p << false;
    }
}

void TestPictures::templateLineEnds()
{
    QFETCH(int, n);
    QFETCH(QPoint, point);
    QFETCH(bool, onLine);
    const QImage image = load(QString("Img%1.png").arg(n));
    // A point must be exactly grey on a line or exactly white off it; silver fails both.
    QCOMPARE(image.pixel(point), onLine ? kGrey : kWhite);
}

void TestPictures::templatesThatShareAPicture()
{
    // Converting to one format makes the comparisons depend on pixels alone, not on how each file
    // stores them.
    const QImage one = load("Img1.png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(load("Img6.png").convertToFormat(QImage::Format_RGB32), one);
    QCOMPARE(load("Img7.png").convertToFormat(QImage::Format_RGB32), one);
    // Template 4 is template 3 turned by half a turn.
    const QImage three = load("Img3.png").convertToFormat(QImage::Format_RGB32);
    const QImage four = load("Img4.png").convertToFormat(QImage::Format_RGB32);
    // Mirroring both axes is a half turn. kRising maps onto itself, and kCentreToLowerRight,
    // (64,41)-(127,81), maps onto (64,41)-(1,1), which is kUpperLeftToCentre.
    QCOMPARE(four, three.mirrored(true, true));
    // Without this check, a picture symmetric under the half turn would pass the comparison above
    // trivially.
    QVERIFY(four != three);
}

void TestPictures::sheetGrid()
{
    const QImage sheet = storedSheet();
    // 1025 = 8 columns of 128 plus the closing line; 684 = 27 rows above the grid, plus 8 lines of
    // 82, plus the closing line.
    QCOMPARE(sheet.size(), QSize(1025, 684));
    QCOMPARE(sheet.format(), QImage::Format_Indexed8);
    // The sheet the window opens with is the stored one.
    QCOMPARE(sheet::blankSheet(), sheet.convertToFormat(QImage::Format_RGB32));

    // Horizontal lines lie at 27, 109, ... 683; vertical lines lie every 128 columns. The first 27
    // rows carry no grid.
    auto gridRow = [](int y) { return y >= 27 && (y - 27) % 82 == 0; };
    auto gridColumn = [](int x) { return x % 128 == 0; };
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            // Vertical lines run only from the top grid row to the bottom one, so the rows above
            // 27 stay white across their whole width.
            const bool line = gridRow(y) || (gridColumn(x) && y >= 27 && y <= 683);
            const int index = sheet.pixelIndex(x, y);
            // Entry 0 is black and entry 255 white, as sheetPalette checks. Any other index on the
            // blank sheet fails.
            if (index != (line ? 0 : 255))
                QFAIL(qPrintable(QString("(%1, %2) has palette entry %3").arg(x).arg(y).arg(index)));
        }
    }
    // The rows and columns named by the cell geometry.
    for (int y : {27, 109, 191, 273, 355, 437, 519, 601, 683})
        QCOMPARE(sheet.pixel(500, y), kBlack);
    for (int x : {0, 128, 256, 384, 512, 640, 768, 896, 1024}) {
        QCOMPARE(sheet.pixel(x, 27), kBlack);
        QCOMPARE(sheet.pixel(x, 400), kBlack);
        QCOMPARE(sheet.pixel(x, 26), kWhite);
    }
    // One cell: 128 x 82 from frame to frame, the same as a template picture.
    QCOMPARE(sheet.pixel(128 * 3 + 1, 27 + 82 * 5 + 1), kWhite);
    QCOMPARE(sheet.pixel(128 * 3 + 127, 27 + 82 * 5 + 81), kWhite);
}

void TestPictures::sheetPalette_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QRgb>("colour");
    // Besides black and white, the rows sample the fixed entries at both ends of the palette and
    // points inside the run from 10 to 245.
    QTest::newRow("0 black") << 0 << qRgb(0, 0, 0);
    QTest::newRow("1 dark red") << 1 << qRgb(128, 0, 0);
    QTest::newRow("7 silver") << 7 << qRgb(192, 192, 192);
    QTest::newRow("8 money green") << 8 << qRgb(192, 220, 192);
    QTest::newRow("9 sky blue") << 9 << qRgb(166, 202, 240);
    QTest::newRow("10 cube start") << 10 << qRgb(64, 32, 0);
    QTest::newRow("100 cube") << 100 << qRgb(128, 128, 64);
    QTest::newRow("200 cube") << 200 << qRgb(0, 32, 192);
    QTest::newRow("245 cube end") << 245 << qRgb(160, 192, 192);
    QTest::newRow("246 cream") << 246 << qRgb(255, 251, 240);
    QTest::newRow("247 medium grey") << 247 << qRgb(160, 160, 164);
    QTest::newRow("248 grey") << 248 << qRgb(128, 128, 128);
    QTest::newRow("252 blue") << 252 << qRgb(0, 0, 255);
    QTest::newRow("255 white") << 255 << qRgb(255, 255, 255);
}

void TestPictures::sheetPalette()
{
    QFETCH(int, index);
    QFETCH(QRgb, colour);
    const QImage sheet = storedSheet();
    QCOMPARE(sheet.format(), QImage::Format_Indexed8);
    // All 256 entries must exist, so every index from 0 to 255 is a valid lookup.
    QCOMPARE(sheet.colorCount(), 256);
    // Comparing the described colours makes a failure print readable colours rather than raw
    // numbers.
    QCOMPARE(describe(sheet.color(index)), describe(colour));
}

// Only images are read, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
