/*
 * Reads and writes uncompressed BMP files directly, bypassing Qt's image plugins. encodeBmp24
 * turns any QImage into a 24-bit file, packing each row with pack24. bmpSize reads only the
 * header. decodeBmp checks the headers, then reads the palette, then the pixels in bands, turning
 * each stored row into a Format_RGB32 scan line. The 24-bit converters use an SSSE3 path when the
 * processor has it, and a byte loop finishes what that path leaves.
 */
#include "files/Bmp.h"

#include <QBuffer>

#include <QtEndian>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define HAVE_X86_SIMD 1
#endif

namespace files {

namespace {
// The file header is 14 bytes and the info header 40, so in files written here the pixels start at
// byte 54.
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

template <class T>
T le(const QByteArray& b, qsizetype at)
{
    // The caller must have checked that `b` holds `sizeof(T)` bytes from `at`; each read here
    // follows a size check on the head.
    return qFromLittleEndian<T>(b.constData() + at);
}

#ifdef HAVE_X86_SIMD
// Four pixels a step; a load takes 16 bytes for the 12 it uses, so the steps stop
// two pixels before the end of the row and the caller finishes it.
__attribute__((target("ssse3"))) int expand24Ssse3(const uchar* row, QRgb* out, int width)
{
    // Places each pixel's three bytes in a four-byte lane and zeroes the fourth byte with index
    // -1, so the OR with `alpha` sets it to 0xFF.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    // With width 10 the steps run at x = 0 and x = 4 and return 8; the load at x = 4 reads bytes
    // 12 to 27 of a 30-byte row.
    for (; x + 6 <= width; x += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_shuffle_epi8(in, spread), alpha));
    }
    return x;
}

// Four pixels a step; a store writes 16 bytes for the 12 it fills, so the steps
// stop two pixels before the end of the row and the caller finishes it.
__attribute__((target("ssse3"))) int pack24Ssse3(const QRgb* in, uchar* row, int width)
{
    // Keeps bytes 0 to 2 of each pixel (blue, green, red), drops byte 3 and zeroes the last four
    // lanes.
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // A store at x touches bytes 3x to 3x + 15, which lie inside the row whenever x + 6 <= width,
    // since the row holds 3·width bytes.
    for (; x + 6 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 3 * x), _mm_shuffle_epi8(p, gather));
    }
    return x;
}
#endif

template <class T>
void put(QByteArray& b, qsizetype at, T v)
{
    qToLittleEndian<T>(v, b.data() + at);
}
// 32-bit pixels to blue, green, red bytes: each pixel drops its alpha byte.
void pack24(const QRgb* in, uchar* row, int width)
{
    int x = 0;
#ifdef HAVE_X86_SIMD
    // Checked at run time, so the same binary runs on processors without SSSE3; the loop below
    // then starts at 0.
    if (__builtin_cpu_supports("ssse3"))
        x = pack24Ssse3(in, row, width);
#endif
    for (; x < width; ++x) {
        const QRgb p = in[x];
        row[3 * x] = uchar(qBlue(p));
        row[3 * x + 1] = uchar(qGreen(p));
        row[3 * x + 2] = uchar(qRed(p));
    }
}

// Blue, green, red bytes to 32-bit pixels with full alpha: BMP keeps its bytes in
// the order a 32-bit pixel has in memory, so each pixel only gains its alpha byte.
void expand24(const uchar* row, QRgb* out, int width)
{
    int x = 0;
#ifdef HAVE_X86_SIMD
    if (__builtin_cpu_supports("ssse3"))
        x = expand24Ssse3(row, out, width);
#endif
    for (; x < width; ++x)
        out[x] = 0xFF000000u | (quint32(row[3 * x + 2]) << 16) | (quint32(row[3 * x + 1]) << 8) | row[3 * x];
}

} // namespace

QByteArray encodeBmp24(const QImage& picture)
{
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    // Rows are padded to a multiple of 4 bytes: width 5 takes 15 bytes, stored in 16.
    const qsizetype stride = (qsizetype(w) * 3 + 3) & ~qsizetype(3);
    const qsizetype offset = FileHeaderSize + InfoHeaderSize;
    // Zero-filled, so row padding and the header fields not set below (compression 0 meaning
    // uncompressed, the colour counts) are zero.
    QByteArray out(offset + stride * h, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put<quint32>(out, 2, quint32(out.size()));
    put<quint32>(out, 10, quint32(offset));
    put<quint32>(out, 14, InfoHeaderSize);
    put<qint32>(out, 18, w);
    // A positive height marks the rows as bottom-up, which is why row y comes from scan line h - 1
    // - y.
    put<qint32>(out, 22, h);
    put<quint16>(out, 26, 1);
    put<quint16>(out, 28, 24);
    put<quint32>(out, 34, quint32(stride * h));
    put<qint32>(out, 38, src.dotsPerMeterX());
    put<qint32>(out, 42, src.dotsPerMeterY());
    auto* pixels = reinterpret_cast<uchar*>(out.data()) + offset;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
        uchar* row = pixels + stride * y;
        pack24(in, row, w);
    }
    return out;
}

