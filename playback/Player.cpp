/*
 * Hands playback's slow work to a one-thread pool in a shared Worker, so play(), stop() and
 * preload() only queue tasks and return. A play task loads the synthesizer once, restarts it with
 * the schedule, opens an output and reports back. Each report carries the generation taken at
 * play() and is dropped once a later play() or stop() has moved that generation on.
 */
#include "playback/Player.h"

#include "playback/Synth.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>

namespace playback {

// What lives on the player's own thread: the synthesizer and the audio driver.
// Tasks run one at a time in the order given.
struct Player::Worker {
    QThreadPool pool;
    std::unique_ptr<Synth> synth;
    QString loadError;
    bool loadTried = false;
    std::unique_ptr<Output> output;
    // Written on the worker's thread and read by position() on the caller's thread; null while no
    // output sounds.
    std::atomic<Synth*> sounding{nullptr};

    Worker() { pool.setMaxThreadCount(1); }
    // On the worker's thread: the synthesizer, once.
    Synth* ensureSynth()
    {
        // A failed load is final: later calls return null again, with the same loadError.
        if (!loadTried) {
            loadTried = true;
            synth = Synth::load(&loadError);
        }
        return synth.get();
    }
};

Player::Player(QObject* parent) : QObject(parent), w_(std::make_shared<Worker>()) {}

Player::~Player()
{
    stop();
    w_->pool.waitForDone();
}

void Player::preload()
{
    std::shared_ptr<Worker> w = w_;
    w->pool.start([w] { w->ensureSynth(); });
}

void Player::play(const Schedule& s)
{
    playing_ = true;
    const quint64 generation = ++generation_;
    std::shared_ptr<Worker> w = w_;
    QPointer<Player> self(this);
    w->pool.start([w, s, self, generation] {
        auto report = [&](auto signal, auto... args) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, signal, args...] {
                    if (self && self->generation_ == generation && self->playing_)
                        (self.data()->*signal)(args...);
                },
                Qt::QueuedConnection);
        };
        // The previous output closes first, so no driver renders while start() clears and refills
        // the sequencer.
        w->output.reset();
        Synth* synth = w->ensureSynth();
        if (!synth) {
            report(&Player::failed, w->loadError);
            return;
        }
        synth->start(s);
        w->output = Output::open(*synth);
        if (!w->output) {
            w->sounding = nullptr;
            report(&Player::failed,
                   QStringLiteral("Aucune sortie son n'est disponible : la grille défile sans musique."));
            return;
        }
        w->sounding = synth;
        report(&Player::started);
    });
}

void Player::stop()
{
    if (!playing_)
        return;
    playing_ = false;
    ++generation_;
    std::shared_ptr<Worker> w = w_;
    w->pool.start([w] {
        w->sounding = nullptr;
        w->output.reset();
    });
}

qint64 Player::position() const
{
    const Synth* s = w_->sounding.load();
    // Reads 0 as soon as stop() clears playing_, before the worker has closed the output.
    return s && playing_ ? s->position() : 0;
}

} // namespace playback
