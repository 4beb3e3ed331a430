// The signs and button glyphs among the built-in pictures: bar signs matching a
// cell's height, word signs, coda and segno, and what the controls need of the
// glyphs (transparency, the masked colour).

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "tests/support/PictureChecks.h"

using namespace testing::pictures;

namespace {

// An inclusive rectangle: {0, 0, 3, 0} covers the four pixels x = 0..3 of row 0.
struct Box {
    int left, top, right, bottom;  // inclusive
    QRgb colour;
};

// Fills the picture with kClear, then draws the boxes in list order, so a later box overwrites an
// earlier one. BarG3's white patches rely on this to cut into its black outline. Every box must
// lie inside width x height.
QImage paint(int width, int height, const QList<Box>& boxes)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kClear);
    for (const Box& box : boxes) {
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x)
                image.setPixel(x, y, box.colour);
        }
    }
    return image;
}

// Builds two rounded 4 x 4 dots, with tops at rows 22 and 56. Each dot is a 2 x 4 upright box plus
// a 4 x 2 flat box, which leaves its corners clear. For left = 7 the dots cover columns 7..10,
// rows 22..25 and 56..59.
QList<Box> repeatDots(int left)
{
    QList<Box> dots;
    for (int top : {22, 56}) {
        dots.append({left + 1, top, left + 2, top + 3, kBlack});
        dots.append({left, top + 1, left + 3, top + 2, kBlack});
    }
    return dots;
}

// The left-hand bar signs as rectangles of colour on a transparent 15 x 83 picture.
QImage expectedLeftBar(const QString& name)
{
    // BarG3 has no repeat dots. It is a four-column black frame (columns 0..3) with white patches
    // at its top and bottom.
    if (name == "BarG3") {
        return paint(15, 83, {{0, 0, 3, 0, kBlack}, {0, 82, 3, 82, kBlack},
                              {0, 0, 0, 82, kBlack}, {3, 0, 3, 82, kBlack},
                              {1, 1, 2, 4, kWhite}, {1, 78, 2, 81, kWhite}});
    }
    // BarG and BarG2 share a black top row and bottom row across all 15 columns.
    QList<Box> boxes{{0, 0, 14, 0, kBlack}, {0, 82, 14, 82, kBlack}};
    if (name == "BarG") {
        // In BarG the thick bar (columns 0..2) and the thin line (column 5) break off between rows
        // 34 and 49. Across that gap only column 0 stays black, with single pixels at column 1 on
        // rows 34 and 49.
        boxes += {{0, 1, 2, 33, kBlack}, {5, 1, 5, 33, kBlack},
                  {0, 50, 2, 81, kBlack}, {5, 50, 5, 81, kBlack},
                  {0, 34, 0, 49, kBlack}, {1, 34, 1, 34, kBlack}, {1, 49, 1, 49, kBlack}};
    } else {  // BarG2: no gap
        boxes += {{0, 1, 2, 81, kBlack}, {5, 1, 5, 81, kBlack}};
    }
    // These white patches fill columns 3..4 between the thick bar and the thin line. They are
    // painted after the black bars, on rows 1..4 and 79..81.
    boxes += {{3, 1, 4, 4, kWhite}, {3, 79, 4, 81, kWhite}};
    boxes += repeatDots(7);
    return paint(15, 83, boxes);
}

// A pixel counts as opaque if its alpha is non-zero. Partly transparent smoothing pixels are
// therefore included, stored with their full ARGB value.
QSet<QRgb> opaqueColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) != 0)
                colours.insert(c);
        }
    }
    return colours;
}

