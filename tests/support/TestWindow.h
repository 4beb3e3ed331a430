#pragma once
// A plain window of ours for the control layer's suites, driven the way a user
// drives one: every mouse press and key goes to the window, so Qt's own
// hit-testing, grabbing and double-click detection pick the control.
#include "ui/Window.h"

#include <QSize>
#include <QStringList>

class QWindow;

namespace testing {

// Error boxes, kept as their texts.
struct ErrorList : ui::ErrorSink {
    QStringList texts;
    void showError(const QString& text) override { texts << text; }
};

// Placed away from the screen origin, so that window, control and global
// coordinates all differ. Errors from its controls' handlers go to `errors`.
class TestWindow : public ui::Window {
public:
    explicit TestWindow(ErrorList* errors = nullptr, QSize size = {300, 200});
    QWindow* handle() const;

    bool showExposed();
    bool showActive();
    void click(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
    void click(const QWidget* control, Qt::MouseButton b = Qt::LeftButton);
    void doubleClick(QPoint at);
    // Types through the window: '<' is Backspace, '^' is Ctrl+A, the rest are keys.
    void type(const QString& script);
};

} // namespace testing
