#include "ui/InputState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

InputState& InputState::instance()
{
    static InputState* s = new InputState;
    return *s;
}

InputState::InputState()
{
    if (auto* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void InputState::reset()
{
    pos_ = {};
    buttons_ = {};
    modifiers_ = {};
}

bool InputState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // Each event reaches the filter once per receiver on its way up; the window
        // sees it first, and its values are the same for every receiver.
        if (!watched->isWindowType())
            break;
        auto* me = static_cast<QMouseEvent*>(event);
        pos_ = me->globalPosition().toPoint();
        buttons_ = me->buttons();
        modifiers_ = me->modifiers();
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWindowType())
            modifiers_ = static_cast<QKeyEvent*>(event)->modifiers();
        break;
    case QEvent::ApplicationDeactivate:
        // A button released over another application never reaches us.
        buttons_ = {};
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
