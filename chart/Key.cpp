#include "chart/Key.h"
#include "chart/Measure.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace chart {

namespace {

constexpr char16_t SharpSign = u'\u266F';
constexpr char16_t FlatSign = u'\u266D';

// The pitch class of each natural letter, C to B.
constexpr std::array<int, 7> Naturals = {0, 2, 4, 5, 7, 9, 11};
// Each natural letter's place on the circle of fifths from C (F -1 ... B 5).
constexpr std::array<int, 7> LetterFifths = {0, 2, 4, -1, 1, 3, 5};
// The letters by fifths, F first.
constexpr std::array<int, 7> ByFifths = {3, 0, 4, 1, 5, 2, 6};

int mod(int n, int m)
{
    return ((n % m) + m) % m;
}

// The solfège names by their letter; Ré also as "Re".
struct Syllable {
    const char16_t* name;
    int letter;
};
constexpr Syllable Syllables[] = {{u"Sol", 4}, {u"Do", 0}, {u"R\u00E9", 1}, {u"Re", 1}, {u"Mi", 2},
                                  {u"Fa", 3},  {u"La", 5}, {u"Si", 6}};

} // namespace

int pitchOf(const Spelled& note)
{
    return mod(Naturals[size_t(mod(note.letter, 7))] + note.alter, 12);
}

std::optional<NoteName> readNote(QStringView s, Reading reading)
{
    if (s.isEmpty())
        return std::nullopt;
    std::optional<NoteName> n;
    if (reading == Reading::LettersAndSolfege) {
        for (const Syllable& y : Syllables) {
            const QStringView name(y.name);
            if (!s.startsWith(name))
                continue;
            // "Fa" before "aug", "add" or "alt" is F's chord ("Faug"), as the
            // palette writes it.
            const QStringView rest = s.mid(name.size());
            if (name == u"Fa" && (rest.startsWith(u"ug") || rest.startsWith(u"dd") || rest.startsWith(u"lt")))
                break;
            n = NoteName{{y.letter, 0}, 0, int(name.size()), Naming::Solfege, name == u"Re"};
            break;
        }
    }
    if (!n) {
        const char16_t c = s[0].unicode();
        if (c < u'A' || c > u'G')
            return std::nullopt;
        n = NoteName{{mod(c - u'C', 7), 0}, 0, 1, Naming::Letters, false};
    }
    if (s.size() > n->length) {
        const char16_t a = s[n->length].unicode();
        if (a == u'#' || a == SharpSign || a == u'b' || a == FlatSign) {
            n->note.alter = a == u'#' || a == SharpSign ? 1 : -1;
            ++n->length;
        }
    }
    n->pitch = pitchOf(n->note);
    return n;
}

int tonicPitch(const Key& key)
{
    return pitchOf(key.tonic);
}

int fifths(const Key& key)
{
    return LetterFifths[size_t(mod(key.tonic.letter, 7))] + 7 * key.tonic.alter - (key.minor ? 3 : 0);
}

Key keyOfFifths(int f, bool minor)
{
    while (f > 7)
        f -= 12;
    while (f < -7)
        f += 12;
    // The tonic's place from F on the circle: a major key's tonic is its
    // signature's count of fifths from C, a minor key's three further.
    const int fromF = f + 1 + (minor ? 3 : 0);
    const int alter = fromF >= 0 ? fromF / 7 : -((6 - fromF) / 7);
    return {{ByFifths[size_t(mod(fromF, 7))], alter}, minor};
}

Key usualKey(int pitch, bool minor)
{
    std::optional<Key> best;
    for (int f = -7; f <= 7; ++f) {
        const Key k = keyOfFifths(f, minor);
        if (tonicPitch(k) != mod(pitch, 12))
            continue;
        // Of six accidentals either way: F# major and Eb minor.
        if (!best || std::abs(f) < std::abs(fifths(*best)) || (std::abs(f) == 6 && f == (minor ? -6 : 6)))
            best = k;
    }
    return *best;
}

std::optional<Key> parseKey(const QString& name)
{
    const QString t = name.trimmed();
    const std::optional<NoteName> tonic = readNote(t, Reading::Letters);
    if (!tonic)
        return std::nullopt;
    const QStringView mode = QStringView(t).mid(tonic->length);
    bool minor = false;
    if (mode.isEmpty() || mode == u"M" || mode == u"maj")
        minor = false;
    else if (mode == u"m" || mode == u"min" || mode == u"-")
        minor = true;
    else
        return std::nullopt;
    const Key key{tonic->note, minor};
    const int f = fifths(key);
    return f < -7 || f > 7 ? keyOfFifths(f, minor) : key;
}

