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
// The sheet has one double bar sign: "|." reads as "||" and is written so.
// Bars may touch the chords ("|Cm7|F7:|"); a word whose only bar is its start
// ("|x") is an unknown bar. "| |", two bars with nothing between, is an empty
// measure, as "| . |" is.
// Words after a line's last bar, once a measure closed on it, are the line's
// right margin ("x4", "repeat"): kept as text in Sheet::margins, except Fin/Fine
// and Coda, which put their sign on the line's last measure; a quoted word is
// text. A line whose only measure has no closing bar ("| C . . .") still reads
// it as a measure.
// A grid written the ChordPro way is a sheet line to a text line: inside a
// section opened bare ({start_of_grid}), with properties ({start_of_grid
// shape="4x4" label="Intro"}) or with a shape that leaves room for margins
// ({start_of_grid: 1+4x4+1}), and in any grid with a right margin, every text
// line starts a new sheet line. Elsewhere (a grid typed without a section, or
// opened with an older bare value, {sog: 4x4}) measures run on, eight to a sheet
// line, and an empty text line starts a new one. Past eight, measures always
// run on to the next sheet line. The
// opening's label ({start_of_grid label="Verse"}, or the words after an older
// shape, {start_of_grid: 4x4 Verse}, or all of an older value that is no shape)
// is a label on the first line's first measure, before its margin words.
// {title}, {artist} or {composer}, {tempo} and {time} fill the header, {key}
// ("G", "Bb", "F#m") gives the song's key (written back as keyName() names it), and
// {x_sheet_lines: N} the sheet's line count when its last lines hold nothing;
// lines outside the first grid section are ignored (a text without any grid
// section is all grid).
//
// Quoting. A token that starts with '"' runs to the next '"' not escaped, spaces
// included, and must end there or at a space. Inside, \" is '"', \\ is '\',
// and \uXXXX (four hex digits) the UTF-16 unit XXXX; no other '\' is read. A
// quoted token is a chord name or label word taken as it stands, never a beat,
// bar, sign or special measure: "C G", "%", "N.C.", "Intro", "|1", "". A
// directive's whole value may be quoted the same way ({title: " Été "}), and is
// taken as written when it is not one well-formed quoted text.
//
// Annotations. A token "*word" or *"text" at the start of a measure, before its
// chords, sets what a margin word would on that measure: *Intro *Fin *Coda
// *Segno, *|| a double bar on its left edge, anything else (quoted: always) its
// label. They let a measure in the middle of a line carry what a margin carries.
//
// The writer quotes what would read otherwise (a chord with a space, "~", '|'
// or a leading '"', '*' or ':', a beat mark, "%%", an empty name, a name with
// control characters, "%" or "N.C." alone in a measure; a label that is a sign
// word, starts with '#', or whose spaces are not single ones between words; a
// header text with outer spaces or control characters); control characters and
// unpaired surrogates become \uXXXX.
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
// A file's bytes: UTF-8, UTF-16 or UTF-32 with a byte order mark. Binary data and
// texts over MaxTextLength are refused first. Bytes that are not UTF-8 in a UTF-8
// text are read as U+FFFD; a text with no UTF-8 sequence of several bytes at all
// but some byte over 0x7F is read as Latin-1.
Result<Sheet> readGridFile(const QByteArray& bytes);
// The same, telling in `note` (French, one sentence or two; empty when there is
// nothing to say) which bytes were replaced and on which lines, or that the text
// was read as Latin-1. The note is set whether or not the grid was read.
Result<Sheet> readGridFile(const QByteArray& bytes, QString& note);
// One measure, as typed into a cell: "C . G7 .", "|: Dm7 G7 :|", "Coda | C |".
// The bars around it may be left out.
Result<Measure> readMeasure(const QString& text);

// The sheet as grid text that reads back as the same sheet: header directives,
// then one grid section, a sheet line per text line, an empty line between them
// ("| . |" for a sheet line with nothing on it, and none after the last line
// holding a cell or a margin: {x_sheet_lines} keeps the count), each line's
// right margin after its closing bar, quoted when its words would read otherwise.
// A sheet with right margins opens its section {start_of_grid shape="1+8x4+1"},
// which leaves other programs room to show them; the first measure's label
// stays in the left margin, where it reads back the same. What the grid cannot say is
// not written: where a mouse laid a sign (it reads back where the grid lays it),
// several labels on one measure (they read back as one, joined by a space).
QString writeGrid(const Sheet& sheet);
// The sheet as a ChordPro file: writeGrid's text, with the cells `pictureOnly`
// names (line * 8 + column) written as empty measures, in their places, and named
// in a comment above the grid: their chords are not known.
QString writeChordPro(const Sheet& sheet, const QList<int>& pictureOnly);
// "Ligne 3, mesure 2 : ", the start of every message that names a place in a text.
QString where(int line, int measure);
// One measure as readMeasure reads it back.
QString writeMeasure(const Measure& m);

} // namespace chart
