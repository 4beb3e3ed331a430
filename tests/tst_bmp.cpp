// Our BMP codec against Qt's: what one writes the other reads back, pixel for pixel.
#include "files/Bmp.h"
#include "tests/support/Scripted.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>
#include <QtEndian>

namespace {

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y) & 0xFF, (x * 11 + y * 7) & 0xFF, (y * 53 + x) & 0xFF));
    return img;
}

QImage qtRead(const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b, "bmp").read().convertToFormat(QImage::Format_RGB32);
}

// Our 24-bit file turned into a 32-bit one (fourth byte 0), optionally top-down.
QByteArray as32Bits(const QImage& img, bool topDown)
{
    const int w = img.width(), h = img.height();
    QByteArray out = files::encodeBmp24(img).left(54);
    qToLittleEndian<qint32>(topDown ? -h : h, out.data() + 22);
    qToLittleEndian<quint16>(32, out.data() + 28);
    for (int r = 0; r < h; ++r) {
        const int y = topDown ? r : h - 1 - r;
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            out.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p))).append('\0');
        }
    }
    qToLittleEndian<quint32>(quint32(out.size()), out.data() + 2);
    return out;
}

} // namespace

class TestBmp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Q_INIT_RESOURCE(pictures); }
    void roundTrips_data();
    void roundTrips();
    void readsWhatQtWrites_data();
    void readsWhatQtWrites();
    void thirtyTwoBitsBothWays();
    void leavesOtherKindsToQt_data();
    void leavesOtherKindsToQt();
};

void TestBmp::roundTrips_data()
{
    QTest::addColumn<QSize>("size");
    for (const QSize s : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(5, 7), QSize(6, 1), QSize(1025, 684)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()))) << s;
}

void TestBmp::roundTrips()
{
    QFETCH(QSize, size);
    const QImage img = pattern(size.width(), size.height());
    const QByteArray bytes = files::encodeBmp24(img);
    QCOMPARE(bytes.size(), 54 + ((size.width() * 3 + 3) & ~3) * size.height());
    QCOMPARE(qtRead(bytes), img);
    const std::optional<QImage> ours = files::decodeBmp(bytes);
    QVERIFY(ours);
    QCOMPARE(*ours, img);
    QCOMPARE(files::bmpSize(bytes), size);
}

void TestBmp::readsWhatQtWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("24 bits, odd width") << testing::encoded(pattern(1023, 5), "bmp");
    QImage indexed = pattern(37, 9).convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("8 bits with a palette") << testing::encoded(indexed, "bmp");
    QFile sheet(QStringLiteral(":/pictures/Vu.bmp"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QTest::newRow("the blank sheet") << sheet.readAll();
}

void TestBmp::readsWhatQtWrites()
{
    QFETCH(QByteArray, bytes);
    const std::optional<QImage> ours = files::decodeBmp(bytes);
    QVERIFY(ours);
    QCOMPARE(*ours, qtRead(bytes));
}

void TestBmp::thirtyTwoBitsBothWays()
{
    const QImage img = pattern(9, 4);
    for (const bool topDown : {false, true}) {
        const QByteArray bytes = as32Bits(img, topDown);
        QCOMPARE(qtRead(bytes), img);
        QCOMPARE(*files::decodeBmp(bytes), img);
        QCOMPARE(files::bmpSize(bytes), img.size());
    }
}

void TestBmp::leavesOtherKindsToQt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = files::encodeBmp24(pattern(8, 8));
    QByteArray rle = good;
    qToLittleEndian<quint32>(1, rle.data() + 30);
    QByteArray sixteen = good;
    qToLittleEndian<quint16>(16, sixteen.data() + 28);
    QByteArray mono = testing::encoded(pattern(8, 8).convertToFormat(QImage::Format_Mono), "bmp");
    QTest::newRow("run-length coded") << rle;
    QTest::newRow("16 bits") << sixteen;
    QTest::newRow("1 bit") << mono;
    QTest::newRow("cut short") << good.left(good.size() - 1);
    QTest::newRow("not a BMP") << QByteArray("PK\3\4 not a picture at all, but long enough to have a header....");
    QTest::newRow("header only") << good.left(20);
}

void TestBmp::leavesOtherKindsToQt()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!files::decodeBmp(bytes));
}

QTEST_GUILESS_MAIN(TestBmp)
#include "tst_bmp.moc"
