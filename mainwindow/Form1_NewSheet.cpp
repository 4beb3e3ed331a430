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

void TForm1::NouvClick(QObject* Sender)
{
    if (!settleUnsavedWork())
        return;
    const int lines = chosenLines();
    RAZ(Sender);
    startSheet(readBlankSheet(), true, document::newSheetStep(), lines);
    history().markSaved();
    focusSheet();
}

QImage TForm1::readBlankSheet()
{
    // The working folder of the moment comes first, not StartDir, then the
    // program's own folders. When it cannot be read, the error leaves the old
    // sheet, fields and signs as they are.
    const files::Located blank = files::locate(QStringLiteral("Grille.bmp"), QDir::currentPath(),
                                               services().dataFolders,
                                               [](const QString& path) { return QFileInfo(path).isFile(); });
    QImage picture;
    try {
        picture = files::readPicture(blank.path.isEmpty() ? blank.candidates.first() : blank.path);
    } catch (const ui::Error& error) {
        if (!blank.path.isEmpty())
            throw;
        // Found nowhere: why the working folder's copy failed, and where else it was looked for.
        throw ui::Error(error.message() + files::otherPlacesLookedAt(blank));
    }
    return sheet::withRows(picture, sheet::Height);
}

void TForm1::startSheet(const QImage& picture, bool fieldsShown, const QString& step, int linesBefore)
{
    showSheet(picture, {fieldsShown, {sheet::DefaultTempo, sheet::DefaultTitle, sheet::DefaultAuthor}}, step, {},
              linesBefore);
    ResetSignPositions(this);
}

void TForm1::showSheet(const QImage& picture, const document::HeaderFields& fields, const QString& step,
                       const chart::Cells& records, std::optional<int> linesBefore)
{
    history().replaceSheet(picture, fields, step, records, linesBefore);
    // Raised in this order, the author's field ends on top where it covers the title.
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->raise();
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->move(field->x(), sheet::FieldsTop);
}

int TForm1::chosenLines() const
{
    return std::clamp((SheetHeight - sheet::heightForLines(0)) / sheet::CellHeight, 1, sheet::Lines);
}

void TForm1::ChoiChange(QObject*)
{
    if (const std::optional<int> rows = sheet::heightForChoice(Choi->text()))
        SheetHeight = *rows;
}
