#pragma once
// The sound: one FluidSynth synthesizer with a General MIDI sound font, played
// from a schedule, into a WAV file or through the desktop's sound server.
#include "chart/Measure.h"
#include "playback/Schedule.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace playback {

// The sound fonts looked for, best first: $HARMOBLOC_SOUNDFONT, then those Debian
// packages. The small one first: it loads in under 0.2 s and 6 MB where the large
// one takes over a second and 150 MB of memory, and its piano and bass make the
// chords as clear (the same spectra in the tests); the large one sounds richer.
QStringList soundFontCandidates();

// A synthesizer ready to play: the sound font loaded, piano, acoustic bass and
// the percussion channel set. It plays one schedule at a time from its cursor.
class Synth {
public:
    // Loads the first sound font of soundFontCandidates(); `error` says why not
    // when it returns null (in French, for the user).
    static std::unique_ptr<Synth> load(QString* error);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    QString soundFont() const { return soundFont_; }

    // Silences everything and puts the cursor at the start of `s`.
    void start(Schedule s);
    // Renders the next `frames` frames of the schedule, each event at its frame,
    // into `left` and `right` (floats) or interleaved 16-bit samples.
    void renderFloat(float* left, float* right, int frames);
    void renderS16(qint16* interleaved, int frames);
    // Frames rendered since start(); read from any thread.
    qint64 position() const { return position_.load(std::memory_order_acquire); }
    const Schedule& current() const { return schedule_; }

    // The synthesizer itself and its settings, for the audio driver.
    struct Handles;
    Handles& handles() { return *h_; }

private:
    Synth();
    template <class Write>
    void render(int frames, Write write);
    std::unique_ptr<Handles> h_;
    QString soundFont_;
    Schedule schedule_;
    qsizetype next_ = 0;
    std::atomic<qint64> position_{0};
};

// The whole schedule rendered by `synth` as 44.1 kHz stereo 16-bit PCM.
QByteArray renderPcm(Synth& synth, const Schedule& s);
// A RIFF WAVE file of that PCM, as written.
QByteArray wavFile(const QByteArray& pcm);

// The playback of `sheet` (its header's tempo, from its first measure) written to
// `path` as a 44.1 kHz stereo 16-bit WAV file, atomically. The reason in French
// when it could not be; empty when written.
QString renderWav(const chart::Sheet& sheet, const QString& path, const Options& options = {});

// An audio driver of the desktop's sound server playing `synth` on its own
// thread: PulseAudio (which PipeWire also serves), else ALSA; the first that
// opens. $HARMOBLOC_AUDIO_DRIVER names another one (FluidSynth's "file" for tests).
class Output {
public:
    // Null when no driver opens: no sound device.
    static std::unique_ptr<Output> open(Synth& synth);
    ~Output();   // stops the driver's thread

private:
    Output() = default;
    struct Driver;
    std::unique_ptr<Driver> d_;
};

} // namespace playback
