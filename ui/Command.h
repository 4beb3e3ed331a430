#pragma once
// A command of the window as a Qt action: its button, its menu entries and its
// keys all run the one handler, inside the error guard. What Qt's shortcuts do
// not do on their own is added here:
// - a key that comes while the mouse is busy (a chord being dragged, a sign being
//   moved) is dropped, as a step taken then would land under the mouse's work;
// - while the command cannot run, its keys still belong to the window and do
//   nothing, rather than reach the control that has the focus (Ctrl+C with no
//   current cell copies no line of a list).
#include <QAction>
#include <functional>

class QShortcut;
class QWidget;

namespace ui {

class Command : public QAction {
public:
    // The command of `window`, which owns it and whose keys it takes.
    Command(QWidget* window, std::function<void()> run);

protected:
    bool event(QEvent* e) override;

private:
    QShortcut* idle_;   // the keys while the command is disabled
};

} // namespace ui
