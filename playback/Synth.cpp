/*
 * Wraps FluidSynth for both playback and export. load() finds a readable General MIDI sound font
 * and builds the settings, the synthesizer and a sequencer whose ticks are sample frames. start()
 * replaces whatever is scheduled with a Schedule's events, offset from the current tick. The
 * synthesizer is then rendered either by an audio driver from Output::open, which keeps the
 * device's pace, or all at once by renderPcm, whose samples wavFile wraps in a WAV header for
 * wavOf and renderWav.
 */
#include "playback/Synth.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace playback {

// Raw FluidSynth handles owned by Synth; the destructor frees the sequencer, the synthesizer and
// the settings in that order, each only if it was made.
struct Synth::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_sequencer_t* sequencer = nullptr;
    fluid_seq_id_t synthId = -1;
    // The sequencer tick at which the current schedule's frame 0 falls.
    unsigned startTick = 0;
};

namespace {

// FluidSynth writes its complaints to the standard error; the program says what
// went wrong in its own words.
void quietLibrary()
{
    // call_once silences the library a single time, even when loads run on different threads.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

QStringList soundFontCandidates()
{
    QStringList c;
    // The variable's path is tried before the fixed system paths; load() takes the first readable
    // one.
    const QString chosen = qEnvironmentVariable("HARMOBLOC_SOUNDFONT");
    if (!chosen.isEmpty())
        c << chosen;
    c << QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2") << QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")
      << QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2") << QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3");
    return c;
}

Synth::Synth() : h_(std::make_unique<Handles>()) {}

Synth::~Synth()
{
    if (h_->sequencer)
        delete_fluid_sequencer(h_->sequencer);
    if (h_->synth)
        delete_fluid_synth(h_->synth);
    if (h_->settings)
        delete_fluid_settings(h_->settings);
}

