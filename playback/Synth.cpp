#include "playback/Synth.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace playback {

struct Synth::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

namespace {

// FluidSynth writes its complaints to the standard error; the program says what
// went wrong in its own words.
void quietLibrary()
{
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
    s->soundFont_ = font;
    s->start(Schedule{});
    return s;
}

void Synth::start(Schedule s)
{
    fluid_synth_t* synth = h_->synth;
    fluid_synth_all_sounds_off(synth, -1);
    fluid_synth_program_change(synth, Piano, PianoProgram);
    fluid_synth_program_change(synth, Bass, BassProgram);
    schedule_ = std::move(s);
    next_ = 0;
    position_.store(0, std::memory_order_release);
}

template <class Write>
void Synth::render(int frames, Write write)
{
    qint64 pos = position_.load(std::memory_order_relaxed);
    int done = 0;
    while (done < frames) {
        // Up to the next event, or the end of the block.
        int chunk = frames - done;
        while (next_ < schedule_.events.size() && schedule_.events[next_].frame <= pos) {
            const Event& e = schedule_.events[next_++];
            if (e.on)
                fluid_synth_noteon(h_->synth, e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(h_->synth, e.channel, e.key);
        }
        if (next_ < schedule_.events.size())
            chunk = int(std::min<qint64>(chunk, schedule_.events[next_].frame - pos));
        write(done, chunk);
        done += chunk;
        pos += chunk;
    }
    position_.store(pos, std::memory_order_release);
}

void Synth::renderFloat(float* left, float* right, int frames)
{
    render(frames, [&](int offset, int n) { fluid_synth_write_float(h_->synth, n, left, offset, 1, right, offset, 1); });
}

void Synth::renderS16(qint16* interleaved, int frames)
{
    render(frames, [&](int offset, int n) {
        fluid_synth_write_s16(h_->synth, n, interleaved, 2 * offset, 2, interleaved, 2 * offset + 1, 2);
    });
}

QByteArray renderPcm(Synth& synth, const Schedule& s)
{
    synth.start(s);
    QByteArray pcm(qsizetype(s.frames) * 4, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    constexpr int Block = 4096;
    for (qint64 done = 0; done < s.frames; done += Block) {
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
    u32(quint32(36 + pcm.size()));
    w.append("WAVEfmt ");
    u32(16);
    u16(1);   // PCM
    u16(Channels);
    u32(SampleRate);
    u32(SampleRate * Channels * Bytes);
    u16(Channels * Bytes);
    u16(8 * Bytes);
    w.append("data");
    u32(quint32(pcm.size()));
    w.append(pcm);
    return w;
}

QString renderWav(const chart::Sheet& sheet, const QString& path, const Options& options)
{
    if (!chart::anyMeasure(sheet.cells))
        return QStringLiteral("La grille ne contient aucune mesure dont les accords sont connus : rien à écouter.");
    QString error;
    const std::unique_ptr<Synth> synth = Synth::load(&error);
    if (!synth)
        return error;
    const QByteArray wav = wavFile(renderPcm(*synth, schedule(sheet, options)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size() || !file.commit())
        return QStringLiteral("Le fichier %1 ne peut pas être écrit : %2").arg(path, file.errorString());
    return QString();
}

struct Output::Driver {
    fluid_settings_t* settings = nullptr;   // the synth's, borrowed
    fluid_audio_driver_t* driver = nullptr;
    ~Driver()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
    }
};

namespace {

int renderCallback(void* data, int len, int, float*[], int nout, float* out[])
{
    if (nout < 2)
        return FLUID_FAILED;
    static_cast<Synth*>(data)->renderFloat(out[0], out[1], len);
    return FLUID_OK;
}

} // namespace

std::unique_ptr<Output> Output::open(Synth& synth)
{
    QStringList drivers{QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
    const QString chosen = qEnvironmentVariable("HARMOBLOC_AUDIO_DRIVER");
    if (!chosen.isEmpty())
        drivers = {chosen};
    fluid_settings_t* settings = synth.handles().settings;
    for (const QString& name : drivers) {
        if (fluid_settings_setstr(settings, "audio.driver", name.toLatin1().constData()) == FLUID_FAILED)
            continue;
        if (name == QLatin1String("file")) {
            // The file driver keeps the pace of a sound card: raw samples, to
            // nowhere unless told.
            const QString to = qEnvironmentVariable("HARMOBLOC_AUDIO_FILE", QStringLiteral("/dev/null"));
            fluid_settings_setstr(settings, "audio.file.name", to.toLocal8Bit().constData());
            fluid_settings_setstr(settings, "audio.file.type", "raw");
        }
        if (fluid_audio_driver_t* d = new_fluid_audio_driver2(settings, renderCallback, &synth)) {
            std::unique_ptr<Output> o(new Output);
            o->d_ = std::make_unique<Driver>();
            o->d_->settings = settings;
            o->d_->driver = d;
            return o;
        }
    }
    return nullptr;
}

Output::~Output() = default;

} // namespace playback
