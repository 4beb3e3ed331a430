// libFuzzer target for the picture-loading path, through the calls the window
// makes to open a file: the bytes are written to a file, read as a picture
// (files::readPicture) and the records kept after its pixels are read from the
// same file (files::readSheetBlock on its path). Whatever the bytes, the picture
// is a sheet bitmap or a refusal that says why, and never reads or writes memory
// it does not own; the records are none, a valid block or a damaged one, never
// anything in between; reading them from the file and from its bytes in memory
// gives the same; and the records of a block whose every cell matches the
// picture write back as that block (its records alone when the header band
// does not match).
#include "files/Pictures.h"
#include "files/SheetBlock.h"
#include "sheet/Geometry.h"
#include "ui/Guard.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using Status = files::SavedRecords::Status;

QString path;   // the file each input is written to

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "fuzz_pictures: %s\n", what);
    std::abort();
}

void write(const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fault("the input could not be written to its file");
}

void check(const files::SavedRecords& r, const QImage& picture)
{
    switch (r.status) {
    case Status::None:
    case Status::Damaged:
        // A plain picture says nothing; a damaged block says why, and gives nothing.
        if (r.note.isEmpty() != (r.status == Status::None) || r.sheet != chart::Sheet() || r.pictureOnly != 0
            || r.headerChanged)
            fault("a block not read gives something");
        if (r.status == Status::Damaged && !r.note.contains(QLatin1String("essai.bmp")))
            fault("the note does not name the file");
        break;
    case Status::Valid: {
        if (!r.note.isEmpty() || r.sheet.lines < 1 || r.sheet.lines > chart::Lines)
            fault("a valid block with a note or a line count out of range");
        int kept = 0;
        for (int i = 0; i < chart::CellCount; ++i) {
            const std::optional<chart::Measure>& m = r.sheet.cells[size_t(i)];
            if (!m)
                continue;
            ++kept;
            // A record is kept only when its cell's pixels are in the picture and match.
            const sheet::Cell cell{i % chart::Columns, i / chart::Columns};
            if (!chart::isValid(*m) || !picture.rect().contains(sheet::stampDestination(cell)))
                fault("an invalid record, or one for a cell the picture lacks");
        }
        if (r.pictureOnly < 0 || kept + r.pictureOnly > chart::CellCount)
            fault("more records than cells");
        if (r.headerChanged && r.sheet.header != chart::Header())
            fault("header texts kept from a changed header band");
        break;
    }
    }
}

bool same(const files::SavedRecords& a, const files::SavedRecords& b)
{
    return a.status == b.status && a.sheet == b.sheet && a.pictureOnly == b.pictureOnly
           && a.headerChanged == b.headerChanged && a.note == b.note;
}

// Reads the records of `bytes`, the file's content, both ways the program can.
void readRecords(const QByteArray& bytes, const QImage& picture)
{
    const files::SavedRecords fromFile = files::readSheetBlock(path, picture);
    check(fromFile, picture);
    if (!same(fromFile, files::readSheetBlock(bytes, picture, path)))
        fault("the file and its bytes in memory give different records");
    // Nothing lost, nothing changed: what was read, written again for the same
    // picture, is what the file holds. When the header band changed, its texts
    // are not kept, so only the records at the payload's end are compared.
    if (fromFile.status == Status::Valid && fromFile.pictureOnly == 0) {
        const qint64 end = files::bmpPixelsEnd(bytes.left(files::BmpHeadBytes), bytes.size());
        const QByteArray block = bytes.mid(end);
        const QByteArray written = files::sheetBlock(fromFile.sheet, picture);
        // The payload's lines, header check value and header bits come first.
        constexpr int headerFields = 1 + 8 + 1;
        const bool rewritten = fromFile.headerChanged
                                   ? written.at(files::BlockHeadBytes) == block.at(files::BlockHeadBytes)
                                         && block.endsWith(written.mid(files::BlockHeadBytes + headerFields))
                                   : written == block;
        if (!rewritten)
            fault("the records read do not write back as the block they came from");
    }
}

// `file` with the length and the check value of a block after its pixels put
// right, so that mutations of the payload reach the records' reader rather than
// stopping at the check value.
QByteArray resealed(QByteArray file)
{
    const qint64 end = files::bmpPixelsEnd(file.left(files::BmpHeadBytes), file.size());
    if (end < 0 || file.size() - end < files::BlockHeadBytes)
        return QByteArray();
    const qint64 length = file.size() - end - files::BlockHeadBytes;
    if (!QByteArrayView(file).sliced(end).startsWith(files::BlockMagic) || length > files::BlockPayloadLimit)
        return QByteArray();
    char* head = file.data() + end;
    qToLittleEndian<quint32>(quint32(length), head + 12);
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(file).sliced(end + files::BlockHeadBytes),
                                                       QCryptographicHash::Blake2b_256);
    std::copy_n(digest.constData(), 8, head + 16);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A lower limit than Qt's 128 MB keeps each run short; the checks against it
    // are the same. A saved sheet needs under 3 MB.
    QImageReader::setAllocationLimit(16);
    static QTemporaryDir dir;
    if (!dir.isValid())
        fault("no temporary folder");
    path = dir.filePath(QStringLiteral("essai.bmp"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    write(bytes);
    QImage picture;
    try {
        picture = files::readPicture(path);
        if (picture.isNull() || picture.format() != QImage::Format_RGB32)
            fault("a picture read is not a sheet bitmap");
    } catch (const ui::Error& e) {
        if (e.message().isEmpty())
            fault("a refusal does not say why");
    }
    // The window reads the records only once the picture was read; reading them
    // whatever the picture asks more of the reader.
    readRecords(bytes, picture);
    // The pixels end where they did: the resealed file holds the same picture.
    if (const QByteArray fixed = resealed(bytes); !fixed.isEmpty() && fixed != bytes) {
        write(fixed);
        readRecords(fixed, picture);
    }
    return 0;
}