// The box is inclusive. It returns true when the range is empty, for example when left > right.
bool isTransparentBox(const QImage& image, int left, int top, int right, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Pixels of the masked colour that cannot be reached from the picture's edge
// through masked pixels: the button would show holes inside the glyph there.
int enclosedMaskPixels(const QImage& image, QRgb mask)
{
    // Flood fill: each border pixel of the mask colour is a seed, and the fill spreads through
    // neighbouring mask pixels in four directions.
    const int w = image.width();
    const int h = image.height();
    QList<bool> reached(w * h, false);
    QList<QPoint> todo;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The comparison uses the full QRgb value, alpha included, so a mask pixel must match
            // the colour and be fully opaque.
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && image.pixel(x, y) == mask) {
                reached[y * w + x] = true;
                todo.append({x, y});
            }
        }
    }
    // A pixel is marked when it is queued, so each pixel enters the list at most once. Taking from
    // the end makes the fill depth-first.
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || reached[q.y() * w + q.x()])
                continue;
            if (image.pixel(q) == mask) {
                reached[q.y() * w + q.x()] = true;
                todo.append(q);
            }
        }
    }
    // The total of mask pixels minus the reached ones. For example, 100 mask pixels of which 97
    // connect to the edge gives 3.
    return countPixels(image, [&](QRgb c) { return c == mask; })
           - int(std::count(reached.begin(), reached.end(), true));
}

} // namespace

class TestGlyphs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void barSigns_data();
    void barSigns();
    void rightBarsFaceLeft_data();
    void rightBarsFaceLeft();
    void wordSigns_data();
    void wordSigns();
    void codaSign();
    void segnoSign();
    void glyphMask_data();
    void glyphMask();
    void tableGlyphs_data();
    void tableGlyphs();
    void disketteGlyph();
};

void TestGlyphs::initTestCase()
{
    // Fails the whole run at the start if the pictures cannot be loaded, instead of failing every
    // data row one by one.
    QVERIFY(!load("BarG.png").isNull());
}

void TestGlyphs::barSigns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("expected");
    // Each left-hand sign gives two rows. The right-hand name swaps G for D ("BarG2" becomes
    // "BarD2"), and its expected picture is the left one flipped horizontally.
    for (const char* left : {"BarG", "BarG2", "BarG3"}) {
        const QImage image = expectedLeftBar(left);
        QString right = QString(left).replace('G', 'D');
        QTest::newRow(left) << QString(left) << image;
        QTest::newRow(qPrintable(right)) << right << image.mirrored(true, false);
    }
}

void TestGlyphs::barSigns()
{
    QFETCH(QString, name);
    QFETCH(QImage, expected);
    const QImage bar = load(name + ".png");
    QVERIFY(bar.hasAlphaChannel());
    // An empty string from firstDifference means the whole picture matches.
    const QString difference = firstDifference(bar, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestGlyphs::rightBarsFaceLeft_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");
    for (const QString name : {"BarD", "BarD2"}) {
        // Starts a row named "<name> <what>" and fills its name column; the caller appends the
        // point and the colour.
        auto row = [&](const QString& what) -> QTestData& {
            return QTest::newRow(qPrintable(name + " " + what)) << name;
        };
        // Points mirror the left sign through x' = 14 - x. The thin line at column 5 maps to 9,
        // the thick bar 0..2 to 12..14, and the white patches 3..4 to 10..11.
        for (int x : {9, 12, 13, 14})
            row(QString("bars x=%1").arg(x)) << QPoint(x, 20) << kBlack;
        for (int x : {10, 11})
            row(QString("white x=%1").arg(x)) << QPoint(x, 3) << kWhite;
        // The dot at (4, 24) mirrors column 10, row 24, which is inside the flat part of the upper
        // dot. The point (7, 57) mirrors column 7, row 57, the outer edge of the lower dot.
        row("dot") << QPoint(4, 24) << kBlack;
        row("dot edge") << QPoint(7, 57) << kBlack;
        // The point (2, 40) mirrors column 12, where the left sign draws nothing.
        row("inside") << QPoint(2, 40) << kClear;
    }
    // At row 40, BarD's gap keeps only the mirrored column 0, which becomes column 14.
    QTest::newRow("BarD gap outer column") << "BarD" << QPoint(14, 40) << kBlack;
    QTest::newRow("BarD gap thick bar") << "BarD" << QPoint(12, 40) << kClear;
    QTest::newRow("BarD gap thin line") << "BarD" << QPoint(9, 40) << kClear;
    QTest::newRow("BarD2 no gap") << "BarD2" << QPoint(9, 40) << kBlack;
    // BarD3 mirrors BarG3's frame columns 0..3 to 11..14. Column 12 lies inside the frame, and (3,
    // 0) lies past the four-column top row.
    QTest::newRow("BarD3 inner line") << "BarD3" << QPoint(11, 40) << kBlack;
    QTest::newRow("BarD3 outer line") << "BarD3" << QPoint(14, 40) << kBlack;
    QTest::newRow("BarD3 between") << "BarD3" << QPoint(12, 40) << kClear;
    QTest::newRow("BarD3 left part") << "BarD3" << QPoint(3, 0) << kClear;
}

// Written out from the right-hand signs' own description, so that a mistake in
// the mirrored expectation above cannot hide one in the pictures.
void TestGlyphs::rightBarsFaceLeft()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const QRgb actual = load(name + ".png").pixel(point);
    QVERIFY2(sameColour(actual, colour), qPrintable(describe(actual)));
}

