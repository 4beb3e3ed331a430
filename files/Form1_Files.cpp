// Saving and loading sheets.
#include "app/Form1.h"
#include "files/Export.h"
#include "files/Files.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"


void TForm1::bindFileHandlers()
{
    Sav->handlers().onClick = ui::handler(this, &TForm1::SavClick);
    SpeedButton1->handlers().onClick = ui::handler(this, &TForm1::SpeedButton1Click);
}

void TForm1::SavClick(QObject*)
{
    files::focusPalette(*this);
    if (services().dialogs->askYesNo(files::saveQuestion()) != ui::Answer::Yes)
        return;
    // The header enters the sheet now and stays, even if the dialog is cancelled.
    copyHeaderStrip(sheet::SaveStripLeft);
    const QString fileName = services().dialogs->saveFileName(QStringLiteral("bmp"));
    if (fileName.isEmpty())
        return;
    {
        const files::ExportScope picture(ExportImage, files::exportPicture(Vu->image(), SheetHeight));
        files::writeBmp(picture.picture(), fileName);
    }
    services().dialogs->inform(files::savedMessage(fileName));
}

void TForm1::SpeedButton1Click(QObject* Sender)
{
    // Nothing changes before a picture has been read: cancelling or a file that
    // cannot be read keeps the work on the sheet.
    const QString fileName = services().dialogs->openFileName(QStringLiteral("bmp"));
    if (fileName.isEmpty())
        return;
    const QImage picture = files::readPicture(fileName);
    RAZ(Sender);
    // The blank sheet would be replaced at once, so it is not read here: loading
    // works without Grille.bmp.
    startSheet(picture.height() < sheet::Height ? sheet::withRows(picture, sheet::Height) : picture);
    // The picture carries its own header.
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->hide();
}

