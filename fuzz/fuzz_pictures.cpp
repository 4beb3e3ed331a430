// libFuzzer target for the picture-loading path: whatever bytes a file holds, the
// reader either returns a sheet bitmap or refuses them with a message, and never
// reads or writes memory it does not own. The records kept after the pixels are
// read from the same bytes: none, a valid block or a damaged one, never anything
// in between.
#include "files/Pictures.h"
#include "files/SheetBlock.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const files::SavedRecords& r)
{
    using Status = files::SavedRecords::Status;
    const bool recordsValid = std::all_of(r.sheet.cells.begin(), r.sheet.cells.end(),
                                          [](const auto& m) { return !m || chart::isValid(*m); });
    switch (r.status) {
    case Status::None:
    case Status::Damaged:
        // A plain picture says nothing; a damaged block says why, and gives nothing.
        if (r.note.isEmpty() != (r.status == Status::None) || r.sheet != chart::Sheet() || r.pictureOnly != 0)
            std::abort();
        break;
    case Status::Valid:
        if (!r.note.isEmpty() || !recordsValid || r.sheet.lines < 1 || r.sheet.lines > chart::Lines
            || r.pictureOnly < 0 || r.pictureOnly > chart::CellCount)
            std::abort();
        break;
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
    // are the same.
    QImageReader::setAllocationLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    const QString path = QStringLiteral("essai.bmp");
    QImage picture;
    try {
        picture = files::readPicture(file, path);
        if (picture.isNull() || picture.format() != QImage::Format_RGB32)
            std::abort();   // a picture is always a sheet bitmap
    } catch (const ui::Error& e) {
        if (e.message().isEmpty())
            std::abort();   // a refusal always says why
    }
    check(files::readSheetBlock(bytes, picture, path));
    if (const QByteArray fixed = resealed(bytes); !fixed.isEmpty())
        check(files::readSheetBlock(fixed, picture, path));
    return 0;
}
