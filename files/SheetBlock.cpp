/*
 * Builds and reads back the block of sheet records that follows a BMP picture's pixels. sheetBlock
 * uses Writer to lay out the line count, the header band's pixel check and header texts, then each
 * kept measure with its cell's pixel check, and an optional tail of margins and key. It then wraps
 * that payload in a head of magic, version, length and digest. readSheetBlock finds where the
 * pixels end and passes the remaining bytes to readTrailer, which checks the head and digest and
 * parses with Reader through readPayload and readMeasure. Only the header and the cells whose
 * current pixels still give their saved check are kept.
 */
#include "files/SheetBlock.h"

#include "files/Pictures.h"
#include "sheet/Geometry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace files {

namespace {

// The header band runs the full sheet width from the top, sheet::HeaderRows tall; its pixel check
// decides whether header texts are written and, on loading, whether they are restored.
constexpr QRect headerBand(0, 0, sheet::Width, sheet::HeaderRows);
// Bits of the present byte; readPayload refuses any other bit, so a value such as 8 makes the
// payload incoherent.
constexpr quint8 TitleBit = 1, AuthorBit = 2, TempoBit = 4;

// The same rectangle is hashed on writing and on reading, so a cell's check compares like with
// like.
QRect cellArea(int index)
{
    return sheet::stampDestination(sheet::cellOf(index));
}

// The first 8 bytes of the 32-byte BLAKE2b digest, read little-endian; pixelCheck applies the same
// reduction to its own digest.
quint64 digestCheck(QByteArrayView bytes)
{
    return qFromLittleEndian<quint64>(QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).constData());
}

// --- Writing ---

class Writer {
public:
    // Every number is appended little-endian, whatever the host's byte order.
    void u8(quint8 v) { bytes_.append(char(v)); }
    void u16(quint16 v) { put(v); }
    void u32(quint32 v) { put(v); }
    void i32(qint32 v) { put(v); }
    void u64(quint64 v) { put(v); }
    void text(const QString& s)
    {
        // A text is its UTF-8 byte count as u32, then the bytes with no terminator: "é" gives 02
        // 00 00 00 C3 A9.
        const QByteArray utf8 = s.toUtf8();
        u32(quint32(utf8.size()));
        bytes_ += utf8;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    template <class T>
    void put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        bytes_.append(b, sizeof(T));
    }
    QByteArray bytes_;
};

void writeMeasure(Writer& w, const chart::Measure& m)
{
    // The template and chord count take one byte each and the overlay count two; readMeasure reads
    // them back in this same order.
    w.u8(quint8(m.templ));
    w.u8(quint8(m.chords.size()));
    for (const QString& chord : m.chords)
        w.text(chord);
    w.u16(quint16(m.overlays.size()));
    for (const chart::Overlay& o : m.overlays) {
        // Each overlay is its item name, its x and y offsets as signed 32-bit values, then its
        // label text.
        w.text(o.item);
        w.i32(o.offset.x());
        w.i32(o.offset.y());
        w.text(o.text);
    }
}

// --- Reading ---

// Reads the payload's fields in order; any read past its end, or any value out of
// its range, makes the reader fail, and from then on every read gives zero.
class Reader {
public:
    // The view does not own the bytes, so the payload must outlive the reader.
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    bool failed() const { return failed_; }
    // readPayload uses this to refuse a payload with any byte left after its last field.
    bool atEnd() const { return at_ == bytes_.size(); }
    void fail() { failed_ = true; }

