#pragma once
// Chord grids as text, the way musicians write them in ChordPro's grid sections:
//
//   {title: Autumn Leaves}
//   {start_of_grid}
//   A |: Cm7 . . . | F7 . . . | BbM7 . . . | EbM7 . . . :|
//   {end_of_grid}
//
// Bars: | || |. |: :| :|: and voltas |1 .. |4 (also :|2). Between bars, one token
// per beat: a chord, "." an empty beat, "/" the chord played again, "C~G" two
// chords in one beat; "%" alone is the same measure again (template 6), "N.C."
// alone a measure of silence (template 7), "." alone an empty cell. The beats
// choose the template: one chord -> 1, 2+2 -> 2, 2+1+1 -> 3, 1+1+2 -> 4,
// 1+1+1+1 -> 5; chords written without any beat mark take 1, 2, 3 or 5 by their
// number. Words before a line's first bar: Intro, Fin/Fine, Coda, Segno become
// those signs on the line's first measure, other words a text label there.
// Measures run eight to a sheet line; an empty text line starts a new one.
// {title}, {artist} or {composer}, {tempo} and {time} fill the header; lines
// outside the first grid section are ignored (a text without any grid section is
// all grid).
#include "chart/Measure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace chart {

// Longer texts are refused before anything else is read: a grid of 64 measures
// is a few kilobytes, a whole song file some tens.
inline constexpr qsizetype MaxTextLength = 1'000'000;

struct Error {
    QString message;    // French, naming the line and the measure
    int line = 1;       // of the text, from 1
    int measure = 1;    // on that line, from 1
    int position = 0;   // where the fault starts, in characters of the text
    int length = 0;     // how many characters it covers
};

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

// The suffixes ChordPro files go by, without the dot, in lower case.
QStringList chordProSuffixes();

// A grid text as typed, or a whole ChordPro song.
Result<Sheet> readGrid(const QString& text);
// A file's bytes: UTF-8 (or Latin-1 when it is not), UTF-16 or UTF-32 with a byte
// order mark. Binary data and texts over MaxTextLength are refused first.
Result<Sheet> readGridFile(const QByteArray& bytes);
// One measure, as typed into a cell: "C . G7 .", "|: Dm7 G7 :|", "Coda | C |".
// The bars around it may be left out.
Result<Measure> readMeasure(const QString& text);

// The sheet as grid text that reads back as the same sheet: header directives,
// then one grid section, a sheet line per text line, an empty line between them.
// What the grid cannot say is not written: where a mouse laid a sign (it reads
// back where the grid lays it), nor a chord with spaces or '~' in it.
QString writeGrid(const Sheet& sheet);
// The sheet as a ChordPro file: writeGrid's text, with the cells `pictureOnly`
// names (line * 8 + column) written as empty measures, in their places, and named
// in a comment above the grid: their chords are not known.
QString writeChordPro(const Sheet& sheet, const QList<int>& pictureOnly);
// One measure as readMeasure reads it back.
QString writeMeasure(const Measure& m);

} // namespace chart
