#pragma once
// Keys: a song's tonic and mode, its key signature, the key its chords say when
// the song does not, and how a key spells the root of a chord by its function:
// sharps in sharp keys, flats in flat keys, the leading tone of a minor key and
// the roots of secondary dominants raised (C#°7 in D minor, F#7 in C), never a
// double sharp or flat, and C♭, F♭, E♯, B♯ only in the keys whose signature holds
// them.
#include <QString>
#include <QStringView>
#include <optional>

namespace chart {

struct Sheet;

enum class Accidentals { Sharps, Flats };

// How roots are named: C D E F G A B, or Do Ré Mi Fa Sol La Si as many French
// musicians write them (Ré also as "Re"; "Sib", "Do#", "Fa♯m7", "Ré/Fa#").
enum class Naming { Letters, Solfege };
// Which names are read as notes: letters alone, or solfège too. With both, a
// syllable comes first ("Do7" is C's chord), except "Fa" before "aug", "add" or
// "alt", which is F's chord ("Faug").
enum class Reading { Letters, LettersAndSolfege };

// A note as written: its letter and one accidental at most.
struct Spelled {
    int letter = 0;   // 0 = C, 1 = D, 2 = E, 3 = F, 4 = G, 5 = A, 6 = B
    int alter = 0;    // -1 flat, 0 natural, +1 sharp
    friend bool operator==(const Spelled&, const Spelled&) = default;
};
// Its pitch class, 0 = C ... 11 = B.
int pitchOf(const Spelled& note);

// A note's name at the start of a text ("Bb", "F♯", "Sol#", "Ré"), as read.
struct NoteName {
    Spelled note;
    int pitch = 0;        // its pitch class
    int length = 0;       // the characters it takes
    Naming naming = Naming::Letters;
    bool plainRe = false;   // "Re" written without its accent
};
std::optional<NoteName> readNote(QStringView s, Reading reading = Reading::Letters);

// A key: its tonic as written and its mode.
struct Key {
    Spelled tonic;
    bool minor = false;
    friend bool operator==(const Key&, const Key&) = default;
};

// The tonic's pitch class.
int tonicPitch(const Key& key);
// The key signature: sharps counted up, flats down, -7 to 7 ("F#m" 3, "Eb" -3).
int fifths(const Key& key);
// The key of that signature and mode (-7 to 7; others are brought into range
// by twelve fifths).
Key keyOfFifths(int fifths, bool minor);
// The usual key on that tonic: the signature with fewer accidentals, and of six,
// F# major and Eb minor.
Key usualKey(int tonicPitch, bool minor);

// "C", "Eb", "E♭", "F#m", "Bbm", "Gmin", "D-", "Cb", "A#m"; a key of more than
// seven accidentals reads as its enharmonic ("D#" is Eb). Nothing for what is
// not a key.
std::optional<Key> parseKey(const QString& name);
// "Db", "F#m", "Cb", "Ebm": as written, with # and b.
QString keyName(const Key& key);
// Flats for a signature of flats, sharps otherwise.
Accidentals accidentalsOf(const Key& key);
// The shorter way from one tonic to the other, -5 to +6 semitones.
int semitonesBetween(const Key& from, const Key& to);
// The usual key a tonic moved by `semitones` gives, in the same mode.
Key transposedKey(const Key& key, int semitones);

// What a chord's name says of its function, by its first letters after the root.
enum class ChordKind {
    Major,        // "", "maj7", "M7", "Δ", "6", "add9", "sus4"
    Minor,        // "m", "m7", "-7", "min", "mMaj7"
    Dominant,     // "7", "9", "13", "7b9", "7sus4", "alt"
    HalfDiminished,   // "ø", "m7b5", "Ø"
    Diminished,   // "°", "dim", "°7", "dim7"
    Augmented,    // "+", "aug", "7#5"
};
ChordKind kindOf(QStringView afterRoot);

// How `key` writes the root of a chord of `kind` on `pitch`: as the degree its
// function asks (a diminished chord as the leading tone of the chord above it),
// with no double accidental, and C♭, F♭, E♯, B♯ only where the signature holds
// them.
Spelled spellIn(const Key& key, int pitch, ChordKind kind);
// How a chord whose root is written `root` writes its slash bass on `pitch`: by
// its interval over the root (E7/G#, not E7/Ab), settled as spellIn() settles.
Spelled spellBass(const Key& key, const Spelled& root, int pitch);

// The key the chords of `s` say: the tonic and mode that best explain them,
// weighing each chord by its share of the measure (a chord that fits the key's
// scale, and the key's own tonic chord above all) with cadences onto the tonic,
// the first chord and the last one adding to it. Nothing when no chord is read.
std::optional<Key> keyFromChords(const Sheet& s, Reading reading = Reading::Letters);
// The song's key: the one it records ({key} in ChordPro, or chosen in the
// transposition window), else the one its chords say.
std::optional<Key> keyOf(const Sheet& s, Reading reading = Reading::Letters);

} // namespace chart
