// BMP files in and out: the header check in front of the reader, run-length coded
// pixels, and the bytes a save writes (they must not change from one version of
// the program to the next).
#include "files/Files.h"
#include "files/Pictures.h"
#include "tests/support/Scripted.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using testing::patched;
using testing::encoded;
using testing::gridPicture;
using testing::readFile;
using testing::writeFile;

namespace {

// Fills each pixel from three different mixes of x and y, each cut to a byte, so a swapped axis, a
// reversed row order or a wrong byte order changes the colours. Pixel (1, 0), for instance, is
// qRgb(37, 11, 1), and pixel (0, 1) is qRgb(1, 7, 53).
QImage pattern(int w, int h)
{
    // The pictures are RGB32 so that they compare directly with what both readers return here:
    // qtRead converts to RGB32, and headerCheck requires that format from files::readPicture.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y) & 0xFF, (x * 11 + y * 7) & 0xFF, (y * 53 + x) & 0xFF));
    return img;
}

// The palette of the files spelt out here: no entry is white, so white pixels in a
// decoded picture come from the fill, not from the file.
QRgb paletteColour(int i)
{
    // The modulo binds tighter than the sums, so green is 30 + ((i * 20) % 200) and stays between
    // 30 and 229 for any i. No entry can therefore be white. For i = 0 the colour is (0, 30, 200);
    // for i = 1 it is (40, 50, 188).
    return qRgb(i * 40 % 256, 30 + i * 20 % 200, 200 - i * 12 % 200);
}

// A BMP file spelt out: file and 40-byte info headers, a palette of `colours`
// entries, then `pixels` as they are.
QByteArray bmpFile(qint32 width, qint32 height, quint16 bits, quint32 compression, const QByteArray& pixels,
                   int colours = 0)
{
    // The 54 bytes are the 14-byte file header and the 40-byte info header, and each palette entry
    // takes 4 bytes, so with 4 colours the pixels start at byte 70. Every field not written below
    // keeps the zero of this fill, the resolution included.
    QByteArray b(54 + 4 * colours, '\0');
    char* d = b.data();
    d[0] = 'B';
    d[1] = 'M';
    // The pixels are appended right after the palette, so the pixel offset is the end of the
    // palette.
    qToLittleEndian<quint32>(quint32(54 + 4 * colours), d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(width, d + 18);
    qToLittleEndian<qint32>(height, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(bits, d + 28);
    qToLittleEndian<quint32>(compression, d + 30);
    // Bytes 34 and 46 hold the image size and the number of palette entries. The image size is the
    // length of `pixels` exactly as given, so a test can declare whatever stream it hands over,
    // padded or not.
    qToLittleEndian<quint32>(quint32(pixels.size()), d + 34);
    qToLittleEndian<quint32>(quint32(colours), d + 46);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = paletteColour(i);
        // Entries are stored blue, green, red; the fourth byte keeps the zero of the initial fill.
        d[54 + 4 * i] = char(qBlue(c));
        d[55 + 4 * i] = char(qGreen(c));
        d[56 + 4 * i] = char(qRed(c));
    }
    b += pixels;
    // The file size is written last, once the pixels are appended. It goes through b.data() again
    // because appending may move the buffer that `d` points into.
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    return b;
}

// Reads the little-endian 32-bit field at byte `at`; the caller keeps at + 4 within the array.
quint32 u32At(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Loads `bytes` as a picture file; on refusal, the picture is null and `error`
// holds the message.
QImage load(const QByteArray& bytes, QString* error)
{
    // The temporary directory and the file in it are removed when the function returns; by then
    // readPicture has already produced the picture.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("essai.bmp"));
    // If the file cannot be written, a null picture comes back and `error` is left as the caller
    // set it.
    if (!writeFile(path, bytes))
        return QImage();
    // files::readPicture refuses a file by throwing ui::Error; its message is kept so the test can
    // search it.
    try {
        return files::readPicture(path);
    } catch (const ui::Error& e) {
        *error = e.message();
        return QImage();
    }
}

// A plain file with a 40-byte info header given a longer one: the fields added by
// later versions of the format, all zero, between the header and the pixels.
QByteArray withInfoSize(QByteArray file, quint32 size)
{
    // For size 124, 84 zero bytes go right after the 40-byte header, at byte 54, pushing any
    // palette and the pixels back by as much. The size must be at least 40, and a size of 40
    // leaves the file as it was.
    const int extra = int(size) - 40;
    file.insert(54, QByteArray(extra, '\0'));
    qToLittleEndian<quint32>(size, file.data() + 14);
    // The pixel offset at byte 10 and the file size at byte 2 both grow by the inserted bytes, so
    // the reader still finds the pixels where they now lie.
    qToLittleEndian<quint32>(u32At(file, 10) + quint32(extra), file.data() + 10);
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + 2);
    return file;
}

// Qt's own BMP reader, fed from memory and told the format, serves as the reference. Converting
// its result to RGB32 makes it comparable with pattern() and with files::readPicture.
QImage qtRead(const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b, "bmp").read().convertToFormat(QImage::Format_RGB32);
}

// A 24-bit picture turned into a 32-bit file (fourth byte 0), optionally top-down.
QByteArray as32Bits(const QImage& img, bool topDown)
{
    // Rows are written bottom row first unless topDown; a top-down file says so with a negative
    // height.
    const int w = img.width(), h = img.height();
    QByteArray pixels;
    for (int r = 0; r < h; ++r) {
        const int y = topDown ? r : h - 1 - r;
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            // At four bytes a pixel, every row is a multiple of 4 bytes long, so no row padding is
            // needed.
            pixels.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p))).append('\0');
        }
    }
    return bmpFile(w, topDown ? -h : h, 32, 0, pixels);
}

