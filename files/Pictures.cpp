#include "files/Pictures.h"
#include "files/Bmp.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

namespace files {

namespace {

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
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

// Qt's own error strings are English and often say no more than "Unknown error":
// the reason is told in French from what can be seen of the file and its folder.
QString writeReason(const QFileDevice& file, const QString& path)
{
    const QFileInfo info(path);
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        if (info.exists() && !info.isWritable())
            return QStringLiteral("le fichier existant est protégé en écriture");
        if (!QFileInfo(info.absolutePath()).isWritable())
            return QStringLiteral("le dossier est protégé en écriture");
        return QStringLiteral("le fichier ne peut pas être créé dans ce dossier");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("l'écriture des données a échoué, le disque est peut-être plein");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("le fichier existant n'a pas pu être remplacé");
    default:
        return QStringLiteral("l'écriture a échoué");
    }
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

QString bmpDefect(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 18 || fileSize < 18)
        return QStringLiteral("le fichier BMP est tronqué : son en-tête est incomplet");
    const quint32 dataOffset = u32(head, 10);
    const quint32 infoSize = u32(head, 14);
    qint64 width = 0, height = 0;
    quint32 bits = 0, compression = 0, dataSize = 0;
    if (infoSize == 12) {   // the old OS/2 header
        if (head.size() < 26)
            return QStringLiteral("le fichier BMP est tronqué : son en-tête est incomplet");
        width = u16(head, 18);
        height = u16(head, 20);
        bits = u16(head, 24);
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108
               || infoSize == 124) {
        if (head.size() < 38)
            return QStringLiteral("le fichier BMP est tronqué : son en-tête est incomplet");
        width = static_cast<qint32>(u32(head, 18));
        height = static_cast<qint32>(u32(head, 22));
        bits = u16(head, 28);
        compression = u32(head, 30);
        dataSize = u32(head, 34);
    } else {
        return QStringLiteral("l'en-tête du fichier BMP est invalide");
    }
    height = std::abs(height);   // a negative height marks rows stored top-down
    if (width <= 0 || height == 0)
        return QStringLiteral("les dimensions inscrites dans le fichier BMP sont invalides");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return QStringLiteral("la profondeur de couleur inscrite dans le fichier BMP est invalide");
    if (dataOffset < 14 + infoSize || dataOffset > fileSize)
        return QStringLiteral("le fichier BMP est endommagé : ses pixels commenceraient hors du fichier");

    qint64 expected = 0;
    if (compression == 0 || compression == 3 || compression == 6)   // plain rows, or with bit masks
        expected = (width * bits + 31) / 32 * 4 * height;
    else if (compression == 1 || compression == 2)   // run-length coded: only the size the header gives
        expected = dataSize;
    const qint64 present = fileSize - dataOffset;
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

    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    const auto refuseIfTooLarge = [&](const QSize& size) {
        if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
            cannotRead(path, QStringLiteral("l'image est trop grande (%1 x %2 pixels, au-delà de %3 Mo)")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(QImageReader::allocationLimit()));
    };

    // The content, not the name, tells the type: a PNG named .bmp is still a PNG.
    // BMP files, the sheets this program saves, are checked and decoded here.
    if (file.peek(2) == "BM" && (limit <= 0 || file.size() <= limit)) {
        const QString defect = bmpDefect(file.peek(64), file.size());
        if (!defect.isEmpty())
            cannotRead(path, defect);
        refuseIfTooLarge(bmpSize(file.peek(64)));
        if (std::optional<QImage> fast = decodeBmp(file))
            return *std::move(fast);
        file.seek(0);
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        cannotRead(path, QStringLiteral("ce n'est pas une image d'un type connu"));
    if (format == "bmp") {
        const QString defect = bmpDefect(file.peek(64), file.size());
        if (!defect.isEmpty())
            cannotRead(path, defect);
    }
    refuseIfTooLarge(reader.size());
    const QImage picture = reader.read();
    if (picture.isNull())
        cannotRead(path, readerReason(reader.error()));
    return asSheetBitmap(picture);
}

void writeBmp(const QImage& picture, const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        cannotWrite(path, QStringLiteral("c'est un dossier"));
    if (!info.absoluteDir().exists())
        cannotWrite(path, QStringLiteral("le dossier « %1 » n'existe pas")
                              .arg(QDir::toNativeSeparators(info.absolutePath())));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, writeReason(file, path));
    const QByteArray bytes = encodeBmp24(picture);
    if (file.write(bytes) != bytes.size()) {
        // A short write without an error code is a full disk or a size limit.
        const QString reason = file.error() == QFileDevice::NoError
            ? QStringLiteral("l'écriture des données a échoué, le disque est peut-être plein")
            : writeReason(file, path);
        file.cancelWriting();
        cannotWrite(path, reason);
    }
    if (!file.commit())
        cannotWrite(path, writeReason(file, path));
}

} // namespace files
