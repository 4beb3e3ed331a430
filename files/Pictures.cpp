#include "files/Pictures.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QStorageInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <sys/resource.h>

namespace files {

namespace {

constexpr int FileHeaderSize = 14;
constexpr quint32 PlainRows = 0, RunLength8 = 1, RunLength4 = 2, BitMasks = 3;

// The first bytes of a file in a buffer of their own, zero past the file's end, so
// that reading a field never leaves the buffer.
class Head {
public:
    explicit Head(const QByteArray& bytes) : size_(std::min<qsizetype>(bytes.size(), BmpHeadBytes))
    {
        std::copy_n(bytes.cbegin(), size_, bytes_.begin());
    }
    qsizetype size() const { return size_; }
    quint32 u32(int at) const { return qFromLittleEndian<quint32>(bytes_.data() + at); }
    quint16 u16(int at) const { return qFromLittleEndian<quint16>(bytes_.data() + at); }

private:
    std::array<uchar, BmpHeadBytes> bytes_{};
    qsizetype size_;
};

// What a BMP file's headers announce, widened to 64 bits so that no arithmetic on
// them can overflow.
struct BmpHeader {
    qint64 dataOffset = 0, infoSize = 0, width = 0, height = 0, dataSize = 0, colours = 0;
    int planes = 0, bits = 0;
    quint32 compression = PlainRows;
    bool topDown = false;
    bool runLength() const { return compression == RunLength8 || compression == RunLength4; }
};

bool knownInfoSize(qint64 size)
{
    // The old OS/2 header, Windows' headers with their later additions.
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// The headers, when `head` holds enough of them; size and field checks are left
// to the caller.
std::optional<BmpHeader> parseHeader(const Head& head)
{
    if (head.size() < FileHeaderSize + 4)
        return std::nullopt;
    BmpHeader h;
    h.dataOffset = head.u32(10);
    h.infoSize = head.u32(14);
    if (h.infoSize == 12) {
        if (head.size() < FileHeaderSize + 12)
            return std::nullopt;
        h.width = head.u16(18);
        h.height = head.u16(20);
        h.planes = head.u16(22);
        h.bits = head.u16(24);
        return h;
    }
    if (head.size() < FileHeaderSize + 36)
        return std::nullopt;
    h.width = qint32(head.u32(18));
    h.height = qint32(head.u32(22));
    h.topDown = h.height < 0;
    h.height = std::abs(h.height);   // a negative height marks rows stored top-down
    h.planes = head.u16(26);
    h.bits = head.u16(28);
    h.compression = head.u32(30);
    h.dataSize = head.u32(34);
    h.colours = head.u32(46);
    return h;
}

qint64 byteLimit()
{
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

QString tooLarge(qint64 width, qint64 height)
{
    const QString size = QStringLiteral("%1 x %2 pixels").arg(width).arg(height);
    if (QImageReader::allocationLimit() <= 0)
        return QStringLiteral("l'image est trop grande (%1)").arg(size);
    return QStringLiteral("l'image est trop grande (%1, au-delà de %2 Mo)")
        .arg(size)
        .arg(QImageReader::allocationLimit());
}

bool beyondLimit(qint64 width, qint64 height)
{
    // Both sides are below 2^31, so their product fits.
    const qint64 limit = byteLimit();
    return limit > 0 && width * height > limit / 4;
}

QString compressionDefect(const BmpHeader& h)
{
    switch (h.compression) {
    case PlainRows:
        return QString();
    case RunLength8:
    case RunLength4:
        if (h.bits != (h.compression == RunLength8 ? 8 : 4))
            break;
        if (h.topDown)
            return QStringLiteral("le fichier BMP est endommagé : ses lignes compressées sont rangées de haut en bas");
        return QString();
    case BitMasks:
        if (h.bits != 16 && h.bits != 32)
            break;
        return QString();
    default:
        return QStringLiteral("la compression n° %1 du fichier BMP n'est pas prise en charge").arg(h.compression);
    }
    return QStringLiteral("le fichier BMP est endommagé : sa compression ne convient pas à %1 bits par pixel")
        .arg(h.bits);
}

// The pixels of a run-length coded BMP, decoded into a white picture so that rows
// and pixels the coding skips are white. Qt's reader leaves them as whatever the
// memory held, and takes a coding that stops short for a whole picture: nothing
// when the coding stops before its end mark and before its last row.
std::optional<QImage> decodeRunLength(const QByteArray& file, const BmpHeader& h)
{
    QRgb palette[256];
    std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));   // as Qt shows missing entries
    const qint64 paletteAt = FileHeaderSize + h.infoSize;
    const qint64 colours = std::min<qint64>(h.colours ? h.colours : qint64(1) << h.bits, 256);
    if (paletteAt + 4 * colours > file.size())
        return std::nullopt;
    for (qint64 i = 0; i < colours; ++i) {
        const auto* c = reinterpret_cast<const uchar*>(file.constData() + paletteAt + 4 * i);
        palette[i] = qRgb(c[2], c[1], c[0]);
    }

    QImage picture(int(h.width), int(h.height), QImage::Format_RGB32);
    if (picture.isNull())
        return std::nullopt;
    picture.fill(Qt::white);
    const auto* s = reinterpret_cast<const uchar*>(file.constData());
    const qint64 end = file.size();
    qint64 at = h.dataOffset;
    qint64 x = 0, y = 0;   // y counts rows from the bottom
    const bool four = h.compression == RunLength4;
    // Pixel i of a run or of literal bytes: a byte each, or two a byte in 4 bits.
    const auto index = [four](const uchar* bytes, qint64 i) {
        return four ? (i % 2 ? bytes[i / 2] & 0x0F : bytes[i / 2] >> 4) : bytes[i];
    };
    const auto put = [&](qint64 count, auto colourOf) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(int(h.height - 1 - y)));
        for (qint64 i = 0; i < count && x + i < h.width; ++i)   // a run past the row's end is cut
            row[x + i] = palette[colourOf(i)];
        x += count;
    };
    while (y < h.height) {
        if (end - at < 2)
            return std::nullopt;
        const uchar count = s[at], value = s[at + 1];
        at += 2;
        if (count > 0) {   // a run of one colour, or of two alternating in 4 bits
            put(count, [&](qint64 i) { return four ? (i % 2 ? value & 0x0F : value >> 4) : value; });
            continue;
        }
        switch (value) {
        case 0:   // end of the row
            x = 0;
            ++y;
            break;
        case 1:   // end of the picture
            return picture;
        case 2:   // a jump right and up
            if (end - at < 2)
                return std::nullopt;
            x += s[at];
            y += s[at + 1];
            at += 2;
            break;
        default: {   // literal pixels, padded to a 16-bit word
            const qint64 bytes = four ? (value + 1) / 2 : value;
            if (end - at < bytes)
                return std::nullopt;
            const uchar* literal = s + at;
            put(value, [&](qint64 i) { return index(literal, i); });
            at += std::min(end - at, bytes + bytes % 2);
            break;
        }
        }
    }
    return picture;
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void cannotRead(const QString& path, const QString& reason)
{
    throw ui::Error(QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(shownPath(path), reason));
}

[[noreturn]] void cannotWrite(const QString& path, const QString& reason)
{
    throw ui::Error(
        QStringLiteral("Impossible d'enregistrer la grille dans « %1 » : %2").arg(shownPath(path), reason));
}

QString readerReason(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError: return QStringLiteral("le fichier n'existe pas");
    case QImageReader::DeviceError: return QStringLiteral("le fichier n'a pas pu être lu");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("ce n'est pas une image d'un type connu");
    case QImageReader::InvalidDataError: return QStringLiteral("les données de l'image sont invalides ou endommagées");
    case QImageReader::UnknownError: break;
    }
    return QStringLiteral("l'image n'a pas pu être lue");
}