std::unique_ptr<Synth> Synth::load(QString* error)
{
    quietLibrary();
    QString font;
    for (const QString& f : soundFontCandidates())
        if (QFileInfo(f).isReadable()) {
            font = f;
            break;
        }
    if (font.isEmpty()) {
        if (error)
            *error = QStringLiteral("Aucune banque de sons General MIDI n'est installée "
                                    "(paquet timgm6mb-soundfont ou fluid-soundfont-gm).");
        return nullptr;
    }
    std::unique_ptr<Synth> s(new Synth);
    Handles& h = *s->h_;
    h.settings = new_fluid_settings();
    // The same rate as the Schedule's frames, so one frame is one sample.
    fluid_settings_setnum(h.settings, "synth.sample-rate", SampleRate);
    // Loud enough for a few notes at once without clipping.
    fluid_settings_setnum(h.settings, "synth.gain", 0.5);
    fluid_settings_setint(h.settings, "synth.chorus.active", 0);
    fluid_settings_setint(h.settings, "synth.reverb.active", 1);
    // Short periods: the first notes leave soon after the key.
    fluid_settings_setint(h.settings, "audio.period-size", 256);
    fluid_settings_setint(h.settings, "audio.periods", 3);
    h.synth = new_fluid_synth(h.settings);
    if (!h.synth || fluid_synth_sfload(h.synth, font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        if (error)
            *error = QStringLiteral("La banque de sons %1 ne peut pas être lue.").arg(font);
        return nullptr;
    }
    // Ticks are sample frames, counted by the synthesizer as it renders.
    h.sequencer = new_fluid_sequencer2(0);
    // SampleRate ticks a second: one tick per frame.
    fluid_sequencer_set_time_scale(h.sequencer, SampleRate);
    h.synthId = fluid_sequencer_register_fluidsynth(h.sequencer, h.synth);
    s->soundFont_ = font;
    // With an empty schedule, the programs are set and startTick is taken, but nothing sounds.
    s->start(Schedule{});
    return s;
}

void Synth::start(const Schedule& s)
{
    Handles& h = *h_;
    // Every pending event is removed and ringing notes are cut, so a new schedule never mixes with
    // the one before it.
    fluid_sequencer_remove_events(h.sequencer, -1, -1, -1);
    fluid_synth_all_sounds_off(h.synth, -1);
    fluid_synth_program_change(h.synth, Piano, PianoProgram);
    fluid_synth_program_change(h.synth, Bass, BassProgram);
    h.startTick = fluid_sequencer_get_tick(h.sequencer);
    fluid_event_t* e = new_fluid_event();
    fluid_event_set_source(e, -1);
    fluid_event_set_dest(e, h.synthId);
    for (const Event& event : s.events) {
        if (event.on)
            fluid_event_noteon(e, event.channel, event.key, event.velocity);
        else
            fluid_event_noteoff(e, event.channel, event.key);
        // The last argument makes the time absolute: the current tick plus the event's frame.
        fluid_sequencer_send_at(h.sequencer, e, h.startTick + unsigned(event.frame), 1);
    }
    delete_fluid_event(e);
}

qint64 Synth::position() const
{
    // Never negative; the subtraction is done in 64 bits.
    return std::max<qint64>(0, qint64(fluid_sequencer_get_tick(h_->sequencer)) - qint64(h_->startTick));
}

void Synth::renderS16(qint16* interleaved, int frames)
{
    // Left samples go at offset 0 and right samples at offset 1, each stepping by 2: interleaved
    // stereo in one buffer.
    fluid_synth_write_s16(h_->synth, frames, interleaved, 0, 2, interleaved, 1, 2);
}

QByteArray renderPcm(Synth& synth, const Schedule& s)
{
    synth.start(s);
    // Four bytes a frame, two channels of 16 bits; frames includes the release tail.
    QByteArray pcm(qsizetype(s.frames) * 4, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    // The sequencer hands its events over at each of the synthesizer's own blocks
    // of 64 frames, however many frames a call asks for.
    constexpr int Block = 4096;
    for (qint64 done = 0; done < s.frames; done += Block) {
        // For 100000 frames: 24 blocks of 4096, then 1696; the offset below doubles because a
        // frame holds two samples.
        const int n = int(std::min<qint64>(Block, s.frames - done));
        synth.renderS16(out + 2 * done, n);
    }
    return pcm;
}

QByteArray wavFile(const QByteArray& pcm)
{
    QByteArray w;
    w.reserve(44 + pcm.size());
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        w.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        w.append(b, 2);
    };
    constexpr int Channels = 2, Bytes = 2;
    w.append("RIFF");
    // The size of everything after these first 8 bytes: the 36 remaining header bytes, then the
    // samples.
    u32(quint32(36 + pcm.size()));
    w.append("WAVEfmt ");
    u32(16);
    u16(1);   // PCM
    u16(Channels);
    u32(SampleRate);
    // Bytes a second: 44100 × 2 × 2 = 176400.
    u32(SampleRate * Channels * Bytes);
    u16(Channels * Bytes);
    u16(8 * Bytes);
    w.append("data");
    u32(quint32(pcm.size()));
    w.append(pcm);
    return w;
}

QByteArray wavOf(const chart::Sheet& sheet, const Options& options, QString* error)
{
    // Checked before a synthesizer is loaded for nothing.
    if (!chart::anyMeasure(sheet.cells)) {
        if (error)
            *error = QStringLiteral("La grille ne contient aucune mesure dont les accords sont connus : rien à écouter.");
        return {};
    }
    // A fresh synthesizer for each export; its load error reaches the caller through error.
    const std::unique_ptr<Synth> synth = Synth::load(error);
    if (!synth)
        return {};
    return wavFile(renderPcm(*synth, schedule(sheet, options)));
}

QString renderWav(const chart::Sheet& sheet, const QString& path, const Options& options)
{
    QString error;
    const QByteArray wav = wavOf(sheet, options, &error);
    // An empty result means error has been set.
    if (wav.isEmpty())
        return error;
    QSaveFile file(path);
    // QSaveFile replaces path only on commit, so a failed write leaves any existing file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size() || !file.commit())
        return QStringLiteral("Le fichier %1 ne peut pas être écrit : %2").arg(path, file.errorString());
    // An empty string means success.
    return QString();
}

struct Output::Driver {
    fluid_audio_driver_t* driver = nullptr;
    ~Driver()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
    }
};

std::unique_ptr<Output> Output::open(Synth& synth)
{
    QStringList drivers{QStringLiteral("pulseaudio")};
    // ALSA fills the error output with its complaints when it has no card: it is
    // asked only where the system has one.
    if (!QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcm*")}, QDir::System).isEmpty())
        drivers << QStringLiteral("alsa");
    // A driver named in this variable replaces the whole list.
    const QString chosen = qEnvironmentVariable("HARMOBLOC_AUDIO_DRIVER");
    if (!chosen.isEmpty())
        drivers = {chosen};
    fluid_settings_t* settings = synth.handles().settings;
    for (const QString& name : drivers) {
        // A name the settings refuse is passed over for the next one.
        if (fluid_settings_setstr(settings, "audio.driver", name.toLatin1().constData()) == FLUID_FAILED)
            continue;
        if (name == QLatin1String("file")) {
            // The file driver keeps the pace of a sound card: raw samples, to
            // nowhere unless told.
            const QString to = qEnvironmentVariable("HARMOBLOC_AUDIO_FILE", QStringLiteral("/dev/null"));
            fluid_settings_setstr(settings, "audio.file.name", to.toLocal8Bit().constData());
            fluid_settings_setstr(settings, "audio.file.type", "raw");
        }
        // The first driver that opens wins; null is returned when none does.
        if (fluid_audio_driver_t* d = new_fluid_audio_driver(settings, synth.handles().synth)) {
            std::unique_ptr<Output> o(new Output);
            o->d_ = std::make_unique<Driver>();
            o->d_->driver = d;
            return o;
        }
    }
    return nullptr;
}

// Defined here, where Driver is complete, so the unique_ptr can delete it.
Output::~Output() = default;

} // namespace playback
