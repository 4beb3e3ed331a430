#pragma once
// A picture as filled rectangles, for a page that must stay sharp however it is
// rasterised: a rectangle's edges are snapped to whole device pixels by PDF
// renderers, where a stretched picture is smoothed into grey.
#include <QImage>
#include <QRect>
#include <QRgb>

#include <vector>

namespace ui {

struct ColourRect {
    QRect rect;     // in the picture's pixels
    QRgb colour;    // opaque
};

// Rectangles of one colour each that together cover every pixel of `picture`
// that is not white, each pixel once: the runs of one colour along a row, joined
// with the same run in the rows below. Grouped by colour.
std::vector<ColourRect> colourRects(const QImage& picture);

} // namespace ui
