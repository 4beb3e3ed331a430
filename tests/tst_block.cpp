// The records kept in a saved sheet file: they come back with the picture, a block
// that cannot be trusted is reported and costs no pixel, a cell drawn over since
// the save is picture only, and every image reader sees the same picture with the
// block as without it.
#include "files/Files.h"
#include "files/Pictures.h"
#include "files/SheetBlock.h"
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

using testing::patched;
using testing::encoded;
using testing::gridPicture;
using testing::readFile;
using testing::writeFile;
using Status = files::SavedRecords::Status;

// Lets chart::Sheet be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(chart::Sheet)

namespace {

// A sheet with something different in every cell and in its header band, so that
// each check value covers pixels of its own.
QImage drawnSheet()
{
    QImage img = gridPicture(sheet::Width, sheet::Height);
    for (int line = 0; line < sheet::Lines; ++line)
        for (int column = 0; column < sheet::Columns; ++column) {
            const QRect cell = sheet::stampDestination({column, line});
            for (int i = 0; i < 20; ++i)
                img.setPixel(cell.left() + 10 + i * 5, cell.top() + 10 + (i * 7 + line * 3 + column) % 60,
                             qRgb(line * 30, column * 30, i * 12));
        }
    // Every third pixel from x 300 to 699 on row 12 gives the header band pixels that no cell
    // shares.
    for (int x = 300; x < 700; x += 3)
        img.setPixel(x, 12, qRgb(0, 0, 0));
    return img;
}

chart::Measure measure(int templ, QStringList chords, QList<chart::Overlay> overlays = {})
{
    return chart::Measure{templ, std::move(chords), std::move(overlays)};
}

// Records of every kind: each template, chords with the palette's symbols, signs
// and labels with texts, cells in every line and at both ends of them.
chart::Sheet recordedSheet()
{
    chart::Sheet s;
    // All eight lines are used, so the cells at (7, 7) and (6, 6) are inside the sheet.
    s.lines = 8;
    s.header.title = QStringLiteral("Les Feuilles mortes");
    s.header.author = QString();   // shown empty, which is not the same as never set
    s.header.tempo = QStringLiteral("4/4 = 120");
    // at() takes column then line: changedPixels finds cell (3, 2) at index 2 * Columns + 3.
    s.at(0, 0) = measure(1, {QStringLiteral("Eb79/Bb")},
                         {{QStringLiteral("BarG2"), QPoint(0, 0), QString()},
                          {QStringLiteral("Sup"), QPoint(10, 60), QStringLiteral("sus é")}});
    s.at(3, 0) = measure(2, {QStringLiteral("CØ"), QStringLiteral("DΔ")});
    // The empty middle chord keeps template 3's three slots filled.
    s.at(7, 0) = measure(3, {QStringLiteral("E■"), QString(), QStringLiteral("F#m7")},
                         {{QStringLiteral("TL"), QPoint(-4, 70), QStringLiteral("jusqu'au signe, puis 🎵")}});
    s.at(3, 2) = measure(4, {QStringLiteral("Am"), QStringLiteral("D7"), QStringLiteral("G")});
    s.at(0, 5) = measure(5, {QStringLiteral("C"), QStringLiteral("Am"), QStringLiteral("Dm"), QStringLiteral("G7")},
                         {{QStringLiteral("fois2"), QPoint(2, 1), QString()},
                          {QStringLiteral("BarD3"), QPoint(120, 0), QString()}});
    // Templates 6 and 7 take no chords; damagedBlock counts a chord on template 6 as incoherent
    // content.
    s.at(6, 6) = measure(6, {}, {{QStringLiteral("S1"), QPoint(90, 1), QString()}});
    s.at(7, 7) = measure(7, {});
    // Checked only where Q_ASSERT is compiled in: each record here must be one the writer keeps.
    for (const std::optional<chart::Measure>& m : s.cells)
        Q_ASSERT(!m || chart::isValid(*m));
    return s;
}

// The sheet with only its first `lines` lines of records.
chart::Sheet firstLines(chart::Sheet s, int lines)
{
    // Cells are stored line by line, so the first cell of line `lines` has index lines * Columns.
    // With lines = 3, every cell from index 3 * Columns to the end is cleared.
    for (int i = lines * chart::Columns; i < chart::CellCount; ++i)
        s.cells[size_t(i)].reset();
    return s;
}

// The picture as the window holds it after a load: at least 684 rows, white below.
QImage asLoaded(const QImage& picture)
{
    // A picture of full height is returned as it is.
    if (picture.height() >= sheet::Height)
        return picture;
    QImage tall(picture.width(), sheet::Height, QImage::Format_RGB32);
    tall.fill(Qt::white);
    // Rows are copied as raw bytes, so the picture must have the same width and row layout as
    // Format_RGB32.
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(picture.constScanLine(y), picture.bytesPerLine(), tall.scanLine(y));
    return tall;
}

QByteArray saved(const QImage& picture, const QByteArray& trailer = QByteArray())
{
    // The directory and the file are deleted when dir goes out of scope, after readFile has taken
    // the bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grille.bmp"));
    files::writeBmp(picture, path, trailer);
    return readFile(path);
}

// A block spelt out from its description, its payload given.
QByteArray sealed(const QByteArray& payload, quint32 version = files::BlockVersion)
{
    // The head is 24 bytes: the magic, the version at offset 8, the payload size at 12, and at 16
    // the first 8 bytes of the payload's BLAKE2b-256 hash in place of the zeros.
    QByteArray b("HMBLOC\r\n");
    b += QByteArray(16, '\0');
    qToLittleEndian<quint32>(version, b.data() + 8);
    qToLittleEndian<quint32>(quint32(payload.size()), b.data() + 12);
    b.replace(16, 8, QCryptographicHash::hash(payload, QCryptographicHash::Blake2b_256).left(8));
    return b + payload;
}

// A payload spelt out field by field.
class Payload {
public:
    Payload() = default;
    explicit Payload(const QByteArray& start) : bytes_(start) {}
    // Only the low byte of v is kept.
    Payload& u8(int v) { bytes_.append(char(v)); return *this; }
    Payload& u16(quint16 v) { return put(v); }
    Payload& u32(quint32 v) { return put(v); }
    Payload& i32(qint32 v) { return put(v); }
    Payload& u64(quint64 v) { return put(v); }
    Payload& raw(const QByteArray& b) { bytes_ += b; return *this; }
    // A text is its byte count as a u32, then its UTF-8 bytes with no terminator.
    Payload& text(const QByteArray& utf8) { return u32(quint32(utf8.size())).raw(utf8); }
    // Lines, header check and flags of a sheet without header texts.
    static Payload sheet(int cells) { return std::move(Payload().u8(1).u64(0).u8(0).u8(cells)); }
    // The implicit conversion lets a Payload be passed to sealed() or stored as a QByteArray.
    operator QByteArray() const { return bytes_; }

private:
    template <class T>
    Payload& put(T v)
    {
        char b[sizeof(T)];
        // Every multi-byte field is written little-endian, as the reader expects.
        qToLittleEndian<T>(v, b);
        bytes_.append(b, sizeof(T));
        return *this;
    }
    QByteArray bytes_;
};

// Reads the file both ways, all its bytes in memory and from disk; `same` tells
// whether they agree.
files::SavedRecords readBoth(const QByteArray& file, const QImage& picture, const QString& path, bool* same)
{
    // One overload reads the bytes already in memory and the other opens the file; the test needs
    // both to agree.
    const files::SavedRecords fromBytes = files::readSheetBlock(file, picture, path);
    const files::SavedRecords fromDisk = files::readSheetBlock(path, picture);
    *same = fromBytes.status == fromDisk.status && fromBytes.sheet == fromDisk.sheet && fromBytes.note == fromDisk.note
            && fromBytes.pictureOnly == fromDisk.pictureOnly && fromBytes.headerChanged == fromDisk.headerChanged;
    // The caller's checks run on the result read from disk.
    return fromDisk;
}

QImage qtRead(const QString& path)
{
    // Converted so that it compares with the exported picture in a single format.
    return QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
}

QByteArray rgbBytes(const QImage& img)
{
    // Rows are packed at exactly width * 3 bytes, without QImage's 4-byte scan-line padding. A
    // width of 1025 gives rows of 3075 bytes rather than 3076, which is the layout both outside
    // readers print.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    QByteArray out;
    for (int y = 0; y < rgb.height(); ++y)
        out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return out;
}

} // namespace

class TestBlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void damagedBlock_data();
    void damagedBlock();
    void plainPicture_data();
    void plainPicture();
    void changedPixels_data();
    void changedPixels();
    void overTheLimit();
    void otherReaders_data();
    void otherReaders();
};

void TestBlock::roundTrip_data()
{
    QTest::addColumn<chart::Sheet>("records");
    QTest::addColumn<int>("lines");   // sheet lines saved
    QTest::addColumn<chart::Sheet>("expected");

    const chart::Sheet all = recordedSheet();
    QTest::newRow("every kind of record, 8 lines") << all << 8 << all;
    QTest::newRow("3 lines: the records below them are not in the file") << all << 3 << firstLines(all, 3);
    QTest::newRow("1 line") << all << 1 << firstLines(all, 1);
    // An empty sheet still round-trips as empty.
    QTest::newRow("nothing recorded") << chart::Sheet() << 8 << chart::Sheet();
    chart::Sheet header;
    header.header.tempo = QStringLiteral("Valse 3/4");
    QTest::newRow("header texts only") << header << 8 << header;
    chart::Sheet invalid = all;
    invalid.at(5, 5) = measure(2, {QStringLiteral("C")});   // template 2 has two slots
    // A sign name outside the palette makes the measure invalid.
    invalid.at(6, 5) = measure(6, {}, {{QStringLiteral("Inconnu"), QPoint(), QString()}});
    // Both invalid measures are dropped, so the expected result is the valid sheet with nothing at
    // (5, 5) or (6, 5).
    QTest::newRow("invalid measures are left out") << invalid << 8 << all;
    // U+FEFF is also the byte order mark, which a UTF-8 decoder drops at the start.
    chart::Sheet marked = all;
    const QString mark(QChar(0xFEFF));
    marked.header.title = mark + QStringLiteral("Valse");
    marked.at(0, 0)->chords = {mark + QStringLiteral("C")};
    marked.at(0, 0)->overlays[1].text = mark;
    QTest::newRow("texts that start with U+FEFF") << marked << 8 << marked;
}

