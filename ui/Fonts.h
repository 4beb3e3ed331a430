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
// Symbol faces draw letters as pictures; this gives the character that shows the
// same picture in an ordinary face.
QString symbolText(const QString& family, const QString& text);

} // namespace ui
