// Lettering for the indication signs: a small bold bitmap font, 8 pixels high.
#pragma once

#include <QImage>
#include <QtGui/qrgb.h>

#include <optional>
#include <string_view>

namespace pictures::lettering {

inline constexpr int kLetterHeight = 8;

struct LetterColours {
    QRgb ink;
    QRgb smooth;
    QRgb pale;
    // When set, the lower and right edges of each stroke take this darker
    // shade, which gives small bold letters some body.
    std::optional<QRgb> shade = std::nullopt;
};

// Sets text centred in the band [left, right] x [top, top + 7] of image; throws
// when it does not fit or uses a character the font lacks.
void drawText(QImage& image, std::string_view text, int left, int right, int top, const LetterColours& colours);

}  // namespace pictures::lettering