// Whether `bytes` more can be written in `folder` by this process: the disk's free
// room and the largest file the process may write.
bool roomFor(const QString& folder, qint64 bytes)
{
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < bytes)
        return false;
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || rlim_t(bytes) <= limit.rlim_cur;
}

// Qt's error codes do not tell the reasons apart (a protected file and a full disk
// both come back as a write error) and its texts are English: the reason is told in
// French from what can be seen of the file, its folder and its disk.
QString writeReason(const QFileDevice& file, const QString& path, qint64 bytes)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return QStringLiteral("le dossier « %1 » n'existe pas").arg(QDir::toNativeSeparators(folder));
    // The new file is written beside the old one and then takes its name, so the
    // folder must take new files even when the file itself may be written.
    if (!folderInfo.isWritable())
        return QStringLiteral("le dossier « %1 » est protégé en écriture").arg(QDir::toNativeSeparators(folder));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("le fichier existant est protégé en écriture");
    if (file.error() == QFileDevice::ResourceError || !roomFor(folder, bytes))
        return QStringLiteral("le disque n'a plus de place pour ce fichier");
    if (info.exists() && (file.error() == QFileDevice::RenameError || file.error() == QFileDevice::CopyError))
        return QStringLiteral("le fichier existant n'a pas pu être remplacé");
    return QStringLiteral("le fichier n'a pas pu être écrit");
}

