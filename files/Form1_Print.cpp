// Printing the sheet on one page.
#include "app/Form1.h"
#include "files/Export.h"
#include "files/Files.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"

void TForm1::bindPrintHandlers()
{
    Impri->handlers().onClick = ui::handler(this, &TForm1::ImpriClick);
}

void TForm1::ImpriClick(QObject*)
{
    files::focusPalette(*this);
    // Without a printer this throws before anything changes.
    services().printer->pageSizePixels();
    copyHeaderStrip(sheet::PrintStripLeft);
    const ui::Answer answer = services().dialogs->askYesNoCancel(files::printQuestion());
    if (answer != ui::Answer::Yes && answer != ui::Answer::No)
        return;
    const ui::Orientation orientation =
        answer == ui::Answer::Yes ? ui::Orientation::Landscape : ui::Orientation::Portrait;
    // The page size as reported now, in whatever orientation the last job left;
    // the rectangle is worked out from its portrait form.
    const QRect target = files::printRectangle(services().printer->pageSizePixels(), orientation);
    services().printer->setOrientation(orientation);
    {
        const files::ExportScope picture(ExportImage, files::exportPicture(Vu->image(), SheetHeight));
        services().printer->printPicture(picture.picture(), target);
    }
    services().dialogs->inform(files::printedMessage());
}