    quint8 u8() { return get<quint8>(); }
    quint16 u16() { return get<quint16>(); }
    quint32 u32() { return get<quint32>(); }
    qint32 i32() { return get<qint32>(); }
    quint64 u64() { return get<quint64>(); }
    QString text()
    {
        // The claimed length is compared with the bytes left before slicing, so a length beyond
        // the payload fails instead of reading past it.
        const quint32 length = u32();
        if (failed_ || length > quint64(bytes_.size() - at_)) {
            failed_ = true;
            return QString();
        }
        // A text that starts with U+FEFF keeps it: the decoder would drop it as a
        // byte order mark, and the text would not read back as it was written.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // Exactly length bytes are decoded; invalid UTF-8 sets hasError and fails the reader,
        // while the position still moves past them.
        QString s = utf8(bytes_.sliced(at_, length));
        at_ += length;
        if (utf8.hasError())
            failed_ = true;
        return s;
    }

private:
    template <class T>
    T get()
    {
        // The size test keeps at_ inside bytes_; once failed, every call gives 0 without moving,
        // so a caller may read a whole record and test failed() once.
        if (failed_ || qsizetype(sizeof(T)) > bytes_.size() - at_) {
            failed_ = true;
            return 0;
        }
        const T v = qFromLittleEndian<T>(bytes_.data() + at_);
        at_ += sizeof(T);
        return v;
    }
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool failed_ = false;
};

// The template and chord count are checked before any chord is read; a template outside 1 to
// chart::TemplateCount, or a count other than its slot count, refuses the measure.
std::optional<chart::Measure> readMeasure(Reader& r)
{
    chart::Measure m;
    m.templ = r.u8();
    const int chords = r.u8();
    if (r.failed() || m.templ < 1 || m.templ > chart::TemplateCount || chords != chart::slotCount(m.templ))
        return std::nullopt;
    // Chords read after a failure come out empty; the failed() test at the end refuses the measure
    // then.
    for (int i = 0; i < chords; ++i)
        m.chords << r.text();
    const int overlays = r.u16();
    // Stopping at the first failure keeps a damaged count of up to 65535 from looping over a short
    // payload.
    for (int i = 0; i < overlays && !r.failed(); ++i) {
        chart::Overlay o;
        o.item = r.text();
        const qint32 x = r.i32(), y = r.i32();
        o.offset = QPoint(x, y);
        o.text = r.text();
        m.overlays << o;
    }
    if (r.failed() || !chart::isValid(m))
        return std::nullopt;
    return m;
}

// The records as saved, before they meet the picture.
struct Saved {
    chart::Sheet sheet;
    // Compared on loading with the picture's header band before the header texts are kept.
    quint64 headerCheck = 0;
    std::vector<std::pair<int, quint64>> cellChecks;   // cell index, its check value
};