// Saves through files::writeBmp to a temporary file and returns the bytes found on disk, which
// roundTrips and savedBytesAsBefore measure and hash.
QByteArray savedBytes(const QImage& picture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grille.bmp"));
    files::writeBmp(picture, path);
    return readFile(path);
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the table of rows, and its
// namesake runs once for each row.
class TestBmp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headerCheck_data();
    void headerCheck();
    void runLengthCoded_data();
    void runLengthCoded();
    void savedBytesAsBefore_data();
    void savedBytesAsBefore();
    void roundTrips_data();
    void roundTrips();
    void readsWhatQtWrites_data();
    void readsWhatQtWrites();
    void thirtyTwoBitsBothWays();
    void everyHeaderSize_data();
    void everyHeaderSize();
};

void TestBmp::headerCheck_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("loaded");     // invalid: refused
    QTest::addColumn<QString>("reason");   // part of the refusal's reason

    // A large 8-bit file: cutting it short by one byte or by half cuts into pixel data, not into
    // the headers.
    const QByteArray eight = encoded(gridPicture(1025, 684).convertToFormat(QImage::Format_Indexed8), "bmp");
    const QByteArray deep = encoded(gridPicture(101, 33), "bmp");
    const QByteArray small = encoded(pattern(8, 8), "bmp");
    // A default QSize is invalid; in this column that marks a row the reader must refuse.
    const QSize no;
    QTest::newRow("8 bits, whole") << eight << QSize(1025, 684) << QString();
    QTest::newRow("24 bits, odd width, whole") << deep << QSize(101, 33) << QString();
    // Byte 22 holds the height. Setting it to -33 keeps the same bytes but reads them as top-down
    // rows, and the picture still loads at 101 × 33.
    QTest::newRow("top-down rows, whole") << patched<qint32>(deep, 22, -33) << QSize(101, 33) << QString();
    // Byte 28 holds the bits per pixel. An 8 × 8 picture at 16 bits needs 16 bytes a row, fewer
    // than the 24-bit file provides, and it loads.
    QTest::newRow("16 bits") << patched<quint16>(small, 28, 16) << QSize(8, 8) << QString();
    QTest::newRow("1 bit") << encoded(pattern(8, 8).convertToFormat(QImage::Format_Mono), "bmp") << QSize(8, 8)
                           << QString();
    QTest::newRow("zero bytes") << QByteArray() << no << "le fichier est vide";
    QTest::newRow("not a BMP") << QByteArray("PK\3\4 not a picture at all, but long enough to have a header....")
                               << no << "type connu";
    QTest::newRow("cut in the file header") << eight.left(16) << no << "en-tête est incomplet";
    QTest::newRow("cut in the info header") << small.left(20) << no << "en-tête est incomplet";
    // Removing a single byte must be reported as exactly that count.
    QTest::newRow("last byte missing") << eight.left(eight.size() - 1) << no << "il manque 1 octets";
    QTest::newRow("half the rows missing") << eight.left(eight.size() / 2) << no << "tronqué";
    // The pixel offset at byte 10 is moved 10 bytes past the end of the file.
    QTest::newRow("pixels past the end") << patched<quint32>(deep, 10, quint32(deep.size() + 10)) << no
                                         << "hors du fichier";
    // Byte 14 is the info header size; 33 is none of the sizes everyHeaderSize shows being read.
    QTest::newRow("unknown header size") << patched<quint32>(deep, 14, 33) << no
                                         << "en-tête du fichier BMP est invalide";
    // 0xFFFFFFF2 plus the 14-byte file header is exactly 2^32, which is 0 in 32 bits; the reader
    // must still call this header too large.
    QTest::newRow("header of 0xFFFFFFF2 bytes") << patched<quint32>(deep, 14, 0xFFFFFFF2u) << no << "trop grande";
    QTest::newRow("7 bits a pixel") << patched<quint16>(deep, 28, 7) << no << "profondeur";
    QTest::newRow("no width") << patched<qint32>(deep, 18, 0) << no << "dimensions";
    QTest::newRow("3 planes") << patched<quint16>(small, 26, 3) << no << "endommagé";
    QTest::newRow("0 planes") << patched<quint16>(small, 26, 0) << no << "endommagé";
    // Both dimensions are at the qint32 maximum, backed by only 1000 bytes of pixels.
    const QByteArray huge = bmpFile(2147483647, 2147483647, 24, 0, QByteArray(1000, '\xff'));
    QTest::newRow("claims 2147483647 x 2147483647") << huge << no << "trop grande";
    QTest::newRow("claims 2147483647 x -2147483647") << patched<qint32>(huge, 22, -2147483647) << no
                                                     << "trop grande";
    // One row of 2147483647 pixels at 4 bytes each is about 8.6 × 10^9 bytes, more than 32 bits
    // can count.
    QTest::newRow("claims 2147483647 x 1, 32 bits") << bmpFile(2147483647, 1, 32, 0, QByteArray(1000, '\xff')) << no
                                                    << "trop grande";
    // Byte 30 is the compression. In the BMP format, 1 is run-length coding of 8-bit pixels and 2
    // of 4-bit pixels; neither is allowed for a 24-bit file.
    QTest::newRow("24-bit rows marked run-length coded") << patched<quint32>(small, 30, 1) << no << "compression";
    QTest::newRow("unknown compression") << patched<quint32>(small, 30, 9) << no << "compression";
    // A negative height makes the run-length coded file top-down, which the reader refuses
    // whatever the stream holds.
    QTest::newRow("run-length coded, top-down")
        << bmpFile(4, -2, 8, 1, QByteArray::fromHex("04010000" "04010001"), 4) << no << "compress";
}

