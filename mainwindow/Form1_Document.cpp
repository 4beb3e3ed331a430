// The document as the window shows it: Vu its picture, the header fields its
// texts, Choi its line count; what the user types there goes back into it.
#include "mainwindow/Form1.h"
#include "render/Margins.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QScopedValueRollback>

void TForm1::bindDocumentHandlers()
{
    // The sheet as the window was built with it: the blank one a new sheet shows.
    document_ = new document::Document(Vu->image(), this);
    Vu->setImage(QImage());
    Vu->showImageOf(&document_->picture());
    connect(document_, &document::Document::pictureChanged, this, &TForm1::showPicture);
    connect(document_, &document::Document::fieldsChanged, this, &TForm1::showFields);
    connect(document_, &document::Document::linesChanged, this, &TForm1::showLines);
    connect(document_, &document::Document::historyChanged, this, &TForm1::showCommands);
    // The words beside the lines, as the last new, loaded or typed sheet gave them,
    // shown over the sheet; a step of the history may bring others back.
    Vu->setOverlay([this](QPainter& p) {
        render::drawMargins(p, document_->records(), document_->history().margins());
    });
    connect(document_, &document::Document::historyChanged, Vu, [this] { Vu->update(); });
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->handlers().onChange = [this](QWidget*) { takeFieldTexts(); };
    showFields();
    showLines();
    // On a dense screen the measures are drawn at its resolution, not enlarged.
    Vu->setSharper([this](QPainter& p, const QRect& area) { render::drawRecordedCells(p, sheetView(), area); });
}

void TForm1::showPicture(const QRect& area)
{
    if (area.isEmpty())
        Vu->showImageOf(&document_->picture());   // replaced, maybe with another size
    else
        Vu->changed(area);
}

void TForm1::showFields()
{
    const document::HeaderFields fields = document_->fields();
    const QScopedValueRollback<bool> showing(showingDocument_, true);
    // Shown or hidden first: hiding the title's field while it has the focus
    // centres its text on the way out, which must not reach the document.
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->setVisible(fields.shown);
    const std::pair<ui::Edit*, QString> texts[] = {
        {Edit2, fields.texts.tempo}, {Edit3, fields.texts.title}, {Edit4, fields.texts.author}};
    for (const auto& [field, text] : texts)
        if (field->text() != text)
            field->setText(text);
}

void TForm1::takeFieldTexts()
{
    if (!showingDocument_)
        document_->setTexts({Edit2->text(), Edit3->text(), Edit4->text()});
}

void TForm1::showLines()
{
    // A chooser text that already says this count stays as typed.
    if (sheet::heightForChoice(Choi->text()) != document_->sheetHeight())
        Choi->setText(sheet::choiceText(document_->lines()));
}
