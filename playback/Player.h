#pragma once
// Playback for a window: the sound font loaded and the sound device opened on a
// thread of their own, so that the caller's thread never waits for them; the
// notes are rendered on the audio driver's thread. The caller reads position()
// to follow the music.
#include "playback/Schedule.h"

#include <QObject>
#include <QString>
#include <memory>

namespace playback {

class Player : public QObject {
    Q_OBJECT
public:
    explicit Player(QObject* parent = nullptr);
    // Stops the sound and waits for the player's thread.
    ~Player() override;

    // Loads the sound font ahead of the first play.
    void preload();
    // Starts `s` and returns at once: started() follows once the sound device
    // plays it, or failed() with the reason in French.
    void play(const Schedule& s);
    // Stops the sound, returning at once.
    void stop();
    // Between play() and stop(): whether the music is meant to sound.
    bool playing() const { return playing_; }
    // Frames of the current schedule rendered so far; 0 before the device starts.
    qint64 position() const;

signals:
    void started();
    void failed(const QString& reason);

private:
    struct Worker;
    std::shared_ptr<Worker> w_;
    bool playing_ = false;
    quint64 generation_ = 0;
};

} // namespace playback