void TestBmp::headerCheck()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, loaded);
    QFETCH(QString, reason);
    QString error;
    // A row that should load must do so with no message, at the given size, in RGB32.
    const QImage picture = load(file, &error);
    if (loaded.isValid()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(picture.size(), loaded);
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        // For a BMP that loads, the header check on its own, given the first 64 bytes and the real
        // length, must also find nothing, so it agrees with the full read.
        if (file.startsWith("BM"))
            QVERIFY(files::bmpDefect(file.left(64), file.size()).isEmpty());
    } else {
        QVERIFY(picture.isNull());
        // A refusal is a null picture and a message holding « together with the row's part of the
        // reason.
        QVERIFY2(error.contains(QStringLiteral("« ")) && error.contains(reason), qPrintable(error));
    }
}

void TestBmp::runLengthCoded_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("rows");   // palette indices, top row first; '.' white. Empty: refused
    // 4 x 3 pictures. Rows are stored from the bottom up.
    QTest::newRow("8 bits, every row") << 8 << QByteArray::fromHex("04010000" "04020000" "04030001")
                                       << QStringList{"3333", "2222", "1111"};
    QTest::newRow("8 bits, every row, no end mark") << 8 << QByteArray::fromHex("04010000" "04020000" "04030000")
                                                    << QStringList{"3333", "2222", "1111"};
    QTest::newRow("8 bits, literal pixels padded to a word")
        << 8 << QByteArray::fromHex("0003010203000104" "0000" "00040504030200000001")
        << QStringList{"....", "5432", "1234"};
    QTest::newRow("8 bits, a row jumped over") << 8 << QByteArray::fromHex("04010000" "00020001" "04030001")
                                               << QStringList{"3333", "....", "1111"};
    QTest::newRow("8 bits, a jump within the row") << 8 << QByteArray::fromHex("00020200" "02050001")
                                                   << QStringList{"....", "....", "..55"};
    QTest::newRow("8 bits, ends at once") << 8 << QByteArray::fromHex("0001")
                                          << QStringList{"....", "....", "...."};
    QTest::newRow("8 bits, a run past the row's end is cut") << 8 << QByteArray::fromHex("06010000" "04020001")
                                                             << QStringList{"....", "2222", "1111"};
    QTest::newRow("4 bits, runs alternate two colours") << 4 << QByteArray::fromHex("04120000" "04340000" "04560001")
                                                        << QStringList{"5656", "3434", "1212"};
    QTest::newRow("4 bits, literal pixels") << 4 << QByteArray::fromHex("00031230" "0000" "00043456" "0001")
                                            << QStringList{"....", "3456", "123."};
    QTest::newRow("8 bits, cut after its first row") << 8 << QByteArray::fromHex("04010000") << QStringList();
    QTest::newRow("8 bits, no data at all") << 8 << QByteArray() << QStringList();
    QTest::newRow("8 bits, cut in a pair") << 8 << QByteArray::fromHex("0401000004") << QStringList();
    QTest::newRow("8 bits, cut in a jump") << 8 << QByteArray::fromHex("04010000000201") << QStringList();
    QTest::newRow("8 bits, cut in literal pixels") << 8 << QByteArray::fromHex("04010000" "00040102") << QStringList();
    QTest::newRow("4 bits, cut after its first row") << 4 << QByteArray::fromHex("04120000") << QStringList();
}

