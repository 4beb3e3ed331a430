// Hearing the grid: from Espace on the sheet to the first samples handed to the
// sound device, the sound font loaded ahead as the window does a second after
// it opens (goal 50 ms); and the longest the window's thread is kept from its
// events while the sheet plays (goal one frame, 16 ms). The sound goes through
// FluidSynth's file driver, which keeps a sound card's pace, to /dev/null: the
// machine needs no sound device.
#include "chart/Grid.h"
#include "tests/support/Scripted.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<testing::Fixture> playingWindow(const char* tempo)
{
    qputenv("HARMOBLOC_AUDIO_DRIVER", "file");
    auto f = std::make_unique<testing::Fixture>();
    const chart::Result<chart::Sheet> s = chart::readGrid("| C . . . | Am7 . . . | Dm7/F . . . | G7 . . . |");
    f->form->stampSheet(s.value(), testing::blankSheet(), QStringLiteral("grille"), false);
    testing::parts(*f->form).TempoEcoute->setText(QString::fromLatin1(tempo));
    f->form->focusSheet();
    // The sound font, loaded a second after the window opens.
    QTest::qWait(2500);
    return f;
}

void BM_SpaceToFirstSample(benchmark::State& state)
{
    auto f = playingWindow("120");
    for (auto _ : state) {
        f->form->setCurrentCell({0, 0});
        QElapsedTimer t;
        t.start();
        f->key(Qt::Key_Space);
        while (f->form->listeningPosition() == 0 && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (f->form->listeningPosition() == 0) {
            state.SkipWithError("the sound device never asked for samples");
            break;
        }
        f->key(Qt::Key_Space);
        QTest::qWait(200);
    }
}
BENCHMARK(BM_SpaceToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// A whole playback at 300 (4.8 s) with a heartbeat on the window's thread every
// millisecond: the longest gap between two beats, Espace and the end included.
void BM_LongestGuiBlockWhilePlaying(benchmark::State& state)
{
    auto f = playingWindow("300");
    double longest = 0;
    for (auto _ : state) {
        f->form->setCurrentCell({0, 0});
        QElapsedTimer beat;
        qint64 worst = 0;
        QTimer heart;
        heart.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heart, &QTimer::timeout, [&] {
            worst = std::max(worst, beat.nsecsElapsed());
            beat.restart();
        });
        heart.start(1);
        beat.start();
        f->key(Qt::Key_Space);
        while (f->form->listening())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        worst = std::max(worst, beat.nsecsElapsed());
        longest = std::max(longest, worst / 1e6);
        state.SetIterationTime(worst / 1e9);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_LongestGuiBlockWhilePlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
