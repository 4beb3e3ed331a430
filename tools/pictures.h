// The program's built-in pictures: measure templates, the blank chord sheet,
// the movable signs, the button glyphs and the program's icon.
//
// Everything is drawn pixel by pixel, or with QPainter on a QImage, with no font
// and no paint device that needs a running GUI, so the generator can run
// headless during the build and always produces the same bytes.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

#include "sheet/Geometry.h"

namespace pictures {

// The sheet's geometry, as the program reads it: a template picture is one sheet
// cell with both of its grid lines.
inline constexpr int kTemplateWidth = sheet::TemplateWidth;
inline constexpr int kTemplateHeight = sheet::TemplateHeight;

// The standard 16-colour palette: black, dark red, dark green, olive, navy,
// purple, teal, grey, silver, red, lime, yellow, blue, magenta, aqua, white.
QList<QRgb> palette16();

// The default 256-colour palette the blank sheet is stored with.
QList<QRgb> palette256();

// Template n (1..7), 129 x 83, Format_RGB32. Templates 1, 6 and 7 are the same
// picture. Returns a null image for any other n.
QImage templatePicture(int n);

// The blank chord sheet of sheet::blankSheet(), Format_Indexed8 with
// palette256(): the file Grille.bmp that lies beside the program.
QImage blankSheet();

// A sign by its control name (BarG, BarD, BarG2, BarD2, BarG3, BarD3, Intro,
// Fin, fois1..fois4, C1, S1): Format_ARGB32, transparent pixels have alpha 0,
// all others are opaque. Returns a null image for an unknown name.
QImage sign(const QString& name);
QStringList signNames();

// A button glyph by its control name (Nouv, BMTA, Impri, Sav, SpeedButton1,
// Aid2, Annul, Retab): opaque Format_RGB32; the colour of the bottom-left pixel is the one the
// button masks away. Returns a null image for an unknown name.
QImage glyph(const QString& name);
QStringList glyphNames();

// The program's icon at one of iconSizes() pixels square (16 to 256):
// Format_ARGB32 with transparent corners. Null for any other size.
QImage icon(int size);
QList<int> iconSizes();

// Every picture the program carries, with the name of its PNG file: Img1.png ..
// Img7.png, <sign>.png, <glyph>.png, icon-<size>.png. The program knows each by
// that name without ".png" (mainwindow/BuiltInPictures.h).
struct Asset {
    QString fileName;
    QImage image;
    bool inProgram = true;   // false: only installed (the icon's large sizes)
};
QList<Asset> allAssets();

}  // namespace pictures
