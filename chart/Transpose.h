#pragma once
// Moving chords up or down by semitones: the root and a slash bass move, the rest
// of the name stays as typed ("Eb79/Bb" up a tone is "F79/C", "C#Ø" keeps its Ø).
#include "chart/Measure.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace chart {

enum class Accidentals { Sharps, Flats };

// How roots are named: C D E F G A B, or Do Ré Mi Fa Sol La Si as many French
// musicians write them (Ré also as "Re"; "Sib", "Do#", "Fa♯m7", "Ré/Fa#").
enum class Naming { Letters, Solfege };
// Which names the functions below read as notes: letters alone, or solfège too.
// Letters alone by default, as before solfège was read ("Sol7" stays as typed,
// "Do7" is D's chord). With both, a syllable comes first ("Do7" is C's chord),
// except "Fa" before "aug", "add" or "alt", which is F's chord ("Faug").
enum class Reading { Letters, LettersAndSolfege };

// `name` moved by `semitones` (taken modulo 12), every moved note spelled with
// sharps or flats; a note without an accidental comes out without one when it
// can. A name that does not start with a note letter A to G ("N.C.", "%", "■",
// "") comes back unchanged, as does anything after a '/' that is not a note
// alone ("A6/9"). In a name that writes ♯ or ♭ anywhere, the moved notes take
// those signs too; otherwise # and b. A rest that starts with an accidental of
// its own ("Bbb") may join a natural root moved before it and read as another.
// Reading solfège, a note comes out in the naming it was written in ("Ré7" up a
// tone is "Mi7", "Re7" keeps "Re" where D comes out).
QString transposeChord(const QString& name, int semitones, Accidentals spelling, Reading reading = Reading::Letters);

// Whether transposeChord moves `name`: it starts with a note letter A to G (or,
// reading solfège, a syllable).
bool moves(const QString& name, Reading reading = Reading::Letters);

// The naming of a chord's root, reading both; nothing for what is no chord.
std::optional<Naming> namingOf(const QString& name);
// The chord with its root and slash bass named by `naming`, their accidentals and
// the rest as written ("Bbm7/F" is "Sibm7/Fa", "Ré♯7" is "D♯7"); what is no chord
// comes back unchanged. Each measure's chords, or the sheet's, for showing and
// exporting a sheet in either naming.
QString named(const QString& name, Naming naming);
Measure named(const Measure& m, Naming naming);
Sheet named(const Sheet& s, Naming naming);
// The naming most chords of `s` are written in; letters when as many are
// written either way, or none.
Naming namingOf(const Sheet& s);
// The chord names of `s` that transposing leaves as they are although they are
// chords: those that start with a letter other than a note A to G ("H7", "cm7",
// "Do7"), each once, in reading order. Names without a letter ("%", "■", "") and
// "N.C." are no chords to move.
QStringList unreadChords(const Sheet& s, Reading reading = Reading::Letters);
// The recorded measures of `s` with at least one chord that moves.
int movingMeasures(const Sheet& s, Reading reading = Reading::Letters);

// Every chord of the measure or the sheet moved; templates, signs, labels, the
// margins and the header stay.
Measure transposed(const Measure& m, int semitones, Accidentals spelling, Reading reading = Reading::Letters);
Sheet transposed(const Sheet& s, int semitones, Accidentals spelling, Reading reading = Reading::Letters);

// A key: its tonic as a pitch class (0 = C, 1 = C# or Db ... 11 = B) and its mode.
struct Key {
    int tonic = 0;
    bool minor = false;
    friend bool operator==(const Key&, const Key&) = default;
};

// "C", "Eb", "E♭", "F#m", "Bbm", "Gmin"; nothing for what is not a key.
std::optional<Key> parseKey(const QString& name);
// The usual name of a key, the one with fewer accidentals in its signature
// ("Db", "F#", "Ebm", "G#m").
QString keyName(const Key& key);
// How a key writes its notes: flats in F, Bb, Eb, Ab, Db and in D, G, C, F, Bb, Eb
// minor, sharps everywhere else.
Accidentals accidentalsOf(const Key& key);
// The shorter way from one tonic to the other, -5 to +6 semitones.
int semitonesBetween(const Key& from, const Key& to);
Key transposedKey(const Key& key, int semitones);
// The sheet's key as its last chord says it (root, and minor when it is one);
// nothing when it holds no chord with a note letter.
std::optional<Key> keyOf(const Sheet& s, Reading reading = Reading::Letters);
// The spelling "by the key": that of the key the sheet reaches when moved by
// `semitones`; sharps when its key is not known.
Accidentals keySpelling(const Sheet& s, int semitones, Reading reading = Reading::Letters);

} // namespace chart
