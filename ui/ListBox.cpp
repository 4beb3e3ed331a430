/*
 * ListBox is a single-selection list whose rows are all one fixed height, scrolled a whole row at
 * a time.
 */
#include "ui/ListBox.h"

#include <QListWidgetItem>

namespace ui {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::Box);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Lines wider than the box are cut off rather than shortened with an ellipsis.
    setTextElideMode(Qt::ElideNone);
}

void ListBox::setLines(const QStringList& lines, int lineHeight)
{
    clear();
    for (const QString& l : lines) {
        auto* item = new QListWidgetItem(l, this);
        // A hint width of 0 leaves the width to the view, and with uniform item sizes every row
        // takes this height.
        item->setSizeHint(QSize(0, lineHeight));
    }
}

void ListBox::setFontSpec(const FontSpec& font)
{
    setFont(makeFont(font));
}

void ListBox::setColors(const QColor& text, const QColor& background)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, background);
    setPalette(pal);
}

} // namespace ui
