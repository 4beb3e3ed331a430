#include "ui/ColourRects.h"

#include <algorithm>

namespace ui {

std::vector<ColourRect> colourRects(const QImage& picture)
{
    const QImage img = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    constexpr QRgb Opaque = 0xFF000000, White = 0xFFFFFFFF;
    std::vector<ColourRect> done;
    // Runs still growing downwards, left to right; and those of the row being read.
    std::vector<ColourRect> open, next;
    const int width = img.width();
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        next.clear();
        size_t k = 0;
        for (int x = 0; x < width;) {
            const QRgb c = row[x] | Opaque;
            int end = x + 1;
            while (end < width && (row[end] | Opaque) == c)
                ++end;
            if (c != White) {
                // Runs above that start left of this one cannot continue.
                for (; k < open.size() && open[k].rect.left() < x; ++k)
                    done.push_back(open[k]);
                if (k < open.size() && open[k].rect.left() == x && open[k].rect.right() == end - 1
                    && open[k].colour == c) {
                    ColourRect grown = open[k++];
                    grown.rect.setBottom(y);
                    next.push_back(grown);
                } else {
                    next.push_back({QRect(x, y, end - x, 1), c});
                }
            }
            x = end;
        }
        done.insert(done.end(), open.begin() + qsizetype(k), open.end());
        std::swap(open, next);
    }
    done.insert(done.end(), open.begin(), open.end());
    // One colour after the other, so that the page changes colour as seldom as it can.
    std::stable_sort(done.begin(), done.end(), [](const ColourRect& a, const ColourRect& b) {
        return a.colour < b.colour;
    });
    return done;
}

} // namespace ui
