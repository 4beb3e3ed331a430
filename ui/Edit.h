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
    int limit_ = 0;
};

} // namespace ui