void TestBmp::runLengthCoded()
{
    QFETCH(int, bits);
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, rows);
    // The compression follows the depth: 1 for 8 bits, 2 for 4 bits. The palette has 1 << bits
    // entries, 256 or 16, all taken from paletteColour.
    const QByteArray file = bmpFile(4, 3, quint16(bits), bits == 8 ? 1 : 2, stream, 1 << bits);
    QString error;
    const QImage picture = load(file, &error);
    // An empty list of rows marks a stream the reader must refuse as damaged.
    if (rows.isEmpty()) {
        QVERIFY(picture.isNull());
        QVERIFY2(error.contains(QStringLiteral("endommagé")), qPrintable(error));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Builds the expected picture top row first, as QImage stores it, while the stream codes rows
    // from the bottom. Pixels the stream never reaches are white.
    QImage expected(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const QChar c = rows[y][x];
            // digitValue turns '0' to '9' into a palette index; '.' stands for the white fill.
            expected.setPixel(x, y, c == u'.' ? qRgb(255, 255, 255) : paletteColour(c.digitValue()));
        }
    QCOMPARE(picture, expected);
    // Where every pixel is coded, Qt's reader agrees with ours.
    if (!rows.join(QString()).contains(u'.'))
        QCOMPARE(qtRead(file), expected);
}

// The size column is the whole file's length. savedBytesAsBefore tells a full hex dump from a
// SHA-1 by the length of the text.
void TestBmp::savedBytesAsBefore_data()
{
    // What the program wrote for these pictures before it used Qt's writer: the two
    // small ones byte for byte, the sheets by their SHA-1.
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("bytes");   // hex of the whole file, or of its SHA-1
    // 58 bytes: 54 of headers and one row of 3 bytes padded to 4.
    QTest::newRow("1 x 1") << pattern(1, 1) << 58
                           << QByteArray("424d3a0000000000000036000000280000000100000001000000010018000000000004000000"
                                         "c40e0000c40e0000000000000000000000000000");
    // 126 bytes: 54 of headers and 3 rows of 21 bytes, each padded to 24.
    QTest::newRow("7 x 3, rows padded")
        << pattern(7, 3) << 126
        << QByteArray("424d7e00000000000000360000002800000007000000030000000100180000000000480000"
                      "00c40e0000c40e000000000000000000006a0e026b19276c244c6d2f716e3a966f45bb7050e00000003507013612"
                      "26371d4b3828703933953a3eba3b49df000000000000010b2502164a03216f042c940537b90642de000000");
    const QImage sheet = gridPicture(1025, 684);
    // At 24 bits with a 54-byte header, as roundTrips checks for writeBmp, 2104038 is 54 + 684
    // rows of 3076 bytes: 1025 pixels at 3 bytes make 3075, padded to 3076. The next row gives 54
    // + 110 × 3076 = 338414.
    QTest::newRow("sheet, 8 lines") << files::exportPicture(sheet, 684) << 2104038
                                    << QByteArray("1336ffb8e9ec3332fec8e28d0d05fa8a586b3064");
    QTest::newRow("sheet, 1 line") << files::exportPicture(sheet, 110) << 338414
                                   << QByteArray("a6099320f883858419f5b27e1379fa0c80a2c16e");
    // 842878 is 54 + 274 × 3076, the row length of a 1025-pixel 24-bit picture. The exported file
    // is therefore as wide as the full sheet, although the grid picture is 700 pixels wide.
    QTest::newRow("narrow loaded sheet, 3 lines") << files::exportPicture(gridPicture(700, 684), 274) << 842878
                                                  << QByteArray("9297fc464fcb3b276e66331a47cf6a9204c0b3ab");
    // A sheet loaded from a file of 72 dots an inch is saved at the program's own
    // resolution, as any other.
    QImage seventyTwo = sheet;
    // Only the resolution changes. The expected SHA-1 is that of the "sheet, 8 lines" row, so the
    // resolution written does not follow the picture's.
    seventyTwo.setDotsPerMeterX(2835);
    seventyTwo.setDotsPerMeterY(2835);
    QString error;
    const QImage loaded = load(encoded(seventyTwo, "bmp"), &error);
    // The load happens while the table is being filled, so a refusal fails the data function
    // before any row runs.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTest::newRow("sheet loaded at 72 dpi") << files::exportPicture(loaded, 684) << 2104038
                                            << QByteArray("1336ffb8e9ec3332fec8e28d0d05fa8a586b3064");
}

