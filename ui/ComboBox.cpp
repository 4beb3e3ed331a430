#include "ui/ComboBox.h"
#include "ui/Guard.h"

#include <QLineEdit>

namespace ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt would complete a typed "3" to "3 lignes de mesures" on screen without any
    // change being reported, so the box would show a text the program never heard of.
    setCompleter(nullptr);
    auto changed = [this] {
        if (handlers().onChange)
            guarded(this, [&] { handlers().onChange(this); });
    };
    connect(lineEdit(), &QLineEdit::textEdited, this, changed);
    connect(this, &QComboBox::activated, this, changed);
}

void ComboBox::setText(const QString& text)
{
    const QSignalBlocker block(this);
    // The list's position follows the text, so that Up and Down move from the line
    // shown; a text that is no line of the list leaves the position where it was.
    if (const int line = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive); line >= 0)
        setCurrentIndex(line);
    setEditText(text);
}

void ComboBox::setFontSpec(const FontSpec& font)
{
    setFont(makeFont(font));
}

void ComboBox::setTextColor(const QColor& c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    setPalette(pal);
    lineEdit()->setPalette(pal);
}

} // namespace ui
