// Cost of stamping a measure: template 5 filled, with signs laid over it.
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"
#include "ui/Controls.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the template 5 slots with the same chord, moves four sign controls onto the client area
// and sets SheetX/SheetY, the point that VuDblClick stamps.
void prepare(TForm1& w)
{
    for (ui::Label* s : w.templateSlots(5)) {
        ui::setControlEnabled(s, true);
        s->setCaption(QStringLiteral("C#m7"));
    }
    testing::parts(w).BarG->move(546, 207);
    testing::parts(w).BarD->move(660, 207);
    testing::parts(w).Intro->move(560, 212);
    testing::parts(w).fois2->move(610, 275);
    testing::parts(w).SheetX = 300;
    testing::parts(w).SheetY = 300;
}

void BM_Stamp(benchmark::State& state)
{
    testing::Fixture f;
    prepare(*f.form);
    for (auto _ : state) {
        // Every pass stamps at the same point, so the time covers the stamp alone and never a
        // search for a free cell.
        f.form->VuDblClick(testing::parts(*f.form).Vu);
        benchmark::DoNotOptimize(testing::parts(*f.form).Vu->image().constBits());
    }
}
BENCHMARK(BM_Stamp)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_GrabTemplate(benchmark::State& state)
{
    testing::Fixture f;
    prepare(*f.form);
    // The rectangle starts where prepare put BarG and is 129 x 83, one pixel larger each way than
    // the 128 x 82 target used by BM_AndShrink.
    for (auto _ : state)
        benchmark::DoNotOptimize(f.form->grabClient(QRect(546, 207, 129, 83)));
}
BENCHMARK(BM_GrabTemplate)->Unit(benchmark::kMicrosecond);

void BM_AndShrink(benchmark::State& state)
{
    // A plain white source, so the shrink is timed on the grabbed size without any window.
    QImage src(129, 83, QImage::Format_RGB32);
    src.fill(Qt::white);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet::andShrink(src, QSize(128, 82)));
}
BENCHMARK(BM_AndShrink)->Unit(benchmark::kMicrosecond);

} // namespace