// Parses the fields in the order sheetBlock writes them; any structural fault gives nullopt, which
// readTrailer reports as incoherent content.
std::optional<Saved> readPayload(QByteArrayView payload, quint32 version)
{
    Reader r(payload);
    Saved saved;
    // A missing first byte reads as 0, which the range check refuses.
    saved.sheet.lines = r.u8();
    if (saved.sheet.lines < 1 || saved.sheet.lines > chart::Lines)
        return std::nullopt;
    saved.headerCheck = r.u64();
    const quint8 present = r.u8();
    // Texts whose bit is clear stay unset in the header, so present and absent texts keep their
    // difference through a load.
    if (present & ~(TitleBit | AuthorBit | TempoBit))
        return std::nullopt;
    chart::Header& h = saved.sheet.header;
    if (present & TitleBit)
        h.title = r.text();
    if (present & AuthorBit)
        h.author = r.text();
    if (present & TempoBit)
        h.tempo = r.text();
    const int cells = r.u8();
    if (cells > chart::CellCount)
        return std::nullopt;
    // Indices must strictly increase: 5 after 5, or 3 after 5, refuses the payload, so no cell is
    // set twice.
    int last = -1;
    for (int i = 0; i < cells && !r.failed(); ++i) {
        const int index = r.u8();
        if (index <= last || index >= chart::CellCount)
            return std::nullopt;
        last = index;
        const quint64 check = r.u64();
        std::optional<chart::Measure> m = readMeasure(r);
        if (!m)
            return std::nullopt;
        saved.sheet.cells[size_t(index)] = std::move(m);
        // cellChecks keeps the records' order and pairs each index with its check for readTrailer.
        saved.cellChecks.emplace_back(index, check);
    }
    // Only version 2 carries the tail; in version 1 these bytes would be trailing data, refused by
    // atEnd.
    if (version == BlockVersionWithMargins) {
        const int margins = r.u8();
        if (margins > chart::Lines)
            return std::nullopt;
        int lastLine = -1;
        for (int i = 0; i < margins && !r.failed(); ++i) {
            const int line = r.u8();
            // Lines must increase and stay below chart::Lines; an empty margin is refused because
            // the writer never writes one.
            if (line <= lastLine || line >= chart::Lines)
                return std::nullopt;
            lastLine = line;
            saved.sheet.margins[size_t(line)] = r.text();
            if (saved.sheet.margins[size_t(line)].isEmpty())
                return std::nullopt;
        }
        const int hasKey = r.u8();
        if (hasKey > 1)
            return std::nullopt;
        if (hasKey) {
            const int letter = r.u8();
            // The accidental is stored plus one, so a stored 0 gives -1 and a stored 2 gives 1;
            // anything above 2 is refused below.
            const int alter = r.u8() - 1;
            const int minor = r.u8();
            const chart::Key key{{letter, alter}, minor == 1};
            // Letter, accidental and minor flag are checked after the key is built; chart::fifths
            // then refuses a key beyond seven sharps or flats.
            if (letter > 6 || alter < -1 || alter > 1 || minor > 1 || std::abs(chart::fifths(key)) > 7)
                return std::nullopt;
            saved.sheet.key = key;
        }
        // Version 2 is written only for what version 1 cannot say.
        if (!margins && !hasKey)
            return std::nullopt;
    }
    // Every byte must be consumed: a trailing byte, or a read that failed on the last field,
    // refuses the payload.
    if (r.failed() || !r.atEnd())
        return std::nullopt;
    return saved;
}

QString damaged(const QString& path, const QString& reason)
{
    // The note shows the absolute path with the platform's separators.
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return QStringLiteral("Les accords enregistrés dans « %1 » sont illisibles : %2.").arg(shown, reason);
}

// Used when the file cannot be opened, positioned or read in full; the result is Damaged with a
// general reason.
SavedRecords unreadable(const QString& path)
{
    SavedRecords result;
    result.status = SavedRecords::Status::Damaged;
    result.note = damaged(path, QStringLiteral("le fichier n'a pas pu être relu"));
    return result;
}