void TestBlock::roundTrip()
{
    QFETCH(chart::Sheet, records);
    QFETCH(int, lines);
    QFETCH(chart::Sheet, expected);
    // The exported picture is only as tall as the saved lines need.
    const QImage picture = files::exportPicture(drawnSheet(), sheet::heightForLines(lines));
    const QByteArray block = files::sheetBlock(records, picture);
    QVERIFY(block.startsWith("HMBLOC\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("avec accords.bmp"));
    files::writeBmp(picture, path, block);
    const QByteArray file = readFile(path);
    // The picture's bytes are those of a plain save; only the file size counts the block.
    const QByteArray plain = saved(picture);
    // BMP bytes 0–1 hold the signature and bytes 2–5 the file size. Only that size field differs
    // from a plain save, and it counts the block.
    QCOMPARE(file.size(), plain.size() + block.size());
    QCOMPARE(file.left(2), plain.left(2));
    // Starts after the size field, so every header and pixel byte must match the plain save.
    QCOMPARE(file.mid(6, plain.size() - 6), plain.mid(6));
    QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 2), quint32(file.size()));
    QCOMPARE(file.mid(plain.size()), block);

    const QImage loaded = files::readPicture(path);
    QCOMPARE(loaded, picture);
    bool same = false;
    // The picture is padded to full height the way the window holds it, and the records are
    // checked against that.
    const files::SavedRecords r = readBoth(file, asLoaded(loaded), path, &same);
    QVERIFY(same);
    QCOMPARE(r.status, Status::Valid);
    QVERIFY(r.note.isEmpty());
    QCOMPARE(r.pictureOnly, 0);
    QVERIFY(!r.headerChanged);
    QCOMPARE(r.sheet, expected);
}

