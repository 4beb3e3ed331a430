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

// The longest gap between two beats of a heartbeat every millisecond on the
// window's thread while `run` runs the event loop.
template <class Run>
double longestGap(Run run)
{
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
    run();
    return std::max(worst, beat.nsecsElapsed()) / 1e6;
}

// A whole playback at 300 (4.8 s), Espace and the end included.
void BM_LongestGuiBlockWhilePlaying(benchmark::State& state)
{
    auto f = playingWindow("300");
    double longest = 0;
    for (auto _ : state) {
        f->form->setCurrentCell({0, 0});
        const double gap = longestGap([&] {
            f->key(Qt::Key_Space);
            while (f->form->listening())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        });
        longest = std::max(longest, gap);
        state.SetIterationTime(gap / 1e3);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_LongestGuiBlockWhilePlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// What Espace costs the window's thread on a full sheet of 64 measures with
// repeats and voltas: the form, the events, the cells left out, the player told.
void BM_SpaceHandlerFullSheet(benchmark::State& state)
{
    qputenv("HARMOBLOC_AUDIO_DRIVER", "none");
    testing::Fixture f;
    QString text;
    for (int line = 0; line < 8; ++line)
        text += QStringLiteral("|: C . . . | Am7 . Dm7/F . | G7 . Em7 A7 | Dm G7 C . |1 F . . . | % :|2 E7 . . . | N.C. |\n\n");
    f.form->stampSheet(chart::readGrid(text).value(), testing::blankSheet(), QStringLiteral("grille"), false);
    f.form->focusSheet();
    for (auto _ : state) {
        f.form->setCurrentCell({0, 0});
        QElapsedTimer t;
        t.start();
        f.key(Qt::Key_Space);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        f.key(Qt::Key_Space);
    }
}
BENCHMARK(BM_SpaceHandlerFullSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

// The yardstick: the same window idle for as long, on the same machine.
void BM_LongestGuiGapIdle(benchmark::State& state)
{
    auto f = playingWindow("300");
    double longest = 0;
    for (auto _ : state) {
        const double gap = longestGap([&] {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 4800)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        });
        longest = std::max(longest, gap);
        state.SetIterationTime(gap / 1e3);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_LongestGuiGapIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
