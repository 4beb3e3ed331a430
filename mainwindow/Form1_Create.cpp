// Start-up of the window: the palette filled, the composer reset, every handler wired.
#include "composer/Chords.h"
#include "mainwindow/Form1.h"

#include <QDir>

void TForm1::FormCreate(QObject* Sender)
{
    // The help page is looked for under the folder the program was started from.
    StartDir = QDir::toNativeSeparators(QDir::currentPath());
    const QStringList names = chords::table();
    RowTop = 0;
    int k = 0;
    for (int row = 0; row < SGOr->rowCount(); ++row)
        for (int col = 0; col < SGOr->colCount(); ++col)
            SGOr->setCell(col, row, names.value(k++));
    RAZ(Sender);
    // The keys go to the sheet, its first cell framed: a keyboard user starts there.
    Vu->setFocus(Qt::OtherFocusReason);
    showCurrentCell();
}

void TForm1::bindHandlers()
{
    bindDocumentHandlers();
    bindPaletteHandlers();
    bindTemplateHandlers();
    bindSlotHandlers();
    bindStampHandlers();
    bindHeaderHandlers();
    bindNewSheetHandlers();
    bindSignHandlers();
    bindActions();
    bindCellHandlers();
    bindPlaybackHandlers();
}
