#pragma once
#include "ui/Control.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QLineEdit>

namespace ui {

// A one-line text box. The typing limit restrains the keyboard only: text set by
// the program is never cut.
class Edit : public Control<QLineEdit> {
public:
    explicit Edit(QWidget* parent);
    void setTypingLimit(int maxChars);
    int typingLimit() const { return limit_; }
    void setFontSpec(const FontSpec& font);
    void setColors(const QColor& text, const QColor& background);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend void moveFocus(QWidget* to);
    void left();   // runs the exit handler
    int limit_ = 0;
};

// Moves the keyboard focus to `to` as a move within the window does: a text box
// that had the focus hears its exit, also in a window that is not the active one,
// where Qt sends no focus events at all.
void moveFocus(QWidget* to);

// `o` as a one-line text box inside `window`, the editable part of a combo box
// included; nullptr when it is none.
QLineEdit* textFieldIn(const QWidget* window, QObject* o);
// The one-line text box inside `window` that has the keyboard focus, as above;
// nullptr when the focus is elsewhere.
QLineEdit* focusedTextField(const QWidget* window);

} // namespace ui
