// The movable signs and text labels.
#include "app/Form1.h"
#include "mover/JControl.h"
#include "sheet/Home.h"
#include "sheet/Signs.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

void TForm1::ResetSignPositions(QObject*)
{
    for (const sheet::Home& h : sheet::homePositions)
        findChild<QWidget*>(QString::fromLatin1(h.item))->move(h.pos);
}

void TForm1::CtrlMouseDown(QObject* Sender, ui::MouseButton, ui::ShiftState, int, int)
{
    JControl1->MoveAndResizeControl(static_cast<QWidget*>(Sender));
}

void TForm1::CtrlMouseMove(QObject* Sender, ui::ShiftState, int, int)
{
    JControl1->ShowResizingZone(static_cast<QWidget*>(Sender));
}

void TForm1::JControl1AfterMoveCtrl(QWidget*, QPoint&)
{
    for (const sheet::SmallItem& item : sheet::smallItems) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(item.name));
        const sheet::DropOutcome out = sheet::dropRule(w->pos(), item.homeRow);
        w->move(w->x(), out.top);
        if (out.focusPalette)
            SGOr->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::SignDblClick(QObject* Sender)
{
    auto* w = static_cast<QWidget*>(Sender);
    for (const sheet::DoubleClickReturn& r : sheet::doubleClickReturns) {
        if (w->objectName() != QLatin1String(r.name))
            continue;
        if (r.textLabel)
            static_cast<ui::Edit*>(w)->setText(QStringLiteral("texte"));
        if (r.homeColumn)
            w->move(*r.homeColumn, w->y());
        for (int i = 0; i < r.parkings; ++i) {
            services().pointer->setPos(sheet::ParkingPoint);
            endMoveAtOnce();
        }
        return;
    }
}

// The second press of a double click goes on as a press on the item, which starts
// a move while the user's button is still down. That move must end at once, where
// the item now stands: a release is queued to this window, so the move sees the
// button up as soon as it dispatches. Nothing goes to the system's input stream.
void TForm1::endMoveAtOnce()
{
    QWindow* window = windowHandle();
    if (!window)
        return;
    const QPointF global = services().pointer->pos();
    const QPointF local = window->mapFromGlobal(global.toPoint());
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void TForm1::bindSignHandlers()
{
    JControl1 = new TJControl(this);
    for (int i = 0; i < 4; ++i)
        JControl1->ResizeCursors().SetCursor(i, ui::crNo);
    JControl1->SetMRAction(aMove);
    JControl1->SetResizeCombiKey(cAlt);
    JControl1->SetMoveCombiKey(cNone);
    JControl1->SetMoveCursor(ui::crDrag);
    JControl1->OnAfterMoveCtrl = [this](QWidget* moved, QPoint& pos) { JControl1AfterMoveCtrl(moved, pos); };

    for (const sheet::DoubleClickReturn& r : sheet::doubleClickReturns) {
        auto* item = dynamic_cast<ui::HasHandlers*>(findChild<QWidget*>(QString::fromLatin1(r.name)));
        item->handlers().onMouseDown = ui::handler(this, &TForm1::CtrlMouseDown);
        item->handlers().onMouseMove = ui::handler(this, &TForm1::CtrlMouseMove);
        item->handlers().onDblClick = ui::handler(this, &TForm1::SignDblClick);
    }
}
