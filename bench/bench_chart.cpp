// Cost of the grid text: reading a full sheet of 64 measures, writing it back,
// transposing it, and writing it as a MusicXML score.
#include "chart/Grid.h"
#include "chart/Transpose.h"
#include "files/MusicXml.h"

#include <benchmark/benchmark.h>

namespace {

// Eight lines of eight measures, every template, bars, voltas, words and labels.
QString fullGrid()
{
    QString text = QStringLiteral("{title: Grille pleine}\n{artist: Banc d'essai}\n{time: 4/4}\n{tempo: 132}\n"
                                  "{start_of_grid}\n");
    const QStringList lines = {
        QStringLiteral("Intro |: Cm7 . . . | F7 . . . | BbM7 . Bb7 . | EbM7 . Ab7 Db7 | Am7b5 D7 Gm . | "
                       "Gm~F Eb~D |1 % | N.C. :|"),
        QStringLiteral("A |2 C#m7 . . . | F#7/A# . . . | B . . . | E . . . | A . D . | G#7 . C#7 . | "
                       "F#m7 B7 E . | E . . . ||"),
    };
    for (int j = 0; j < 8; ++j)
        text += lines[j % 2] + QStringLiteral("\n\n");
    return text + QStringLiteral("{end_of_grid}\n");
}

void BM_ReadGrid(benchmark::State& state)
{
    const QString text = fullGrid();
    for (auto _ : state) {
        const chart::Result<chart::Sheet> sheet = chart::readGrid(text);
        if (!sheet)
            state.SkipWithError(qPrintable(sheet.error().message));
        benchmark::DoNotOptimize(sheet.ok());
    }
}
BENCHMARK(BM_ReadGrid)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_ReadGridFile(benchmark::State& state)
{
    const QByteArray bytes = fullGrid().toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::readGridFile(bytes).ok());
}
BENCHMARK(BM_ReadGridFile)->Unit(benchmark::kMicrosecond);

void BM_WriteGrid(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::writeGrid(sheet));
}
BENCHMARK(BM_WriteGrid)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_Transpose(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::transposed(sheet, 2, chart::keySpelling(sheet, 2)));
}
BENCHMARK(BM_Transpose)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_WriteMusicXml(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(files::writeMusicXml(sheet, {}, files::KeySignature{-3, true}).size());
}
BENCHMARK(BM_WriteMusicXml)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The key a full sheet's chords say (24 keys weighed over 64 measures), as the
// transposition window asks for it when it opens, then the sheet spelled in
// the key reached.
void BM_KeyFromChords(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::keyFromChords(sheet));
}
BENCHMARK(BM_KeyFromChords)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_TransposeInKey(benchmark::State& state)
{
    const chart::Sheet sheet = chart::readGrid(fullGrid()).value();
    const chart::Key to = chart::transposedKey(chart::keyOf(sheet).value_or(chart::Key()), 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::transposed(sheet, 2, to));
}
BENCHMARK(BM_TransposeInKey)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A text ten times the limit is refused before it is read.
void BM_RefuseHuge(benchmark::State& state)
{
    const QString text(10 * chart::MaxTextLength, u'|');
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::readGrid(text).ok());
}
BENCHMARK(BM_RefuseHuge)->Unit(benchmark::kMillisecond);

} // namespace
