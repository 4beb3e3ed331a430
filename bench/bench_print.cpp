// One print job of an 8-line sheet to a PDF file, as the print button sends it:
// the blank sheet, and a sheet with every cell stamped and its header filled.
#include "files/Files.h"
#include "files/Print.h"
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"
#include "ui/Controls.h"
#include "ui/Services.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Template 5 with four chords and two signs over it, stamped into every cell;
// the header texts copied in as printing does.
void fillSheet(TForm1& w)
{
    for (ui::Label* s : w.templateSlots(5)) {
        ui::setControlEnabled(s, true);
        s->setCaption(QStringLiteral("C#m7"));
    }
    testing::parts(w).BarG->move(546, 207);
    testing::parts(w).Intro->move(560, 212);
    testing::parts(w).Edit3->setText(QStringLiteral("Les feuilles mortes"));
    testing::parts(w).Edit4->setText(QStringLiteral("J. Kosma"));
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k) {
            testing::parts(w).SheetX = 128 * k + 60;
            testing::parts(w).SheetY = 27 + 82 * j + 40;
            w.VuDblClick(testing::parts(w).Vu);
        }
    w.copyHeaderStrip(10);
}

void printJob(benchmark::State& state, const QImage& picture)
{
    const QString path = scratch().filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        const std::unique_ptr<ui::Printer> service = ui::makePrinter(std::move(printer));
        const QRect target = files::printRectangle(service->pageSizePixels(), ui::Orientation::Landscape);
        service->setOrientation(ui::Orientation::Landscape);
        service->printPage({picture, {}}, target);
    }
    state.counters["pdf_bytes"] = double(QFileInfo(path).size());
}

void BM_PrintToPdf(benchmark::State& state)
{
    testing::Fixture f;
    printJob(state, files::exportPicture(testing::parts(*f.form).Vu->image(), sheet::Height));
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrintFilledSheetToPdf(benchmark::State& state)
{
    testing::Fixture f;
    fillSheet(*f.form);
    printJob(state, files::exportPicture(testing::parts(*f.form).Vu->image(), sheet::Height));
}
BENCHMARK(BM_PrintFilledSheetToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