void TestGlyphs::wordSigns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bandLeft");
    QTest::addColumn<int>("bandRight");
    QTest::addColumn<QList<QRgb>>("inks");
    // Each sign's lettering must use both inks of its list. The first ink also bounds how dark a
    // smoothing pixel may be.
    const QList<QRgb> word{kBlack, qRgb(0, 0, 128)};
    const QList<QRgb> times{qRgb(0, 0, 153), qRgb(0, 0, 102)};
    // Intro and Fin start their band at column 0. The fois signs leave column 0 and everything
    // right of column 40 as transparent margins.
    QTest::newRow("Intro") << "Intro" << 0 << 34 << word;
    QTest::newRow("Fin") << "Fin" << 0 << 18 << word;
    for (const char* name : {"fois1", "fois2", "fois3", "fois4"})
        QTest::newRow(name) << QString(name) << 1 << 40 << times;
}

// Transparent rows above and below a white band that carries the lettering.
void TestGlyphs::wordSigns()
{
    QFETCH(QString, name);
    QFETCH(int, bandLeft);
    QFETCH(int, bandRight);
    QFETCH(QList<QRgb>, inks);
    const QImage sign = load(name + ".png");
    QVERIFY(sign.hasAlphaChannel());
    const int right = sign.width() - 1;
    // Rows 0..1 and 10..11 are fully transparent, which also requires the picture to be at least
    // 12 rows tall. The band on rows 2..9 must be fully opaque.
    QVERIFY(isTransparentBox(sign, 0, 0, right, 1));
    QVERIFY(isTransparentBox(sign, 0, 10, right, 11));
    // Margins are checked only when bandLeft > 0. For Intro and Fin, the columns right of
    // bandRight are not checked.
    if (bandLeft > 0) {
        QVERIFY(isTransparentBox(sign, 0, 0, bandLeft - 1, 11));
        QVERIFY(isTransparentBox(sign, bandRight + 1, 0, right, 11));
    }
    for (int y = 2; y <= 9; ++y) {
        for (int x = bandLeft; x <= bandRight; ++x)
            QVERIFY2(qAlpha(sign.pixel(x, y)) == 255, qPrintable(QString("hole at (%1, %2)").arg(x).arg(y)));
    }
    for (QRgb ink : inks)
        QVERIFY2(opaqueColours(sign).contains(ink), qPrintable("no lettering in " + describe(ink)));
    // The letters are bold: a good part of the band is ink, and they stand on white.
    const int inked = countPixels(sign, [&](QRgb c) { return inks.contains(c); });
    // The band covers 8 rows. For Intro that is 8 * 35 = 280 pixels, so it needs at least 70 ink
    // pixels and 70 white pixels.
    const int band = 8 * (bandRight - bandLeft + 1);
    QVERIFY2(inked * 4 >= band, qPrintable(QString("only %1 ink pixels").arg(inked)));
    QVERIFY(countPixels(sign, [](QRgb c) { return c == kWhite; }) * 4 >= band);
    // Smoothing pixels lie between ink and white, never darker than the ink.
    for (QRgb c : opaqueColours(sign)) {
        if (c == kWhite || inks.contains(c))
            continue;
        // Smoothing pixels must be at least as blue as red, and lighter in grey than the first
        // ink.
        QVERIFY2(qBlue(c) >= qRed(c) && qGray(c) > qGray(inks.first()), qPrintable(describe(c)));
    }
}

