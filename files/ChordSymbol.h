#pragma once
// A chord name as written on a sheet, read the way notation programs store a
// chord symbol: a root, one of MusicXML's chord kinds, the degrees the kind does
// not say ("7b9" is a dominant seventh with a flat ninth added), and a bass.
#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace files {

// A note name: its letter A to G and its accidental, -1 flat, +1 sharp.
struct NoteName {
    char step = 'C';
    int alter = 0;
    friend bool operator==(const NoteName&, const NoteName&) = default;
};

struct Degree {
    enum class Type { Add, Alter, Subtract };
    int value = 0;    // 5, 7, 9, 11, 13...
    // For Alter and Subtract, relative to that degree in the kind; for Add,
    // relative to a dominant chord's (major and perfect, a minor seventh).
    int alter = 0;
    Type type = Type::Add;
    friend bool operator==(const Degree&, const Degree&) = default;
};

struct ChordSymbol {
    NoteName root;
    // MusicXML's kind value: "major", "minor-seventh", "suspended-fourth"...;
    // "other" for a name whose quality this reader does not know, which keeps
    // its root and shows its text.
    QString kind;
    // The name as written less its root and bass: "m7b5", "Δ", "" for a major triad.
    QString text;
    QList<Degree> degrees;
    std::optional<NoteName> bass;
    friend bool operator==(const ChordSymbol&, const ChordSymbol&) = default;
};

// A note at the start of `text`: a letter A to G, or a solfège name (Do, Ré or
// Re, Mi, Fa, Sol, La, Si), with one optional #, ♯, b or ♭. `length` says how
// many characters it took.
std::optional<NoteName> noteAt(const QString& text, qsizetype& length);

// The chord `name` stands for; nothing when it starts with no note ("N.C.", "%",
// "H7", ""). A bass is what follows the last '/' when it is a note alone ("6/9"
// keeps its '/').
std::optional<ChordSymbol> chordSymbol(const QString& name);

// Whether `name` is written for a measure of silence inside a measure: "N.C.".
bool isNoChord(const QString& name);

} // namespace files
