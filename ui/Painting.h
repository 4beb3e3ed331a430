#pragma once
// How the controls paint themselves, as functions of Qt Gui alone: the window's
// labels and pictures call them, and so does the measure renderer, which draws a
// measure without any window and must give the very pixels the composer shows.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace ui {

// How a label letters its caption.
struct LabelStyle {
    QFont font;           // the label's own font
    QString family;       // the family the layout asked for, before substitution
    QColor color = Qt::black;
    QColor background;    // fills the box under the text; invalid leaves it transparent
    bool centered = false;
    bool wordWrap = false;
};

// The size a label that fits itself to its caption takes: `width` is its width
// now, which a word-wrapped label keeps; `cell` the size it had before it began
// to fit itself, which a label in a symbol face keeps.
QSize labelAutoSize(const LabelStyle& s, const QString& caption, int width, QSize cell);
// The font a label of `size` draws `caption` in: its own, or a smaller one that
// keeps a symbol's stand-in picture inside it. Costly for a symbol face: keep it.
QFont labelDrawingFont(const LabelStyle& s, const QString& caption, QSize size);
// The label's caption drawn into `rect`, its whole box, in `drawingFont`; greyed
// and engraved when it is disabled. Nothing is drawn outside `rect`.
void drawLabel(QPainter& p, const QRect& rect, const LabelStyle& s, const QFont& drawingFont, const QString& caption,
               bool enabled);

// Where a picture control puts its image of `image` size inside a box of `box`
// size: the top left, or centred.
QPoint pictureOffset(QSize box, QSize image, bool centred);

// How a one-line text box without a frame shows `text` while it has no keyboard
// focus and no selection: the box filled with `base`, the text where Qt's line
// edit puts it, scrolled to the text's end when it is wider than the box (the
// caret is at the end after the text is set). Nothing is drawn outside `rect`.
struct LineEditStyle {
    QFont font;
    QColor text;
    QColor base;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
void drawLineEdit(QPainter& p, const QRect& rect, const LineEditStyle& s, const QString& text);

// The largest rectangle of `size`'s proportions inside `area`, centred in it: a
// page keeps the shape of what it shows.
QRectF fittedInside(const QRectF& area, const QSizeF& size);

} // namespace ui