void TestGlyphs::codaSign()
{
    const QImage coda = load("C1.png");
    QVERIFY(coda.hasAlphaChannel());
    // The vertical stroke on column 8 and the horizontal stroke on row 7 are solid black from edge
    // to edge.
    for (int y = 0; y < 15; ++y)
        QCOMPARE(coda.pixel(8, y), kBlack);
    for (int x = 0; x < 17; ++x)
        QCOMPARE(coda.pixel(x, 7), kBlack);
    // Only the strokes reach outside the ring's box (columns 2..14, rows 2..12).
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 17; ++x) {
            const bool outsideRing = x < 2 || x > 14 || y < 2 || y > 12;
            if (outsideRing && x != 8 && y != 7)
                QCOMPARE(qAlpha(coda.pixel(x, y)), 0);
        }
    }
    // The ring closes on all four sides and leaves the quarters open.
    QCOMPARE(coda.pixel(2, 6), kBlack);
    QCOMPARE(coda.pixel(14, 8), kBlack);
    QCOMPARE(qAlpha(coda.pixel(7, 2)), 255);
    QCOMPARE(qAlpha(coda.pixel(9, 12)), 255);
    QCOMPARE(qAlpha(coda.pixel(5, 5)), 0);
    QCOMPARE(qAlpha(coda.pixel(11, 9)), 0);
    for (QRgb c : opaqueColours(coda)) {
        // Opaque pixels may only be greys with each channel at most 25, so near-black smoothing is
        // allowed.
        QVERIFY2(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) <= 25, qPrintable(describe(c)));
    }
}

void TestGlyphs::segnoSign()
{
    const QImage segno = load("S1.png");
    QVERIFY(segno.hasAlphaChannel());
    // Black must be the only opaque colour, with no smoothing at all.
    QCOMPARE(opaqueColours(segno), QSet<QRgb>{kBlack});
    // A plus-shaped dot on each side of the middle.
    for (int left : {0, 11}) {
        // Each dot is centred on (left + 1, 7). Its four diagonal neighbours must stay
        // transparent.
        for (const QPoint p : {QPoint(1, 6), QPoint(0, 7), QPoint(1, 7), QPoint(2, 7), QPoint(1, 8)})
            QCOMPARE(segno.pixel(p + QPoint(left, 0)), kBlack);
        for (const QPoint p : {QPoint(0, 6), QPoint(2, 6), QPoint(0, 8), QPoint(2, 8)})
            QCOMPARE(qAlpha(segno.pixel(p + QPoint(left, 0))), 0);
    }
    // The S runs over every row.
    for (int y = 0; y < 15; ++y) {
        bool inked = false;
        for (int x = 3; x <= 10; ++x)
            inked = inked || segno.pixel(x, y) == kBlack;
        QVERIFY2(inked, qPrintable(QString("row %1 is empty").arg(y)));
    }
    // The slash leaves the S at the lower left and upper right corners.
    QVERIFY(!isTransparentBox(segno, 0, 11, 2, 14));
    QVERIFY(!isTransparentBox(segno, 11, 0, 13, 3));
    QVERIFY(isTransparentBox(segno, 0, 0, 2, 3));
    QVERIFY(isTransparentBox(segno, 11, 11, 13, 14));
}

void TestGlyphs::glyphMask_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("mask");
    QTest::newRow("Nouv") << "Nouv" << qRgb(63, 72, 204);
    QTest::newRow("BMTA") << "BMTA" << qRgb(63, 72, 204);
    QTest::newRow("Impri") << "Impri" << qRgb(63, 72, 204);
    QTest::newRow("Sav") << "Sav" << qRgb(0, 0, 255);
    QTest::newRow("SpeedButton1") << "SpeedButton1" << qRgb(128, 0, 128);
    QTest::newRow("Aid2") << "Aid2" << qRgb(128, 128, 128);
    QTest::newRow("Annul") << "Annul" << qRgb(128, 0, 128);
    QTest::newRow("Retab") << "Retab" << qRgb(128, 0, 128);
}