QSize bmpSize(const QByteArray& head)
{
    if (head.size() < FileHeaderSize + InfoHeaderSize || head[0] != 'B' || head[1] != 'M'
        || le<quint32>(head, 14) < InfoHeaderSize)
        return QSize();
    const qint32 width = le<qint32>(head, 18), height = le<qint32>(head, 22);
    // INT32_MIN is refused because negating it overflows; a negative height marks top-down rows.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return QSize();
    return QSize(width, height < 0 ? -height : height);
}

std::optional<QImage> decodeBmp(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return decodeBmp(buffer);
}

std::optional<QImage> decodeBmp(QIODevice& file)
{
    const qint64 start = file.pos();
    const qint64 size = file.size() - start;
    // peek leaves the position where it was, so the read of `offset` bytes below takes these
    // headers again.
    const QByteArray head = file.peek(FileHeaderSize + InfoHeaderSize);
    if (head.size() < FileHeaderSize + InfoHeaderSize || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const quint32 offset = le<quint32>(head, 10);
    const quint32 infoSize = le<quint32>(head, 14);
    const qint32 width = le<qint32>(head, 18);
    const qint32 rawHeight = le<qint32>(head, 22);
    const quint16 bits = le<quint16>(head, 28);
    const quint32 compression = le<quint32>(head, 30);
    if (infoSize < InfoHeaderSize || compression != 0 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
        return std::nullopt;
    if (bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const qint64 height = topDown ? -qint64(rawHeight) : rawHeight;
    // Bits per row rounded up to whole 4-byte words: width 5 at 8 bits gives (40 + 31) / 32 * 4 =
    // 8 bytes.
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    // Every pixel byte must be there before the image is allocated, and the part read whole before
    // the pixels stays under 64 KiB.
    if (offset < FileHeaderSize + infoSize || qint64(offset) + stride * height > size || offset > (1 << 16))
        return std::nullopt;

    // Everything before the pixels: headers and palette.
    const QByteArray front = file.read(offset);
    if (front.size() != qsizetype(offset))
        return std::nullopt;
    QRgb palette[256];
    if (bits == 8) {
        // The colours-used field; 0 means the full 256 entries.
        quint32 colours = le<quint32>(front, 46);
        if (colours == 0 || colours > 256)
            colours = 256;
        const qint64 at = FileHeaderSize + qint64(infoSize);
        if (at + 4 * qint64(colours) > offset)
            return std::nullopt;
        // Indices past the listed colours read as black.
        std::fill(std::begin(palette), std::end(palette), qRgb(0, 0, 0));
        for (quint32 i = 0; i < colours; ++i) {
            const auto* c = reinterpret_cast<const uchar*>(front.constData() + at + 4 * i);
            // Entries are stored blue, green, red, reserved.
            palette[i] = qRgb(c[2], c[1], c[0]);
        }
    }

    QImage img(width, int(height), QImage::Format_RGB32);
    // A null image means QImage could not allocate one this large.
    if (img.isNull())
        return std::nullopt;
    // A band of rows small enough to stay in the processor's cache.
    const int band = int(std::max<qint64>(1, (256 * 1024) / stride));
    QByteArray buffer(qsizetype(stride * band), Qt::Uninitialized);
    for (int first = 0; first < img.height(); first += band) {
        const int rows = std::min<int>(band, img.height() - first);
        if (file.read(buffer.data(), stride * rows) != stride * rows)
            return std::nullopt;
        for (int r = 0; r < rows; ++r) {
            const int stored = first + r;   // rows in file order
            const auto* row = reinterpret_cast<const uchar*>(buffer.constData()) + stride * r;
            // Top-down rows land where they are read; bottom-up ones fill the image from its last
            // line up.
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(topDown ? stored : int(height - 1 - stored)));
            switch (bits) {
            case 8:
                for (int x = 0; x < width; ++x)
                    out[x] = palette[row[x]];
                break;
            case 24:
                expand24(row, out, width);
                break;
            default:
                for (int x = 0; x < width; ++x) {
                    quint32 p;
                    std::memcpy(&p, row + 4 * x, sizeof p);
                    // Bytes B, G, R, X read little-endian give 0xXXRRGGBB; the OR forces alpha to
                    // 0xFF, so the fourth byte is ignored.
                    out[x] = 0xFF000000u | qFromLittleEndian(p);
                }
                break;
            }
        }
    }
    return img;
}

} // namespace files
