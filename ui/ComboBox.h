#pragma once
#include "ui/Events.h"
#include "ui/Fonts.h"

#include <QColor>
#include <QComboBox>

namespace ui {

// An editable drop-down list. onChange runs when the user picks an item or edits
// the text, not when the program sets it. Typed text is never completed.
class ComboBox : public QComboBox, public HasHandlers {
public:
    explicit ComboBox(QWidget* parent);
    // Shows `text`; when it is one of the lines, that line becomes the chosen one,
    // the one that Up and Down move from.
    void setText(const QString& text);
    QString text() const { return currentText(); }
    void setFontSpec(const FontSpec& font);
    void setTextColor(const QColor& c);
};

} // namespace ui
