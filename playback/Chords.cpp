#include "playback/Chords.h"

#include <algorithm>

namespace playback {

namespace {

int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

// A note letter with its accidental at the start of `s`: its pitch class and length.
std::optional<std::pair<int, int>> noteAt(QStringView s)
{
    if (s.isEmpty() || s[0] < u'A' || s[0] > u'G')
        return std::nullopt;
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};
    int pitch = letters[s[0].unicode() - u'A'];
    int length = 1;
    if (s.size() > 1) {
        const char16_t a = s[1].unicode();
        if (a == u'#' || a == u'\u266F') {
            pitch += 1;
            length = 2;
        } else if (a == u'b' || a == u'\u266D') {
            pitch -= 1;
            length = 2;
        }
    }
    return std::pair{mod12(pitch), length};
}

// What the quality after the root says, as intervals: the third and fifth of the
// triad, the seventh, and the added notes. Read left to right, later words
// altering what earlier ones set.
struct Quality {
    int third = 4;      // 3 minor, 4 major, 5 sus4, 2 sus2, 0 none (power chord)
    int fifth = 7;      // 6 diminished, 7 perfect, 8 augmented
    int seventh = -1;   // 9 diminished (dim7), 10 minor, 11 major, -1 none
    QList<int> added;   // sixths, ninths, elevenths, thirteenths, alterations

    QList<int> intervals() const
    {
        QList<int> i{0};
        if (third)
            i << third;
        i << fifth;
        if (seventh >= 0)
            i << seventh;
        for (int a : added)
            i << mod12(a);
        std::sort(i.begin(), i.end());
        i.erase(std::unique(i.begin(), i.end()), i.end());
        return i;
    }
};

bool take(QStringView& s, QStringView word)
{
    if (!s.startsWith(word))
        return false;
    s = s.mid(word.size());
    return true;
}

// The extension number at the start of `s` (7, 9, 11, 13; 6 and 69), consumed.
int takeNumber(QStringView& s)
{
    int n = 0;
    int len = 0;
    while (len < s.size() && s[len].isDigit() && len < 2)
        n = n * 10 + s[len++].digitValue();
    // "13" and "11" are numbers of their own; "69" (a 6/9 typed without its
    // slash) is six then nine.
    if (len == 2 && n != 11 && n != 13) {
        n = s[0].digitValue();
        len = 1;
    }
    s = s.mid(len);
    return n;
}

// The seventh and the added notes an extension number brings, on a chord whose
// seventh is `major` or not.
void extend(Quality& q, int n, bool major)
{
    const int seventh = major ? 11 : (q.seventh == 9 ? 9 : 10);
    switch (n) {
    case 2: q.added << 2; break;
    case 4: q.added << 5; break;
    case 5: if (q.third == 4) q.third = 0; break;   // "C5": root and fifth
    case 6: q.added << 9; break;
    case 7: q.seventh = seventh; break;
    case 9: q.seventh = seventh; q.added << 2; break;
    case 11: q.seventh = seventh; q.added << 2 << 5; break;
    case 13: q.seventh = seventh; q.added << 2 << 9; break;
    default: break;
    }
}

Quality readQuality(QStringView s)
{
    Quality q;
    bool major = false;   // a major seventh asked for: M, maj, Δ
    // Alterations that follow an accidental: b5, #5, b9, #9, #11, b13.
    auto alteration = [&](int sign) {
        const int n = takeNumber(s);
        switch (n) {
        case 5: q.fifth = 7 + sign; break;
        case 9: q.added << 2 + sign; break;
        case 11: q.added << 5 + sign; break;
        case 13: q.added << 9 + sign; break;
        default: break;
        }
    };
    while (!s.isEmpty()) {
        if (take(s, u"\u0394")) {
            // "CΔ" alone is the major seventh chord; "CΔ9" its ninth.
            major = true;
            if (!s.isEmpty() && s[0].isDigit())
                extend(q, takeNumber(s), true);
            else
                q.seventh = 11;
        } else if (s.startsWith(u"madd")) {
            s = s.mid(1);
            q.third = 3;
        } else if (take(s, u"6/9") || take(s, u"69")) {
            q.added << 9 << 2;
        } else if (take(s, u"maj") || take(s, u"Maj") || take(s, u"ma") || take(s, u"M") || take(s, u"j")) {
            major = true;
            if (!s.isEmpty() && s[0].isDigit())
                extend(q, takeNumber(s), true);
        } else if (take(s, u"min") || take(s, u"mi") || take(s, u"m") || take(s, u"-")) {
            // After a root, "-" is minor; "-5" and the like are flats, below.
            q.third = 3;
        } else if (take(s, u"\u00D8") || take(s, u"\u00F8")) {
            q.third = 3;
            q.fifth = 6;
            q.seventh = 10;
        } else if (take(s, u"dim") || take(s, u"\u00B0") || take(s, u"o")) {
            q.third = 3;
            q.fifth = 6;
            if (!s.isEmpty() && s[0] == u'7') {
                s = s.mid(1);
                q.seventh = 9;
            }
        } else if (take(s, u"aug") || take(s, u"+")) {
            if (!s.isEmpty() && s[0].isDigit() && s[0] == u'5')
                s = s.mid(1);
            q.fifth = 8;
        } else if (take(s, u"sus")) {
            q.third = 5;
            if (take(s, u"2"))
                q.third = 2;
            else
                take(s, u"4");
        } else if (take(s, u"add")) {
            const int n = takeNumber(s);
            q.added << (n == 9 || n == 2 ? 2 : n == 11 || n == 4 ? 5 : n == 13 || n == 6 ? 9 : 0);
        } else if (take(s, u"b") || take(s, u"\u266D")) {
            alteration(-1);
        } else if (take(s, u"#") || take(s, u"\u266F")) {
            alteration(+1);
        } else if (take(s, u"alt")) {
            q.seventh = 10;
            q.added << 1 << 3;
        } else if (s[0].isDigit()) {
            extend(q, takeNumber(s), major);
        } else {
            s = s.mid(1);   // brackets, commas, spaces and anything unknown
        }
    }
    return q;
}

} // namespace

std::optional<ChordNotes> parseChord(const QString& name)
{
    const QStringView whole = QStringView(name).trimmed();
    const auto root = noteAt(whole);
    if (!root)
        return std::nullopt;
    QStringView rest = whole.mid(root->second);
    ChordNotes c;
    c.root = root->first;
    c.bass = c.root;
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash >= 0) {
        const QStringView after = rest.mid(slash + 1);
        const auto bass = noteAt(after);
        if (bass && bass->second == after.size()) {
            c.bass = bass->first;
            rest = rest.left(slash);
        }
    }
    c.intervals = readQuality(rest).intervals();
    return c;
}

Voicing voice(const ChordNotes& chord)
{
    Voicing v;
    v.bass = 28 + mod12(chord.bass - 4);   // E1 (28) to D#2 (39)
    QList<int> intervals = chord.intervals;
    if (intervals.size() > 4 && intervals.contains(7))
        intervals.removeOne(7);
    for (int i : intervals) {
        const int pc = mod12(chord.root + i);
        // The root between F#3 (54) and F4 (65), each next note the first of its
        // pitch class above the one before.
        v.keys << (v.keys.isEmpty() ? 54 + mod12(pc - 6) : v.keys.last() + 1 + mod12(pc - (v.keys.last() + 1)));
    }
    return v;
}

} // namespace playback