QString keyName(const Key& key)
{
    QString name(QChar(u"CDEFGAB"[mod(key.tonic.letter, 7)]));
    if (key.tonic.alter > 0)
        name += u'#';
    else if (key.tonic.alter < 0)
        name += u'b';
    return key.minor ? name + u'm' : name;
}

Accidentals accidentalsOf(const Key& key)
{
    return fifths(key) < 0 ? Accidentals::Flats : Accidentals::Sharps;
}

int semitonesBetween(const Key& from, const Key& to)
{
    const int d = mod(tonicPitch(to) - tonicPitch(from), 12);
    return d > 6 ? d - 12 : d;
}

Key transposedKey(const Key& key, int semitones)
{
    return usualKey(tonicPitch(key) + semitones, key.minor);
}

ChordKind kindOf(QStringView rest)
{
    auto starts = [&](const char16_t* s) { return rest.startsWith(QStringView(s)); };
    while (rest.startsWith(u'('))
        rest = rest.mid(1);
    if (starts(u"\u00F8") || starts(u"\u00D8") || starts(u"m7b5") || starts(u"m7\u266D5") || starts(u"-7b5")
        || starts(u"mi7b5") || starts(u"min7b5"))
        return ChordKind::HalfDiminished;
    if (starts(u"maj") || starts(u"Maj") || starts(u"M") || starts(u"\u0394") || starts(u"\u2206") || starts(u"^"))
        return ChordKind::Major;
    if (starts(u"m") || starts(u"-"))
        return ChordKind::Minor;   // "min", "mi", "mMaj7" as well
    if (starts(u"\u00B0") || starts(u"o") || starts(u"dim"))
        return ChordKind::Diminished;
    if (starts(u"+") || starts(u"aug") || starts(u"7#5") || starts(u"7+") || starts(u"7\u266F5"))
        return ChordKind::Augmented;
    if (starts(u"7") || starts(u"9") || starts(u"11") || starts(u"13") || starts(u"alt"))
        return ChordKind::Dominant;
    return ChordKind::Major;   // "", "6", "6/9", "add9", "sus4", "5"
}

namespace {

// The degree, 0 to 6 above the tonic's letter, that writes the note `interval`
// semitones above the tonic: the scale's own degrees, and between them the
// lowered or raised one a chord there most often is.
int degreeOf(int interval, bool minor, ChordKind kind)
{
    //                                      0  1  2  3  4  5  6  7  8  9 10 11
    static constexpr std::array<int, 12> major = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    static constexpr std::array<int, 12> minorKey = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    // A diminished chord leads up a semitone to the chord it resolves to: its root
    // is the raised degree below (C#°7 to Dm in C, D#°7 to Em), never the lowered
    // one above.
    const bool leading = kind == ChordKind::Diminished || kind == ChordKind::HalfDiminished;
    if (leading && !minor && (interval == 1 || interval == 3 || interval == 8 || interval == 10))
        return major[size_t(interval)] - 1;
    if (leading && minor && interval == 1)
        return 0;
    return (minor ? minorKey : major)[size_t(interval)];
}

// Whether the signature of a key of `f` fifths holds the note.
bool inSignature(const Spelled& n, int f)
{
    // Sharps come F C G D A E B, flats B E A D G C F.
    const int place = LetterFifths[size_t(n.letter)] + 1;   // F 0 ... B 6
    if (n.alter > 0)
        return f > place;
    if (n.alter < 0)
        return -f > 6 - place;
    return true;
}

// `pitch` written with `letter` when one accidental at most does it, else the
// way the key's accidentals go; C♭, F♭, E♯ and B♯ only when the signature holds
// them.
Spelled settle(int letter, int pitch, const Key& key)
{
    letter = mod(letter, 7);
    const int alter = mod(pitch - Naturals[size_t(letter)] + 6, 12) - 6;
    Spelled n{letter, alter};
    const bool odd = (alter == -1 && (letter == 0 || letter == 3)) || (alter == 1 && (letter == 2 || letter == 6));
    if (std::abs(alter) <= 1 && !(odd && !inSignature(n, fifths(key))))
        return n;
    // The natural when there is one, else a sharp or a flat as the key writes.
    for (int l = 0; l < 7; ++l)
        if (Naturals[size_t(l)] == mod(pitch, 12))
            return {l, 0};
    const int step = accidentalsOf(key) == Accidentals::Flats ? -1 : 1;
    for (int l = 0; l < 7; ++l)
        if (mod(Naturals[size_t(l)] + step, 12) == mod(pitch, 12))
            return {l, step};
    return n;
}

} // namespace