// The block in `trailer`, the bytes that follow a picture's pixels up to the end
// of the file (or the first BlockHeadBytes + BlockPayloadLimit + 1 of them).
SavedRecords readTrailer(QByteArrayView trailer, const QImage& picture, const QString& path)
{
    // A default result has status None, the plain-picture case.
    SavedRecords result;
    // Only as many bytes as the magic, or the whole trailer if it is shorter, are compared, so a
    // trailer holding just the magic's first three bytes counts as a cut block rather than a plain
    // picture.
    if (trailer.isEmpty() || !BlockMagic.startsWith(trailer.first(std::min(trailer.size(), BlockMagic.size()))))
        return result;   // nothing, or bytes of another kind: a plain picture
    result.status = SavedRecords::Status::Damaged;
    // Each fault returns the result still marked Damaged, with its note, so nothing read is used.
    const auto fault = [&](const QString& reason) {
        result.note = damaged(path, reason);
        return result;
    };
    const QString cut = QStringLiteral("le fichier s'arrête avant leur fin");
    if (trailer.size() < BlockHeadBytes)
        return fault(cut);
    // Version, length and payload digest sit at offsets 8, 12 and 16 of the 24-byte head.
    const quint32 version = qFromLittleEndian<quint32>(trailer.data() + 8);
    // Held in a qint64 so that BlockHeadBytes + length cannot overflow.
    const qint64 length = qFromLittleEndian<quint32>(trailer.data() + 12);
    if (version != BlockVersion && version != BlockVersionWithMargins)
        return fault(QStringLiteral("leur format n° %1 est inconnu de cette version du programme").arg(version));
    if (length > BlockPayloadLimit)
        return fault(QStringLiteral("leur longueur annoncée (%1 octets) dépasse les %2 permis")
                         .arg(length)
                         .arg(BlockPayloadLimit));
    // A block of 24 + N bytes must end exactly at the trailer's end: fewer bytes mean a cut block,
    // more mean bytes after it.
    if (trailer.size() < BlockHeadBytes + length)
        return fault(cut);
    if (trailer.size() > BlockHeadBytes + length)
        return fault(QStringLiteral("leur longueur ne correspond pas à la fin du fichier"));
    const QByteArrayView payload = trailer.sliced(BlockHeadBytes);
    // The digest is checked before parsing, so a damaged payload is reported as damaged rather
    // than as incoherent.
    if (digestCheck(payload) != qFromLittleEndian<quint64>(trailer.data() + 16))
        return fault(QStringLiteral("leur valeur de contrôle ne correspond pas à leur contenu"));
    std::optional<Saved> saved = readPayload(payload, version);
    if (!saved)
        return fault(QStringLiteral("leur contenu est incohérent"));

    result.status = SavedRecords::Status::Valid;
    result.sheet.lines = saved->sheet.lines;
    // Words beside a line and the key are no pixels of the picture: nothing to
    // check them by.
    result.sheet.margins = saved->sheet.margins;
    result.sheet.key = saved->sheet.key;
    // A picture too small for the band gives no check, which never equals the saved value, so the
    // header counts as changed.
    if (pixelCheck(picture, headerBand) == saved->headerCheck)
        result.sheet.header = saved->sheet.header;
    else
        result.headerChanged = true;
    // A cell whose pixels differ is only counted; its measure stays unset in result.sheet.
    for (const auto& [index, check] : saved->cellChecks) {
        if (pixelCheck(picture, cellArea(index)) == check)
            result.sheet.cells[size_t(index)] = std::move(saved->sheet.cells[size_t(index)]);
        else
            ++result.pictureOnly;
    }
    return result;
}

} // namespace

// Only an area wholly inside the picture is hashed: a cell at column 7 * 128 = 896, 128 wide, on a
// picture 1000 pixels wide gives none.
std::optional<quint64> pixelCheck(const QImage& picture, const QRect& area)
{
    if (area.isEmpty() || !picture.rect().contains(area))
        return std::nullopt;
    // RGB32 and ARGB32 are read directly as QRgb words and other formats are converted first;
    // alpha never enters the hash.
    const QImage rgb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // One row buffer is reused: 3 bytes per pixel, so 128 pixels give 384 bytes per row.
    QByteArray row(area.width() * 3, '\0');
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y)) + area.left();
        char* out = row.data();
        for (int x = 0; x < area.width(); ++x) {
            *out++ = char(qRed(pixels[x]));
            *out++ = char(qGreen(pixels[x]));
            *out++ = char(qBlue(pixels[x]));
        }
        hash.addData(row);
    }
    return qFromLittleEndian<quint64>(hash.resultView().data());
}

