/*
 * Runs a drag from one control onto another in the source's window without Qt's drag and drop, by
 * watching every application event from a filter. beginDrag arms a pending drag at the pointer's
 * position. Once the pointer moves threshold pixels on either axis the drag becomes active, shows
 * an override cursor and asks the control under the pointer through onDragOver whether it accepts.
 * Releasing over an accepting control runs its onDragDrop. Escape, deactivation or a release the
 * filter missed cancels the drag, and the current target gets a Leave.
 */
#include "ui/Drag.h"
#include "ui/Events.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

bool pointerBusy()
{
    const DragController& d = DragController::instance();
    return d.pending() || d.active() || QWidget::mouseGrabber();
}

DragController& DragController::instance()
{
    // The single controller is made on first use; its constructor parents it to the application
    // object if one exists by then.
    static DragController* d = new DragController;
    return *d;
}

DragController::DragController()
{
    if (auto* app = QCoreApplication::instance())
        setParent(app);
}

void DragController::beginDrag(QWidget* source, int threshold)
{
    // Starting a new drag cancels any drag still running, so its target gets its Leave first.
    if (state_ != State::Idle)
        cancel();
    source_ = source;
    target_ = nullptr;
    accepted_ = false;
    start_ = InputState::instance().globalPos();
    threshold_ = threshold;
    state_ = State::Pending;
    // The filter stays installed until finish, or later until the swallowed release if one is
    // still owed.
    qApp->installEventFilter(this);
}

void DragController::cancel()
{
    if (state_ == State::Active && target_)
        setTarget(nullptr, InputState::instance().globalPos());
    finish();
}

void DragController::finish()
{
    if (state_ == State::Active)
        QGuiApplication::restoreOverrideCursor();
    state_ = State::Idle;
    source_ = nullptr;
    target_ = nullptr;
    accepted_ = false;
    // After an active drop, the filter stays until the pressed control's release has been
    // swallowed.
    if (!swallowRelease_)
        qApp->removeEventFilter(this);
}

QWidget* DragController::targetAt(const QPoint& global) const
{
    if (!source_)
        return nullptr;
    QWidget* window = source_->window();
    // childAt skips hidden controls and those that let the mouse through, which is
    // how disabled controls are marked.
    QWidget* w = window->childAt(window->mapFromGlobal(global));
    if (!w || !w->isEnabled())
        return nullptr;
    return w;
}

void DragController::setTarget(QWidget* target, const QPoint& global)
{
    auto dragOver = [&](QWidget* w, DragState st) {
        bool accept = false;
        if (auto* h = dynamic_cast<HasHandlers*>(w); h && h->handlers().onDragOver) {
            accept = true;
            const QPoint p = w->mapFromGlobal(global);
            QObject* src = source_;
            guarded(w, [&] { h->handlers().onDragOver(w, src, p.x(), p.y(), st, accept); });
        }
        return accept;
    };
    if (target_ && target_ != target)
        dragOver(target_, DragState::Leave);
    // Move while the pointer stays over the same target, Enter for a new one: going from A to B
    // sends A a Leave, then B an Enter.
    const DragState st = target_ == target ? DragState::Move : DragState::Enter;
    target_ = target;
    accepted_ = target ? dragOver(target, st) : false;
    // With no target, or one that refuses, the forbidden cursor shows.
    QGuiApplication::changeOverrideCursor(QCursor(accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor));
}

void DragController::moveTo(const QPoint& global)
{
    if (state_ == State::Pending) {
        const QPoint d = global - start_;
        // Example: with threshold 4, a move of 3 right and 3 down stays pending, while 4 right
        // makes the drag active.
        if (qAbs(d.x()) < threshold_ && qAbs(d.y()) < threshold_)
            return;
        state_ = State::Active;
        QGuiApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
    }
    setTarget(targetAt(global), global);
}

void DragController::drop(const QPoint& global)
{
    setTarget(targetAt(global), global);
    // The state is copied and the drag finished before onDragDrop runs, so the handler sees no
    // drag in progress.
    QPointer<QWidget> target = target_;
    QObject* src = source_;
    const bool accepted = accepted_;
    finish();
    if (!accepted || !target)
        return;
    if (auto* h = dynamic_cast<HasHandlers*>(target.data()); h && h->handlers().onDragDrop) {
        const QPoint p = target->mapFromGlobal(global);
        guarded(target, [&] { h->handlers().onDragDrop(target, src, p.x(), p.y()); });
    }
}

bool DragController::eventFilter(QObject* watched, QEvent* event)
{
    if (swallowRelease_ && event->type() == QEvent::MouseButtonRelease && !watched->isWindowType()) {
        swallowRelease_ = false;
        if (state_ == State::Idle)
            qApp->removeEventFilter(this);
        return true;
    }
    if (state_ == State::Idle)
        return false;
    // Each event passes the filter once for the window and once more per widget on
    // its way; act on the window's copy only, and swallow the rest while active.
    const bool atWindow = watched->isWindowType();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (atWindow) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->buttons() == Qt::NoButton)
                cancel();   // the release happened where we could not see it
            else
                moveTo(me->globalPosition().toPoint());
        }
        return !atWindow;
    case QEvent::MouseButtonRelease:
        // The window's copy must pass, so that Qt ends its implicit mouse grab; the
        // copy for the pressed control is swallowed after a real drag.
        if (!atWindow)
            return false;
        if (state_ == State::Active) {
            swallowRelease_ = true;
            drop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        } else {
            finish();   // a plain click: the control sees its release
        }
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        return false;
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        // Focus moving away cancels only an active drag; a pending one survives it.
        if (state_ == State::Active || event->type() != QEvent::FocusOut)
            cancel();
        return false;
    default:
        return false;
    }
}

} // namespace ui
