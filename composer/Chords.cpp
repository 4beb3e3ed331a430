/*
 * Builds the 216 palette names with families in the outer loop and roots inner, so entry 12f + r
 * holds family f over root r: entry 14 is "B" + "6/9", "B6/9".
 */
#include "composer/Chords.h"

namespace chords {

QStringList table()
{
    static const char* const roots[Roots] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    static const char* const suffixes[Families] = {"",  "6/9", "m",  "9",    "m6", "m9",    "5",     "11",  "6",
                                                   "13", "7",  "sus2", "m7", "sus4", "7sus4", "aug", "M7", "dim"};
    QStringList names;
    names.reserve(Roots * Families);
    for (const char* suffix : suffixes)
        for (const char* root : roots)
            names << QString::fromLatin1(root) + QString::fromLatin1(suffix);
    return names;
}

} // namespace chords