void TestBlock::damagedBlock_data()
{
    QTest::addColumn<QByteArray>("trailer");   // what follows the pixels
    QTest::addColumn<QString>("reason");       // part of the note; empty: a valid block

    const QImage picture = files::exportPicture(drawnSheet(), sheet::heightForLines(8));
    const QByteArray block = files::sheetBlock(recordedSheet(), picture);
    // The payload length that the head's size field should hold.
    const qint64 payload = block.size() - files::BlockHeadBytes;
    const QString cut = QStringLiteral("le fichier s'arrête avant leur fin");
    const QString length = QStringLiteral("leur longueur ne correspond pas");
    const QString check = QStringLiteral("leur valeur de contrôle ne correspond pas");
    const QString content = QStringLiteral("leur contenu est incohérent");

    // Every way of stopping short of the block's end is reported as a cut file.
    QTest::newRow("cut in the magic") << block.left(3) << cut;
    QTest::newRow("cut in the head") << block.left(20) << cut;
    QTest::newRow("cut after the head") << block.left(files::BlockHeadBytes) << cut;
    QTest::newRow("cut in the payload") << block.left(block.size() / 2) << cut;
    QTest::newRow("last byte missing") << block.chopped(1) << cut;
    // The head's size no longer reaches the last byte, so the length check fails.
    QTest::newRow("a byte after the block") << block + 'x' << length;
    // The stated length ends one byte before the file does.
    QTest::newRow("length one short") << patched<quint32>(block, 12, quint32(payload - 1)) << length;
    // The stated length reaches one byte past the end of the file, which reads as a cut file
    // rather than a length mismatch.
    QTest::newRow("length one long") << patched<quint32>(block, 12, quint32(payload + 1)) << cut;
    // The note gives the stated size and the permitted limit of 1048576 bytes.
    QTest::newRow("claims 100 MB") << patched<quint32>(block, 12, 100'000'000)
                                   << QStringLiteral("(100000000 octets) dépasse les 1048576 permis");
    QTest::newRow("claims 4 GB") << patched<quint32>(block, 12, 0xFFFFFFFFu) << QStringLiteral("dépasse");
    QTest::newRow("version 3") << patched<quint32>(block, 8, 3) << QStringLiteral("format n° 3 est inconnu");
    QTest::newRow("version 0") << patched<quint32>(block, 8, 0) << QStringLiteral("format n° 0");
    // Flipping a bit of the stored check value at offset 16 must make the check fail.
    QTest::newRow("wrong check value") << patched<quint8>(block, 16, quint8(block[16] ^ 1)) << check;
    // The byte 30 from the end lies inside the payload, so flipping bit 0x20 changes what the hash
    // covers.
    const qint64 inPayload = block.size() - 30;
    QTest::newRow("a byte of the payload changed") << patched<quint8>(block, inPayload, quint8(block[inPayload] ^ 0x20))
                                                   << check;

    // Blocks whose check value is right but whose payload is not what version 1 says.
    const QByteArray one = Payload::sheet(1).u8(0).u64(0);   // then cell 0's measure
    // Laid out as the writer does it: cell index u8 and its check u64, then template u8, chord
    // count u8 with texts, sign count u16, and each sign as a name, x and y as i32, and a text.
    // Cell 0 holds one chord on template 1; cell 9 holds the sign fois1 at (-3, 2) on template 6.
    QTest::newRow("spelt out: a valid block")
        << sealed(Payload::sheet(2).u8(0).u64(0).u8(1).u8(1).text("C").u16(0)
                      .u8(9).u64(0).u8(6).u8(0).u16(1).text("fois1").i32(-3).i32(2).text(""))
        << QString();
    // Flags 5 set two header bits, so two texts follow, then a cell count of 0.
    QTest::newRow("spelt out: header texts") << sealed(Payload().u8(8).u64(0).u8(5).text("T").text("4/4").u8(0))
                                             << QString();
    QTest::newRow("empty payload") << sealed(QByteArray()) << content;
    // Line counts outside 1 to 8 are incoherent.
    QTest::newRow("0 lines") << sealed(Payload().u8(0).u64(0).u8(0).u8(0)) << content;
    QTest::newRow("9 lines") << sealed(Payload().u8(9).u64(0).u8(0).u8(0)) << content;
    QTest::newRow("an unknown header bit") << sealed(Payload().u8(1).u64(0).u8(8).u8(0)) << content;
    // Only templates 1 to 7 exist.
    QTest::newRow("template 8") << sealed(Payload(one).u8(8).u8(0).u16(0)) << content;
    QTest::newRow("template 0") << sealed(Payload(one).u8(0).u8(0).u16(0)) << content;
    QTest::newRow("two chords on template 1") << sealed(Payload(one).u8(1).u8(2).text("C").text("G").u16(0))
                                              << content;
    QTest::newRow("a chord on template 6") << sealed(Payload(one).u8(6).u8(1).text("C").u16(0)) << content;
    QTest::newRow("an unknown sign") << sealed(Payload(one).u8(6).u8(0).u16(1).text("Nope").i32(0).i32(0).text(""))
                                     << content;
    QTest::newRow("text on a sign") << sealed(Payload(one).u8(6).u8(0).u16(1).text("BarG2").i32(0).i32(0).text("x"))
                                    << content;
    QTest::newRow("broken UTF-8 in a chord") << sealed(Payload(one).u8(1).u8(1).text("\xC3(").u16(0)) << content;
    // The length prefix claims more bytes than the payload has, and the reader must refuse it
    // rather than read past the end.
    QTest::newRow("a chord longer than the payload") << sealed(Payload(one).u8(1).u8(1).u32(0xFFFFFFFFu)) << content;
    QTest::newRow("more signs than the payload holds") << sealed(Payload(one).u8(7).u8(0).u16(60000)) << content;
    QTest::newRow("a byte after the last cell") << sealed(Payload(one).u8(7).u8(0).u16(0).u8(0)) << content;
    // Cells must come in rising index order: 5 followed by 3 is refused, and so is 5 followed by
    // 5.
    QTest::newRow("cells out of order")
        << sealed(Payload::sheet(2).u8(5).u64(0).u8(7).u8(0).u16(0).u8(3).u64(0).u8(7).u8(0).u16(0)) << content;
    QTest::newRow("a cell twice")
        << sealed(Payload::sheet(2).u8(5).u64(0).u8(7).u8(0).u16(0).u8(5).u64(0).u8(7).u8(0).u16(0)) << content;
    // Index 63, cell (7, 7), is the last; 64 lies outside the grid.
    QTest::newRow("cell 64") << sealed(Payload::sheet(1).u8(64).u64(0).u8(7).u8(0).u16(0)) << content;
    // A count of 65 is refused even though no cell follows it.
    QTest::newRow("65 cells") << sealed(Payload::sheet(65)) << content;
    // The count says 2 but only one cell follows.
    QTest::newRow("fewer cells than counted") << sealed(Payload::sheet(2).u8(5).u64(0).u8(7).u8(0).u16(0)) << content;
}

