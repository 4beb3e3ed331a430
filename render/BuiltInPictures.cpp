/*
 * Finds a compiled-in picture by name with a linear search and wraps its stored pixels in a
 * QImage, decoding nothing.
 */
#include "render/BuiltInPictures.h"

namespace render {

QImage builtInPicture(const QString& name)
{
    for (int i = 0; i < storedPictureCount; ++i) {
        const StoredPicture& p = storedPictures[i];
        // Names match exactly and the first match wins; each row spans width times four bytes, one
        // quint32 per pixel.
        if (name == QLatin1String(p.name))
            return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, qsizetype(p.width) * 4,
                          p.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    return {};
}

} // namespace render
