// The built-in pictures, loaded from the resources as the window loads them.
// Checks the geometry other code relies on (template frames and division
// lines, the blank sheet's grid and palette, bar signs matching a cell's
// height) and the properties the controls need (sizes, transparency, the
// masked colour of button glyphs).

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kClear = qRgba(0, 0, 0, 0);

QImage load(const QString& name)
{
    return QImage(":/pictures/" + name);
}

QString describe(QRgb c)
{
    return QString("(%1, %2, %3, a%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Transparent pixels compare equal whatever their colour part.
bool sameColour(QRgb a, QRgb b)
{
    if (qAlpha(a) == 0 || qAlpha(b) == 0)
        return qAlpha(a) == qAlpha(b);
    return a == b;
}

// First pixel where two pictures differ, as text, or an empty string.
QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QString("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (!sameColour(actual.pixel(x, y), expected.pixel(x, y)))
                return QString("pixel (%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(describe(actual.pixel(x, y)), describe(expected.pixel(x, y)));
        }
    }
    return {};
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// A straight division line of a template, from its left end to its right end.
struct Segment {
    int x0, y0, x1, y1;
    double rowAt(int x) const { return y0 + double(x - x0) * (y1 - y0) / (x1 - x0); }
    bool spans(int x) const { return x >= x0 && x <= x1; }
};

const Segment kRising{1, 81, 127, 1};
const Segment kFalling{1, 1, 127, 81};
const Segment kCentreToLowerRight{64, 41, 127, 81};
const Segment kUpperLeftToCentre{1, 1, 64, 41};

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
    std::optional<double> best;
    for (const Segment& line : lines) {
        if (!line.spans(x))
            continue;
        const double off = std::abs(y - line.rowAt(x));
        if (!best || off < *best)
            best = off;
    }
    return best;
}

struct Box {
    int left, top, right, bottom;  // inclusive
    QRgb colour;
};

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
    if (name == "BarG3") {
        return paint(15, 83, {{0, 0, 3, 0, kBlack}, {0, 82, 3, 82, kBlack},
                              {0, 0, 0, 82, kBlack}, {3, 0, 3, 82, kBlack},
                              {1, 1, 2, 4, kWhite}, {1, 78, 2, 81, kWhite}});
    }
    QList<Box> boxes{{0, 0, 14, 0, kBlack}, {0, 82, 14, 82, kBlack}};
    if (name == "BarG") {
        boxes += {{0, 1, 2, 33, kBlack}, {5, 1, 5, 33, kBlack},
                  {0, 50, 2, 81, kBlack}, {5, 50, 5, 81, kBlack},
                  {0, 34, 0, 49, kBlack}, {1, 34, 1, 34, kBlack}, {1, 49, 1, 49, kBlack}};
    } else {  // BarG2: no gap
        boxes += {{0, 1, 2, 81, kBlack}, {5, 1, 5, 81, kBlack}};
    }
    boxes += {{3, 1, 4, 4, kWhite}, {3, 79, 4, 81, kWhite}};
    boxes += repeatDots(7);
    return paint(15, 83, boxes);
}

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
    const int w = image.width();
    const int h = image.height();
    QList<bool> reached(w * h, false);
    QList<QPoint> todo;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && image.pixel(x, y) == mask) {
                reached[y * w + x] = true;
                todo.append({x, y});
            }
        }
    }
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
    return countPixels(image, [&](QRgb c) { return c == mask; })
           - int(std::count(reached.begin(), reached.end(), true));
}

}  // namespace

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

void TestPictures::initTestCase()
{
    Q_INIT_RESOURCE(pictures);
    QVERIFY(!load("Img1.png").isNull());
}

void TestPictures::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString("Img%1").arg(n))) << QString("Img%1.png").arg(n) << QSize(129, 83);
    QTest::newRow("Vu") << "Vu.bmp" << QSize(1025, 684);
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
    for (const char* glyph : {"Sav", "SpeedButton1", "Aid2"})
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
                QVERIFY2(off && *off <= 0.5, qPrintable(where + ", off every division line"));
            } else if (c == kSilver) {
                ++silver;
                QVERIFY2(off && *off < 1.5, qPrintable(where + ", off every division line"));
                const bool besideLine = image.pixel(x - 1, y) == kGrey || image.pixel(x + 1, y) == kGrey
                                        || image.pixel(x, y - 1) == kGrey || image.pixel(x, y + 1) == kGrey;
                QVERIFY2(besideLine, qPrintable(where + ", not beside a line pixel"));
            } else {
                QFAIL(qPrintable(where + ", not a template colour"));
            }
        }
    }
    QCOMPARE(silver > 0, !lines.isEmpty());
}

