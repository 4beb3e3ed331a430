// One print job of an 8-line sheet to a PDF file, as the print button sends it.
#include "files/Files.h"
#include "files/Print.h"
#include "tests/support/Scripted.h"
#include "ui/Services.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_PrintToPdf(benchmark::State& state)
{
    testing::Fixture f;
    const QImage picture = files::exportPicture(f.form->Vu->image(), 684);
    const QString path = scratch().filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        const std::unique_ptr<ui::Printer> service = ui::makePrinter(std::move(printer));
        const QRect target = files::printRectangle(service->pageSizePixels(), ui::Orientation::Landscape);
        service->setOrientation(ui::Orientation::Landscape);
        service->printPicture(picture, target);
    }
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
