// The sheet's header fields and the header strip.
#include "mainwindow/Form1.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "document/History.h"

#include <utility>

void TForm1::bindHeaderHandlers()
{
    using Handler = void (TForm1::*)(QObject*);
    const std::pair<ui::Edit*, Handler> fields[] = {
        {Edit2, &TForm1::Edit2DblClick}, {Edit3, &TForm1::Edit3DblClick}, {Edit4, &TForm1::Edit4DblClick}};
    for (const auto& [field, dblClick] : fields)
        field->handlers().onDblClick = ui::handler(this, dblClick);
    Edit3->handlers().onExit = ui::handler(this, &TForm1::Edit3Exit);
    BMTA->handlers().onClick = ui::handler(this, &TForm1::BMTAClick);
}

// A double click empties a field for typing; the single space is what it leaves.
void TForm1::emptyHeaderField(ui::Edit* field)
{
    field->setText(QStringLiteral(" "));
}

void TForm1::Edit2DblClick(QObject*) { emptyHeaderField(Edit2); }
void TForm1::Edit3DblClick(QObject*) { emptyHeaderField(Edit3); }
void TForm1::Edit4DblClick(QObject*) { emptyHeaderField(Edit4); }

void TForm1::Edit3Exit(QObject*)
{
    const QString centred = sheet::centredTitle(Edit3->text());
    if (centred != Edit3->text())
        Edit3->setText(centred);
}

void TForm1::BMTAClick(QObject*)
{
    // Fields a load hid that hold the texts the file kept with its picture come
    // back with them (undo and redo give both back together); otherwise they
    // start again from the placeholders.
    const document::HeaderFields fields = document().fields();
    const bool keep = !fields.shown && fields.fromFile;
    document().setFields({true, keep ? fields.texts : sheet::HeaderTexts{sheet::DefaultTempo, sheet::DefaultTitle,
                                                                          sheet::DefaultAuthor}, false});
}

void TForm1::focusPalette()
{
    ui::moveFocus(SGOr);
}

QImage TForm1::headerStrip(int left)
{
    if (!document().fields().shown)
        return QImage();
    const QImage strip = grabClient(QRect(Edit2->pos(), QSize(sheet::StripWidth, sheet::StripHeight)));
    return sheet::andShrink(strip, sheet::stripDestination(left).size());
}

void TForm1::copyHeaderStrip(int left)
{
    const QImage strip = headerStrip(left);
    if (strip.isNull())
        return;
    history().put(sheet::stripDestination(left), strip, document::headerBySaveStep());
}

QImage TForm1::sheetWithHeaderStrip(int left)
{
    QImage picture = document().picture();
    const QImage strip = headerStrip(left);
    if (strip.isNull())
        return picture;
    const QRect destination = sheet::stripDestination(left);
    document::putPixels(picture, destination.topLeft(), strip);
    // A save wrote the strip from further left: what it left there is covered by
    // the fields' own background, as the window shows it, not by a sliver of its
    // first letters.
    const QRect saved = sheet::stripDestination(sheet::SaveStripLeft);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = saved.left(); x < destination.left(); ++x)
            picture.setPixel(x, destination.top() + y, strip.pixel(0, y));
    return picture;
}