void TestPictures::templateLineEnds_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("onLine");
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
    QCOMPARE(image.pixel(point), onLine ? kGrey : kWhite);
}

void TestPictures::templatesThatShareAPicture()
{
    const QImage one = load("Img1.png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(load("Img6.png").convertToFormat(QImage::Format_RGB32), one);
    QCOMPARE(load("Img7.png").convertToFormat(QImage::Format_RGB32), one);
    // Template 4 is template 3 turned by half a turn.
    const QImage three = load("Img3.png").convertToFormat(QImage::Format_RGB32);
    const QImage four = load("Img4.png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(four, three.mirrored(true, true));
    QVERIFY(four != three);
}

void TestPictures::sheetGrid()
{
    const QImage sheet = load("Vu.bmp");
    QCOMPARE(sheet.size(), QSize(1025, 684));
    QCOMPARE(sheet.format(), QImage::Format_Indexed8);

    auto gridRow = [](int y) { return y >= 27 && (y - 27) % 82 == 0; };
    auto gridColumn = [](int x) { return x % 128 == 0; };
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const bool line = gridRow(y) || (gridColumn(x) && y >= 27 && y <= 683);
            const int index = sheet.pixelIndex(x, y);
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
    const QImage sheet = load("Vu.bmp");
    QCOMPARE(sheet.format(), QImage::Format_Indexed8);
    QCOMPARE(sheet.colorCount(), 256);
    QCOMPARE(describe(sheet.color(index)), describe(colour));
}

void TestPictures::barSigns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("expected");
    for (const char* left : {"BarG", "BarG2", "BarG3"}) {
        const QImage image = expectedLeftBar(left);
        QString right = QString(left).replace('G', 'D');
        QTest::newRow(left) << QString(left) << image;
        QTest::newRow(qPrintable(right)) << right << image.mirrored(true, false);
    }
}

void TestPictures::barSigns()
{
    QFETCH(QString, name);
    QFETCH(QImage, expected);
    const QImage bar = load(name + ".png");
    QVERIFY(bar.hasAlphaChannel());
    const QString difference = firstDifference(bar, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPictures::rightBarsFaceLeft_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");
    for (const QString name : {"BarD", "BarD2"}) {
        auto row = [&](const QString& what) -> QTestData& {
            return QTest::newRow(qPrintable(name + " " + what)) << name;
        };
        for (int x : {9, 12, 13, 14})
            row(QString("bars x=%1").arg(x)) << QPoint(x, 20) << kBlack;
        for (int x : {10, 11})
            row(QString("white x=%1").arg(x)) << QPoint(x, 3) << kWhite;
        row("dot") << QPoint(4, 24) << kBlack;
        row("dot edge") << QPoint(7, 57) << kBlack;
        row("inside") << QPoint(2, 40) << kClear;
    }
    QTest::newRow("BarD gap outer column") << "BarD" << QPoint(14, 40) << kBlack;
    QTest::newRow("BarD gap thick bar") << "BarD" << QPoint(12, 40) << kClear;
    QTest::newRow("BarD gap thin line") << "BarD" << QPoint(9, 40) << kClear;
    QTest::newRow("BarD2 no gap") << "BarD2" << QPoint(9, 40) << kBlack;
    QTest::newRow("BarD3 inner line") << "BarD3" << QPoint(11, 40) << kBlack;
    QTest::newRow("BarD3 outer line") << "BarD3" << QPoint(14, 40) << kBlack;
    QTest::newRow("BarD3 between") << "BarD3" << QPoint(12, 40) << kClear;
    QTest::newRow("BarD3 left part") << "BarD3" << QPoint(3, 0) << kClear;
}

// Written out from the right-hand signs' own description, so that a mistake in
// the mirrored expectation above cannot hide one in the pictures.
void TestPictures::rightBarsFaceLeft()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const QRgb actual = load(name + ".png").pixel(point);
    QVERIFY2(sameColour(actual, colour), qPrintable(describe(actual)));
}

void TestPictures::wordSigns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bandLeft");
    QTest::addColumn<int>("bandRight");
    QTest::addColumn<QList<QRgb>>("inks");
    const QList<QRgb> word{kBlack, qRgb(0, 0, 128)};
    const QList<QRgb> times{qRgb(0, 0, 153), qRgb(0, 0, 102)};
    QTest::newRow("Intro") << "Intro" << 0 << 34 << word;
    QTest::newRow("Fin") << "Fin" << 0 << 18 << word;
    for (const char* name : {"fois1", "fois2", "fois3", "fois4"})
        QTest::newRow(name) << QString(name) << 1 << 40 << times;
}

