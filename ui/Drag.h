#pragma once
// Drag and drop between the window's own controls. A drag is begun from a press
// handler and waits for the pointer to move `threshold` pixels with a button held;
// then the control under the pointer is asked through its drag-over handler whether
// it accepts, the cursor shows the answer, and a release over an accepting control
// calls its drop handler. Escape, a release elsewhere or losing the focus ends it
// with nothing changed. It is event driven: nothing loops while a drag is on.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace ui {

// Whether the mouse is busy with a drag, pending or under way, or with a control
// being moved or resized (the window then holds the mouse).
bool pointerBusy();

class DragController : public QObject {
public:
    static DragController& instance();

    // Starts a pending drag of `source` from the current pointer position.
    void beginDrag(QWidget* source, int threshold);
    bool pending() const { return state_ == State::Pending; }
    bool active() const { return state_ == State::Active; }
    QWidget* source() const { return source_; }
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Idle, Pending, Active };
    DragController();
    void moveTo(const QPoint& global);
    void drop(const QPoint& global);
    void finish();
    QWidget* targetAt(const QPoint& global) const;
    void setTarget(QWidget* target, const QPoint& global);

    State state_ = State::Idle;
    QPointer<QWidget> source_;
    QPointer<QWidget> target_;
    bool accepted_ = false;
    QPoint start_;
    int threshold_ = 0;
    bool swallowRelease_ = false;
};

} // namespace ui