void TestBmp::savedBytesAsBefore()
{
    QFETCH(QImage, picture);
    QFETCH(int, size);
    QFETCH(QByteArray, bytes);
    const QByteArray saved = savedBytes(picture);
    QCOMPARE(saved.size(), size);
    // A full hex dump has two characters per byte of the file; a SHA-1 in hex has 40, far fewer
    // than twice any size here.
    if (bytes.size() == 2 * size)
        QCOMPARE(saved.toHex(), bytes);
    else
        QCOMPARE(QCryptographicHash::hash(saved, QCryptographicHash::Sha1).toHex(), bytes);
}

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
    const QByteArray bytes = savedBytes(img);
    // Each 24-bit row is padded to a multiple of 4 bytes, and (w * 3 + 3) & ~3 rounds up to it. A
    // 5 × 7 picture gives 16-byte rows and 54 + 112 = 166 bytes; a 6 × 1 picture gives 54 + 20 =
    // 74.
    QCOMPARE(bytes.size(), 54 + ((size.width() * 3 + 3) & ~3) * size.height());
    // Both Qt's reader and files::readPicture must give back the original pixels.
    QCOMPARE(qtRead(bytes), img);
    QString error;
    QCOMPARE(load(bytes, &error), img);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestBmp::readsWhatQtWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("24 bits, odd width") << encoded(pattern(1023, 5), "bmp");
    QImage indexed = pattern(37, 9).convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("8 bits with a palette") << encoded(indexed, "bmp");
    // The blank sheet is read from the directory named by the environment variable, or else the
    // working directory; if it cannot be opened, the data function fails.
    QFile sheet(qEnvironmentVariable("HARMOBLOC_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/Grille.bmp"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QTest::newRow("the blank sheet") << sheet.readAll();
}

void TestBmp::readsWhatQtWrites()
{
    QFETCH(QByteArray, bytes);
    QString error;
    // Qt's reader is the reference here: both pictures must match pixel for pixel, and ours must
    // give no message.
    QCOMPARE(load(bytes, &error), qtRead(bytes));
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestBmp::thirtyTwoBitsBothWays()
{
    const QImage img = pattern(9, 4);
    // The bottom-up and the top-down file hold the same pixels, so both must decode to the same
    // picture.
    for (const bool topDown : {false, true}) {
        const QByteArray bytes = as32Bits(img, topDown);
        QCOMPARE(qtRead(bytes), img);
        QString error;
        QCOMPARE(load(bytes, &error), img);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
}

void TestBmp::everyHeaderSize_data()
{
    QTest::addColumn<int>("size");
    // 40 is the plain info header; the larger sizes append zeroed fields through withInfoSize.
    for (const int size : {40, 52, 56, 64, 108, 124})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(size))) << size;
}

void TestBmp::everyHeaderSize()
{
    QFETCH(int, size);
    const QImage img = pattern(7, 5);
    QString error;
    // The picture is encoded, its header is enlarged to `size` bytes, and files::readPicture must
    // still find the pixels.
    QCOMPARE(load(withInfoSize(encoded(img, "bmp"), quint32(size)), &error), img);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// A QCoreApplication is enough here: these tests handle images and files and need no widgets.
QTEST_GUILESS_MAIN(TestBmp)
#include "tst_bmp.moc"
