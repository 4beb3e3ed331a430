#pragma once
// The 216 chord names of the palette: 18 families over the same 12 roots.
#include <QString>
#include <QStringList>

namespace chords {

inline constexpr int Roots = 12;
inline constexpr int Families = 18;

// Entry k = 12 f + r is root r followed by the suffix of family f.
QStringList table();

} // namespace chords
