/*
 * Moves chord names by semitones and renames them between letter and solfège naming. readNote
 * reads the root, and a slash bass counts only when the text after the last '/' is exactly one
 * note; everything else in the name is kept as written. Notes are spelled from a fixed sharp or
 * flat table, or, when a Key is given, through spellIn and spellBass. The measure and sheet
 * functions copy their input and rewrite the chords of each present cell, and the sheet versions
 * also update a recorded key.
 */
#include "chart/Transpose.h"

#include <algorithm>
#include <array>

namespace chart {

namespace {

constexpr char16_t SharpSign = u'\u266F';
constexpr char16_t FlatSign = u'\u266D';

// A note read at a string's start: its pitch class, the characters it takes, the naming it was
// written in and its spelling as readNote gave it.
struct Note {
    int pitch;      // 0 = C
    int length;     // characters it takes
    Naming naming = Naming::Letters;
    bool plainRe = false;   // "Re" written without its accent
    Spelled spelled;
};

// n % 12 is negative for negative n in C++; adding 12 and taking % again maps -1 to 11, so pitch +
// semitones may fall below zero.
int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

std::optional<Note> noteAt(QStringView s, Reading reading = Reading::Letters)
{
    const std::optional<NoteName> n = readNote(s, reading);
    if (!n)
        return std::nullopt;
    return Note{n->pitch, n->length, n->naming, n->plainRe, n->note};
}

// The syllable's length of a solfège note at the start of s.
int syllableLength(QStringView s)
{
    const std::optional<NoteName> n = readNote(s, Reading::LettersAndSolfege);
    // A letter note, or no note, gives 0; a solfège note with an accidental gives its length less
    // one, the accidental being its last counted character.
    return n && n->naming == Naming::Solfege ? n->length - (n->note.alter ? 1 : 0) : 0;
}

bool isSharp(QChar c)
{
    return c == u'#' || c == QChar(SharpSign);
}

// A pitch's name in a naming; "Re" for D when the name was written so.
QString spelled(int pitch, Accidentals spelling, bool signs, Naming naming = Naming::Letters, bool plainRe = false)
{
    static const std::array<const char*, 12> sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const std::array<const char*, 12> flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    QString name = QString::fromLatin1((spelling == Accidentals::Sharps ? sharps : flats)[size_t(mod12(pitch))]);
    if (signs && name.size() == 2)
        name[1] = QChar(name[1] == u'#' ? SharpSign : FlatSign);
    if (naming == Naming::Solfege) {
        static const char16_t* const names[] = {u"La", u"Si", u"Do", u"R\u00E9", u"Mi", u"Fa", u"Sol"};   // A to G
        // names runs A to G, so the letter minus 'A' indexes it, and the accidental after the
        // letter is kept: "Eb" becomes "Mi" + "b".
        const QString syllable = plainRe && name[0] == u'D' ? QStringLiteral("Re")
                                                            : QString::fromUtf16(names[name[0].unicode() - u'A']);
        name = syllable + name.mid(1);
    }
    return name;
}

// A note written as `note` says, in a naming.
QString written(const Spelled& note, bool signs, Naming naming, bool plainRe)
{
    QString name;
    if (naming == Naming::Solfege) {
        static const char16_t* const names[] = {u"Do", u"R\u00E9", u"Mi", u"Fa", u"Sol", u"La", u"Si"};   // C to B
        name = plainRe && note.letter == 1 ? QStringLiteral("Re") : QString::fromUtf16(names[note.letter]);
    } else {
        name = QChar(u"CDEFGAB"[note.letter]);
    }
    if (note.alter)
        name += signs ? QChar(note.alter > 0 ? SharpSign : FlatSign) : QChar(note.alter > 0 ? u'#' : u'b');
    return name;
}

} // namespace

namespace {

// `name` with its root and slash bass moved and named by `naming`, or each in
// its own naming when there is none.
QString moved(const QString& name, int semitones, Accidentals spelling, Reading reading,
              std::optional<Naming> naming, const std::optional<Key>& key = std::nullopt)
{
    const std::optional<Note> root = noteAt(name, reading);
    if (!root)
        return name;
    QStringView rest = QStringView(name).mid(root->length);
    std::optional<Note> bass;
    // The bass counts only when the whole tail after the last '/' is one note, so in "A6/9" the
    // "/9" stays in the rest and only the root moves.
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        const QStringView after = rest.mid(slash + 1);
        bass = noteAt(after, reading);
        if (bass && bass->length != after.size())
            bass.reset();
    }
    // A name that writes any accidental as a sign, "E♭7♯9" as well as "E7♯9", gets signs.
    const bool signs = name.contains(QChar(SharpSign)) || name.contains(QChar(FlatSign));
    const bool plainRe = root->plainRe || (bass && bass->plainRe);
    // With a key, the root is spelled by spellIn for the chord kind kindOf reads in the rest, and
    // the bass by spellBass from that spelled root; `spelling` is not read on this path.
    if (key) {
        const Spelled r = spellIn(*key, root->pitch + semitones, kindOf(rest));
        QString out = written(r, signs, naming.value_or(root->naming), plainRe);
        if (!bass)
            return out + rest.toString();
        return out + rest.left(slash + 1).toString()
            + written(spellBass(*key, r, bass->pitch + semitones), signs, naming.value_or(bass->naming), plainRe);
    }
    // Without a key, each note takes the fixed table: "Eb79/Bb" up 2 gives root 3+2=5, "F", and
    // bass 10+2=12, "C", so "F79/C".
    QString out = spelled(root->pitch + semitones, spelling, signs, naming.value_or(root->naming), plainRe);
    if (bass) {
        out += rest.left(slash + 1);
        out += spelled(bass->pitch + semitones, spelling, signs, naming.value_or(bass->naming), plainRe);
    } else {
        out += rest;
    }
    return out;
}

} // namespace

