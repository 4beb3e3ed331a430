#pragma once
// The sound: one FluidSynth synthesizer with a General MIDI sound font, played
// from a schedule, into a WAV file or through the desktop's sound server.
#include "chart/Measure.h"
#include "playback/Schedule.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace playback {

// The sound fonts looked for, best first: $HARMOBLOC_SOUNDFONT, then those Debian
// packages. The small one first: it loads in under 0.2 s and 6 MB where the large
// one takes over a second and 150 MB of memory, and its piano and bass make the
// chords as clear (the same spectra in the tests); the large one sounds richer.
QStringList soundFontCandidates();

// A synthesizer ready to play: the sound font loaded, piano, acoustic bass and
// the percussion channel set. It plays one schedule at a time: FluidSynth's
// sequencer, counting in sample frames and driven by the synthesizer's own
// rendering, starts each note at its frame, whoever renders (a file, a device).
class Synth {
public:
    // Loads the first sound font of soundFontCandidates(); `error` says why not
    // when it returns null (in French, for the user).
    static std::unique_ptr<Synth> load(QString* error);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    QString soundFont() const { return soundFont_; }

    // Silences everything and schedules `s` from the next frame rendered.
    void start(const Schedule& s);
    // Renders the next `frames` frames as interleaved 16-bit stereo samples.
    void renderS16(qint16* interleaved, int frames);
    // Frames rendered since start(); read from any thread.
    qint64 position() const;

    // The synthesizer itself and its settings, for the audio driver.
    struct Handles;
    Handles& handles() { return *h_; }

private:
    Synth();
    std::unique_ptr<Handles> h_;
    QString soundFont_;
};

// The whole schedule rendered by `synth` as 44.1 kHz stereo 16-bit PCM.
QByteArray renderPcm(Synth& synth, const Schedule& s);
// A RIFF WAVE file of that PCM, as written.
QByteArray wavFile(const QByteArray& pcm);

// The playback of `sheet` (its header's tempo unless told, from its first
// measure) as the bytes of a 44.1 kHz stereo 16-bit WAV file. Empty, with the
// reason in French in `error`, when it cannot be made: nothing to play, no sound
// font.
QByteArray wavOf(const chart::Sheet& sheet, const Options& options, QString* error);
// The same written to `path`, atomically. The reason in French when it could not
// be; empty when written.
QString renderWav(const chart::Sheet& sheet, const QString& path, const Options& options = {});

// An audio driver of the desktop's sound server playing `synth` on its own
// thread: PulseAudio (which PipeWire also serves), else ALSA where the system
// has a sound card; the first that opens. $HARMOBLOC_AUDIO_DRIVER names another
// one: FluidSynth's "file", which keeps a sound card's pace, writes raw samples
// to $HARMOBLOC_AUDIO_FILE (/dev/null unless given), for the tests.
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
