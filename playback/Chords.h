#pragma once
// A chord name read as notes: its root, its bass and the pitch classes it sounds,
// and those notes voiced for the player's two instruments.
#include <QList>
#include <QString>
#include <optional>

namespace playback {

struct ChordNotes {
    int root = 0;          // pitch class, 0 = C
    int bass = 0;          // the slash bass when there is one, else the root
    QList<int> intervals;  // above the root, from 0, ascending, each once
    friend bool operator==(const ChordNotes&, const ChordNotes&) = default;
};

// "C", "Am7", "Dm7/F", "Eb79/Bb", "C#Ø", "FΔ", "G7b9", "Bbsus4", "A6/9", "Cdim7":
// a root A to G with # b ♯ ♭, the quality and its extensions, a slash bass when
// what follows the last '/' is a note alone. Nothing for what sounds no chord
// ("N.C.", "■", "%", "", "H7").
std::optional<ChordNotes> parseChord(const QString& name);

// MIDI keys of a chord as the player sounds it.
struct Voicing {
    int bass = 0;        // in the bass's octave, E1 to D#2 (28 to 39)
    QList<int> keys;     // close position around middle C, ascending
    friend bool operator==(const Voicing&, const Voicing&) = default;
};

// The bass note, and the chord's notes stacked upwards from the root placed
// between F#3 and F4 (54 to 65), each the next of its pitch class above the one
// before. Chords of more than four notes leave out their fifth, as a pianist does.
Voicing voice(const ChordNotes& chord);

} // namespace playback