// A button masks the bottom-left pixel's colour; the glyph itself is opaque
// and the masked colour appears only around its outside.
void TestGlyphs::glyphMask()
{
    QFETCH(QString, name);
    QFETCH(QRgb, mask);
    const QImage glyph = load(name + ".png");
    QVERIFY(!glyph.isNull());
    // Every pixel is fully opaque, so the button masks by colour, not by alpha.
    QCOMPARE(countPixels(glyph, [](QRgb c) { return qAlpha(c) != 255; }), 0);
    // The colours are compared as describe() strings so that a failure prints readable values.
    QCOMPARE(describe(glyph.pixel(0, glyph.height() - 1)), describe(mask));
    QCOMPARE(enclosedMaskPixels(glyph, mask), 0);
    const int masked = countPixels(glyph, [&](QRgb c) { return c == mask; });
    // Fewer than half the pixels may be masked. A 16 x 16 glyph allows at most 127.
    QVERIFY2(masked * 2 < glyph.width() * glyph.height(), qPrintable(QString("%1 masked pixels").arg(masked)));
}

void TestGlyphs::tableGlyphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("paper");
    QTest::addColumn<bool>("filled");
    // Nouv is an empty table. BMTA and Impri have a mark in each cell and dashes in the header,
    // and Impri uses a different paper colour.
    QTest::newRow("Nouv") << "Nouv" << kWhite << false;
    QTest::newRow("BMTA") << "BMTA" << kWhite << true;
    QTest::newRow("Impri") << "Impri" << qRgb(255, 242, 0) << true;
}

// A light-blue grid of 4 x 3 cells of 3 x 3 pixels under a header band.
void TestGlyphs::tableGlyphs()
{
    QFETCH(QString, name);
    QFETCH(QRgb, paper);
    QFETCH(bool, filled);
    const QImage glyph = load(name + ".png");
    const QRgb line = qRgb(0, 162, 232);
    // The corner colour has the same value as the mask listed for these three glyphs in
    // glyphMask_data, so the button masks the four corners.
    const QRgb corner = qRgb(63, 72, 204);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 17; ++x) {
            QRgb expected;
            const bool edge = x == 0 || x == 16 || y == 0 || y == 16;
            // The order of cases matters. Corners come first, then lines: the border, every fourth
            // row, and every fourth column only below row 3, so the header band has no column
            // lines.
            if ((x == 0 || x == 16) && (y == 0 || y == 16))
                expected = corner;
            else if (edge || y % 4 == 0 || (y > 3 && x % 4 == 0))
                expected = line;
            else if (filled && y > 3 && x % 4 == 2 && y % 4 == 2)
                expected = kBlack;
            else if (filled && y == 2)
                continue;  // the header's dashes
            else
                expected = paper;
            QVERIFY2(glyph.pixel(x, y) == expected,
                     qPrintable(QString("(%1, %2) is %3, expected %4")
                                    .arg(x).arg(y).arg(describe(glyph.pixel(x, y)), describe(expected))));
        }
    }
    // Counts runs of black on row 2: a pixel starts a run when the pixel to its left is not black.
    // Nouv's row 2 was already required to be paper, so its count is 0.
    int dashes = 0;
    for (int x = 1; x < 16; ++x)
        dashes += glyph.pixel(x, 2) == kBlack && glyph.pixel(x - 1, 2) != kBlack ? 1 : 0;
    QCOMPARE(dashes >= 2, filled);
}

void TestGlyphs::disketteGlyph()
{
    const QImage disk = load("Sav.png");
    const QRgb blue = qRgb(0, 0, 255);
    // The corners carry the mask colour listed for Sav, including the bottom-left pixel that
    // glyphMask reads.
    for (const QPoint p : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
        QCOMPARE(disk.pixel(p), blue);
    for (int y : {2, 4, 6}) {
        for (int x = 2; x <= 12; ++x)
            QCOMPARE(disk.pixel(x, y), kWhite);
    }
    QCOMPARE(disk.pixel(14, 2), kBlack);
    QCOMPARE(disk.pixel(7, 3), kSilver);
    QCOMPARE(disk.pixel(7, 9), kSilver);
    // The shutter: white with a dark-green patch.
    int white = 0, green = 0;
    // The shutter box covers 7 x 4 = 28 pixels. Every one of them must be white or green, and
    // white must outnumber green.
    for (int y = 11; y <= 14; ++y) {
        for (int x = 4; x <= 10; ++x) {
            white += disk.pixel(x, y) == kWhite ? 1 : 0;
            green += disk.pixel(x, y) == qRgb(0, 128, 0) ? 1 : 0;
        }
    }
    QCOMPARE(white + green, 28);
    QVERIFY(green > 0 && white > green);
}

QTEST_GUILESS_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