// Transparent rows above and below a white band that carries the lettering.
void TestPictures::wordSigns()
{
    QFETCH(QString, name);
    QFETCH(int, bandLeft);
    QFETCH(int, bandRight);
    QFETCH(QList<QRgb>, inks);
    const QImage sign = load(name + ".png");
    QVERIFY(sign.hasAlphaChannel());
    const int right = sign.width() - 1;
    QVERIFY(isTransparentBox(sign, 0, 0, right, 1));
    QVERIFY(isTransparentBox(sign, 0, 10, right, 11));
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
    const int band = 8 * (bandRight - bandLeft + 1);
    QVERIFY2(inked * 4 >= band, qPrintable(QString("only %1 ink pixels").arg(inked)));
    QVERIFY(countPixels(sign, [](QRgb c) { return c == kWhite; }) * 4 >= band);
    // Smoothing pixels lie between ink and white, never darker than the ink.
    for (QRgb c : opaqueColours(sign)) {
        if (c == kWhite || inks.contains(c))
            continue;
        QVERIFY2(qBlue(c) >= qRed(c) && qGray(c) > qGray(inks.first()), qPrintable(describe(c)));
    }
}

void TestPictures::codaSign()
{
    const QImage coda = load("C1.png");
    QVERIFY(coda.hasAlphaChannel());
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
        QVERIFY2(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) <= 25, qPrintable(describe(c)));
    }
}

void TestPictures::segnoSign()
{
    const QImage segno = load("S1.png");
    QVERIFY(segno.hasAlphaChannel());
    QCOMPARE(opaqueColours(segno), QSet<QRgb>{kBlack});
    // A plus-shaped dot on each side of the middle.
    for (int left : {0, 11}) {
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

void TestPictures::glyphMask_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("mask");
    QTest::newRow("Nouv") << "Nouv" << qRgb(63, 72, 204);
    QTest::newRow("BMTA") << "BMTA" << qRgb(63, 72, 204);
    QTest::newRow("Impri") << "Impri" << qRgb(63, 72, 204);
    QTest::newRow("Sav") << "Sav" << qRgb(0, 0, 255);
    QTest::newRow("SpeedButton1") << "SpeedButton1" << qRgb(128, 0, 128);
    QTest::newRow("Aid2") << "Aid2" << qRgb(128, 128, 128);
}

// A button masks the bottom-left pixel's colour; the glyph itself is opaque
// and the masked colour appears only around its outside.
void TestPictures::glyphMask()
{
    QFETCH(QString, name);
    QFETCH(QRgb, mask);
    const QImage glyph = load(name + ".png");
    QVERIFY(!glyph.isNull());
    QCOMPARE(countPixels(glyph, [](QRgb c) { return qAlpha(c) != 255; }), 0);
    QCOMPARE(describe(glyph.pixel(0, glyph.height() - 1)), describe(mask));
    QCOMPARE(enclosedMaskPixels(glyph, mask), 0);
    const int masked = countPixels(glyph, [&](QRgb c) { return c == mask; });
    QVERIFY2(masked * 2 < glyph.width() * glyph.height(), qPrintable(QString("%1 masked pixels").arg(masked)));
}

void TestPictures::tableGlyphs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("paper");
    QTest::addColumn<bool>("filled");
    QTest::newRow("Nouv") << "Nouv" << kWhite << false;
    QTest::newRow("BMTA") << "BMTA" << kWhite << true;
    QTest::newRow("Impri") << "Impri" << qRgb(255, 242, 0) << true;
}

// A light-blue grid of 4 x 3 cells of 3 x 3 pixels under a header band.
void TestPictures::tableGlyphs()
{
    QFETCH(QString, name);
    QFETCH(QRgb, paper);
    QFETCH(bool, filled);
    const QImage glyph = load(name + ".png");
    const QRgb line = qRgb(0, 162, 232);
    const QRgb corner = qRgb(63, 72, 204);
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 17; ++x) {
            QRgb expected;
            const bool edge = x == 0 || x == 16 || y == 0 || y == 16;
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
    int dashes = 0;
    for (int x = 1; x < 16; ++x)
        dashes += glyph.pixel(x, 2) == kBlack && glyph.pixel(x - 1, 2) != kBlack ? 1 : 0;
    QCOMPARE(dashes >= 2, filled);
}

void TestPictures::disketteGlyph()
{
    const QImage disk = load("Sav.png");
    const QRgb blue = qRgb(0, 0, 255);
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
    for (int y = 11; y <= 14; ++y) {
        for (int x = 4; x <= 10; ++x) {
            white += disk.pixel(x, y) == kWhite ? 1 : 0;
            green += disk.pixel(x, y) == qRgb(0, 128, 0) ? 1 : 0;
        }
    }
    QCOMPARE(white + green, 28);
    QVERIFY(green > 0 && white > green);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
