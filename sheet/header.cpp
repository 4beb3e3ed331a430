// The sheet's header fields, a new sheet and the line count.
#include "app/Form1.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"

void TForm1::bindSheetHandlers()
{
    using namespace std::placeholders;
    Nouv->handlers().onClick = std::bind(&TForm1::NouvClick, this, _1);
    Choi->handlers().onChange = std::bind(&TForm1::ChoiChange, this, _1);
    // Qt would complete "3" to "3 lignes de mesures" on screen without a change
    // event, so the box would show a line count that SheetHeight does not hold.
    Choi->setCompleter(nullptr);
    Edit2->handlers().onDblClick = std::bind(&TForm1::Edit2DblClick, this, _1);
    Edit3->handlers().onDblClick = std::bind(&TForm1::Edit3DblClick, this, _1);
    Edit4->handlers().onDblClick = std::bind(&TForm1::Edit4DblClick, this, _1);
    Edit3->handlers().onExit = std::bind(&TForm1::Edit3Exit, this, _1);
    BMTA->handlers().onClick = std::bind(&TForm1::BMTAClick, this, _1);
}

void TForm1::NouvClick(QObject* Sender)
{
    RAZ(Sender);
    // Read from the working folder of the moment, not from StartDir. When it
    // cannot be read, the error leaves the old sheet, fields and signs as they are.
    const QImage blank = files::readPicture(QStringLiteral("Grille.bmp"));
    startSheet(sheet::withRows(blank, sheet::Height));
}

void TForm1::startSheet(const QImage& picture)
{
    Vu->setImage(picture);
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->show();
    // Raised in this order, the author's field ends on top where it covers the title.
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->raise();
    Edit2->setText(sheet::DefaultTempo);
    Edit3->setText(sheet::DefaultTitle);
    Edit4->setText(sheet::DefaultAuthor);
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->move(field->x(), sheet::FieldsTop);
    ResetSignPositions(this);
}

void TForm1::ChoiChange(QObject*)
{
    if (const std::optional<int> rows = sheet::heightForChoice(Choi->text()))
        SheetHeight = *rows;
}

// A double click empties a field for typing; the single space is what it leaves.
void TForm1::Edit2DblClick(QObject*)
{
    Edit2->setText(QStringLiteral(" "));
}

void TForm1::Edit3DblClick(QObject*)
{
    Edit3->setText(QStringLiteral(" "));
}

void TForm1::Edit4DblClick(QObject*)
{
    Edit4->setText(QStringLiteral(" "));
}

void TForm1::Edit3Exit(QObject*)
{
    const QString centred = sheet::centredTitle(Edit3->text());
    if (centred != Edit3->text())
        Edit3->setText(centred);
}

void TForm1::BMTAClick(QObject*)
{
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->show();
    Edit2->setText(sheet::DefaultTempo);
    Edit3->setText(sheet::DefaultTitle);
    Edit4->setText(sheet::DefaultAuthor);
}

void TForm1::copyHeaderStrip(int left)
{
    if (Edit2->isHidden() && Edit3->isHidden() && Edit4->isHidden())
        return;
    const QImage strip = grabClient(QRect(Edit2->pos(), QSize(sheet::StripWidth, sheet::StripHeight)));
    sheet::andCopy(Vu->image(), sheet::stripDestination(left), strip);
    Vu->update();
}
