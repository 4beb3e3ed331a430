// The seven measure templates and the 16-colour palette they are drawn in.
#include "tools/draw.h"
#include "tools/pictures.h"

#include <cstdlib>
#include <stdexcept>

namespace pictures {
namespace {

using namespace draw;

// Integer division rounded to nearest, halves away from zero.
int roundedDiv(int numerator, int denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const int half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// A division line: one grey pixel per column (the lines are all flatter than
// 45 degrees), and where it steps to the next row a silver pixel fills the
// corner on the side the true line passes closer to, which softens the stair.
void drawDivision(QImage& image, int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    if (dx <= 0 || std::abs(dy) > dx)
        throw std::logic_error("division lines run left to right and are flatter than 45 degrees");
    auto rowAt = [&](int x) { return y0 + roundedDiv((x - x0) * dy, dx); };
    // Distance of a pixel centre from the ideal line, scaled by the line's length.
    auto offLine = [&](int x, int y) { return std::abs(dy * (x - x0) - dx * (y - y0)); };

    for (int x = x0; x <= x1; ++x)
        image.setPixel(x, rowAt(x), kGrey);
    for (int x = x0; x < x1; ++x) {
        const int here = rowAt(x);
        const int next = rowAt(x + 1);
        if (here == next)
            continue;
        const QPoint ahead(x + 1, here);  // beside the next column's pixel
        const QPoint behind(x, next);     // beside this column's pixel
        const QPoint fill = offLine(ahead.x(), ahead.y()) <= offLine(behind.x(), behind.y()) ? ahead : behind;
        if (image.pixel(fill) == kWhite)
            image.setPixel(fill, kSilver);
    }
}

QImage emptyTemplate()
{
    QImage image(kTemplateWidth, kTemplateHeight, QImage::Format_RGB32);
    image.fill(kWhite);
    const int right = kTemplateWidth - 1;
    const int bottom = kTemplateHeight - 1;
    fillRect(image, 0, 0, right, 0, kBlack);
    fillRect(image, 0, bottom, right, bottom, kBlack);
    fillRect(image, 0, 0, 0, bottom, kBlack);
    fillRect(image, right, 0, right, bottom, kBlack);
    return image;
}

// Inner corners and centre of a template.
constexpr int kInLeft = 1;
constexpr int kInTop = 1;
constexpr int kInRight = kTemplateWidth - 2;   // 127
constexpr int kInBottom = kTemplateHeight - 2;  // 81
constexpr int kMidX = kTemplateWidth / 2;       // 64
constexpr int kMidY = kTemplateHeight / 2;      // 41

void drawRisingDiagonal(QImage& image)
{
    drawDivision(image, kInLeft, kInBottom, kInRight, kInTop);
}
}  // namespace

QList<QRgb> palette16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QImage templatePicture(int n)
{
    QImage image = emptyTemplate();
    switch (n) {
    case 1:
    case 6:
    case 7:
        return image;
    case 2:
        drawRisingDiagonal(image);
        return image;
    case 3:
        drawRisingDiagonal(image);
        drawDivision(image, kMidX, kMidY, kInRight, kInBottom);
        return image;
    case 4:
        // The same split as template 3, with the two one-beat chords first.
        return templatePicture(3).mirrored(true, true);
    case 5:
        drawRisingDiagonal(image);
        drawDivision(image, kInLeft, kInTop, kInRight, kInBottom);
        return image;
    default:
        return {};
    }
}

}  // namespace pictures