void TestBlock::damagedBlock()
{
    QFETCH(QByteArray, trailer);
    QFETCH(QString, reason);
    const QImage picture = files::exportPicture(drawnSheet(), sheet::heightForLines(8));
    const QByteArray plain = saved(picture);
    // The trailer is appended raw, so the BMP size field counts only the plain picture.
    const QByteArray file = plain + trailer;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abîmée.bmp"));
    QVERIFY(writeFile(path, file));

    // Not a pixel lost, whoever reads it.
    QCOMPARE(files::readPicture(path), picture);
    QCOMPARE(qtRead(path), picture);
    bool same = false;
    const files::SavedRecords r = readBoth(file, picture, path, &same);
    QVERIFY(same);
    // An empty reason marks a block that must read as valid.
    if (reason.isEmpty()) {
        QCOMPARE(r.status, Status::Valid);
        QVERIFY(r.note.isEmpty());
        return;
    }
    // A damaged block gives no records at all, not a partial sheet.
    QCOMPARE(r.status, Status::Damaged);
    QCOMPARE(r.sheet, chart::Sheet());
    QVERIFY2(r.note.startsWith(QStringLiteral("Les accords enregistrés dans « "))
                 && r.note.contains(QStringLiteral("abîmée.bmp » sont illisibles : ")) && r.note.contains(reason)
                 && r.note.endsWith(u'.'),
             qPrintable(r.note));
}

void TestBlock::plainPicture_data()
{
    QTest::addColumn<QByteArray>("file");
    const QImage picture = files::exportPicture(drawnSheet(), sheet::heightForLines(2));
    const QByteArray plain = saved(picture);
    // No trailer at all, as in a file without records.
    QTest::newRow("saved by an earlier version") << plain;
    QTest::newRow("two bytes after the pixels") << plain + QByteArray(2, '\0');
    QTest::newRow("a note of another program after the pixels") << plain + QByteArray("Made with care");
    // Bytes after the pixels are found from a BMP's own layout; this row checks that an 8-bit
    // palette file also reads as having no records.
    QTest::newRow("8 bits with a palette") << encoded(picture.convertToFormat(QImage::Format_Indexed8), "bmp");
    // A block after pixels whose end is not known is nothing.
    const QByteArray block = files::sheetBlock(recordedSheet(), picture);
    QTest::newRow("PNG with a block after it") << encoded(picture, "png") + block;
}

