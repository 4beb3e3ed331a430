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


void TForm1::bindFileHandlers()
{
    Sav->handlers().onClick = ui::handler(this, &TForm1::SavClick);
    SpeedButton1->handlers().onClick = ui::handler(this, &TForm1::SpeedButton1Click);
}

void TForm1::SavClick(QObject*)
{
    saveSheet();
}

bool TForm1::saveSheet()
{
    files::focusPalette(*this);
    if (services().dialogs->askYesNo(files::saveQuestion()) != ui::Answer::Yes)
        return false;
    // The header enters the sheet now and stays, even if the dialog is cancelled.
    copyHeaderStrip(sheet::SaveStripLeft);
    const QString fileName = chooseFile(QStringLiteral("bmp"), true);
    if (fileName.isEmpty())
        return false;
    if (files::isBlankSheet(fileName, services().dataFolders))
        throw ui::Error(files::blankSheetRefusal(fileName));
    {
        const files::ExportScope picture(ExportImage, files::exportPicture(Vu->image(), SheetHeight));
        files::writeBmp(picture.picture(), fileName, files::sheetBlock(recordedSheet(), picture.picture()));
    }
    history().markSaved();
    services().dialogs->inform(files::savedMessage(fileName));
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
    if (isChordProFile(fileName))
        return loadChordPro(fileName);
    const QImage picture = files::readPicture(fileName);
    const files::SavedRecords saved = files::readSheetBlock(fileName, picture);
    RAZ(Sender);
    // The blank sheet would be replaced at once, so it is not read here: loading
    // works without Grille.bmp. The picture carries its own header: the fields hide,
    // holding the texts it was saved with when the file keeps them.
    const chart::Header& header = saved.sheet.header;
    const sheet::HeaderTexts texts{header.tempo.value_or(sheet::DefaultTempo),
                                   header.title.value_or(sheet::DefaultTitle),
                                   header.author.value_or(sheet::DefaultAuthor)};
    showSheet(picture.height() < sheet::Height ? sheet::withRows(picture, sheet::Height) : picture, {false, texts},
              sheet::loadStep(QFileInfo(fileName).fileName()), saved.sheet.cells);
    ResetSignPositions(this);
    LoadedHeader.reset();
    if (header.title || header.author || header.tempo)
        LoadedHeader = texts;
    if (saved.status == files::SavedRecords::Status::Valid) {
        Choi->setText(sheet::choiceText(saved.sheet.lines));
        SheetHeight = sheet::heightForLines(saved.sheet.lines);
    }
    history().markSaved();
    if (saved.status == files::SavedRecords::Status::Damaged)
        services().dialogs->inform(saved.note);
}

chart::Sheet TForm1::recordedSheet() const
{
    chart::Sheet s;
    s.cells = history_->records();
    s.lines = std::clamp((SheetHeight - sheet::heightForLines(0)) / sheet::CellHeight, 1, sheet::Lines);
    // A field's text belongs to the sheet once it can be seen, or once it is no
    // longer the placeholder (a sheet loaded with its texts keeps them hidden).
    const sheet::HeaderFields fields = canvas_->fields();
    auto text = [&](const QString& typed, const QString& placeholder) -> std::optional<QString> {
        if (fields.shown || typed != placeholder)
            return typed;
        return std::nullopt;
    };
    s.header = {text(fields.texts.title, sheet::DefaultTitle), text(fields.texts.author, sheet::DefaultAuthor),
                text(fields.texts.tempo, sheet::DefaultTempo)};
    return s;
}

QString TForm1::chooseFile(const QString& suffix, bool forSaving, const QString& saveFilter)
{
    const QString folder = files::dialogFolder(LastFolder, files::usualFolders(),
                                                 files::programFolders(services().dataFolders));
    const QString fileName = forSaving ? services().dialogs->saveFileName(suffix, folder, saveFilter)
                                       : services().dialogs->openFileName(suffix, folder, chordProFilter());
    if (!fileName.isEmpty())
        LastFolder = QFileInfo(fileName).absolutePath();
    return fileName;
}


bool TForm1::mayWriteAs(const QString& chosen, const QString& named)
{
    return named == chosen || !QFileInfo::exists(named)
        || services().dialogs->askYesNo(files::replaceQuestion(named)) == ui::Answer::Yes;
}
