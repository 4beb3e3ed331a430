#include "chart/Transpose.h"

#include <algorithm>
#include <array>

namespace chart {

namespace {

constexpr char16_t SharpSign = u'\u266F';
constexpr char16_t FlatSign = u'\u266D';

struct Note {
    int pitch;      // 0 = C
    int length;     // characters it takes
    Naming naming = Naming::Letters;
    bool plainRe = false;   // "Re" written without its accent
};

// The solfège names by pitch of their natural note; Ré also as "Re".
struct Syllable {
    const char16_t* name;
    int pitch;
};
constexpr Syllable syllables[] = {{u"Sol", 7}, {u"Do", 0}, {u"R\u00E9", 2}, {u"Re", 2}, {u"Mi", 4},
                                  {u"Fa", 5},  {u"La", 9}, {u"Si", 11}};

int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

// A solfège syllable at the start of s. "Fa" before "aug", "add" or "alt" is
// F's chord ("Faug"), as the palette writes it.
std::optional<Note> syllableAt(QStringView s)
{
    for (const Syllable& y : syllables) {
        const QStringView name(y.name);
        if (!s.startsWith(name))
            continue;
        const QStringView rest = s.mid(name.size());
        if (name == u"Fa" && (rest.startsWith(u"ug") || rest.startsWith(u"dd") || rest.startsWith(u"lt")))
            return std::nullopt;
        return Note{y.pitch, int(name.size()), Naming::Solfege, name == u"Re"};
    }
    return std::nullopt;
}

std::optional<Note> noteAt(QStringView s, Reading reading = Reading::Letters)
{
    if (s.isEmpty())
        return std::nullopt;
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};   // A to G
    std::optional<Note> n = reading == Reading::LettersAndSolfege ? syllableAt(s) : std::nullopt;
    const char16_t c = s[0].unicode();
    if (!n && (c < u'A' || c > u'G'))
        return std::nullopt;
    if (!n)
        n = Note{letters[c - u'A'], 1};
    if (s.size() > n->length) {
        const char16_t a = s[n->length].unicode();
        if (a == u'#' || a == SharpSign || a == u'b' || a == FlatSign) {
            n->pitch = mod12(n->pitch + (a == u'#' || a == SharpSign ? 1 : -1));
            ++n->length;
        }
    }
    return n;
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
        const QString syllable = plainRe && name[0] == u'D' ? QStringLiteral("Re")
                                                            : QString::fromUtf16(names[name[0].unicode() - u'A']);
        name = syllable + name.mid(1);
    }
    return name;
}

bool minorSuffix(QStringView rest)
{
    if (rest.startsWith(u"maj"))
        return false;
    return rest.startsWith(u'm') || rest.startsWith(u'-');
}

} // namespace

namespace {

// `name` with its root and slash bass moved and named by `naming`, or each in
// its own naming when there is none.
QString moved(const QString& name, int semitones, Accidentals spelling, Reading reading,
              std::optional<Naming> naming)
{
    const std::optional<Note> root = noteAt(name, reading);
    if (!root)
        return name;
    QStringView rest = QStringView(name).mid(root->length);
    std::optional<Note> bass;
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
        const bool accidental = n.length > (n.naming == Naming::Letters ? 1 : syllableAt(s)->length);
        const int natural = mod12(n.pitch - (accidental ? (isSharp(s[n.length - 1]) ? 1 : -1) : 0));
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
    return solfege > letters ? Naming::Solfege : Naming::Letters;
}

QStringList unreadChords(const Sheet& s, Reading reading)
{
    QStringList unread;
    for (const std::optional<Measure>& m : s.cells) {
        if (!m)
            continue;
        for (const QString& chord : m->chords) {
            const QString name = chord.trimmed();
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
    return out;
}

std::optional<Key> parseKey(const QString& name)
{
    const QString t = name.trimmed();
    const std::optional<Note> tonic = noteAt(t);
    if (!tonic)
        return std::nullopt;
    const QStringView mode = QStringView(t).mid(tonic->length);
    if (mode.isEmpty() || mode == u"M" || mode == u"maj")
        return Key{tonic->pitch, false};
    if (mode == u"m" || mode == u"min" || mode == u"-")
        return Key{tonic->pitch, true};
    return std::nullopt;
}

QString keyName(const Key& key)
{
    static const std::array<const char*, 12> major = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    static const std::array<const char*, 12> minor = {"Cm", "C#m", "Dm", "Ebm", "Em", "Fm",
                                                      "F#m", "Gm", "G#m", "Am", "Bbm", "Bm"};
    return QString::fromLatin1((key.minor ? minor : major)[size_t(mod12(key.tonic))]);
}

Accidentals accidentalsOf(const Key& key)
{
    // The tonics whose signatures hold flats.
    static const std::array<bool, 12> flatMajor = {false, true, false, true, false, true,
                                                   false, false, true, false, true, false};
    static const std::array<bool, 12> flatMinor = {true, false, true, true, false, true,
                                                   false, true, false, false, true, false};
    const size_t t = size_t(mod12(key.tonic));
    return (key.minor ? flatMinor : flatMajor)[t] ? Accidentals::Flats : Accidentals::Sharps;
}

int semitonesBetween(const Key& from, const Key& to)
{
    const int d = mod12(to.tonic - from.tonic);
    return d > 6 ? d - 12 : d;
}

Key transposedKey(const Key& key, int semitones)
{
    return {mod12(key.tonic + semitones), key.minor};
}

std::optional<Key> keyOf(const Sheet& s, Reading reading)
{
    for (auto cell = s.cells.rbegin(); cell != s.cells.rend(); ++cell) {
        if (!*cell)
            continue;
        const QStringList& chords = (*cell)->chords;
        for (auto c = chords.rbegin(); c != chords.rend(); ++c)
            if (const std::optional<Note> root = noteAt(*c, reading))
                return Key{root->pitch, minorSuffix(QStringView(*c).mid(root->length))};
    }
    return std::nullopt;
}

Accidentals keySpelling(const Sheet& s, int semitones, Reading reading)
{
    const std::optional<Key> key = keyOf(s, reading);
    return key ? accidentalsOf(transposedKey(*key, semitones)) : Accidentals::Sharps;
}

} // namespace chart