QImage asSheetBitmap(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(QPoint(0, 0), picture);
    return flat;
}

} // namespace

QString bmpDefect(const QByteArray& first, qint64 fileSize)
{
    const Head head(first);
    const QString incomplete = QStringLiteral("le fichier BMP est tronqué : son en-tête est incomplet");
    if (head.size() < FileHeaderSize + 4 || fileSize < FileHeaderSize + 4)
        return incomplete;
    const qint64 infoSize = head.u32(14);
    if (!knownInfoSize(infoSize)) {
        if (FileHeaderSize + infoSize > fileSize)
            return QStringLiteral("l'en-tête du fichier BMP annonce une taille trop grande (%1 octets) pour un fichier "
                                  "de %2 octets")
                .arg(infoSize)
                .arg(fileSize);
        return QStringLiteral("l'en-tête du fichier BMP est invalide");
    }
    const std::optional<BmpHeader> parsed = parseHeader(head);
    if (!parsed)
        return incomplete;
    const BmpHeader& h = *parsed;
    if (h.width <= 0 || h.height == 0)
        return QStringLiteral("les dimensions inscrites dans le fichier BMP sont invalides");
    if (beyondLimit(h.width, h.height))
        return tooLarge(h.width, h.height);
    if (h.planes != 1)
        return QStringLiteral("le fichier BMP est endommagé : il annonce %1 plans de couleur au lieu d'un seul")
            .arg(h.planes);
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return QStringLiteral("la profondeur de couleur inscrite dans le fichier BMP est invalide");
    if (const QString defect = compressionDefect(h); !defect.isEmpty())
        return defect;
    if (h.dataOffset < FileHeaderSize + infoSize || h.dataOffset > fileSize)
        return QStringLiteral("le fichier BMP est endommagé : ses pixels commenceraient hors du fichier");

    qint64 expected = 0;
    if (h.runLength()) {
        expected = h.dataSize;   // only what the header says; the coding itself is checked when decoded
    } else {
        const qint64 stride = (h.width * h.bits + 31) / 32 * 4;   // below 2^37
        if (__builtin_mul_overflow(stride, h.height, &expected))
            return tooLarge(h.width, h.height);
    }
    const qint64 present = fileSize - h.dataOffset;
    if (present < expected)
        return QStringLiteral("le fichier BMP est tronqué : il manque %1 octets de pixels sur %2")
            .arg(expected - present)
            .arg(expected);
    return QString();
}

