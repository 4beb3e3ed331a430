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

    // For pointer warps done by the program itself.
    void setGlobalPos(const QPoint& p) { pos_ = p; }
    // Forget everything (tests that start from a clean state).
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InputState();
    QPoint pos_;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
};

} // namespace ui
