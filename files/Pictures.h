#pragma once
// Picture files in and out. Failures throw ui::Error with a French message that
// names the file and the reason.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace files {

// Why a BMP file whose first bytes are `head` and whose size is `fileSize` cannot
// be trusted, or an empty text when it holds every pixel its header announces.
// (Qt's reader quietly makes up the rows a truncated BMP lacks.)
QString bmpDefect(const QByteArray& head, qint64 fileSize);

// Reads any picture type Qt knows, chosen by content, as a Format_RGB32 bitmap;
// transparent parts become white. Refuses damaged BMPs and pictures larger than
// QImageReader's allocation limit would allow at 32 bits a pixel.
QImage readPicture(const QString& path);

// Writes `picture` as a BMP file, whatever the name's extension, atomically: an
// existing file is replaced only once the new one is complete.
void writeBmp(const QImage& picture, const QString& path);

} // namespace files
