#pragma once
// The pointer position, mouse buttons and modifier keys as of the last input event
// the application took from its queue. Qt's own queries reflect the window system
// only, not events sent by tests, so code that polls input state asks this instead.
#include <QObject>
#include <QPoint>

namespace ui {

class InputState : public QObject {
public:
    static InputState& instance();   // installs itself as an application event filter

    QPoint globalPos() const { return pos_; }
    Qt::MouseButtons buttons() const { return buttons_; }
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }
    bool leftButtonDown() const { return buttons_.testFlag(Qt::LeftButton); }

    // Where the left button was last let go: the position its release reported, or
    // where the pointer stood when the program let it go.
    QPoint leftReleasePos() const { return releasePos_; }

    // For pointer warps done by the program itself.
    void setGlobalPos(const QPoint& p) { pos_ = p; }
    // Lets the left button go inside the program, as if the user had released it
    // where the pointer stands now. It takes effect when the events queued so far
    // are dispatched, so that a loop started by the press being handled still runs
    // one pass; from then on the button reads as up, and motion events that still
    // report it down do not press it again, until the user really releases or
    // presses it. Nothing goes to the system's input stream.
    void releaseLeftButton();
    // Forget everything (tests that start from a clean state).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    InputState();
    QPoint pos_;
    QPoint releasePos_;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
    bool leftLetGo_ = false;   // released by the program while the user still holds it
};

} // namespace ui
