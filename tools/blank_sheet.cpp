// The blank chord sheet as the file Grille.bmp stores it, with its 256-colour palette.
#include "tools/pictures.h"

namespace pictures {

QList<QRgb> palette256()
{
    QList<QRgb> colours = {qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),
                           qRgb(128, 128, 0),   qRgb(0, 0, 128),     qRgb(128, 0, 128),
                           qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(192, 220, 192),
                           qRgb(166, 202, 240)};
    // A colour cube filling the middle of the table.
    for (int i = 10; i <= 245; ++i)
        colours.append(qRgb(32 * (i % 8), 32 * ((i / 8) % 8), 64 * (i / 64)));
    colours += {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
                qRgb(0, 255, 0),     qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),
                qRgb(0, 255, 255),   qRgb(255, 255, 255)};
    return colours;
}

QImage blankSheet()
{
    // The window draws the same sheet at start-up: one drawing, stored here with
    // the palette it is known by.
    return sheet::blankSheet().convertToFormat(QImage::Format_Indexed8, palette256(), Qt::ThresholdDither);
}

}  // namespace pictures
