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
};

int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

std::optional<Note> noteAt(QStringView s)
{
    if (s.isEmpty())
        return std::nullopt;
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};   // A to G
    const char16_t c = s[0].unicode();
    if (c < u'A' || c > u'G')
        return std::nullopt;
    Note n{letters[c - u'A'], 1};
    if (s.size() > 1) {
        const char16_t a = s[1].unicode();
        if (a == u'#' || a == SharpSign || a == u'b' || a == FlatSign) {
            n.pitch = mod12(n.pitch + (a == u'#' || a == SharpSign ? 1 : -1));
            n.length = 2;
        }
    }
    return n;
}

QString spelled(int pitch, Accidentals spelling, bool signs)
{
    static const std::array<const char*, 12> sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    static const std::array<const char*, 12> flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    QString name = QString::fromLatin1((spelling == Accidentals::Sharps ? sharps : flats)[size_t(mod12(pitch))]);
    if (signs && name.size() == 2)
        name[1] = QChar(name[1] == u'#' ? SharpSign : FlatSign);
    return name;
}

bool minorSuffix(QStringView rest)
{
    if (rest.startsWith(u"maj"))
        return false;
    return rest.startsWith(u'm') || rest.startsWith(u'-');
}

} // namespace

QString transposeChord(const QString& name, int semitones, Accidentals spelling)
{
    const std::optional<Note> root = noteAt(name);
    if (!root)
        return name;
    QStringView rest = QStringView(name).mid(root->length);
    std::optional<Note> bass;
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        const QStringView after = rest.mid(slash + 1);
        bass = noteAt(after);
        if (bass && bass->length != after.size())
            bass.reset();
    }
    // A name that writes any accidental as a sign, "E♭7♯9" as well as "E7♯9", gets signs.
    const bool signs = name.contains(QChar(SharpSign)) || name.contains(QChar(FlatSign));
    QString out = spelled(root->pitch + semitones, spelling, signs);
    if (bass) {
        out += rest.left(slash + 1);
        out += spelled(bass->pitch + semitones, spelling, signs);
    } else {
        out += rest;
    }
    return out;
}

bool moves(const QString& name)
{
    return noteAt(name).has_value();
}

QStringList unreadChords(const Sheet& s)
{
    QStringList unread;
    for (const std::optional<Measure>& m : s.cells) {
        if (!m)
            continue;
        for (const QString& chord : m->chords) {
            const QString name = chord.trimmed();
            const bool aChord = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); })
                && name.compare(QStringLiteral("N.C."), Qt::CaseInsensitive) != 0;
            if (aChord && !moves(name) && !unread.contains(chord))
                unread << chord;
        }
    }
    return unread;
}

int movingMeasures(const Sheet& s)
{
    return int(std::count_if(s.cells.begin(), s.cells.end(), [](const std::optional<Measure>& m) {
        return m && std::any_of(m->chords.begin(), m->chords.end(), [](const QString& c) { return moves(c); });
    }));
}

Measure transposed(const Measure& m, int semitones, Accidentals spelling)
{
    Measure out = m;
    for (QString& chord : out.chords)
        chord = transposeChord(chord, semitones, spelling);
    return out;
}

Sheet transposed(const Sheet& s, int semitones, Accidentals spelling)
{
    Sheet out = s;
    for (std::optional<Measure>& m : out.cells)
        if (m)
            *m = transposed(*m, semitones, spelling);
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

std::optional<Key> keyOf(const Sheet& s)
{
    for (auto cell = s.cells.rbegin(); cell != s.cells.rend(); ++cell) {
        if (!*cell)
            continue;
        const QStringList& chords = (*cell)->chords;
        for (auto c = chords.rbegin(); c != chords.rend(); ++c)
            if (const std::optional<Note> root = noteAt(*c))
                return Key{root->pitch, minorSuffix(QStringView(*c).mid(root->length))};
    }
    return std::nullopt;
}

Accidentals keySpelling(const Sheet& s, int semitones)
{
    const std::optional<Key> key = keyOf(s);
    return key ? accidentalsOf(transposedKey(*key, semitones)) : Accidentals::Sharps;
}

} // namespace chart
