// Cost of the undo history: packing and unpacking a whole sheet for a new or
// loaded sheet (a drawn sheet, and a photograph-like picture that does not
// shrink), a new sheet through the window, and undoing and redoing a stamp.
#include "sheet/Geometry.h"
#include "document/History.h"
#include "tests/support/Scripted.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// A sheet with every cell stamped: lines and strokes on white.
QImage drawnSheet()
{
    QImage img = testing::gridPicture(sheet::Width, sheet::Height);
    for (int j = 0; j < sheet::Lines; ++j)
        for (int k = 0; k < sheet::Columns; ++k)
            for (int y = 40; y < 70; y += 2)
                for (int x = 10 + 5 * k; x < 100; x += 3)
                    img.setPixel(sheet::CellWidth * k + x, 27 + 82 * j + y, 0xFF000000);
    return img;
}

QImage noise()
{
    QImage img(sheet::Width, sheet::Height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < img.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(img.scanLine(y)), img.width());
    return img;
}

void pack(benchmark::State& state, const QImage& picture)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const document::PackedPicture packed(picture);
        packed.pack();
        QSet<const void*> seen;
        bytes = 0;
        packed.count(seen, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["packed_KB"] = double(bytes) / 1024;
}

void BM_PackDrawnSheet(benchmark::State& state)
{
    pack(state, drawnSheet());
}
BENCHMARK(BM_PackDrawnSheet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_PackNoise(benchmark::State& state)
{
    pack(state, noise());
}
BENCHMARK(BM_PackNoise)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_UnpackDrawnSheet(benchmark::State& state)
{
    const document::PackedPicture packed(drawnSheet());
    packed.pack();
    for (auto _ : state)
        benchmark::DoNotOptimize(packed.unpacked());
}
BENCHMARK(BM_UnpackDrawnSheet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// A whole new sheet as the button runs it, its step recorded, on a drawn sheet.
// Between two clicks the window is idle, as a user leaves it: the pictures of the
// step are packed then, outside the click's time. With argument 1, the time runs
// on until the step is packed: the CPU column is the GUI thread's own, the
// packing on a worker thread apart.
void BM_NewSheet(benchmark::State& state)
{
    const bool untilPacked = state.range(0) == 1;
    testing::Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        // The drawn sheet comes as a step of its own, packed before the click as a
        // user's idle window packs it: the click finds the history as it would.
        const qsizetype before = f.form->history().bytes();
        f.form->history().replaceSheet(drawnSheet(), f.form->document().fields(), QStringLiteral("dessin"));
        f.form->history().markSaved();
        QElapsedTimer packing;
        packing.start();
        while (f.form->history().bytes() > before + 1024 * 1024 && packing.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.ResumeTiming();
        f.form->NouvClick(testing::parts(*f.form).Nouv);
        const qsizetype whole = f.form->history().bytes();
        while (untilPacked && f.form->history().bytes() > whole / 2)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_NewSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The pixels of one cell written back and forth.
void BM_UndoRedoStamp(benchmark::State& state)
{
    testing::Fixture f;
    TForm1& w = *f.form;
    ui::setControlEnabled(testing::parts(w).Ed1, true);
    testing::parts(w).Ed1->setCaption(QStringLiteral("C#m7"));
    testing::parts(w).SheetX = 300;
    testing::parts(w).SheetY = 300;
    w.VuDblClick(testing::parts(w).Vu);
    for (auto _ : state) {
        w.AnnulClick(testing::parts(w).Annul);
        w.RetabClick(testing::parts(w).Retab);
    }
}
BENCHMARK(BM_UndoRedoStamp)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
