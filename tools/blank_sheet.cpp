// The blank chord sheet and the 256-colour palette it is stored with.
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
    constexpr uint black = 0;
    constexpr uint white = 255;
    QImage image(kSheetWidth, kSheetHeight, QImage::Format_Indexed8);
    image.setColorTable(palette256());
    image.fill(white);
    const int gridBottom = kSheetTop + kSheetLines * kCellHeight;
    for (int j = 0; j <= kSheetLines; ++j) {
        const int y = kSheetTop + j * kCellHeight;
        for (int x = 0; x < kSheetWidth; ++x)
            image.setPixel(x, y, black);
    }
    for (int k = 0; k <= kSheetColumns; ++k) {
        const int x = k * kCellWidth;
        for (int y = kSheetTop; y <= gridBottom; ++y)
            image.setPixel(x, y, black);
    }
    return image;
}

}  // namespace pictures
