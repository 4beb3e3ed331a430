#pragma once
#include "ui/Fonts.h"

#include <QColor>
#include <QListWidget>
#include <QStringList>

namespace ui {

// A list of fixed text lines.
class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget* parent);
    void setLines(const QStringList& lines, int lineHeight);
    void setFontSpec(const FontSpec& font);
    void setColors(const QColor& text, const QColor& background);
};

} // namespace ui
