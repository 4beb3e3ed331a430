#pragma once
// Picture files in and out, through Qt's image reader and writer. Failures throw
// ui::Error with a French message that names the file and the reason.
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

namespace files {

// How many of a BMP file's first bytes bmpDefect() needs to see.
constexpr int BmpHeadBytes = 64;

// Why a BMP file whose first bytes are `head` and whose size is `fileSize` cannot
// be trusted, or an empty text when it may be read: a damaged header, pixels the
// file lacks (Qt's reader quietly makes up the rows a truncated BMP lacks), or a
// size beyond QImageReader's allocation limit at 32 bits a pixel.
QString bmpDefect(const QByteArray& head, qint64 fileSize);

// Reads any picture type Qt knows, chosen by content, as a Format_RGB32 bitmap;
// transparent parts become white. Refuses empty files, damaged BMPs and pictures
// larger than QImageReader's allocation limit would allow at 32 bits a pixel.
QImage readPicture(const QString& path);
// The same from an open device; `path` only names the file in messages.
QImage readPicture(QIODevice& file, const QString& path);

// Where the pixel rows of an uncompressed BMP file whose first bytes are `head`
// and whose size is `fileSize` end: what lies beyond belongs to no picture. -1 for
// any other file, one that bmpDefect() refuses or whose pixels are run-length
// coded.
qint64 bmpPixelsEnd(const QByteArray& head, qint64 fileSize);

// The BMP file `bmp` with `trailer` in place of whatever follows its pixels, and
// its file-size field counting the whole file. A file whose pixels' end is not
// known (see bmpPixelsEnd) comes back as it is.
QByteArray bmpWithTrailer(QByteArray bmp, const QByteArray& trailer);

// Writes `picture` as a 24-bit BMP file, whatever the name's extension,
// atomically: an existing file is replaced only once the new one is complete.
// A `trailer` follows the pixels (see bmpWithTrailer); the pixels and the
// headers but the file size are those of the file without it.
void writeBmp(const QImage& picture, const QString& path, const QByteArray& trailer = QByteArray());
// The bytes writeBmp puts in the file `path` (named in errors).
QByteArray bmpBytes(const QImage& picture, const QByteArray& trailer, const QString& path);
// `bytes` as the whole of the file `path`, replacing it only once all is written;
// throws ui::Error naming the file and the reason when it cannot be.
void writeFile(const QByteArray& bytes, const QString& path);

} // namespace files