void TestBlock::plainPicture()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bmp"));
    QVERIFY(writeFile(path, file));
    bool same = false;
    // An empty picture is enough here, because no block must be found.
    const files::SavedRecords r = readBoth(file, QImage(), path, &same);
    QVERIFY(same);
    QCOMPARE(r.status, Status::None);
    QVERIFY(r.note.isEmpty());
    QCOMPARE(r.sheet, chart::Sheet());
}

void TestBlock::changedPixels_data()
{
    QTest::addColumn<QPoint>("pixel");       // changed after the save
    QTest::addColumn<int>("lost");           // the cell whose record goes; -1 none
    QTest::addColumn<bool>("headerChanged");

    // Cell (3, 2) holds a record in recordedSheet(); index 19 with Columns = 8.
    const QRect cell = sheet::stampDestination({3, 2});
    const int index = 2 * chart::Columns + 3;
    QTest::newRow("inside the cell") << cell.center() << index << false;
    // A cell's rectangle includes its own left and top grid lines, so a change there costs that
    // cell its record.
    QTest::newRow("its left grid line") << QPoint(cell.left(), cell.center().y()) << index << false;
    QTest::newRow("its top grid line") << QPoint(cell.center().x(), cell.top()) << index << false;
    QTest::newRow("its last column") << QPoint(cell.right(), cell.top() + 1) << index << false;
    QTest::newRow("its last row") << QPoint(cell.left() + 1, cell.bottom()) << index << false;
    // One pixel right of the cell belongs to cell (4, 2), which has no record, so nothing is lost.
    QTest::newRow("the next cell's grid line") << QPoint(cell.right() + 1, cell.center().y()) << -1 << false;
    // The bottom-right pixel of the sheet still belongs to cell 63, the one at (7, 7).
    QTest::newRow("the last cell") << sheet::stampDestination({7, 7}).bottomRight() << 63 << false;
    // A change in the header band drops only the header texts.
    QTest::newRow("the header band") << QPoint(512, 20) << -1 << true;
    QTest::newRow("the header band's last row") << QPoint(0, sheet::HeaderRows - 1) << -1 << true;
    // Pixels outside every cell and outside the header band cost nothing.
    QTest::newRow("below the last line") << QPoint(1000, sheet::Height - 1) << -1 << false;
    QTest::newRow("the column right of the cells") << QPoint(sheet::Width - 1, 300) << -1 << false;
}

void TestBlock::changedPixels()
{
    QFETCH(QPoint, pixel);
    QFETCH(int, lost);
    QFETCH(bool, headerChanged);
    const chart::Sheet records = recordedSheet();
    const QImage picture = files::exportPicture(drawnSheet(), sheet::heightForLines(8));
    const QByteArray block = files::sheetBlock(records, picture);
    // Another program changes one pixel and saves the file with what followed.
    QImage changed = picture;
    // XOR with 1 changes only the lowest bit of blue, the smallest change a pixel can take.
    changed.setPixel(pixel, changed.pixel(pixel) ^ 0x000001);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("retouchée.bmp"));
    // The block is appended after a plain save of the changed picture, with its checks still made
    // from the original.
    QVERIFY(writeFile(path, files::bmpWithTrailer(saved(changed), block)));

    const QImage loaded = files::readPicture(path);
    QCOMPARE(loaded, changed);
    bool same = false;
    const files::SavedRecords r = readBoth(readFile(path), loaded, path, &same);
    QVERIFY(same);
    QCOMPARE(r.status, Status::Valid);
    chart::Sheet expected = records;
    // The changed cell's record is expected to go, while every other cell stays.
    if (lost >= 0) {
        QVERIFY(records.cells[size_t(lost)]);
        expected.cells[size_t(lost)].reset();
    }
    // The header falls back to a default-constructed header.
    if (headerChanged)
        expected.header = chart::Header();
    // pictureOnly counts the cells that lost their records: one here, or none.
    QCOMPARE(r.pictureOnly, lost >= 0 ? 1 : 0);
    QCOMPARE(r.headerChanged, headerChanged);
    QCOMPARE(r.sheet, expected);
}

