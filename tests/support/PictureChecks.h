#pragma once
// Small checks on the built-in pictures, shared by the picture suites.
#include "render/BuiltInPictures.h"

#include <QImage>
#include <QString>
#include <QtTest>

#include <functional>

namespace testing::pictures {

inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kGrey = qRgb(128, 128, 128);
inline constexpr QRgb kSilver = qRgb(192, 192, 192);
inline constexpr QRgb kClear = qRgba(0, 0, 0, 0);

// A built-in picture as the window gets it; `name` as the generator's PNG files
// are named ("Img1.png").
inline QImage load(const QString& name)
{
    return render::builtInPicture(QString(name).remove(QLatin1String(".png")));
}

inline QString describe(QRgb c)
{
    return QString("(%1, %2, %3, a%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Transparent pixels compare equal whatever their colour part.
inline bool sameColour(QRgb a, QRgb b)
{
    if (qAlpha(a) == 0 || qAlpha(b) == 0)
        return qAlpha(a) == qAlpha(b);
    return a == b;
}

// First pixel where two pictures differ, as text, or an empty string.
inline QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QString("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (!sameColour(actual.pixel(x, y), expected.pixel(x, y)))
                return QString("pixel (%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(describe(actual.pixel(x, y)), describe(expected.pixel(x, y)));
        }
    }
    return {};
}

inline int countPixels(const QImage& image, const std::function<bool(QRgb)>& matches)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace testing::pictures
