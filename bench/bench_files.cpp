// Header-strip copy, save and load of an 8-line sheet, each against plain file I/O
// of the same number of bytes in the same run; the records kept in the file for a
// sheet of 64 recorded cells, made and read back.
#include "files/Files.h"
#include "files/Pictures.h"
#include "files/SheetBlock.h"
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A function-local static, created on the first call and shared by every benchmark in the run.
// QTemporaryDir deletes the folder and its files when the program ends.
QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString savedSheet()
{
    // The lambda runs once, on the first call: it exports a fresh fixture's Vu picture at height
    // 684 and writes it as a BMP. The load benchmarks and sheetFileSize all reuse that one file.
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("huit.bmp"));
        testing::Fixture f;
        files::writeBmp(files::exportPicture(testing::parts(*f.form).Vu->image(), 684), p);
        return p;
    }();
    return path;
}

// The saved sheet's size in bytes, so that the plain-write comparison writes exactly as many bytes
// as a save.
qint64 sheetFileSize()
{
    return QFileInfo(savedSheet()).size();
}

// Aborts on a failed open or a short write, so that a failed write can never be timed as a fast
// one.
void plainWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

void BM_HeaderStripCopy(benchmark::State& state)
{
    testing::Fixture f;
    for (auto _ : state)
        f.form->copyHeaderStrip(4);
}
BENCHMARK(BM_HeaderStripCopy)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The strip's pixels as bytes (1017 x 20 at 4 bytes), written with plain file I/O.
void BM_PlainWriteStripBytes(benchmark::State& state)
{
    // 1017 * 20 * 4 = 81,360 bytes, the strip's pixels at four bytes each.
    const QByteArray bytes(1017 * 20 * 4, 'x');
    const QString path = scratch().filePath(QStringLiteral("bande"));
    for (auto _ : state)
        plainWrite(path, bytes);
}
BENCHMARK(BM_PlainWriteStripBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveEightLines(benchmark::State& state)
{
    testing::Fixture f;
    const QString path = scratch().filePath(QStringLiteral("sauve.bmp"));
    // The height comes from the document here, whereas savedSheet uses a fixed 684.
    for (auto _ : state)
        files::writeBmp(files::exportPicture(testing::parts(*f.form).Vu->image(), f.form->document().sheetHeight()), path);
}
BENCHMARK(BM_SaveEightLines)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainWriteSheetBytes(benchmark::State& state)
{
    const QByteArray bytes(int(sheetFileSize()), 'x');
    const QString path = scratch().filePath(QStringLiteral("brut"));
    for (auto _ : state)
        plainWrite(path, bytes);
}
BENCHMARK(BM_PlainWriteSheetBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadEightLines(benchmark::State& state)
{
    const QString path = savedSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(files::readPicture(path));
}
BENCHMARK(BM_LoadEightLines)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainReadSheetBytes(benchmark::State& state)
{
    const QString path = savedSheet();
    for (auto _ : state) {
        // The file is opened again on each pass, so the open is timed just as readPicture's is.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        benchmark::DoNotOptimize(f.readAll());
    }
}
BENCHMARK(BM_PlainReadSheetBytes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every cell recorded: four chords and two signs each.
chart::Sheet fullSheet()
{
    chart::Sheet s;
    s.lines = 8;
    s.header.title = QStringLiteral("Les Feuilles mortes");
    s.header.tempo = QStringLiteral("4/4 = 120");
    // Every cell receives the same measure: template 5, four chords, one sign with no text and one
    // carrying "sus".
    for (std::optional<chart::Measure>& m : s.cells)
        m = chart::Measure{5,
                           {QStringLiteral("Cm7"), QStringLiteral("F7"), QStringLiteral("BbΔ"), QStringLiteral("Eb79/Bb")},
                           {{QStringLiteral("BarG2"), QPoint(0, 0), QString()},
                            {QStringLiteral("Sup"), QPoint(10, 60), QStringLiteral("sus")}}};
    return s;
}

void BM_BlockOfFullSheet(benchmark::State& state)
{
    testing::Fixture f;
    const QImage picture = files::exportPicture(testing::parts(*f.form).Vu->image(), 684);
    const chart::Sheet records = fullSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(files::sheetBlock(records, picture));
}
BENCHMARK(BM_BlockOfFullSheet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadBlockOfFullSheet(benchmark::State& state)
{
    testing::Fixture f;
    const QImage picture = files::exportPicture(testing::parts(*f.form).Vu->image(), 684);
    const QString path = scratch().filePath(QStringLiteral("accords.bmp"));
    // The records block is written into the file once, before timing starts; only the read is
    // timed.
    files::writeBmp(picture, path, files::sheetBlock(fullSheet(), picture));
    for (auto _ : state)
        if (files::readSheetBlock(path, picture).sheet.cells.back() == std::nullopt)
            std::abort();
}
BENCHMARK(BM_ReadBlockOfFullSheet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
