#pragma once
// What every control of the window shares: mouse events arriving as the handlers
// expect them (MouseDown, Click, MouseUp, DblClick in that order), disabled controls
// letting the mouse through to what lies beneath, and every handler run inside the
// error guard.
#include "ui/Events.h"
#include "ui/Guard.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

// Enables or disables a control; a disabled one also stops taking mouse input,
// so presses reach the control beneath it.
void setControlEnabled(QWidget* w, bool enabled);

ShiftState shiftStateOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool isDouble);

// Turns Qt's Press, Release, DblClick, Release into the handlers' order:
// press -> MouseDown; release -> Click (after a single left press released over the
// control) -> MouseUp; second press of a double click -> DblClick, then MouseDown
// marked Double.
class MouseDispatch {
public:
    void press(QWidget* self, Handlers& h, QMouseEvent* e, bool isDouble);
    void release(QWidget* self, Handlers& h, QMouseEvent* e);
    void move(QWidget* self, Handlers& h, QMouseEvent* e);

private:
    bool clicked_ = false;
};

// Gives a key to the control's onKeyDown handler; true when the handler took it.
bool dispatchKey(QWidget* self, Handlers& h, QKeyEvent* e);

template <class Base>
class Control : public Base, public HasHandlers {
public:
    using Base::Base;

protected:
    // Keys are taken here, before QWidget::event turns Tab into a move of the focus.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && handlers().onKeyDown
            && dispatchKey(this, handlers(), static_cast<QKeyEvent*>(e)))
            return true;
        return Base::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        Base::mousePressEvent(e);
        dispatch_.press(this, handlers(), e, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Base::mouseDoubleClickEvent(e);
        dispatch_.press(this, handlers(), e, true);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Base::mouseReleaseEvent(e);
        dispatch_.release(this, handlers(), e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Base::mouseMoveEvent(e);
        dispatch_.move(this, handlers(), e);
    }
    // Qt asks for a context menu right after the press of the right button (or
    // on the menu key); the press has already reached onMouseDown.
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (!handlers().onContextPopup) {
            Base::contextMenuEvent(e);
            return;
        }
        e->accept();
        const QPoint p = e->pos();
        guarded(this, [&] { handlers().onContextPopup(this, p.x(), p.y()); });
    }

private:
    MouseDispatch dispatch_;
};

// A plain QWidget whose own mouse handling does nothing; Qt's default would turn a
// double click into a second press.
class PlainWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
};

} // namespace ui
