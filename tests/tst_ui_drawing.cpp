// Controls that draw themselves: the grid's cell lookup and current cell, and the
// transparency of a flat button's glyph.
#include "tests/support/Scripted.h"
#include "tests/support/TestWindow.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QList>
#include <QWindow>
#include <QtTest>

using testing::TestWindow;

namespace {

QString describe(QRgb c)
{
    return QString("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

} // namespace

class TestUiDrawing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::InputState::instance().reset(); }

    void gridCellAt_data();
    void gridCellAt();
    void gridPressSetsCurrentCell();
    void speedButtonGlyphKeyColourIsTransparent();
    void symbolPictureStaysInItsCell_data();
    void symbolPictureStaysInItsCell();
    void symbolPictureAsLargeAsFits_data();
    void symbolPictureAsLargeAsFits();
};

void TestUiDrawing::gridCellAt_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("origin") << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("last pixel of the first cell") << QPoint(61, 0) << QPoint(0, 0);
    QTest::newRow("grid line belongs to the left cell") << QPoint(62, 0) << QPoint(0, 0);
    QTest::newRow("first pixel of the second cell") << QPoint(63, 0) << QPoint(1, 0);
    QTest::newRow("grid line belongs to the cell above") << QPoint(0, 15) << QPoint(0, 0);
    QTest::newRow("first pixel of the second row") << QPoint(0, 16) << QPoint(0, 1);
    QTest::newRow("crossing of grid lines") << QPoint(62, 15) << QPoint(0, 0);
    QTest::newRow("last cell, last line") << QPoint(1511, 143) << QPoint(23, 8);
    QTest::newRow("right strip") << QPoint(1512, 0) << QPoint(-1, -1);
    QTest::newRow("bottom strip") << QPoint(0, 144) << QPoint(-1, -1);
    QTest::newRow("bottom right corner") << QPoint(1512, 144) << QPoint(-1, -1);
    QTest::newRow("left of the grid") << QPoint(-1, 5) << QPoint(-1, -1);
    QTest::newRow("above the grid") << QPoint(5, -1) << QPoint(-1, -1);
}

void TestUiDrawing::gridCellAt()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, cell);
    ui::StringGrid grid(nullptr, 24, 9, 62, 15);
    grid.resize(1513, 145);
    QCOMPARE(grid.cellAt(at.x(), at.y()), cell);
}

void TestUiDrawing::gridPressSetsCurrentCell()
{
    TestWindow w(nullptr, QSize(1530, 200));
    auto* grid = new ui::StringGrid(&w, 24, 9, 62, 15);
    grid->setGeometry(8, 34, 1513, 145);
    QList<QPoint> downs;
    grid->handlers().onMouseDown = [&](QWidget*, ui::MouseButton, ui::ShiftState, int x, int y) {
        downs << QPoint(x, y);
    };
    QVERIFY(w.showExposed());
    const QPoint origin = grid->pos();

    w.click(origin + QPoint(5 * 63 + 10, 3 * 16 + 5));
    QCOMPARE(grid->currentCell(), QPoint(5, 3));

    // The strips beyond the last column and row are no cell: the handler still
    // hears the press, the current cell stays.
    w.click(origin + QPoint(1512, 20));
    QCOMPARE(grid->currentCell(), QPoint(5, 3));
    w.click(origin + QPoint(100, 144));
    QCOMPARE(grid->currentCell(), QPoint(5, 3));
    QCOMPARE(downs, QList<QPoint>({{5 * 63 + 10, 3 * 16 + 5}, {1512, 20}, {100, 144}}));

    w.click(origin + QPoint(1511, 143), Qt::RightButton);
    QCOMPARE(grid->currentCell(), QPoint(23, 8));
    w.click(origin + QPoint(62, 15));
    QCOMPARE(grid->currentCell(), QPoint(0, 0));
}

void TestUiDrawing::speedButtonGlyphKeyColourIsTransparent()
{
    const QRgb key = qRgb(128, 128, 0);
    const QRgb nearKey = qRgb(128, 128, 1);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);

    // Key colour around a red square, a key-coloured line through the square (not
    // connected to the corner), a pixel one step away from the key colour, and a
    // white top-left corner.
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(key);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            glyph.setPixel(x, y, x == 8 ? key : red);
    glyph.setPixel(2, 2, nearKey);
    glyph.setPixel(0, 0, white);

    ui::Panel panel(nullptr, Qt::black);
    panel.resize(40, 40);
    auto* button = new ui::SpeedButton(&panel);
    button->setGeometry(6, 6, 24, 24);   // the glyph is centred: it starts at (4, 4)
    button->setGlyph(glyph);

    QImage shot(panel.size(), QImage::Format_RGB32);
    shot.setDevicePixelRatio(1);
    shot.fill(Qt::blue);
    panel.render(&shot);

    const QPoint at = button->pos() + QPoint(4, 4);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb src = glyph.pixel(x, y);
            const QRgb want = src == key ? black : src;
            const QRgb got = shot.pixel(at + QPoint(x, y));
            if (got != want)
                QFAIL(qPrintable(QString("glyph pixel (%1, %2) shows %3, expected %4")
                                     .arg(x).arg(y).arg(describe(got), describe(want))));
        }
    }
    // The source picture is left as it was.
    QCOMPARE(glyph.pixel(0, 15), key);
}

