// The movable signs and text labels.
#include "mainwindow/Form1.h"
#include "mover/JControl.h"
#include "sheet/Signs.h"
#include "ui/InputState.h"
#include "ui/Lookup.h"

// Every listed item goes back to its home position, whatever kind it is.
void TForm1::ResetSignPositions(QObject*)
{
    for (const sheet::Item& item : sheet::items)
        ui::childNamed(this, item.name)->move(item.home);
}

// A press on any item hands it to JControl1, which moves it as bindSignHandlers set it up.
void TForm1::CtrlMouseDown(QObject* Sender, ui::MouseButton, ui::ShiftState, int, int)
{
    JControl1->MoveAndResizeControl(ui::senderAs<QWidget>(Sender));
}

void TForm1::CtrlMouseMove(QObject* Sender, ui::ShiftState, int, int)
{
    JControl1->ShowResizingZone(ui::senderAs<QWidget>(Sender));
}

// After any move every small item is checked, not only the one moved: dropRule, from its position
// and its home row, gives the top it keeps and says whether focus goes to the palette.
void TForm1::JControl1AfterMoveCtrl(QWidget*, QPoint&)
{
    for (const sheet::Item& item : sheet::items) {
        if (!item.small())
            continue;
        QWidget* w = ui::childNamed(this, item.name);
        const sheet::DropOutcome out = sheet::dropRule(w->pos(), item.home.y());
        w->move(w->x(), out.top);
        if (out.focusPalette)
            ui::moveFocus(SGOr);
    }
}

// Only the first item whose name matches the sender is handled; a sender not in the list is left
// alone. A text label is reset to its placeholder, and an item that returns home gets its home x
// only, keeping its y.
void TForm1::SignDblClick(QObject* Sender)
{
    auto* w = ui::senderAs<QWidget>(Sender);
    for (const sheet::Item& r : sheet::items) {
        if (w->objectName() != QLatin1String(r.name))
            continue;
        if (r.kind == sheet::ItemKind::TextLabel)
            ui::senderAs<ui::Edit>(w)->setText(sheet::LabelPlaceholder);
        if (r.returnsHome)
            w->move(r.home.x(), w->y());
        // The second press of this double click goes on as a press on the item and
        // starts a move while the user's button is still down; letting the button go
        // ends that move at once, where the item now stands.
        for (int i = 0; i < r.parkings; ++i) {
            services().pointer->setPos(sheet::ParkingPoint);
            ui::InputState::instance().releaseLeftButton();
        }
        return;
    }
}

// The controller is created before the items are bound, as their handlers use it. All four resize
// cursors show crNo, a plain drag moves and Alt is the resize key.
void TForm1::bindSignHandlers()
{
    JControl1 = new TJControl(this);
    for (int i = 0; i < 4; ++i)
        JControl1->ResizeCursors().SetCursor(i, ui::crNo);
    JControl1->SetMRAction(TMRAction::aMove);
    JControl1->SetResizeCombiKey(TCombiKey::cAlt);
    JControl1->SetMoveCombiKey(TCombiKey::cNone);
    JControl1->SetMoveCursor(ui::crDrag);
    JControl1->OnAfterMoveCtrl = [this](QWidget* moved, QPoint& pos) { JControl1AfterMoveCtrl(moved, pos); };

    // Every item gets the same three handlers, which find the item again through the sender.
    for (const sheet::Item& r : sheet::items) {
        auto* item = ui::childNamed<ui::HasHandlers>(this, r.name);
        item->handlers().onMouseDown = ui::handler(this, &TForm1::CtrlMouseDown);
        item->handlers().onMouseMove = ui::handler(this, &TForm1::CtrlMouseMove);
        item->handlers().onDblClick = ui::handler(this, &TForm1::SignDblClick);
    }
}
