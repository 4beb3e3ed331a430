#pragma once
#include "ui/Control.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

namespace ui {

// A one-line text box. The typing limit restrains the keyboard only: text set by
// the program is never cut. Every change of its text, typed or set, reaches onChange.
class Edit : public Control<QLineEdit> {
public:
    explicit Edit(QWidget* parent);
    void setTypingLimit(int maxChars);
    int typingLimit() const { return limit_; }
    // A box hidden by the program takes its font when it is first shown: each
    // change of font lays the text out again and loads the face at that size.
    void setFontSpec(const FontSpec& font);
    void setColors(const QColor& text, const QColor& background);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend void moveFocus(QWidget* to);
    void left();   // runs the exit handler
    int limit_ = 0;
    std::optional<QFont> pendingFont_;
};

// Calls `away` when the mouse is pressed anywhere but on `editor` while the editor
// shows, before the press reaches what it was meant for: an editor opened over
// something closes, and the press then does what it always does.
class ClickAway : public QObject {
public:
    ClickAway(QWidget* editor, std::function<void()> away);
    ~ClickAway() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> editor_;
    std::function<void()> away_;
};

// Moves the keyboard focus to `to` as a move within the window does: a text box
// that had the focus hears its exit, also in a window that is not the active one,
// where Qt sends no focus events at all.
void moveFocus(QWidget* to);

// For the time of one operation that takes the keys elsewhere (a dialog, the
// focus moved for a copy of the window's pixels): once it is over, the window
// of `owner` is active again with the keys on the control that had them. A
// window manager gives a window back its keys after a dialog; without one (a bare
// X server, a kiosk) they would stay with the root window, and the window's
// shortcuts go nowhere until a click.
class FocusComesBack {
public:
    explicit FocusComesBack(QWidget* owner);
    ~FocusComesBack();
    FocusComesBack(const FocusComesBack&) = delete;
    FocusComesBack& operator=(const FocusComesBack&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> had_;
};

// `o` as a one-line text box inside `window`, the editable part of a combo box
// included; nullptr when it is none.
QLineEdit* textFieldIn(const QWidget* window, QObject* o);
// The one-line text box inside `window` that has the keyboard focus, as above;
// nullptr when the focus is elsewhere.
QLineEdit* focusedTextField(const QWidget* window);

} // namespace ui