void TestBlock::overTheLimit()
{
    // A chord the symbol buttons made longer than any block may be: the sheet is
    // saved as a plain picture rather than with a block no reader would take.
    chart::Sheet records = recordedSheet();
    // The chord's UTF-8 alone fills the whole payload limit, so the complete payload goes over it.
    records.at(1, 1) = measure(1, {QString(files::BlockPayloadLimit, u'7')});
    const QImage picture = files::exportPicture(drawnSheet(), sheet::Height);
    // An empty block means the sheet is saved with no trailer.
    QVERIFY(files::sheetBlock(records, picture).isEmpty());
    // Half the limit leaves room for the other records, so a block is written.
    records.at(1, 1) = measure(1, {QString(files::BlockPayloadLimit / 2, u'7')});
    const QByteArray block = files::sheetBlock(records, picture);
    QVERIFY(!block.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("longue.bmp"));
    files::writeBmp(picture, path, block);
    QCOMPARE(files::readSheetBlock(path, picture).sheet, records);
}

void TestBlock::otherReaders_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("lines");
    // Three readers with 8 lines and with 1 line make six rows.
    for (const char* reader : {"Qt", "ImageMagick", "Pillow"})
        for (const int lines : {8, 1})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 lines").arg(reader).arg(lines))) << reader << lines;
}

void TestBlock::otherReaders()
{
    QFETCH(QString, reader);
    QFETCH(int, lines);
    const QImage picture = files::exportPicture(drawnSheet(), sheet::heightForLines(lines));
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.bmp"));
    const QString withBlock = dir.filePath(QStringLiteral("block.bmp"));
    files::writeBmp(picture, plain);
    files::writeBmp(picture, withBlock, files::sheetBlock(recordedSheet(), picture));
    // Makes sure the block is really in the second file before the pixels of both are compared.
    QVERIFY(readFile(withBlock).size() > readFile(plain).size() + 100);

    // The pixels a reader gives, as rows of red, green and blue bytes.
    std::function<QByteArray(const QString&)> pixels;
    if (reader == QLatin1String("Qt")) {
        pixels = [](const QString& path) { return rgbBytes(QImageReader(path).read()); };
    } else if (reader == QLatin1String("ImageMagick")) {
        const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        QProcess version;
        version.start(convert, {QStringLiteral("-version")});
        // The version output must name ImageMagick, so another program called convert is not taken
        // for it.
        if (convert.isEmpty() || !version.waitForFinished(30000) || !version.readAll().contains("ImageMagick"))
            QSKIP("ImageMagick is not installed");
        pixels = [convert](const QString& path) {
            QProcess p;
            // The bmp: prefix forces the BMP decoder, and rgb:- prints 8-bit red, green and blue
            // bytes to stdout.
            p.start(convert, {QStringLiteral("bmp:") + path, QStringLiteral("-depth"), QStringLiteral("8"),
                              QStringLiteral("rgb:-")});
            p.waitForFinished(60000);
            const QByteArray warnings = p.readAllStandardError();
            // Any warning counts as a failure. The returned text never equals the expected pixels,
            // so the comparison fails and shows the warning.
            if (p.exitCode() != 0 || !warnings.isEmpty())   // "length and filesize do not match", say
                return QByteArray("convert: ") + warnings;
            return p.readAllStandardOutput();
        };
    } else {
        const QString python = QStringLiteral("/usr/bin/python3");
        // execute returns a nonzero code when Python is missing or the import fails, and in both
        // cases the row is skipped.
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import PIL")}) != 0)
            QSKIP("Pillow (python3-pil) is not installed");
        pixels = [python](const QString& path) {
            QProcess p;
            p.start(python, {QStringLiteral("-c"),
                             QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                            "sys.stdout.buffer.write(im.convert('RGB').tobytes())"),
                             path});
            p.waitForFinished(60000);
            if (p.exitCode() != 0)
                return QByteArray("python: ") + p.readAllStandardError();
            return p.readAllStandardOutput();
        };
    }
    // Both files must give exactly the pixels of the exported picture, so the block changes
    // nothing any of these readers shows.
    const QByteArray expected = rgbBytes(picture);
    QCOMPARE(pixels(plain), expected);
    QCOMPARE(pixels(withBlock), expected);
}

// Runs without a GUI application; QImage and QProcess work with only a core application.
QTEST_GUILESS_MAIN(TestBlock)
#include "tst_block.moc"
