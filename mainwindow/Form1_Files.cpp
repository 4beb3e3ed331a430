// Saving and loading sheets.
#include "mainwindow/Form1.h"
#include "mainwindow/Export.h"
#include "files/Files.h"
#include "files/Folders.h"
#include "files/Pictures.h"
#include "files/SheetBlock.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QFileInfo>
#include <algorithm>

void TForm1::SavClick(QObject*)
{
    saveSheet();
}

bool TForm1::saveSheet()
{
    const files::PaletteFocus palette(*this);
    if (services().dialogs->askYesNo(files::saveQuestion()) != ui::Answer::Yes)
        return false;
    // The header enters the sheet now and stays, even if the dialog is cancelled.
    copyHeaderStrip(sheet::SaveStripLeft);
    const QString fileName = chooseFile(QStringLiteral("bmp"), true);
    if (fileName.isEmpty())
        return false;
    if (files::isBlankSheet(fileName, services().dataFolders))
        throw ui::Error(files::blankSheetRefusal(fileName));
    QString replaced;
    {
        const files::ExportScope picture(ExportImage, files::exportPicture(document().picture(), document().sheetHeight()));
        const chart::Sheet recorded = document().sheet();
        const QByteArray block = files::sheetBlock(recorded, picture.picture());
        // Chords that do not fit would be lost without a word at the next load.
        if (block.isEmpty()
            && services().dialogs->askYesNo(files::chordsTooLongQuestion(fileName)) != ui::Answer::Yes)
            return false;
        replaced = files::unreadChordsIn(fileName);
        files::writeBmp(picture.picture(), fileName, block);
    }
    document().setFileName(fileName);
    history().markSaved();
    services().dialogs->inform(files::savedMessage(fileName) + replaced);
    return true;
}

void TForm1::SpeedButton1Click(QObject* Sender)
{
    if (!settleUnsavedWork())
        return;
    // Nothing changes before a picture has been read: cancelling or a file that
    // cannot be read keeps the work on the sheet.
    const QString fileName = chooseFile(QStringLiteral("bmp"), false);
    if (fileName.isEmpty())
        return;
    if (files::isChordProFile(fileName))
        return loadChordPro(fileName);
    const QImage picture = files::readPicture(fileName);
    const files::SavedRecords saved = files::readSheetBlock(fileName, picture);
    const int lines = document().lines();
    RAZ(Sender);
    // The blank sheet would be replaced at once, so it is not read here: loading
    // works without Grille.bmp. The picture carries its own header: the fields hide,
    // holding the texts it was saved with when the file keeps them.
    const chart::Header& header = saved.sheet.header;
    const sheet::HeaderTexts texts{header.tempo.value_or(sheet::DefaultTempo),
                                   header.title.value_or(sheet::DefaultTitle),
                                   header.author.value_or(sheet::DefaultAuthor)};
    // The line count is the new sheet's, 8: the lines the file was saved with would
    // cut off, at the next save, whatever is added below them.
    showSheet(picture.height() < sheet::Height ? sheet::withRows(picture, sheet::Height) : picture, {false, texts, header.title || header.author || header.tempo},
              document::loadStep(QFileInfo(fileName).fileName()), document::recordsOf(saved.sheet), lines);
    ResetSignPositions(this);
    document().setFileName(fileName);
    history().markSaved();
    focusSheet();
    if (saved.status == files::SavedRecords::Status::Damaged)
        services().dialogs->inform(saved.note);
}

QString TForm1::chooseFile(const QString& suffix, bool forSaving, const QString& saveFilter)
{
    const QString folder = files::dialogFolder(LastFolder, files::usualFolders(),
                                                 files::programFolders(services().dataFolders));
    const QString fileName = forSaving ? services().dialogs->saveFileName(suffix, folder, saveFilter)
                                       : services().dialogs->openFileName(suffix, folder, files::chordProFilter());
    if (!fileName.isEmpty())
        LastFolder = QFileInfo(fileName).absolutePath();
    return fileName;
}


bool TForm1::mayWriteAs(const QString& chosen, const QString& named)
{
    return named == chosen || !QFileInfo::exists(named)
        || services().dialogs->askYesNo(files::replaceQuestion(named)) == ui::Answer::Yes;
}
