// Printing the sheet on one page, or into a PDF file when there is no printer.
#include "mainwindow/Form1.h"
#include "mainwindow/Export.h"
#include "files/Files.h"
#include "files/Print.h"
#include "files/Pictures.h"
#include "files/SheetPage.h"
#include "render/Page.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"

#include <QFileInfo>
#include <QPainter>

void TForm1::ImpriClick(QObject*)
{
    const files::PaletteFocus palette(*this);
    // The printer is looked up for every job, as printers come and go. Without
    // one, nothing changes unless the page goes to a PDF file instead.
    ui::Printer* printer = services().printer;
    std::unique_ptr<ui::Printer> pdf;
    QString pdfName;
    if (printer->findPrinter().isEmpty()) {
        if (services().dialogs->askYesNo(files::pdfInsteadQuestion()) != ui::Answer::Yes)
            return;
        const QString chosen = chooseFile(QStringLiteral("pdf"), true);
        if (chosen.isEmpty())
            return;
        // A PDF file is named as one, whatever the dialog let through; a file of
        // that name that the dialog did not ask about is not replaced unasked.
        pdfName = files::pdfFileName(chosen);
        if (!mayWriteAs(chosen, pdfName))
            return;
        pdf = printer->pdfFile(pdfName);
        printer = pdf.get();
    }
    // The header goes onto the page, not into the sheet: printing changes
    // nothing that a save would have to keep.
    const QImage sheetPicture = sheetWithHeaderStrip(sheet::PrintStripLeft);
    const ui::Answer answer = services().dialogs->askYesNoCancel(files::printQuestion());
    if (answer != ui::Answer::Yes && answer != ui::Answer::No)
        return;
    const ui::Orientation orientation =
        answer == ui::Answer::Yes ? ui::Orientation::Landscape : ui::Orientation::Portrait;
    // The page size as reported now, in whatever orientation the last job left;
    // the rectangle is worked out from its portrait form.
    const QRect target = files::printRectangle(printer->pageSizePixels(), orientation);
    printer->setOrientation(orientation);
    {
        const files::ExportScope picture(ExportImage, files::exportPicture(sheetPicture, document().sheetHeight()));
        // The page draws the same sheet at the printer's resolution: chords and
        // header as text, lines as lines.
        const render::SheetView view = sheetView();
        printer->printPage({picture.picture(), [view](QPainter& p, const QRectF& r) { render::drawSheet(p, view, r); }},
                           target);
    }
    services().dialogs->inform(pdf ? files::pdfPrintedMessage(pdfName) : files::printedMessage());
}

render::SheetView TForm1::sheetView() const
{
    const document::Document& doc = document();
    std::optional<sheet::HeaderTexts> header;
    if (doc.fields().shown)
        header = doc.texts();
    return {doc.picture(), doc.records(), doc.lines(), header, doc.history().margins()};
}

void TForm1::ExportPdf(QObject*)
{
    const files::PaletteFocus palette(*this);
    const QString chosen = chooseFile(QStringLiteral("pdf"), true);
    if (chosen.isEmpty())
        return;
    const QString fileName = files::pdfFileName(chosen);
    if (!mayWriteAs(chosen, fileName))
        return;
    const chart::Sheet s = document().sheet();
    const QString title = s.header.title.value_or(QFileInfo(document().fileName()).completeBaseName());
    files::writeFile(files::sheetPdf(sheetView(), QPageLayout::Landscape, title), fileName);
    services().dialogs->inform(QStringLiteral("La grille a été exportée en PDF dans « %1 ».").arg(fileName));
}
