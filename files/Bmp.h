#pragma once
// A direct BMP codec for the pictures this program writes and the common kinds it
// reads back: uncompressed 8 bits with a palette, 24 and 32 bits. Qt's own codec
// handles every other kind, but goes pixel by pixel through generic code and is
// several times slower on a full sheet.
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <optional>

namespace files {

// The picture as a 24-bit BMP file, rows stored bottom-up.
QByteArray encodeBmp24(const QImage& picture);

// Width and height a BMP file's header announces, or an invalid size when `head`
// is not the start of a BMP file with a header this codec reads.
QSize bmpSize(const QByteArray& head);

// The picture in `data` as Format_RGB32, or nothing when `data` is not a BMP of a
// kind handled here or does not hold all its pixels (the caller then asks Qt).
std::optional<QImage> decodeBmp(const QByteArray& data);
// The same, read from the start of `file` a band of rows at a time, so that the
// file's bytes never need a buffer of their own.
std::optional<QImage> decodeBmp(QIODevice& file);

} // namespace files
