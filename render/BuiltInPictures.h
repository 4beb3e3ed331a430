#pragma once
// The pictures the program carries (measure templates, signs, button glyphs, its
// icon), drawn by the generator in tools/ at build time and compiled into the
// program as pixels: showing them decodes nothing.
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace render {

// The picture stored under `name` ("Img1", "BarG", "Nouv", "icon-32"...):
// Format_ARGB32_Premultiplied when it has transparent pixels, Format_RGB32
// otherwise. Its pixels are the program's own, read-only: changing the picture
// changes a copy. Null for an unknown name.
QImage builtInPicture(const QString& name);

// How the generator stores them (its output, generated/BuiltInPictures.cpp).
struct StoredPicture {
    const char* name;
    int width;
    int height;
    bool transparent;
    const quint32* pixels;   // rows top to bottom, premultiplied when transparent
};
extern const StoredPicture storedPictures[];
extern const int storedPictureCount;

} // namespace render