QString transposeChord(const QString& name, int semitones, Accidentals spelling, Reading reading)
{
    // No naming is given, so root and bass each keep the naming they were written in.
    return moved(name, semitones, spelling, reading, std::nullopt);
}

bool moves(const QString& name, Reading reading)
{
    return noteAt(name, reading).has_value();
}

std::optional<Naming> namingOf(const QString& name)
{
    const std::optional<Note> root = noteAt(name, Reading::LettersAndSolfege);
    return root ? std::optional<Naming>(root->naming) : std::nullopt;
}

QString named(const QString& name, Naming naming)
{
    // Only the note names change: every accidental, and the rest, stay as written.
    auto rename = [&](QStringView s, const Note& n) {
        // A note has an accidental when it spans more than its letter or syllable; the natural is
        // found by undoing it: ♯ or # as its last character lowers the pitch by one, any other
        // accidental raises it.
        const bool accidental = n.length > (n.naming == Naming::Letters ? 1 : syllableLength(s));
        const int natural = mod12(n.pitch - (accidental ? (isSharp(s[n.length - 1]) ? 1 : -1) : 0));
        // The natural pitch takes a plain name in the new naming, then the written accidental
        // follows: in "Bbm7/F", Bb is 10, its natural 11 is "B", giving "Si"+"b"; the bass F gives
        // "Fa", so "Sibm7/Fa".
        return spelled(natural, Accidentals::Sharps, false, naming, n.plainRe)
            + s.mid(n.length - (accidental ? 1 : 0), accidental ? 1 : 0).toString();
    };
    const std::optional<Note> root = noteAt(name, Reading::LettersAndSolfege);
    if (!root)
        return name;
    const QStringView rest = QStringView(name).mid(root->length);
    QString out = rename(name, *root);
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        const QStringView after = rest.mid(slash + 1);
        // A tail after the last '/' that is not wholly one note is kept as written, like the rest.
        if (const std::optional<Note> bass = noteAt(after, Reading::LettersAndSolfege);
            bass && bass->length == after.size())
            return out + rest.left(slash + 1).toString() + rename(after, *bass);
    }
    return out + rest.toString();
}

