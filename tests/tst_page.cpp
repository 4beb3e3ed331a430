// The sheet drawn as a page: what the page shows as text, as shapes and as
// pixels, its shape on paper, and the header strip as the window shows it.
#include "mainwindow/Form1.h"
#include "chart/Grid.h"
#include "files/SheetPage.h"
#include "render/Measure.h"
#include "render/Page.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "tests/support/Scripted.h"
#include "ui/Painting.h"

#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testing::Fixture;
using testing::u8;

namespace {

// The sheet a grid gives once stamped, as the window and the command line stamp it.
render::SheetView viewOfGrid(const QString& grid)
{
    const chart::Result<chart::Sheet> read = chart::readGrid(grid);
    if (!read)
        qFatal("%s", qPrintable(read.error().message));
    render::SheetView v{sheet::blankSheet(), read.value().cells, read.value().lines, std::nullopt};
    for (int i = 0; i < chart::CellCount; ++i)
        if (const auto& m = v.records[size_t(i)]) {
            QPainter p(&v.picture);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(sheet::stampDestination(sheet::cellOf(i)).topLeft(), render::cellImage(*m));
        }
    return v;
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page rasterised at `dpi`.
QImage rasterised(const QString& pdf, int dpi)
{
    const QString stem = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, stem});
    // A whole page at 600 dpi is larger than Qt reads by default.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(512);
    QImage page = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QImageReader::setAllocationLimit(limit);
    return page;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestPage : public QObject {
    Q_OBJECT
private slots:
    void knownCellsAsTextUnknownAsPixels();
    void pageKeepsTheSheetsShape_data();
    void pageKeepsTheSheetsShape();
    void largePictureIsDrawnNotEnlarged();
    void headerStripAsTheWindowShowsIt_data();
    void headerStripAsTheWindowShowsIt();
};

// Typed cells print as text; a cell another program drew, and a recorded cell
// whose pixels no longer are its record's, print as their pixels.
void TestPage::knownCellsAsTextUnknownAsPixels()
{
    if (!havePoppler())
        QSKIP("poppler-utils is not installed");
    render::SheetView v = viewOfGrid(QStringLiteral("| Cm7 . . . | F7 . . . | Gm7 . C7 . | Ebmaj7 . . . |\n"
                                                    "| Ab7 . . . | Db7 . . . |"));
    // Cell (6, 0): a red square nobody recorded. Cell (3, 0): Ebmaj7 painted over.
    QPainter p(&v.picture);
    const QRect unknown = sheet::stampDestination({6, 0}).adjusted(30, 20, -60, -30);
    p.fillRect(unknown, QColor(200, 0, 0));
    p.fillRect(sheet::stampDestination({3, 0}).adjusted(10, 10, -10, -10), QColor(0, 0, 200));
    p.end();
    QVERIFY(render::drawnFromRecord(v, 0));
    QVERIFY(!render::drawnFromRecord(v, 3));
    QVERIFY(!render::drawnFromRecord(v, 6));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QVERIFY(write(pdf, files::sheetPdf(v, QPageLayout::Landscape, QStringLiteral("Essai"))));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* chord : {"Cm7", "F7", "Gm7", "C7", "Ab7", "Db7"})
        QVERIFY2(text.contains(QString::fromLatin1(chord)), chord);
    QVERIFY2(!text.contains(QStringLiteral("Ebmaj7")), qPrintable(text));
    QCOMPARE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts).size(), 2);

    // On paper the unknown cells show their own colours where the sheet has them.
    const QImage page = rasterised(pdf, 150);
    QVERIFY(!page.isNull());
    const QRectF on = ui::fittedInside(QRectF(page.rect()).adjusted(59, 59, -59, -59), QSizeF(render::sheetSize(v)));
    const double k = on.width() / sheet::Width;
    auto at = [&](QPointF sheetPoint) { return page.pixel((on.topLeft() + sheetPoint * k).toPoint()); };
    QCOMPARE(at(QRectF(unknown).center()), qRgb(200, 0, 0));
    QCOMPARE(at(QRectF(sheet::stampDestination({3, 0})).center()), qRgb(0, 0, 200));
    QCOMPARE(at(QRectF(sheet::stampDestination({7, 0})).center()), qRgb(255, 255, 255));
}

void TestPage::pageKeepsTheSheetsShape_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("dpi");
    QTest::newRow("8 lines, landscape, 150 dpi") << 8 << false << 150;
    QTest::newRow("8 lines, landscape, 600 dpi") << 8 << false << 600;
    QTest::newRow("8 lines, portrait, 150 dpi") << 8 << true << 150;
    QTest::newRow("2 lines, landscape, 150 dpi") << 2 << false << 150;
}

