// Hearing the grid: "Écouter" (Espace on the sheet) plays the sheet from its
// current cell, the current-cell frame following the measure that sounds; Espace
// or Échap stops it, and so does any edit. The sound is made on the player's own
// threads; here a timer of the window's only reads how far it has got.
#include "mainwindow/Form1.h"
#include "playback/Player.h"
#include "playback/Schedule.h"
#include "playback/Synth.h"
#include "ui/Guard.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QIntValidator>
#include <QTimer>
#include <QtConcurrent>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// How often the frame is moved: a little more than once a frame of the screen.
constexpr int FollowMs = 15;
// The sound font is loaded this long after the window opens, off its thread,
// so that the first Espace sounds at once.
constexpr int PreloadMs = 1000;

QString nothingToHear()
{
    return u8("Aucune mesure de la grille n'a d'accords connus : il n'y a rien à écouter. Les accords sont "
              "connus des mesures tamponnées dans ce programme, à la souris ou au clavier.");
}

} // namespace

// The player, and what the window keeps while it plays.
class TForm1::Listening : public QObject {
public:
    explicit Listening(QObject* parent) : QObject(parent), player(new playback::Player(this)), timer(new QTimer(this))
    {
        timer->setInterval(FollowMs);
        timer->setTimerType(Qt::PreciseTimer);
    }
    playback::Player* player;
    QTimer* timer;
    playback::Schedule schedule;
    // No sound device: the frame follows the clock alone, from when that was known.
    bool silent = false;
    QElapsedTimer clock;
    QString note;            // what this playback leaves out
    bool noDeviceSaid = false;
    int shownSpan = -1;
};

void TForm1::bindPlaybackHandlers()
{
    listening_ = new Listening(this);
    Ecouter->setCaption(u8("\u00C9couter"));
    TempoEcoute->setValidator(new QIntValidator(playback::MinTempo, playback::MaxTempo, TempoEcoute));
    TempoEcoute->setToolTip(u8("Tempo de l'écoute, de 40 à 300 noires par minute ; vide : celui de l'en-tête"));
    auto showTempo = [this] {
        const chart::Sheet s = document().sheet();
        TempoEcoute->setPlaceholderText(
            QString::number(playback::tempoOf(s.header.tempo.value_or(QString())).value_or(playback::DefaultTempo)));
    };
    showTempo();
    // Any edit stops the playback first: what sounds is what the sheet showed.
    connect(&document(), &document::Document::fieldsChanged, this, [this, showTempo] {
        stopListening();
        showTempo();
    });
    connect(&document(), &document::Document::historyChanged, this, [this] { stopListening(); });

    playback::Player* player = listening_->player;
    connect(player, &playback::Player::started, this, [this] { listening_->silent = false; });
    connect(player, &playback::Player::failed, this, [this](const QString& reason) {
        // The music goes on without sound, the frame keeping its time; the
        // reason is said the first time only.
        Listening& l = *listening_;
        l.silent = true;
        l.clock.start();
        if (!l.noDeviceSaid) {
            l.noDeviceSaid = true;
            l.note = l.note.isEmpty() ? reason : reason + u8(" — ") + l.note;
            EcouteNote->setCaption(l.note);
            EcouteNote->show();
        }
    });
    connect(listening_->timer, &QTimer::timeout, this, [this] {
        Listening& l = *listening_;
        const qint64 frame = l.silent ? l.clock.elapsed() * playback::SampleRate / 1000 : l.player->position();
        if (frame >= l.schedule.frames)
            return stopListening();
        const int span = l.schedule.spanAt(frame);
        if (span > 0 && span != l.shownSpan) {
            l.shownSpan = span;
            setCurrentCell(sheet::cellOf(l.schedule.spans[span].cell));
        }
    });
    QTimer::singleShot(PreloadMs, player, [player] { player->preload(); });
}

bool TForm1::listening() const
{
    return listening_ && listening_->player->playing();
}

qint64 TForm1::listeningPosition() const
{
    return listening_ ? listening_->player->position() : 0;
}

int TForm1::listeningTempo() const
{
    bool ok = false;
    const int typed = TempoEcoute->text().toInt(&ok);
    if (ok && typed >= playback::MinTempo && typed <= playback::MaxTempo)
        return typed;
    return playback::tempoOf(document().sheet().header.tempo.value_or(QString())).value_or(playback::DefaultTempo);
}

void TForm1::EcouterClick(QObject*)
{
    if (listening())
        return stopListening();
    const chart::Sheet s = document().sheet();
    if (!chart::anyMeasure(s.cells))
        throw ui::Error(nothingToHear());
    Listening& l = *listening_;
    const std::optional<sheet::Cell> cell = currentCell();
    playback::Options options{cell ? sheet::cellIndex(*cell) : 0, listeningTempo()};
    l.schedule = playback::schedule(s, options);
    if (l.schedule.spans.size() < 2) {
        // Past the last measure: from the start.
        options.fromCell = 0;
        l.schedule = playback::schedule(s, options);
    }
    const int skipped = int(pictureOnlyCells().size());
    l.note = skipped == 0 ? QString()
                          : u8("%1 mesure(s) dont les accords ne sont pas connus (une image seulement) "
                               "ne sont pas jouées.")
                                .arg(skipped);
    EcouteNote->setCaption(l.note);
    EcouteNote->setVisible(!l.note.isEmpty());
    l.shownSpan = -1;
    l.silent = false;
    l.player->play(l.schedule);
    l.timer->start();
    Ecouter->setCaption(u8("Arrêter"));
    action("Ecouter")->setText(u8("Arrêter\tEspace"));
}

void TForm1::stopListening()
{
    if (!listening_ || !listening_->timer->isActive())
        return;
    listening_->player->stop();
    listening_->timer->stop();
    EcouteNote->hide();
    Ecouter->setCaption(u8("\u00C9couter"));
    action("Ecouter")->setText(u8("\u00C9couter\tEspace"));
}

void TForm1::ExportWav(QObject*)
{
    stopListening();
    const chart::Sheet s = document().sheet();
    if (!chart::anyMeasure(s.cells))
        throw ui::Error(nothingToHear());
    const QString chosen = chooseFile(QStringLiteral("wav"), true, u8("Fichiers son WAV (*.wav)"));
    if (chosen.isEmpty())
        return;
    const QString fileName = chosen.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)
        ? chosen
        : chosen + QStringLiteral(".wav");
    if (!mayWriteAs(chosen, fileName))
        return;
    const int skipped = int(pictureOnlyCells().size());
    const playback::Options options{0, listeningTempo()};
    // Rendering a song takes a while: off the window's thread, the window says
    // when it is done.
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, fileName, skipped] {
        watcher->deleteLater();
        const QString error = watcher->result();
        if (!error.isEmpty())
            return ui::guarded(this, [&] { throw ui::Error(error); });
        QString said = u8("La grille a été exportée en WAV dans « %1 ».").arg(fileName);
        if (skipped > 0)
            said += u8("\n\n%1 mesure(s) dont les accords ne sont pas connus (une image seulement) n'y sont pas "
                       "jouées.")
                        .arg(skipped);
        services().dialogs->inform(said);
    });
    watcher->setFuture(QtConcurrent::run([s, fileName, options] { return playback::renderWav(s, fileName, options); }));
}
