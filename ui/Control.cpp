/*
 * Turns Qt's mouse and key events into calls of a control's handlers, each run inside the error
 * guard. MouseDispatch keeps one flag from a press to its release, so that Click is reported only
 * for a single left press released over the control; the second press of a double click clears
 * that flag. shiftStateOf packs Qt's modifiers and buttons into the bits the handlers read.
 * dispatchKey tells its caller whether onKeyDown took the key, so that Qt's own handling of it can
 * be skipped.
 */
#include "ui/Control.h"
#include "ui/Guard.h"

#include <QMouseEvent>

namespace ui {

void setControlEnabled(QWidget* w, bool enabled)
{
    w->setEnabled(enabled);
    // The attribute is what lets presses fall through to the control beneath, and enabling the
    // control clears it again.
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

ShiftState shiftStateOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool isDouble)
{
    ShiftState s;
    if (mods & Qt::ShiftModifier) s.bits |= ShiftState::Shift;
    if (mods & Qt::AltModifier) s.bits |= ShiftState::Alt;
    if (mods & Qt::ControlModifier) s.bits |= ShiftState::Ctrl;
    if (buttons & Qt::LeftButton) s.bits |= ShiftState::Left;
    if (buttons & Qt::RightButton) s.bits |= ShiftState::Right;
    if (buttons & Qt::MiddleButton) s.bits |= ShiftState::Middle;
    if (isDouble) s.bits |= ShiftState::Double;
    return s;
}

namespace {
bool toButton(Qt::MouseButton b, MouseButton& out)
{
    switch (b) {
    case Qt::LeftButton: out = MouseButton::Left; return true;
    case Qt::RightButton: out = MouseButton::Right; return true;
    case Qt::MiddleButton: out = MouseButton::Middle; return true;
    default: return false;
    }
}
} // namespace

void MouseDispatch::press(QWidget* self, Handlers& h, QMouseEvent* e, bool isDouble)
{
    MouseButton b;
    // Buttons other than left, right and middle reach no handler at all, not even onMouseUp.
    if (!toButton(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    const ShiftState s = shiftStateOf(e->modifiers(), e->buttons(), isDouble);
    if (isDouble) {
        clicked_ = false;
        if (b == MouseButton::Left && h.onDblClick)
            guarded(self, [&] { h.onDblClick(self); });
    } else {
        // A right or middle press clears the flag. So left press, then right press, then left
        // release gives MouseUp but no Click.
        clicked_ = b == MouseButton::Left;
    }
    if (h.onMouseDown)
        guarded(self, [&] { h.onMouseDown(self, b, s, p.x(), p.y()); });
}

void MouseDispatch::release(QWidget* self, Handlers& h, QMouseEvent* e)
{
    MouseButton b;
    if (!toButton(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    // Example: on a 20x20 control, a left press at (5,5) released at (25,5) clears the flag but
    // gives no Click, since the point lies outside rect(); MouseUp still follows.
    if (b == MouseButton::Left && clicked_) {
        clicked_ = false;
        if (self->rect().contains(p) && h.onClick)
            guarded(self, [&] { h.onClick(self); });
    }
    if (h.onMouseUp) {
        // On a release, Qt's buttons() no longer holds the released button, so the state shows
        // only the buttons still held down.
        const ShiftState s = shiftStateOf(e->modifiers(), e->buttons(), false);
        guarded(self, [&] { h.onMouseUp(self, b, s, p.x(), p.y()); });
    }
}

void MouseDispatch::move(QWidget* self, Handlers& h, QMouseEvent* e)
{
    if (!h.onMouseMove)
        return;
    const QPoint p = e->position().toPoint();
    const ShiftState s = shiftStateOf(e->modifiers(), e->buttons(), false);
    guarded(self, [&] { h.onMouseMove(self, s, p.x(), p.y()); });
}

bool dispatchKey(QWidget* self, Handlers& h, QKeyEvent* e)
{
    bool handled = false;
    // A key carries no mouse buttons and is never marked Double.
    const ShiftState s = shiftStateOf(e->modifiers(), Qt::NoButton, false);
    const int key = e->key();
    const QString text = e->text();
    guarded(self, [&] { h.onKeyDown(self, key, s, text, handled); });
    if (handled)
        e->accept();
    return handled;
}

} // namespace ui
