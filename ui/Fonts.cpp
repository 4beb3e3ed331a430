#include "ui/Fonts.h"

#include <QGuiApplication>

#include <QStringList>

namespace ui {

QString substituteFamily(const QString& family)
{
    struct Map { const char* from; const char* to; };
    static const Map map[] = {
        // Tahoma's stand-in must keep its narrow spaces and digits: some captions align
        // text under pictures with runs of spaces.
        {"Tahoma", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Arial Rounded MT Bold", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Lucida Console", "DejaVu Sans Mono"},
        {"OCR A Std", "DejaVu Sans Mono"},
        {"Wingdings", "DejaVu Sans"},
    };
    for (const Map& m : map)
        if (family == QLatin1String(m.from))
            return QString::fromLatin1(m.to);
    return family;
}

QFont makeFont(const FontSpec& font)
{
    QFont f;
    const QString family = QString::fromLatin1(font.family);
    // One family: the faces chosen hold every character of the fixed texts, and for
    // other text Qt looks for a fallback face only when a character is missing.
    // Naming a fallback family here would make Qt sort every installed face at once
    // for each font, which is a good part of the start-up.
    f.setFamily(substituteFamily(family));
    f.setPixelSize(font.pixelHeight);
    // The rounded face is heavy by design; its stand-in needs bold to look alike.
    f.setBold(font.bold || family == QLatin1String("Arial Rounded MT Bold"));
    // On a scaled screen Qt drops the glyphs' hinting by default, which would
    // change the letters stamped into a sheet and saved: the desktop's usual
    // slight hinting is asked for by name there, so a sheet is the same pixels
    // whatever the screen.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0)
        f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

bool isSymbolFace(const QString& family)
{
    return family == QLatin1String("Wingdings");
}

QString symbolText(const QString& family, const QString& text)
{
    if (!isSymbolFace(family))
        return text;
    QString out = text;
    for (QChar& c : out)
        if (c == u'n')
            c = QChar(0x25A0);   // the symbol face's "n" is a filled square
    return out;
}

} // namespace ui
