#pragma once
// Moving chords up or down by semitones: the root and a slash bass move, the rest
// of the name stays as typed ("Eb79/Bb" up a tone is "F79/C", "C#Ø" keeps its Ø).
#include "chart/Key.h"
#include "chart/Measure.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace chart {

// Accidentals, Naming, Reading and the keys: chart/Key.h.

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
// margins and the header stay. A key the sheet records moves with it.
Measure transposed(const Measure& m, int semitones, Accidentals spelling, Reading reading = Reading::Letters);
Sheet transposed(const Sheet& s, int semitones, Accidentals spelling, Reading reading = Reading::Letters);

// The same, each chord spelled in `key`, the key reached: its root as spellIn()
// writes a chord of its kind there, a slash bass by its interval over the root.
// A sheet that records its key records `key` instead.
QString transposeChord(const QString& name, int semitones, const Key& key, Reading reading = Reading::Letters);
Measure transposed(const Measure& m, int semitones, const Key& key, Reading reading = Reading::Letters);
Sheet transposed(const Sheet& s, int semitones, const Key& key, Reading reading = Reading::Letters);

// The spelling "by the key": that of the key the sheet reaches when moved by
// `semitones`; sharps when its key is not known.
Accidentals keySpelling(const Sheet& s, int semitones, Reading reading = Reading::Letters);

} // namespace chart