void TestUiDrawing::symbolPictureStaysInItsCell_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("template 7 chosen") << true;
    QTest::newRow("disabled, engraved") << false;
}

// The marker of template 7, a symbol face's letter drawn as the ordinary face's
// filled square: every pixel it draws lies inside its 29 x 41 cell, and it is still
// a filled square.
void TestUiDrawing::symbolPictureStaysInItsCell()
{
    QFETCH(bool, enabled);
    testing::Fixture f;
    TForm1& w = *f.form;
    ui::setControlEnabled(testing::parts(w).Ed7, enabled);
    const QRect cell(testing::parts(w).Ed7->pos(), QSize(29, 41));
    QCOMPARE(testing::parts(w).Ed7->geometry(), cell);
    const QRect around = cell.adjusted(-12, -12, 12, 12);
    const QImage shown = w.grabClient(around);
    testing::parts(w).Ed7->hide();
    const QImage beneath = w.grabClient(around);
    testing::parts(w).Ed7->show();

    QRect drawn;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != beneath.pixel(x, y))
                drawn |= QRect(around.topLeft() + QPoint(x, y), QSize(1, 1));
    QVERIFY2(cell.contains(drawn), qPrintable(QString("drawn over %1,%2 to %3,%4").arg(drawn.left()).arg(drawn.top())
                                                  .arg(drawn.right()).arg(drawn.bottom())));
    // Square, and most of the cell's width.
    QVERIFY2(drawn.width() >= 22 && std::abs(drawn.width() - drawn.height()) <= 2,
             qPrintable(QString("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    const QColor ink = enabled ? QColor(Qt::black) : QColor(160, 160, 160);
    const QPoint middle = drawn.center() - around.topLeft();
    QCOMPARE(QColor(shown.pixel(middle)), ink);
}

void TestUiDrawing::symbolPictureAsLargeAsFits_data()
{
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<bool>("centred");
    QTest::newRow("template 7's marker") << QSize(29, 41) << 37 << false;
    QTest::newRow("centred") << QSize(29, 41) << 37 << true;
    QTest::newRow("low and wide") << QSize(40, 20) << 37 << false;
    QTest::newRow("narrow") << QSize(12, 41) << 37 << true;
    QTest::newRow("room for the nominal size") << QSize(60, 60) << 37 << false;
    QTest::newRow("small face") << QSize(9, 11) << 14 << false;
}

// A symbol's stand-in picture is drawn in the largest size whose ink, as the face's
// metrics give it, keeps inside the label with a pixel to spare right and below;
// the label measures the sizes it tries on copies of one face, and must choose
// as measuring each size in a font of its own does.
void TestUiDrawing::symbolPictureAsLargeAsFits()
{
    QFETCH(QSize, cell);
    QFETCH(int, nominal);
    QFETCH(bool, centred);
    TestWindow w;
    auto* label = new ui::Label(&w);
    label->setGeometry(QRect(QPoint(0, 0), cell));
    label->setAutoSize(true);
    label->setCentered(centred);
    label->setFontSpec({"Wingdings", nominal, true});
    label->setCaption(QStringLiteral("n"));
    QCOMPARE(label->size(), cell);

    const QString square(QChar(0x25A0));
    QFont font = ui::makeFont({"Wingdings", nominal, true});
    int px = nominal;
    for (; px > 1; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        const int left = centred ? (cell.width() - fm.horizontalAdvance(square)) / 2 : 0;
        const QRect ink = fm.tightBoundingRect(square).translated(left, fm.ascent());
        if (ink.left() >= 0 && ink.top() >= 0 && ink.right() + 1 < cell.width() && ink.bottom() + 1 < cell.height())
            break;
    }
    QImage expected(cell, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setFont(font);
        p.drawText(QRect(QPoint(0, 0), cell), Qt::AlignTop | (centred ? Qt::AlignHCenter : Qt::AlignLeft), square);
    }
    QImage shown(cell, QImage::Format_RGB32);
    shown.fill(Qt::white);
    label->render(&shown);
    QVERIFY2(shown == expected, qPrintable(QString("not drawn at %1 px").arg(px)));
}

QTEST_MAIN(TestUiDrawing)
#include "tst_ui_drawing.moc"
