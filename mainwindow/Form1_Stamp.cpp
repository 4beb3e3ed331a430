// Stamping the finished measure into the sheet.
#include "mainwindow/Form1.h"
#include "composer/Templates.h"
#include "sheet/Geometry.h"

namespace {
composer::ComposerState composerState(const TForm1& f)
{
    composer::ComposerState s;
    for (int n = 1; n <= 5; ++n)
        for (const ui::Label* slot : f.templateSlots(n))
            s.slotCaptions[n - 1] << slot->caption();
    s.marker6Enabled = f.Ed6->isEnabled();
    s.marker7Enabled = f.Ed7->isEnabled();
    return s;
}
} // namespace

void TForm1::VuMouseDown(QObject*, ui::MouseButton, ui::ShiftState, int X, int Y)
{
    SheetX = X;
    SheetY = Y;
}

void TForm1::VuDblClick(QObject*)
{
    const ui::Picture* pictures[] = {nullptr, Img1, Img2, Img3, Img4, Img5, Img6, Img7};
    const int n = composer::firstCompleteTemplate(composerState(*this));
    const sheet::CellSearch found = sheet::findCell(SheetX, SheetY);
    RowTop = found.rowTop;
    if (n == 0 || !found.cell)
        return;
    const QRect source(pictures[n]->pos(), QSize(sheet::TemplateWidth, sheet::TemplateHeight));
    const QRect destination = sheet::stampDestination(*found.cell);
    history().put(destination, sheet::andShrink(grabClient(source), destination.size()),
                  sheet::stampStep(*found.cell));
}

void TForm1::bindStampHandlers()
{
    Vu->handlers().onMouseDown = ui::handler(this, &TForm1::VuMouseDown);
    Vu->handlers().onDblClick = ui::handler(this, &TForm1::VuDblClick);
}
