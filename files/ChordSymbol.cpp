/*
 * Reads chord names such as "Do7", "Bbm7b5" or "C/E" into ChordSymbol values. chordSymbol first
 * splits off a bass after the last slash when that part is a note alone. It then reads the root
 * both as solfège and as a letter, and passes the rest to qualityOf. qualityOf tries the quality
 * spellings from a static table, longest first. For each spelling it asks extensions whether the
 * leftover reads as alterations, additions or omissions, and the first spelling whose leftover
 * reads gives the kind and degrees.
 */
#include "files/ChordSymbol.h"

#include <algorithm>
#include <vector>

namespace files {

namespace {

using Type = Degree::Type;

// How a chord's quality is written, right after its root. The longest that
// leaves a rest that reads wins: "madd9" is a minor triad with a ninth added,
// not "ma" (major) followed by "dd9".
struct Quality {
    // The spelling, matched as a prefix of the suffix.
    QString written;
    QString kind;
    // Degrees the spelling implies beyond its kind, listed before any written extensions.
    std::vector<Degree> degrees;
};

const std::vector<Quality>& qualities()
{
    // Used only by the compound spellings; the lambda captures them by reference while it builds
    // the static table on the first call.
    const Degree add7{7, 0, Type::Add};
    const Degree add9{9, 0, Type::Add};
    const Degree add13{13, 0, Type::Add};
    static const std::vector<Quality> table = [&] {
        std::vector<Quality> t;
        // One table entry per spelling, all sharing the same kind and degrees.
        auto all = [&](std::initializer_list<const char*> names, const char* kind, std::vector<Degree> degrees = {}) {
            for (const char* n : names)
                t.push_back({QString::fromUtf8(n), QString::fromLatin1(kind), degrees});
        };
        all({"", "M", "maj", "Maj", "ma"}, "major");
        all({"m", "min", "mi", "-"}, "minor");
        all({"aug", "+", "#5", "+5", "♯5"}, "augmented");
        all({"dim", "°", "o"}, "diminished");
        all({"7"}, "dominant");
        all({"M7", "maj7", "Maj7", "ma7", "Δ", "Δ7", "∆", "∆7", "7M", "j7"}, "major-seventh");
        all({"m7", "min7", "mi7", "-7"}, "minor-seventh");
        all({"dim7", "°7", "o7"}, "diminished-seventh");
        all({"aug7", "+7", "7#5", "7♯5", "7+5", "7+", "7aug"}, "augmented-seventh");
        all({"m7b5", "m7♭5", "m7-5", "-7b5", "-7♭5", "mi7b5", "min7b5", "ø", "Ø", "ø7", "Ø7"}, "half-diminished");
        all({"mM7", "mMaj7", "mmaj7", "mΔ", "m∆", "mΔ7", "m∆7", "m7M", "-M7", "-Δ", "-∆", "minmaj7"}, "major-minor");
        all({"6", "M6", "maj6"}, "major-sixth");
        all({"m6", "min6", "mi6", "-6"}, "minor-sixth");
        all({"9"}, "dominant-ninth");
        all({"M9", "maj9", "Maj9", "ma9", "Δ9", "∆9", "7M9"}, "major-ninth");
        all({"m9", "min9", "mi9", "-9"}, "minor-ninth");
        all({"11"}, "dominant-11th");
        all({"M11", "maj11", "Maj11", "Δ11", "∆11"}, "major-11th");
        all({"m11", "min11", "mi11", "-11"}, "minor-11th");
        all({"13"}, "dominant-13th");
        all({"M13", "maj13", "Maj13", "Δ13", "∆13"}, "major-13th");
        all({"m13", "min13", "mi13", "-13"}, "minor-13th");
        all({"sus2"}, "suspended-second");
        all({"sus4", "sus"}, "suspended-fourth");
        all({"5"}, "power");
        // What no kind says alone: the sixth with a ninth, a seventh (or more)
        // over a suspended chord.
        all({"69", "6/9", "6add9", "M69"}, "major-sixth", {add9});
        all({"m69", "m6/9", "-69", "-6/9"}, "minor-sixth", {add9});
        all({"7sus4", "7sus"}, "suspended-fourth", {add7});
        all({"7sus2"}, "suspended-second", {add7});
        all({"9sus4", "9sus"}, "suspended-fourth", {add7, add9});
        all({"13sus4", "13sus"}, "suspended-fourth", {add7, add9, add13});
        // Longest first, so that the first quality whose rest reads wins.
        std::stable_sort(t.begin(), t.end(),
                         [](const Quality& a, const Quality& b) { return a.written.size() > b.written.size(); });
        return t;
    }();
    return table;
}

// Whether a chord of `kind` holds `degree` already, so that writing it sharp or
// flat alters it rather than adds it.
bool holds(const QString& kind, int degree)
{
    // The fifth counts for every kind, so "7b5" alters it. A ninth counts only in ninth, eleventh
    // and thirteenth kinds: "11b9" alters the ninth, while "7b9" adds one.
    switch (degree) {
    case 5:
        return true;
    case 9:
        return kind.endsWith(QLatin1String("-ninth")) || kind.endsWith(QLatin1String("-11th"))
            || kind.endsWith(QLatin1String("-13th"));
    case 11:
        return kind.endsWith(QLatin1String("-11th")) || kind.endsWith(QLatin1String("-13th"));
    case 13:
        return kind.endsWith(QLatin1String("-13th"));
    default:
        return false;
    }
}

int accidental(QChar c)
{
    // '+' and '-' also serve as sharp and flat, so "7-9" has a flat ninth.
    if (c == u'#' || c == u'\u266F' || c == u'+')
        return 1;
    if (c == u'b' || c == u'\u266D' || c == u'-')
        return -1;
    return 0;
}

// A number at `pos` among `allowed`, taken whole.
std::optional<int> numberAt(const QString& s, qsizetype& pos, std::initializer_list<int> allowed)
{
    qsizetype end = pos;
    // Only ASCII digits count, and at most two; `pos` moves only when the number is accepted.
    while (end < s.size() && s[end].isDigit() && s[end].unicode() < 0x80)
        ++end;
    if (end == pos || end - pos > 2)
        return std::nullopt;
    const int n = s.mid(pos, end - pos).toInt();
    if (std::find(allowed.begin(), allowed.end(), n) == allowed.end())
        return std::nullopt;
    pos = end;
    return n;
}

// The alterations, additions and omissions after the quality, "b9#11",
// "add9", "no3"; nothing when some of `rest` is none of these.
std::optional<QList<Degree>> extensions(const QString& kind, const QString& rest)
{
    QList<Degree> degrees;
    qsizetype pos = 0;
    while (pos < rest.size()) {
        // "addb9" gives {9, -1, Add}; an accidental after "add" is optional.
        if (rest.mid(pos, 3) == QLatin1String("add")) {
            pos += 3;
            const int alter = pos < rest.size() ? accidental(rest[pos]) : 0;
            if (alter)
                ++pos;
            const std::optional<int> n = numberAt(rest, pos, {2, 4, 6, 7, 9, 11, 13});
            if (!n)
                return std::nullopt;
            degrees << Degree{*n, alter, Type::Add};
        } else if (rest.mid(pos, 2) == QLatin1String("no") || rest.mid(pos, 4) == QLatin1String("omit")) {
            // "no3" and "omit5" both remove a degree; only 1, 3 and 5 may be left out.
            pos += rest.mid(pos, 2) == QLatin1String("no") ? 2 : 4;
            const std::optional<int> n = numberAt(rest, pos, {1, 3, 5});
            if (!n)
                return std::nullopt;
            degrees << Degree{*n, 0, Type::Subtract};
        } else if (const int alter = accidental(rest[pos])) {
            ++pos;
            const std::optional<int> n = numberAt(rest, pos, {5, 9, 11, 13});
            if (!n)
                return std::nullopt;
            // Whether an accidental alters or adds depends on the kind: "9#11" adds, "13#11"
            // alters.
            degrees << Degree{*n, alter, holds(kind, *n) ? Type::Alter : Type::Add};
        } else {
            return std::nullopt;
        }
    }
    // An empty rest gives an empty list, not nothing, so a spelling matched exactly is accepted.
    return degrees;
}

std::optional<NoteName> letterAt(const QString& text, qsizetype& length)
{
    // Only capitals are roots; a lowercase b after one is a flat: "Bb" gives B, -1 with length 2.
    if (text.isEmpty() || text[0] < u'A' || text[0] > u'G')
        return std::nullopt;
    NoteName n{char(text[0].unicode()), 0};
    length = 1;
    if (text.size() > 1) {
        const QChar c = text[1];
        n.alter = c == u'#' || c == u'\u266F' ? 1 : c == u'b' || c == u'\u266D' ? -1 : 0;
        length += n.alter ? 1 : 0;
    }
    return n;
}

std::optional<NoteName> solfegeAt(const QString& text, qsizetype& length)
{
    static const std::pair<const char*, char> names[] = {{"Do", 'C'},  {"Ré", 'D'}, {"Re", 'D'}, {"Mi", 'E'},
                                                          {"Fa", 'F'},  {"Sol", 'G'}, {"La", 'A'}, {"Si", 'B'}};
    for (const auto& [name, step] : names) {
        // "Ré" comes from UTF-8 as two characters, so `length` counts the accent as one.
        const QString n = QString::fromUtf8(name);
        if (!text.startsWith(n))
            continue;
        NoteName note{step, 0};
        length = n.size();
        if (text.size() > length) {
            const QChar c = text[length];
            note.alter = c == u'#' || c == u'\u266F' ? 1 : c == u'b' || c == u'\u266D' ? -1 : 0;
            length += note.alter ? 1 : 0;
        }
        return note;
    }
    return std::nullopt;
}

// The quality and extensions of `suffix`; "other" when they do not read.
ChordSymbol qualityOf(NoteName root, const QString& suffix)
{
    QString bare = suffix;
    // "7(b9, #11)" reads as "7b9#11", while `text` keeps the name as written.
    bare.remove(u'(').remove(u')').remove(u',').remove(u' ');
    // The empty major spelling prefixes every suffix and sorts last, so it is the last one tried.
    for (const Quality& q : qualities()) {
        if (!bare.startsWith(q.written))
            continue;
        if (const std::optional<QList<Degree>> more = extensions(q.kind, bare.mid(q.written.size())))
            return ChordSymbol{root, q.kind, suffix, QList<Degree>(q.degrees.begin(), q.degrees.end()) + *more,
                               std::nullopt};
    }
    return ChordSymbol{root, QStringLiteral("other"), suffix, {}, std::nullopt};
}

std::optional<NoteName> noteAlone(const QString& text)
{
    qsizetype length = 0;
    // A bass is accepted only when the note takes the whole text: "E" is one, "Em" is not.
    for (auto at : {solfegeAt, letterAt})
        if (const std::optional<NoteName> n = at(text, length); n && length == text.size())
            return n;
    return std::nullopt;
}

} // namespace

std::optional<NoteName> noteAt(const QString& text, qsizetype& length)
{
    // Solfège is tried first, so "Do" is C, not D followed by "o".
    if (std::optional<NoteName> n = solfegeAt(text, length))
        return n;
    return letterAt(text, length);
}

bool isNoChord(const QString& name)
{
    // Only these three exact spellings count.
    return name == QLatin1String("N.C.") || name == QLatin1String("NC") || name == QLatin1String("N.C");
}

std::optional<ChordSymbol> chordSymbol(const QString& name)
{
    QString body = name;
    std::optional<NoteName> bass;
    // A slash at position 0 is never a bass. In "C6/9" the "9" is no note, so the body keeps
    // "6/9", which the table spells.
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash > 0)
        if ((bass = noteAlone(name.mid(slash + 1))))
            body = name.left(slash);

    // A solfège root where the name reads so ("Do7", "Fa"), a letter otherwise:
    // "Fadd9" is F with a ninth added, not Fa followed by "dd9".
    std::optional<ChordSymbol> fallback;
    // For "Do7" the solfège reading gives C dominant and returns at once; the letter reading would
    // have given D with "o7", a diminished seventh.
    for (auto at : {solfegeAt, letterAt}) {
        qsizetype length = 0;
        const std::optional<NoteName> root = at(body, length);
        if (!root)
            continue;
        ChordSymbol c = qualityOf(*root, body.mid(length));
        c.bass = bass;
        if (c.kind != QLatin1String("other"))
            return c;
        // Keeps the first reading that found a root, solfège when both did, for a name whose
        // quality no reading knows.
        if (!fallback)
            fallback = c;
    }
    // Nothing when neither reading found a root.
    return fallback;
}

} // namespace files