// Measured on the rasterised page: the grid lines are solid, and a cell is as
// wide for its height as on the sheet, 128 for 82.
void TestPage::pageKeepsTheSheetsShape()
{
    QFETCH(int, lines);
    QFETCH(bool, portrait);
    QFETCH(int, dpi);
    if (!havePoppler())
        QSKIP("poppler-utils is not installed");
    render::SheetView v = viewOfGrid(QStringLiteral("| C . . . | Am7 . . . | Dm7 . G7 . | C . . . |"));
    v.lines = lines;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QVERIFY(write(pdf, files::sheetPdf(v, portrait ? QPageLayout::Portrait : QPageLayout::Landscape, {})));
    const QImage page = rasterised(pdf, dpi);
    QVERIFY(!page.isNull());

    // Dark columns along a row through the middle of the last line of cells, and
    // dark rows down a column through the middle of the last column.
    auto dark = [](QRgb c) { return qGray(c) < 100; };
    QList<int> columns, rows;
    int midY = -1;
    for (int y = page.height() - 1; y >= 0 && midY < 0; --y)
        if (dark(page.pixel(page.width() / 2, y)))
            midY = y;   // the bottom grid line
    QVERIFY(midY > 0);
    int topY = -1;
    for (int y = 0; y < page.height() && topY < 0; ++y)
        if (dark(page.pixel(page.width() / 2 + 3, y)))
            topY = y;
    const int probeY = midY - (midY - topY) / (2 * lines + 1) / 2;
    for (int x = 1; x < page.width(); ++x)
        if (dark(page.pixel(x, probeY)) && !dark(page.pixel(x - 1, probeY)))
            columns << x;
    // Cells with a chord add no dark run on this row if the probe misses the
    // text: keep the nine grid lines, evenly spaced.
    QVERIFY2(columns.size() >= 9, qPrintable(QString::number(columns.size())));
    const double cellWidth = double(columns.last() - columns.first()) / 8;
    const int probeX = int(columns.last() - cellWidth / 2);
    for (int y = 1; y < page.height(); ++y)
        if (dark(page.pixel(probeX, y)) && !dark(page.pixel(probeX, y - 1)))
            rows << y;
    QVERIFY2(rows.size() >= lines + 1, qPrintable(QString::number(rows.size())));
    const double cellHeight = double(rows.last() - rows[rows.size() - 1 - lines]) / lines;
    QVERIFY2(std::abs(cellWidth / cellHeight - 128.0 / 82.0) < 0.02,
             qPrintable(QStringLiteral("%1 x %2").arg(cellWidth).arg(cellHeight)));
    // Solid: every pixel down the last grid line's middle is dark.
    const int gridX = columns.last() + 1 * dpi / 300;
    int gaps = 0;
    for (int y = rows[rows.size() - 1 - lines] + 2; y < rows.last(); ++y)
        gaps += !dark(page.pixel(gridX, y));
    QCOMPARE(gaps, 0);
}

// A PNG at scale N is drawn at that size: its chords have N times the detail, not
// the sheet's pixels repeated.
void TestPage::largePictureIsDrawnNotEnlarged()
{
    const render::SheetView v = viewOfGrid(QStringLiteral("| Cm7 . . . | F7 . . . |"));
    const QImage one = render::sheetImage(v, 1), three = render::sheetImage(v, 3);
    QCOMPARE(three.size(), one.size() * 3);
    const QRect cell = sheet::stampDestination({0, 0}).adjusted(2, 2, -2, -2);
    const QImage big = three.copy(QRect(cell.topLeft() * 3, cell.size() * 3));
    const QImage blown = one.copy(cell).scaled(cell.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QVERIFY(big != blown);
    // Enlarged pixels come in 3 x 3 blocks; drawn text does not.
    int uneven = 0;
    for (int y = 0; y + 3 <= big.height(); y += 3)
        for (int x = 0; x + 3 <= big.width(); x += 3)
            uneven += big.pixel(x, y) != big.pixel(x + 1, y + 1);
    QVERIFY2(uneven > 30, qPrintable(QString::number(uneven)));
}

void TestPage::headerStripAsTheWindowShowsIt_data()
{
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::newRow("placeholders") << sheet::DefaultTempo << sheet::DefaultTitle << sheet::DefaultAuthor;
    QTest::newRow("typed, title centred") << u8("4/4 ♩=96") << sheet::centredTitle(u8("Les feuilles mortes"))
                                          << u8("J. Kosma");
    QTest::newRow("empty fields") << QString() << QString() << QString();
    QTest::newRow("texts wider than their fields")
        << u8("4/4 Swing 132 bpm") << u8("Une chanson dont le titre est bien plus long que son champ, vraiment")
        << u8("Auteur, compositeur et arrangeur");
}

// The command line writes the header strip without a window: painted, it must be
// the window's own grab of the three fields, pixel for pixel.
void TestPage::headerStripAsTheWindowShowsIt()
{
    QFETCH(QString, tempo);
    QFETCH(QString, title);
    QFETCH(QString, author);
    Fixture f;
    TForm1& w = *f.form;
    w.document().setTexts({tempo, title, author});
    w.focusPalette();
    QApplication::processEvents();
    const QImage grabbed = w.grabClient(QRect(testing::parts(w).Edit2->pos(), QSize(sheet::StripWidth, sheet::StripHeight)))
                               .convertToFormat(QImage::Format_RGB32);
    const QImage painted = render::headerStrip({tempo, title, author}, w.document().picture());
    QCOMPARE(painted.size(), grabbed.size());
    int differ = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differ += painted.pixel(x, y) != grabbed.pixel(x, y);
    QCOMPARE(differ, 0);
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
