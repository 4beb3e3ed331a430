#pragma once
// What the player sounds, as timed events: a count-in, then each measure of the
// form with its chords on their beats.
#include "chart/Measure.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace playback {

inline constexpr int SampleRate = 44100;
inline constexpr int DefaultTempo = 120;
inline constexpr int MinTempo = 40;
inline constexpr int MaxTempo = 300;

// The instruments, each on a channel of its own; General MIDI programs.
enum Channel : quint8 { Piano = 0, Bass = 1, Percussion = 9 };
inline constexpr int PianoProgram = 0;        // acoustic grand piano
inline constexpr int BassProgram = 32;        // acoustic bass
inline constexpr int ClickAccent = 76;        // high wood block, the count-in's first beat
inline constexpr int Click = 77;              // low wood block, its other beats

struct Event {
    qint64 frame = 0;       // at this sample frame from the start
    bool on = false;        // a note starting, or ending
    quint8 channel = 0;
    quint8 key = 0;
    quint8 velocity = 0;
    friend bool operator==(const Event&, const Event&) = default;
};

// A measure as it sounds: from `frame`, in sheet cell `cell` (-1 for the count-in).
struct Span {
    qint64 frame = 0;
    int cell = -1;
    friend bool operator==(const Span&, const Span&) = default;
};

struct Schedule {
    int tempo = DefaultTempo;    // quarter notes a minute
    int beats = 4;               // in a measure
    QList<Event> events;         // by frame; at one frame, endings before starts
    QList<Span> spans;           // the count-in, then each measure played
    qint64 frames = 0;           // the whole, the last notes' release included
    // Where a measure starts and how long it lasts, in frames.
    qint64 measureFrames() const;
    // The span sounding at `frame`: an index into spans, -1 before the first or
    // once all are over.
    int spanAt(qint64 frame) const;
};

// The tempo a header's tempo field says: its last number that is not part of a
// time signature ("4/4 Swing 132", "♩=96", "3/4 - 96"), within 40 to 300; none
// when it says none.
std::optional<int> tempoOf(const QString& text);
// The beats in a measure: the upper number of an x/4 time signature (2 to 7), 4
// otherwise.
int beatsOf(const QString& text);

// The share of its measure each chord slot of template `t` lasts: 1 whole; 2 a
// half each; 3 a half and two quarters; 4 two quarters and a half; 5 a quarter
// each. None for 6 and 7.
QList<double> slotShares(int t);

struct Options {
    int fromCell = 0;                 // where to start, line * 8 + column
    std::optional<int> tempo;         // instead of the header's
};

// The playback of `s`: one measure of clicks, then the form (playOrder) with each
// chord voiced (voice) on its beats, "%" the measure played before it again, a
// silent measure silent; a chord the player cannot read is silent for its beats.
Schedule schedule(const chart::Sheet& s, const Options& options = {});

} // namespace playback