Spelled spellIn(const Key& key, int pitch, ChordKind kind)
{
    const int interval = mod(pitch - tonicPitch(key), 12);
    return settle(key.tonic.letter + degreeOf(interval, key.minor, kind), pitch, key);
}

Spelled spellBass(const Key& key, const Spelled& root, int pitch)
{
    // A slash bass is a note of its chord or a step beside it: written by its
    // interval over the root (E7/G#, not E7/Ab, even in C).
    //                                  0  1  2  3  4  5  6  7  8  9 10 11
    static constexpr std::array<int, 12> letters = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    const int interval = mod(pitch - pitchOf(root), 12);
    return settle(root.letter + letters[size_t(interval)], pitch, key);
}

// ------------------------------------------------------------------ key finding

namespace {

struct Heard {
    int pitch;
    ChordKind kind;
    double weight;   // its share of a measure
    bool minorSeventh = false;   // "m7", "m9", "-7": as often a ii or a vi as a tonic
};

bool isMinorSeventh(QStringView rest, ChordKind kind)
{
    if (kind != ChordKind::Minor)
        return false;
    const auto first = std::find_if(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
    const qsizetype digit = first == rest.end() ? -1 : first - rest.begin();
    return digit >= 0 && (rest[digit] == u'7' || rest[digit] == u'9' || rest.mid(digit).startsWith(u"11"))
        && !rest.contains(u"aj") && !rest.contains(u'M');
}

// Each chord read, in the order played: a repeated measure ("%") plays the one
// before again; a chord takes its slot's share of the measure.
QList<Heard> heard(const Sheet& s, Reading reading)
{
    QList<Heard> out;
    QList<Heard> last;
    for (const std::optional<Measure>& m : s.cells) {
        if (!m)
            continue;
        if (m->templ == 6) {
            out += last;
            continue;
        }
        QList<Heard> measure;
        const qsizetype n = m->chords.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Templates 3 and 4 give one slot two beats: 2+1+1 and 1+1+2.
            double share = n ? 1.0 / double(n) : 0;
            if (n == 3)
                share = (m->templ == 3 ? i == 0 : i == 2) ? 0.5 : 0.25;
            const QString name = m->chords[i].trimmed();
            if (const std::optional<NoteName> root = readNote(name, reading)) {
                const QStringView rest = QStringView(name).mid(root->length);
                const ChordKind kind = kindOf(rest);
                measure.append({root->pitch, kind, share, isMinorSeventh(rest, kind)});
            }
        }
        if (!measure.isEmpty())
            last = measure;
        out += measure;
    }
    return out;
}

// How well a chord of `kind` on `interval` semitones above the tonic belongs to
// the key: 1 for the scale's own chords (with the harmonic minor's dominant and
// leading-tone chord), less for the borrowed and secondary chords a song in the
// key commonly holds, below nothing for the rest.
double fit(int interval, ChordKind kind, bool minor)
{
    using K = ChordKind;
    struct Fit {
        int interval;
        K kind;
        double score;
    };
    static constexpr Fit inMajor[] = {
        {0, K::Major, 1},      {0, K::Dominant, 0.6},   {2, K::Minor, 1},        {2, K::Dominant, 0.7},
        {2, K::Major, 0.3},    {4, K::Minor, 1},        {4, K::Dominant, 0.7},   {4, K::Major, 0.3},
        {5, K::Major, 1},      {5, K::Dominant, 0.6},   {5, K::Minor, 0.5},      {7, K::Dominant, 1},
        {7, K::Major, 1},      {7, K::Minor, 0.3},      {7, K::Augmented, 0.6},  {9, K::Minor, 1},
        {9, K::Dominant, 0.7}, {9, K::Major, 0.3},      {11, K::HalfDiminished, 1}, {11, K::Diminished, 0.8},
        {11, K::Dominant, 0.6}, {11, K::Minor, 0.4},    {10, K::Dominant, 0.4},  {10, K::Major, 0.4},
        {8, K::Major, 0.3},    {8, K::Dominant, 0.3},   {1, K::Diminished, 0.5}, {3, K::Diminished, 0.5},
        {8, K::Diminished, 0.5}, {6, K::HalfDiminished, 0.5}, {6, K::Diminished, 0.5},
    };
    static constexpr Fit inMinor[] = {
        {0, K::Minor, 1},         {0, K::Major, 0.2},      {0, K::Dominant, 0.3},   {2, K::HalfDiminished, 1},
        {2, K::Diminished, 0.7},  {2, K::Minor, 0.5},      {2, K::Dominant, 0.6},   {3, K::Major, 1},
        {3, K::Augmented, 0.5},   {5, K::Minor, 1},        {5, K::Dominant, 0.6},   {5, K::Major, 0.4},
        {7, K::Dominant, 1},      {7, K::Major, 0.8},      {7, K::Minor, 0.7},      {7, K::Augmented, 0.6},
        {8, K::Major, 1},         {8, K::Dominant, 0.6},   {10, K::Dominant, 1},    {10, K::Major, 1},
        {11, K::Diminished, 1},   {11, K::HalfDiminished, 0.6}, {9, K::HalfDiminished, 0.8}, {9, K::Minor, 0.4},
        {9, K::Diminished, 0.5},  {1, K::Major, 0.5},      {1, K::Dominant, 0.5},   {6, K::Diminished, 0.5},
    };
    for (const Fit& f : minor ? std::span<const Fit>(inMinor) : std::span<const Fit>(inMajor))
        if (f.interval == interval && f.kind == kind)
            return f.score;
    return -0.5;
}

// Whether the chord is the key's own tonic chord: minor in a minor key; major,
// or a blues' dominant seventh, in a major one.
bool isTonic(const Heard& h, int tonic, bool minor)
{
    if (mod(h.pitch - tonic, 12) != 0)
        return false;
    return minor ? h.kind == ChordKind::Minor : h.kind == ChordKind::Major || h.kind == ChordKind::Dominant;
}

// What makes a tonic: how long its chord sounds, beyond the fit every chord
// gives; resolutions onto it; the first chord and the last.
constexpr double TonicWeight = 2.0;
constexpr double MinorSeventhTonicWeight = 1.0;   // Cm7 is Bb's ii as often as C minor's i
constexpr double DominantResolves = 1.5;    // V(7) to I, or vii° to i
constexpr double TwoFiveResolves = 0.5;     // ii before that V
constexpr double SubstituteResolves = 0.75; // the dominant's tritone substitute to I
constexpr double PlagalResolves = 0.5;      // IV to I
constexpr double StartsOnTonic = 1.5;
constexpr double EndsOnTonic = 1.5;
constexpr double EndsOnDominant = 1.0;      // a turnaround back to the top

double score(const QList<Heard>& chords, int tonic, bool minor)
{
    double total = 0;
    for (const Heard& h : chords) {
        total += h.weight * fit(mod(h.pitch - tonic, 12), h.kind, minor);
        if (isTonic(h, tonic, minor))
            total += h.weight * (h.minorSeventh ? MinorSeventhTonicWeight : TonicWeight);
    }
    auto at = [&](const Heard& h) { return mod(h.pitch - tonic, 12); };
    auto dominant = [&](const Heard& h) {
        return at(h) == 7 && (h.kind == ChordKind::Dominant || h.kind == ChordKind::Major || h.kind == ChordKind::Augmented);
    };
    for (qsizetype i = 1; i < chords.size(); ++i) {
        const Heard& to = chords[i];
        const Heard& from = chords[i - 1];
        if (!isTonic(to, tonic, minor))
            continue;
        if (dominant(from)) {
            total += DominantResolves;
            if (i >= 2 && at(chords[i - 2]) == 2
                && (chords[i - 2].kind == ChordKind::Minor || chords[i - 2].kind == ChordKind::HalfDiminished))
                total += TwoFiveResolves;
        } else if (at(from) == 11 && from.kind == ChordKind::Diminished) {
            total += DominantResolves;
        } else if (at(from) == 1 && from.kind == ChordKind::Dominant) {
            total += SubstituteResolves;
        } else if (at(from) == 5) {
            total += PlagalResolves;
        }
    }
    if (!chords.isEmpty()) {
        if (isTonic(chords.first(), tonic, minor))
            total += StartsOnTonic;
        if (isTonic(chords.last(), tonic, minor))
            total += EndsOnTonic;
        else if (dominant(chords.last()))
            total += EndsOnDominant;
    }
    return total;
}

} // namespace

std::optional<Key> keyFromChords(const Sheet& s, Reading reading)
{
    const QList<Heard> chords = heard(s, reading);
    if (chords.isEmpty())
        return std::nullopt;
    std::optional<Key> best;
    double bestScore = 0;
    // Ties go to the first: major before minor, C up.
    for (bool minor : {false, true})
        for (int tonic = 0; tonic < 12; ++tonic) {
            const double sc = score(chords, tonic, minor);
            if (!best || sc > bestScore + 1e-9) {
                best = usualKey(tonic, minor);
                bestScore = sc;
            }
        }
    return best;
}

std::optional<Key> keyOf(const Sheet& s, Reading reading)
{
    if (s.key)
        return s.key;
    return keyFromChords(s, reading);
}

} // namespace chart