// The cell count and whether the tail exists are known only after scanning, so the parts go into
// separate writers and are joined at the end.
QByteArray sheetBlock(const chart::Sheet& sheet, const QImage& saved)
{
    Writer w;
    // Clamping to 1 to chart::Lines keeps the reader's range check from refusing the block.
    w.u8(quint8(std::clamp(sheet.lines, 1, chart::Lines)));
    const std::optional<quint64> header = pixelCheck(saved, headerBand);
    // A band outside the picture writes 0 and leaves present at 0, so no header text is saved.
    w.u64(header.value_or(0));
    const chart::Header& h = sheet.header;
    quint8 present = 0;
    if (header) {
        present |= h.title ? TitleBit : 0;
        present |= h.author ? AuthorBit : 0;
        present |= h.tempo ? TempoBit : 0;
    }
    w.u8(present);
    if (present & TitleBit)
        w.text(*h.title);
    if (present & AuthorBit)
        w.text(*h.author);
    if (present & TempoBit)
        w.text(*h.tempo);

    Writer cells;
    int kept = 0;
    // Going up from index 0 meets the reader's strictly increasing rule; empty, invalid or
    // out-of-picture cells are neither written nor counted.
    for (int index = 0; index < chart::CellCount; ++index) {
        const std::optional<chart::Measure>& m = sheet.cells[size_t(index)];
        if (!m || !chart::isValid(*m))
            continue;
        const std::optional<quint64> check = pixelCheck(saved, cellArea(index));
        if (!check)
            continue;
        cells.u8(quint8(index));
        cells.u64(*check);
        writeMeasure(cells, *m);
        ++kept;
    }
    w.u8(quint8(kept));
    Writer margins;
    int lines = 0;
    for (int line = 0; line < chart::Lines; ++line) {
        const QString& text = sheet.margins[size_t(line)];
        if (text.isEmpty())
            continue;
        margins.u8(quint8(line));
        margins.text(text);
        ++lines;
    }
    // Version 2's tail: the margins' count, the margins, then the key.
    const bool tail = lines || sheet.key;
    Writer count;
    if (tail)
        count.u8(quint8(lines));
    Writer key;
    if (tail) {
        key.u8(sheet.key ? 1 : 0);
        if (sheet.key) {
            key.u8(quint8(sheet.key->tonic.letter));
            // Stored plus one: flat -1 becomes 0, sharp 1 becomes 2.
            key.u8(quint8(sheet.key->tonic.alter + 1));
            key.u8(sheet.key->minor ? 1 : 0);
        }
    }
    // Head fields, cells, margin count, margins and key, in the order readPayload reads them.
    const QByteArray payload = w.bytes() + cells.bytes() + count.bytes() + margins.bytes() + key.bytes();
    // Over the limit the caller gets an empty array; the reader would refuse such a length anyway.
    if (payload.size() > BlockPayloadLimit)
        return QByteArray();

    Writer head;
    // Magic, version, length and digest make 8 + 4 + 4 + 8 = 24 bytes, BlockHeadBytes.
    QByteArray block = BlockMagic.toByteArray();
    head.u32(tail ? BlockVersionWithMargins : BlockVersion);
    head.u32(quint32(payload.size()));
    head.u64(digestCheck(payload));
    return block + head.bytes() + payload;
}

SavedRecords readSheetBlock(const QByteArray& file, const QImage& picture, const QString& path)
{
    // A negative end gives a plain result with status None; only the header bytes and the file
    // size are used to find it.
    const qint64 end = bmpPixelsEnd(file.left(BmpHeadBytes), file.size());
    if (end < 0)
        return SavedRecords();
    // An end at the file's size gives an empty trailer, which readTrailer takes as a plain
    // picture.
    return readTrailer(QByteArrayView(file).sliced(end), picture, path);
}

SavedRecords readSheetBlock(const QString& path, const QImage& picture)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(path);
    // peek leaves the position unchanged, and the seek below moves it to the pixels' end.
    const qint64 end = bmpPixelsEnd(file.peek(BmpHeadBytes), file.size());
    if (end < 0 || end == file.size())
        return SavedRecords();
    // Never more than a whole block may hold, plus one byte to see that the file
    // goes on past it: a length claimed beyond that allocates nothing.
    const qint64 wanted = std::min(file.size() - end, BlockHeadBytes + BlockPayloadLimit + 1);
    if (!file.seek(end))
        return unreadable(path);
    const QByteArray trailer = file.read(wanted);
    // A short read is reported as an unreadable file, not as a cut block.
    if (trailer.size() != wanted)
        return unreadable(path);
    return readTrailer(trailer, picture, path);
}

} // namespace files
