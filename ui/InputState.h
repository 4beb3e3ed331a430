#pragma once
// The pointer position, mouse buttons and modifier keys as of the last input event
// the application took from its queue. Qt's own queries reflect the window system
// only, not events sent by tests, so code that polls input state asks this instead.
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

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

    // How many presses of the left button the program has taken from its queue.
    // Qt hands a loop all the input queued at once, so by the time the loop looks
    // the button may be down again for the next press; the count tells that the
    // press the loop runs for is over.
    quint64 leftPresses() const { return leftPresses_; }

    // For pointer warps done by the program itself. The window system has often
    // produced more input before the warp, which still reports where the pointer
    // was (the release of a quick click, say); such events count for their
    // buttons and keys, but the pointer stays where the program put it until the
    // window system reports it there, or the user presses the left button again.
    void setGlobalPos(const QPoint& p);
    // Lets the left button go inside the program, as if the user had released it
    // where the pointer stands now. It takes effect when the events queued so far
    // are dispatched, so that a loop started by the press being handled still runs
    // one pass; from then on the button reads as up, and motion events that still
    // report it down do not press it again, until the user really releases or
    // presses it. Nothing goes to the system's input stream.
    void releaseLeftButton();

    // Gives every mouse event to `holder` (Qt's mouse grab) for one gesture of the
    // left button, until endCapture. A loop ends the capture only once it has
    // seen the release, but the next press may already be dispatched by then, in
    // the same pass: a press that comes while the button is up ends the capture
    // first, so that it reaches the control under the pointer as it would after
    // the loop.
    void capture(QWidget* holder);
    void endCapture(QWidget* holder);

    // Forget everything (tests that start from a clean state).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    InputState();
    void take(QEvent::Type type, const QMouseEvent& event);
    QPoint pos_;
    QPoint releasePos_;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
    quint64 leftPresses_ = 0;
    bool leftLetGo_ = false;   // released by the program while the user still holds it
    bool warped_ = false;      // moved by the program; the window system has not said so yet
    QPointer<QWidget> captor_;
};

} // namespace ui
