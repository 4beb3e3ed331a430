#pragma once
// Fonts by the names the layout uses, mapped onto faces that a Linux desktop has.
#include <QFont>
#include <QString>

namespace ui {

struct FontSpec {
    const char* family = "Tahoma";
    int pixelHeight = 11;
    bool bold = false;
};

// The face that stands in for `family`; unknown names pass through unchanged.
QString substituteFamily(const QString& family);
QFont makeFont(const FontSpec& font);
// Whether `family` is a symbol face, one that draws letters as pictures.
bool isSymbolFace(const QString& family);
// The characters that show a symbol face's pictures in an ordinary face.
QString symbolText(const QString& family, const QString& text);

} // namespace ui
