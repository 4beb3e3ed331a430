// Cost of typing the chords: a full sheet of 64 measures read from its text,
// composed and stamped as one step; the grid window's preview at each key; one
// measure typed into a cell; the whole sheet transposed.
#include "chart/Grid.h"
#include "chart/Transpose.h"
#include "mainwindow/GridWindow.h"
#include "document/History.h"
#include "render/Measure.h"
#include "tests/support/ByControls.h"
#include "tests/support/Scripted.h"

#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

// Eight lines of eight measures, no two alike: every template, bars, voltas,
// words and labels.
QString fullGrid()
{
    const QStringList roots = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    QString text = QStringLiteral("{title: Grille pleine}\n{artist: Banc d'essai}\n{time: 4/4}\n{tempo: 132}\n"
                                  "{start_of_grid}\n");
    for (int line = 0; line < 8; ++line) {
        auto r = [&](int i) { return roots[(line * 5 + i) % 12]; };
        text += QStringLiteral("%1 |: %2m7 . . . | %3 . %4 . | %5M7 . %6 %7 | %8 %9 %10 . | ")
                    .arg(line % 2 ? QStringLiteral("Intro") : QStringLiteral("Pont"), r(0), r(1), r(2), r(3), r(4),
                         r(5), r(6), r(7), r(8));
        text += QStringLiteral("%1 %2 %3 %4 |1 %5~%6 %7 :|2 N.C. | %8/%9 . . . ||\n\n")
                    .arg(r(9), r(10), r(11), r(1), r(2), r(3), r(4), r(5), r(6));
    }
    return text + QStringLiteral("{end_of_grid}\n");
}

// Text to sheet: read, every measure composed and stamped, one undo step.
// A fresh window each time, so that no measure was composed before.
void BM_TypedSheet(benchmark::State& state)
{
    const QString text = fullGrid();
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<testing::Fixture>();
        const QImage blank = testing::parts(*f->form).Vu->image().copy();
        state.ResumeTiming();
        const chart::Result<chart::Sheet> sheet = chart::readGrid(text);
        if (!sheet) {
            state.SkipWithError(qPrintable(sheet.error().message));
            break;
        }
        f->form->stampSheet(sheet.value(), blank, document::typedGridStep(), true);
        benchmark::DoNotOptimize(testing::parts(*f->form).Vu->image().constBits());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypedSheet)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same without the undo step, to tell the composition from the history's packing.
void BM_ComposedSheet(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<testing::Fixture>();
        const QImage blank = testing::parts(*f->form).Vu->image().copy();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f->form->stampedPicture(sheet, blank).constBits());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComposedSheet)->Unit(benchmark::kMillisecond)->Repetitions(5);

// A full sheet transposed up a tone: every measure composed again with its chords
// moved and stamped in its cell, one undo step. A fresh window each time, so that
// no transposed measure was composed before.
void BM_TransposedSheet(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<testing::Fixture>();
        f->form->stampSheet(sheet, testing::parts(*f->form).Vu->image().copy(), document::typedGridStep(), true);
        state.ResumeTiming();
        const chart::Sheet recorded = f->form->document().sheet();
        const chart::Key to = chart::transposedKey(chart::keyOf(recorded).value_or(chart::Key()), 2);
        f->form->transposeSheet(chart::transposed(recorded, 2, to), 2);
        benchmark::DoNotOptimize(testing::parts(*f->form).Vu->image().constBits());
        state.PauseTiming();
        if (f->form->history().undoText() != document::transposeStep(2))
            state.SkipWithError("the sheet was not transposed");
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TransposedSheet)->Unit(benchmark::kMillisecond)->Repetitions(5);

// One key typed into the grid window's text: read again, the changed measure
// composed, the sheet drawn and shown.
void BM_PreviewKeystroke(benchmark::State& state)
{
    testing::Fixture f;
    testing::parts(*f.form).GridText = fullGrid();
    // The text typed last opens again only while the sheet is as it left it.
    testing::parts(*f.form).GridTextSheet = f.form->document().sheet();
    f.form->SaisGrilleClick(f.form.get());
    GridWindow* g = f.form->gridWindow();
    QPlainTextEdit* editor = g->editor();
    // The key goes into the first chord, which alternates between two names.
    const int at = int(g->text().indexOf(QStringLiteral("m7")));
    QTextCursor cursor(editor->document());
    int i = 0;
    for (auto _ : state) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.insertText(++i % 2 ? QStringLiteral("M") : QStringLiteral("m"));   // refreshes
        if (!g->result().ok()) {
            state.SkipWithError("the grid no longer reads");
            break;
        }
        benchmark::DoNotOptimize(g->preview().constBits());
    }
}
BENCHMARK(BM_PreviewKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The 64 cells of the full grid, each drawn anew by the renderer: what a sheet
// costs without the window's cache of cells.
void BM_RenderedCells(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state)
        for (const std::optional<chart::Measure>& m : sheet.cells)
            if (m)
                benchmark::DoNotOptimize(render::cellImage(*m).constBits());
}
BENCHMARK(BM_RenderedCells)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same 64 cells as they were made before the renderer: the window's controls
// moved for each measure, its rectangle grabbed and shrunk. The yardstick of the
// figure above, in the same run.
void BM_ComposerCells(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    testing::Fixture f;
    for (auto _ : state)
        for (const std::optional<chart::Measure>& m : sheet.cells)
            if (m)
                benchmark::DoNotOptimize(testing::composerCell(*f.form, *m).constBits());
}
BENCHMARK(BM_ComposerCells)->Unit(benchmark::kMillisecond)->Repetitions(5);

// One measure typed into a cell: drawn and stamped.
void BM_TypedMeasure(benchmark::State& state)
{
    testing::Fixture f;
    const chart::Measure m = chart::readMeasure(QStringLiteral("Intro |: Cm7 F7 BbM7 Eb7 :|")).value();
    int i = 0;
    for (auto _ : state) {
        f.form->stampMeasure(m, {i % 8, (i / 8) % 8});
        ++i;
    }
}
BENCHMARK(BM_TypedMeasure)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
