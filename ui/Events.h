#pragma once
// The event vocabulary the window's handlers are written against: mouse buttons,
// shift states, drag states and the handler slots every control carries.
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;
class QObject;

namespace ui {

enum class MouseButton { Left, Right, Middle };

// Keys and buttons held at the time of an event, plus the double-click mark.
struct ShiftState {
    enum Flag : unsigned {
        Shift = 1u << 0, Alt = 1u << 1, Ctrl = 1u << 2,
        Left = 1u << 3, Right = 1u << 4, Middle = 1u << 5,
        Double = 1u << 6,
    };
    unsigned bits = 0;
    bool has(Flag f) const { return (bits & f) != 0; }
    bool operator==(const ShiftState&) const = default;
};

enum class DragState { Enter, Leave, Move };

using NotifyEvent = std::function<void(QWidget* sender)>;
using MouseEvent = std::function<void(QWidget* sender, MouseButton, ShiftState, int x, int y)>;
using MouseMoveEvent = std::function<void(QWidget* sender, ShiftState, int x, int y)>;
using DragOverEvent = std::function<void(QWidget* sender, QObject* source, int x, int y, DragState, bool& accept)>;
using DragDropEvent = std::function<void(QWidget* sender, QObject* source, int x, int y)>;
// A context menu asked for at (x, y) of the control, with the right button or the menu key.
using ContextPopupEvent = std::function<void(QWidget* sender, int x, int y)>;
// A key pressed while the control has the keyboard focus: `key` a Qt::Key, `text`
// what it types (empty for none). A handler that sets `handled` keeps the key from
// the control itself and from Qt's own use of it (Tab moving the focus on).
using KeyEvent = std::function<void(QWidget* sender, int key, ShiftState, const QString& text, bool& handled)>;

// The handler slots of one control; an empty slot means "no handler".
struct Handlers {
    NotifyEvent onClick;
    NotifyEvent onDblClick;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
    MouseMoveEvent onMouseMove;
    DragOverEvent onDragOver;
    DragDropEvent onDragDrop;
    NotifyEvent onExit;
    NotifyEvent onChange;
    ContextPopupEvent onContextPopup;
    KeyEvent onKeyDown;
};

// Implemented by every control of this layer, so that the drag controller and the
// window can reach a control's handlers from a plain QWidget pointer.
class HasHandlers {
public:
    virtual ~HasHandlers() = default;
    Handlers& handlers() { return handlers_; }

private:
    Handlers handlers_;
};

// A handler slot that calls `method` of `host` with every argument the slot gets.
template <class Host, class... Args>
auto handler(Host* host, void (Host::*method)(QObject*, Args...))
{
    return [host, method](QWidget* sender, Args... args) { (host->*method)(sender, args...); };
}

} // namespace ui