QImage readPicture(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        cannotRead(path, QStringLiteral("le fichier n'existe pas"));
    if (info.isDir())
        cannotRead(path, QStringLiteral("c'est un dossier, pas un fichier"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(path, info.isReadable() ? QStringLiteral("le fichier ne peut pas être ouvert")
                                           : QStringLiteral("la lecture du fichier n'est pas autorisée"));
    return readPicture(file, path);
}

QImage readPicture(QIODevice& file, const QString& path)
{
    if (file.size() == 0)
        cannotRead(path, QStringLiteral("le fichier est vide"));
    QImageReader reader(&file);
    // The content, not the name, tells the type: a PNG named .bmp is still a PNG.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        cannotRead(path, QStringLiteral("ce n'est pas une image d'un type connu"));
    QBuffer patched;
    if (format == "bmp") {
        const QByteArray head = file.peek(BmpHeadBytes);
        const QString defect = bmpDefect(head, file.size());
        if (!defect.isEmpty())
            cannotRead(path, defect);
        const BmpHeader h = *parseHeader(Head(head));
        if (h.runLength()) {
            if (std::optional<QImage> picture = decodeRunLength(file.readAll(), h))
                return *std::move(picture);
            cannotRead(path, QStringLiteral("le fichier BMP est endommagé : ses pixels compressés s'arrêtent avant "
                                            "la fin de l'image"));
        }
        if (h.infoSize == 52 || h.infoSize == 56) {
            // Qt reads neither; they are the 40-byte header followed by the colour
            // masks that Qt reads after that one, so they are read as it.
            QByteArray bytes = file.readAll();
            qToLittleEndian<quint32>(40, bytes.data() + 14);
            patched.setData(bytes);
            patched.open(QIODevice::ReadOnly);
            reader.setDevice(&patched);
            reader.setFormat("bmp");
        }
    } else {
        const QSize size = reader.size();
        if (size.isValid() && beyondLimit(size.width(), size.height()))
            cannotRead(path, tooLarge(size.width(), size.height()));
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        cannotRead(path, readerReason(reader.error()));
    return asSheetBitmap(picture);
}

qint64 bmpPixelsEnd(const QByteArray& head, qint64 fileSize)
{
    if (!head.startsWith("BM") || !bmpDefect(head, fileSize).isEmpty())
        return -1;
    const BmpHeader h = *parseHeader(Head(head));
    if (h.runLength())
        return -1;
    // bmpDefect() has seen that these pixels lie within the file.
    return h.dataOffset + (h.width * h.bits + 31) / 32 * 4 * h.height;
}

QByteArray bmpWithTrailer(QByteArray bmp, const QByteArray& trailer)
{
    const qint64 end = bmpPixelsEnd(bmp.left(BmpHeadBytes), bmp.size());
    if (end < 0 || end + trailer.size() > std::numeric_limits<quint32>::max())
        return bmp;
    bmp.truncate(end);
    bmp += trailer;
    qToLittleEndian<quint32>(quint32(bmp.size()), bmp.data() + 2);
    return bmp;
}

QByteArray bmpBytes(const QImage& picture, const QByteArray& trailer, const QString& path)
{
    const QImage rows = picture.convertToFormat(QImage::Format_RGB32);
    // The whole file is made in memory first, so that the trailer's length is
    // known when the file size is written.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "bmp");
    if (!writer.write(rows))
        cannotWrite(path, QStringLiteral("l'image n'a pas pu être codée"));
    return trailer.isEmpty() ? encoded.data() : bmpWithTrailer(encoded.data(), trailer);
}

void writeBmp(const QImage& picture, const QString& path, const QByteArray& trailer)
{
    if (QFileInfo(path).isDir())
        cannotWrite(path, QStringLiteral("c'est un dossier"));
    writeFile(bmpBytes(picture, trailer, path), path);
}

void writeFile(const QByteArray& bytes, const QString& path)
{
    if (QFileInfo(path).isDir())
        cannotWrite(path, QStringLiteral("c'est un dossier"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, writeReason(file, path, bytes.size()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = writeReason(file, path, bytes.size());
        file.cancelWriting();
        cannotWrite(path, reason);
    }
    if (!file.commit())
        cannotWrite(path, writeReason(file, path, bytes.size()));
}

} // namespace files