Measure named(const Measure& m, Naming naming)
{
    Measure out = m;
    for (QString& chord : out.chords)
        chord = named(chord, naming);
    return out;
}

Sheet named(const Sheet& s, Naming naming)
{
    Sheet out = s;
    for (std::optional<Measure>& m : out.cells)
        if (m)
            *m = named(*m, naming);
    return out;
}

Naming namingOf(const Sheet& s)
{
    int solfege = 0;
    int letters = 0;
    for (const std::optional<Measure>& m : s.cells)
        if (m)
            for (const QString& chord : m->chords)
                if (const std::optional<Naming> n = namingOf(chord))
                    ++(*n == Naming::Solfege ? solfege : letters);
    // A tie, including a sheet with no readable chord, gives letters.
    return solfege > letters ? Naming::Solfege : Naming::Letters;
}

QStringList unreadChords(const Sheet& s, Reading reading)
{
    QStringList unread;
    for (const std::optional<Measure>& m : s.cells) {
        if (!m)
            continue;
        for (const QString& chord : m->chords) {
            // The test uses the trimmed name, but the entry kept and the duplicate check use the
            // chord as stored.
            const QString name = chord.trimmed();
            // A chord needs at least one letter and must not be "N.C." in any case, so "%" and ""
            // are skipped.
            const bool aChord = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); })
                && name.compare(QStringLiteral("N.C."), Qt::CaseInsensitive) != 0;
            if (aChord && !moves(name, reading) && !unread.contains(chord))
                unread << chord;
        }
    }
    return unread;
}

int movingMeasures(const Sheet& s, Reading reading)
{
    // Cells are counted, not chords: a measure with several moving chords counts once, and empty
    // cells never count.
    return int(std::count_if(s.cells.begin(), s.cells.end(), [&](const std::optional<Measure>& m) {
        return m
            && std::any_of(m->chords.begin(), m->chords.end(), [&](const QString& c) { return moves(c, reading); });
    }));
}

Measure transposed(const Measure& m, int semitones, Accidentals spelling, Reading reading)
{
    Measure out = m;
    for (QString& chord : out.chords)
        chord = transposeChord(chord, semitones, spelling, reading);
    return out;
}

Sheet transposed(const Sheet& s, int semitones, Accidentals spelling, Reading reading)
{
    Sheet out = s;
    for (std::optional<Measure>& m : out.cells)
        if (m)
            *m = transposed(*m, semitones, spelling, reading);
    // transposedKey moves the recorded key by the same semitones; a sheet without a key stays
    // without one.
    if (out.key)
        out.key = transposedKey(*out.key, semitones);
    return out;
}

QString transposeChord(const QString& name, int semitones, const Key& key, Reading reading)
{
    return moved(name, semitones, Accidentals::Sharps, reading, std::nullopt, key);
}

Measure transposed(const Measure& m, int semitones, const Key& key, Reading reading)
{
    Measure out = m;
    for (QString& chord : out.chords)
        chord = transposeChord(chord, semitones, key, reading);
    return out;
}

Sheet transposed(const Sheet& s, int semitones, const Key& key, Reading reading)
{
    Sheet out = s;
    for (std::optional<Measure>& m : out.cells)
        if (m)
            *m = transposed(*m, semitones, key, reading);
    // The target key replaces the recorded one only when the sheet had one.
    if (out.key)
        out.key = key;
    return out;
}

Accidentals keySpelling(const Sheet& s, int semitones, Reading reading)
{
    const std::optional<Key> key = keyOf(s, reading);
    return key ? accidentalsOf(transposedKey(*key, semitones)) : Accidentals::Sharps;
}

} // namespace chart
