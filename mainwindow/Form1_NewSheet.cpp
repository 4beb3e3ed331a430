// A new sheet and the line count kept by saving and printing.
#include "mainwindow/Form1.h"
#include "files/DataFiles.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void TForm1::bindNewSheetHandlers()
{
    Choi->handlers().onChange = ui::handler(this, &TForm1::ChoiChange);
}

// Unsaved work is settled first, and a refusal leaves everything as it was. The line count is read
// before RAZ resets the composer and goes with the new sheet to the history; the sheet then has no
// file name and counts as saved.
void TForm1::NouvClick(QObject* Sender)
{
    if (!settleUnsavedWork())
        return;
    const int lines = document().lines();
    RAZ(Sender);
    startSheet(readBlankSheet(), true, document::newSheetStep(), lines);
    document().setFileName(QString());
    history().markSaved();
    focusSheet();
}

QImage TForm1::readBlankSheet()
{
    return files::readBlankSheet(services().dataFolders);
}

// A new sheet has the placeholder header texts and no records; the signs go home only after the
// history holds the new sheet.
void TForm1::startSheet(const QImage& picture, bool fieldsShown, const QString& step, int linesBefore)
{
    showSheet(picture, {fieldsShown, {sheet::DefaultTempo, sheet::DefaultTitle, sheet::DefaultAuthor}}, step, {},
              linesBefore);
    ResetSignPositions(this);
}

// The history takes the sheet first; then each header field is raised and put back on the fields'
// row, keeping its own x.
void TForm1::showSheet(const QImage& picture, const document::HeaderFields& fields, const QString& step,
                       const document::SheetRecords& records, std::optional<int> linesBefore)
{
    history().replaceSheet(picture, fields, step, records, linesBefore);
    // Raised in this order, the author's field ends on top where it covers the title.
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->raise();
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->move(field->x(), sheet::FieldsTop);
}

// A choice that linesForChoice does not recognise leaves the line count as it was.
void TForm1::ChoiChange(QObject*)
{
    if (const std::optional<int> lines = sheet::linesForChoice(Choi->text()))
        document().setLines(*lines);
}
