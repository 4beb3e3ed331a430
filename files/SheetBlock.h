#pragma once
// The chords of a saved sheet, kept in the picture file itself.
//
// A sheet is saved as a 24-bit BMP picture. After the picture's last pixel row the
// file carries a block with what each cell was stamped from (its measure: template,
// chords, signs and labels) and the header texts, so that a sheet loaded back
// knows its chords again. The picture stays the document: every record carries a
// check value of its cell's pixels as saved, and a cell whose pixels no longer
// match (another program drew over it) is picture only when loaded.
//
// Where the block sits: right after the pixel array, where the pixel rows that
// the headers announce end. The BMP file header's size field (bytes 2 to 5)
// counts the whole file, block included, as it must: ImageMagick warns about a
// file longer than that field says. Every BMP reader takes the pixels from the
// offset and the sizes the headers give and ignores what follows, so Qt,
// ImageMagick, Pillow and any other reader see the same picture as without the
// block. The block must not start with "BM": ImageMagick would take it for a
// second picture in the file.
//
// The block, all numbers little-endian:
//
//   offset  size  field
//   0       8     magic: the bytes "HMBLOC\r\n" (48 4D 42 4C 4F 43 0D 0A)
//   8       4     format version: 1, or 2 when a sheet line has a right margin or
//                 the sheet records its key
//   12      4     payload length N, at most BlockPayloadLimit (1 MiB)
//   16      8     check value of the payload (see "check values" below)
//   24      N     payload
//
// The block ends where the file ends: 24 + N bytes after the pixel array.
//
// Payload of version 1; a text is a u32 byte length followed by that many bytes
// of UTF-8:
//
//   u8    sheet lines used, 1 to 8
//   u64   check value of the header band: rows 0 to 26, columns 0 to 1024
//   u8    header texts present: bit 0 title, bit 1 author, bit 2 measure and
//         tempo; the other bits 0
//   text  title, author, measure and tempo, each only when present, in that order
//   u8    recorded cells, 0 to 64, then for each cell, by increasing index:
//     u8    index: line * 8 + column
//     u64   check value of the cell: the 128 x 82 pixels at column * 128,
//           27 + line * 82 (its left and top grid lines included)
//     u8    template, 1 to 7
//     u8    chords: as many as the template has slots (none for 6 and 7)
//     text  each chord, in the slots' reading order
//     u16   signs and labels over the measure, then for each, in the order laid:
//       text  its item's name ("BarG2", "fois1", "Sup"...)
//       i32   its left less the template's left
//       i32   its top less the template's top
//       text  what a text label shows; empty for a sign
//
// The payload of version 1 ends with the last cell; nothing may follow it.
// Version 2 is version 1 followed by the sheet lines' right margins and the key:
//
//   u8    margins, 0 to 8, then for each, by increasing line:
//     u8    sheet line, 0 to 7
//     text  its right margin, not empty
//   u8    1 when the key follows, 0 when the sheet records none; then
//     u8    the tonic's letter, 0 = C ... 6 = B
//     u8    its accidental plus one: 0 flat, 1 natural, 2 sharp
//     u8    1 for a minor key, 0 for a major one
//         (a key of more than seven sharps or flats is refused)
//
// with at least a margin or the key. A sheet with neither is written as version
// 1, byte for byte as before, which every earlier program reads; both versions
// are read.
//
// Check values: the first 8 bytes of the BLAKE2b digest of 32 bytes (RFC 7693,
// no key; Python's hashlib.blake2b(data, digest_size=32)), read as a
// little-endian u64, so stored as the digest's first 8 bytes. The payload's is
// the digest of the payload's bytes. An area of the picture's is the digest of
// its pixels, row by row from the top, left to right, each pixel as three bytes:
// red, green, blue. They catch damage and change, not forgery: BLAKE2b rather
// than SHA-256 because it is four times faster here, and a sheet's 64 cells are
// 2 MB of pixels.
//
// Bytes after the pixels that do not begin with the magic (or, fewer than 8, with
// its first bytes) are no block: the file is a plain picture. Otherwise reading
// refuses the whole block, and reports it, for a block cut short, an unknown
// version, a payload longer than the limit, a length that does not end the block
// at the file's end, a wrong check value of the payload, or a payload that does
// not read as above to its exact end (unknown items, a wrong count of chords,
// broken UTF-8...). The picture is read as it would be without the block in every
// case.
#include "chart/Measure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace files {

inline constexpr QByteArrayView BlockMagic("HMBLOC\r\n");
inline constexpr quint32 BlockVersion = 1;
inline constexpr quint32 BlockVersionWithMargins = 2;
inline constexpr int BlockHeadBytes = 24;
inline constexpr qint64 BlockPayloadLimit = 1 << 20;

// The check value of `area` of `picture`; none when the area is empty or not
// wholly inside the picture.
std::optional<quint64> pixelCheck(const QImage& picture, const QRect& area);

// The block for the records of `sheet` and its header texts, with the check values
// of `saved`, the picture as it is written to the file. Only valid measures whose
// cells lie wholly inside `saved` are kept, and the header texts only when its
// header band does. Empty when the records would pass the size limit (a sheet is
// then saved as a plain picture).
QByteArray sheetBlock(const chart::Sheet& sheet, const QImage& saved);

// What the bytes after a picture's pixels say.
struct SavedRecords {
    enum class Status {
        None,      // no block: a plain picture
        Valid,     // the block was read
        Damaged,   // a block that cannot be trusted; nothing of it is used
    };
    Status status = Status::None;
    // Valid: the records of the cells whose pixels match the picture, the header
    // texts when the header band matches it, and the sheet lines used.
    chart::Sheet sheet;
    int pictureOnly = 0;         // Valid: recorded cells whose pixels changed since the save
    bool headerChanged = false;  // Valid: the header band changed since the save
    QString note;                // Damaged: a short French note naming the file and the fault
};

// The records of the picture file whose bytes are `file`, checked against
// `picture`, the picture read from it. `path` names the file in the note.
SavedRecords readSheetBlock(const QByteArray& file, const QImage& picture, const QString& path);
// The same, reading only the file's headers and what follows its pixels.
SavedRecords readSheetBlock(const QString& path, const QImage& picture);

} // namespace files
