/*
 * Turns a sheet into timed note events counted in sample frames: a measure of clicks, then each
 * cell of playOrder, with each chord slot starting at its share of the measure. Chords are held
 * until the next slot or a silent measure releases them. Spans mark where each measure begins. At
 * the end the events are sorted, with endings before starts at a shared frame.
 */
#include "playback/Schedule.h"

#include "playback/Chords.h"
#include "playback/Form.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

// How long the last notes ring after the last measure: well under a beat.
constexpr double ReleaseSeconds = 0.3;

constexpr quint8 ChordVelocity = 78;
constexpr quint8 BassVelocity = 100;
constexpr quint8 AccentVelocity = 110;
constexpr quint8 ClickVelocity = 85;

} // namespace

qint64 Schedule::measureFrames() const
{
    // At 120 in 4 beats: 4 × 60 / 120 × 44100 = 88200 frames.
    return qint64(std::llround(beats * 60.0 / tempo * SampleRate));
}

int Schedule::spanAt(qint64 frame) const
{
    // The last span lasts one measure, so frames after it give -1.
    if (spans.isEmpty() || frame < spans.first().frame || frame >= spans.last().frame + measureFrames())
        return -1;
    // This finds the first span starting after frame; the one before it is sounding, and a frame
    // equal to a span's start belongs to that span.
    const auto after = std::upper_bound(spans.begin(), spans.end(), frame,
                                        [](qint64 f, const Span& s) { return f < s.frame; });
    return int(after - spans.begin()) - 1;
}

std::optional<int> tempoOf(const QString& text)
{
    // Numbers with a slash on either side belong to a time signature.
    static const QRegularExpression number(QStringLiteral("(?<![/\\d])\\d+(?![/\\d]|\\s*/)"));
    std::optional<int> found;
    for (const QRegularExpressionMatch& m : number.globalMatch(text)) {
        const int before = int(m.capturedStart());
        // The lookbehind sees only the character just before the number, so "4 / 4 132" would keep
        // the second 4 without this check.
        if (QStringView(text).left(before).trimmed().endsWith(u'/'))
            continue;
        bool ok = false;
        const int n = m.captured().toInt(&ok);
        // The last positive number wins; a number too long for int fails toInt and is passed over.
        if (ok && n > 0)
            found = std::clamp(n, MinTempo, MaxTempo);
    }
    return found;
}

int beatsOf(const QString& text)
{
    static const QRegularExpression signature(QStringLiteral("(\\d+)\\s*/\\s*4(?!\\d)"));
    const QRegularExpressionMatch m = signature.match(text);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 4;
    // "12/4" gives 12, which is outside the range, so 4; "3/8" has no match, so 4.
    return n >= 2 && n <= 7 ? n : 4;
}

QList<double> slotShares(int t)
{
    switch (t) {
    case 1: return {1.0};
    case 2: return {0.5, 0.5};
    case 3: return {0.5, 0.25, 0.25};
    case 4: return {0.25, 0.25, 0.5};
    case 5: return {0.25, 0.25, 0.25, 0.25};
    default: return {};
    }
}

Schedule schedule(const chart::Sheet& s, const Options& options)
{
    Schedule out;
    const QString header = s.header.tempo.value_or(QString());
    // A tempo given in the options is clamped as well.
    out.tempo = std::clamp(options.tempo ? *options.tempo : tempoOf(header).value_or(DefaultTempo), MinTempo, MaxTempo);
    out.beats = beatsOf(header);
    const double framesPerBeat = 60.0 / out.tempo * SampleRate;
    const qint64 measure = out.measureFrames();
    auto at = [&](double beat) { return qint64(std::llround(beat * framesPerBeat)); };

    // The count-in: a click on every beat, the first stronger.
    out.spans << Span{0, -1};
    for (int b = 0; b < out.beats; ++b) {
        const quint8 key = b == 0 ? ClickAccent : Click;
        out.events << Event{at(b), true, Percussion, key, b == 0 ? AccentVelocity : ClickVelocity}
                   << Event{at(b + 0.5), false, Percussion, key, 0};
    }

    // The notes sounding now, to end when the next chord or a silence comes.
    QList<Event> held;
    // Each held note-on is copied as its note-off at frame.
    auto release = [&](qint64 frame) {
        for (Event e : held) {
            e.frame = frame;
            e.on = false;
            e.velocity = 0;
            out.events << e;
        }
        held.clear();
    };
    auto sound = [&](qint64 frame, const std::optional<ChordNotes>& chord) {
        // Releasing first means an unreadable chord silences its slot instead of letting the chord
        // before it ring.
        release(frame);
        if (!chord)
            return;
        const Voicing v = voice(*chord);
        held << Event{frame, true, Bass, quint8(v.bass), BassVelocity};
        for (int key : v.keys)
            held << Event{frame, true, Piano, quint8(key), ChordVelocity};
        out.events << held;
    };

    // What the last measure played sounded, for "%"; a chord slot's "%" repeats
    // the chord before it.
    QList<std::pair<double, std::optional<ChordNotes>>> previous;
    std::optional<ChordNotes> lastChord;
    qint64 start = measure;
    for (int cell : playOrder(s, options.fromCell)) {
        const chart::Measure& m = *s.cells[size_t(cell)];
        out.spans << Span{start, cell};
        QList<std::pair<double, std::optional<ChordNotes>>> played;
        if (m.templ == 6) {
            // Template 6 replays the slots of the measure played before; a run of them repeats
            // that measure each time.
            played = previous;
        } else {
            const QList<double> shares = slotShares(m.templ);
            // Surplus chords are dropped; with fewer chords than slots, the last chord rings to
            // the measure's end.
            for (int i = 0; i < shares.size() && i < m.chords.size(); ++i) {
                const QString name = m.chords[i].trimmed();
                played << std::pair{shares[i], name == u"%" ? lastChord : parseChord(name)};
                lastChord = played.last().second;
            }
        }
        if (played.isEmpty())
            release(start);   // a silent measure
        double share = 0;
        for (const auto& [length, chord] : played) {
            // In 4/4 at 120, template 3 strikes at 0, 44100 and 66150 frames into the measure.
            sound(start + qint64(std::llround(share * measure)), chord);
            share += length;
        }
        previous = played;
        start += measure;
    }
    release(start);
    // The release tail is 0.3 × 44100 = 13230 frames past the last measure.
    out.frames = start + qint64(std::llround(ReleaseSeconds * SampleRate));
    // Endings before starts at the same frame: a key struck again sounds again.
    std::stable_sort(out.events.begin(), out.events.end(), [](const Event& a, const Event& b) {
        // stable_sort keeps the order of events that are otherwise equal.
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    return out;
}

} // namespace playback
