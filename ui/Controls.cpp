/*
 * Implements the window's controls on Qt widgets: a self-painted label, picture, framed shape,
 * coloured panel and flat button; a line edit with a typing limit; an editable combo box; a list
 * box of fixed-height lines; and a grid of text cells. Label, Picture, SpeedButton and Edit are
 * built on Control<>, whose mouse events reach the handlers through the MouseDispatch defined
 * here. Each handler call made in this file runs inside the error guard. A label or picture
 * follows the size of its text or image only while auto-size is on.
 */
#include "ui/Controls.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

namespace ui {

void setControlEnabled(QWidget* w, bool enabled)
{
    w->setEnabled(enabled);
    w->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

ShiftState shiftStateOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool isDouble)
{
    ShiftState s;
    if (mods & Qt::ShiftModifier) s.bits |= ShiftState::Shift;
    if (mods & Qt::AltModifier) s.bits |= ShiftState::Alt;
    if (mods & Qt::ControlModifier) s.bits |= ShiftState::Ctrl;
    if (buttons & Qt::LeftButton) s.bits |= ShiftState::Left;
    if (buttons & Qt::RightButton) s.bits |= ShiftState::Right;
    if (buttons & Qt::MiddleButton) s.bits |= ShiftState::Middle;
    if (isDouble) s.bits |= ShiftState::Double;
    return s;
}

namespace {
// Maps the three buttons the handlers know about; any other button gives false, and the callers
// then ignore the event entirely.
bool toButton(Qt::MouseButton b, MouseButton& out)
{
    switch (b) {
    case Qt::LeftButton: out = MouseButton::Left; return true;
    case Qt::RightButton: out = MouseButton::Right; return true;
    case Qt::MiddleButton: out = MouseButton::Middle; return true;
    default: return false;
    }
}
} // namespace

void MouseDispatch::press(QWidget* self, Handlers& h, QMouseEvent* e, bool isDouble)
{
    MouseButton b;
    if (!toButton(e->button(), b))
        return;
    // position() is fractional; toPoint rounds it to the whole pixel the handlers receive.
    const QPoint p = e->position().toPoint();
    const ShiftState s = shiftStateOf(e->modifiers(), e->buttons(), isDouble);
    if (isDouble) {
        // The second press of a double click never arms Click, so its release gives only MouseUp;
        // DblClick was reported here instead.
        clicked_ = false;
        if (b == MouseButton::Left && h.onDblClick)
            guarded([&] { h.onDblClick(self); });
    } else {
        clicked_ = b == MouseButton::Left;
    }
    if (h.onMouseDown)
        guarded([&] { h.onMouseDown(self, b, s, p.x(), p.y()); });
}

void MouseDispatch::release(QWidget* self, Handlers& h, QMouseEvent* e)
{
    MouseButton b;
    if (!toButton(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    if (b == MouseButton::Left && clicked_) {
        clicked_ = false;
        if (self->rect().contains(p) && h.onClick)
            guarded([&] { h.onClick(self); });
    }
    if (h.onMouseUp) {
        const ShiftState s = shiftStateOf(e->modifiers(), e->buttons(), false);
        guarded([&] { h.onMouseUp(self, b, s, p.x(), p.y()); });
    }
}

void MouseDispatch::move(QWidget* self, Handlers& h, QMouseEvent* e)
{
    if (!h.onMouseMove)
        return;
    const QPoint p = e->position().toPoint();
    const ShiftState s = shiftStateOf(e->modifiers(), e->buttons(), false);
    guarded([&] { h.onMouseMove(self, s, p.x(), p.y()); });
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent) : Control<PlainWidget>(parent)
{
    // No background is painted for the label; only its text is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
}

void Label::setCaption(const QString& text)
{
    caption_ = text;
    // The size is refit to the new caption first, when auto-size is on.
    adjust();
    update();
}

void Label::setFontSpec(const FontSpec& font)
{
    // The family name is kept for symbolText, which gives the text that is actually measured and
    // drawn.
    family_ = QString::fromLatin1(font.family);
    setFont(makeFont(font));
    adjust();
}

void Label::setTextColor(const QColor& c)
{
    color_ = c;
    update();
}

void Label::setCentered(bool on)
{
    centered_ = on;
    update();
}

void Label::setWordWrap(bool on)
{
    wordWrap_ = on;
    adjust();
    update();
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    // Turning auto-size on fits the label at once; turning it off keeps whatever size it has.
    adjust();
}

void Label::changeEvent(QEvent* e)
{
    // The label paints its own disabled look, so a change of the enabled state needs a repaint.
    if (e->type() == QEvent::EnabledChange)
        update();
    Control<PlainWidget>::changeEvent(e);
}

void Label::adjust()
{
    // Without auto-size the label keeps the size it was given.
    if (!autoSize_)
        return;
    const QFontMetrics fm(font());
    const QString shown = symbolText(family_, caption_);
    if (wordWrap_) {
        // Wrapped text keeps the present width and changes only the height; the 100000-pixel
        // height just leaves room for any number of lines.
        const QRect r = fm.boundingRect(QRect(0, 0, width(), 100000),
                                        Qt::TextWordWrap | Qt::TextExpandTabs, shown);
        // An empty or short caption still keeps one full line's height.
        resize(width(), std::max(r.height(), fm.height()));
    } else {
        // Unwrapped, the width follows the text, at least 1 pixel even for an empty caption.
        resize(std::max(1, fm.horizontalAdvance(shown)), fm.height());
    }
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // Text always starts at the top; centring is horizontal only, and tabs expand to tab stops.
    int flags = Qt::AlignTop | Qt::TextExpandTabs | (centered_ ? Qt::AlignHCenter : Qt::AlignLeft);
    if (wordWrap_)
        flags |= Qt::TextWordWrap;
    const QString shown = symbolText(family_, caption_);
    if (isEnabled()) {
        p.setPen(color_);
        p.drawText(rect(), flags, shown);
    } else {
        // The classic engraved look of disabled text.
        p.setPen(QColor(255, 255, 255));
        // The white copy goes first, one pixel down and right, so the grey text drawn over it
        // leaves a white edge at its lower right.
        p.drawText(rect().translated(1, 1), flags, shown);
        p.setPen(QColor(160, 160, 160));
        p.drawText(rect(), flags, shown);
    }
}

// ---------------------------------------------------------------- Picture

Picture::Picture(QWidget* parent) : Control<PlainWidget>(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void Picture::setImage(const QImage& image)
{
    image_ = image;
    // Under auto-size the control takes the image's size, so a null image gives it size 0x0.
    if (autoSize_)
        resize(image_.size());
    update();
}

void Picture::setCentered(bool on)
{
    centered_ = on;
    update();
}

void Picture::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        resize(image_.size());
}

void Picture::paintEvent(QPaintEvent* e)
{
    // A null image draws nothing at all.
    if (image_.isNull())
        return;
    QPainter p(this);
    QPoint at(0, 0);
    if (centered_)
        at = QPoint((width() - image_.width()) / 2, (height() - image_.height()) / 2);
    // Only the dirty part is drawn. Example: with at=(10,10), a dirty rect (0,0,50,50) moves to
    // (-10,-10,50,50), clips to the image as (0,0,40,40) and is drawn at (10,10).
    const QRect dirty = e->rect().translated(-at).intersected(image_.rect());
    p.drawImage(dirty.topLeft() + at, image_, dirty);
}

// ---------------------------------------------------------------- Shape, Panel

Shape::Shape(QWidget* parent, const QColor& fill, const QColor& pen, int penWidth)
    : PlainWidget(parent), fill_(fill), pen_(pen), penWidth_(penWidth)
{
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole rectangle takes the pen colour, then the inside, inset by penWidth on every side,
    // takes the fill, leaving a border penWidth pixels thick; with penWidth 0 only the fill shows.
    p.fillRect(rect(), pen_);
    p.fillRect(rect().adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_), fill_);
}

Panel::Panel(QWidget* parent, const QColor& color) : PlainWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // Qt fills the panel with the Window colour; the panel draws nothing itself.
    setAutoFillBackground(true);
}

// ---------------------------------------------------------------- SpeedButton

SpeedButton::SpeedButton(QWidget* parent) : Control<PlainWidget>(parent)
{
    // Hover tracking is turned on for the raised frame shown while the mouse is over the button.
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::setCaption(const QString& text)
{
    caption_ = text;
    update();
}

void SpeedButton::setGlyph(const QImage& glyph)
{
    // The bottom-left pixel names the colour that is not drawn.
    glyph_ = glyph.convertToFormat(QImage::Format_ARGB32);
    // A null glyph stays null and skips the colour keying.
    if (glyph_.isNull())
        return;
    // Alpha is ignored. Every pixel with the same RGB as the bottom-left one, that corner
    // included, becomes fully transparent (0).
    const QRgb key = glyph_.pixel(0, glyph_.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < glyph_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph_.scanLine(y));
        for (int x = 0; x < glyph_.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    update();
}

void SpeedButton::setFontSpec(const FontSpec& font)
{
    setFont(makeFont(font));
}

void SpeedButton::setTextColor(const QColor& c)
{
    color_ = c;
    update();
}

void SpeedButton::enterEvent(QEnterEvent*)
{
    hover_ = true;
    update();
}

void SpeedButton::leaveEvent(QEvent*)
{
    hover_ = false;
    update();
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The raised frame has white top and left edges and grey bottom and right edges. It is shown
    // only while the button is hovered and enabled.
    if (hover_ && isEnabled()) {
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    const QFontMetrics fm(font());
    // The 4-pixel gap appears only when there are both a glyph and a caption. Example: a 16-pixel
    // glyph, a 4-pixel gap and 30-pixel text on a 70-pixel button give a total of 50, so the glyph
    // starts at x=10 and the text at x=30.
    const int spacing = glyph_.isNull() || caption_.isEmpty() ? 0 : 4;
    const int textW = fm.horizontalAdvance(caption_);
    const int total = glyph_.width() + spacing + textW;
    int x = (width() - total) / 2;
    if (!glyph_.isNull()) {
        p.drawImage(QPoint(x, (height() - glyph_.height()) / 2), glyph_);
        x += glyph_.width() + spacing;
    }
    p.setFont(font());
    p.setPen(isEnabled() ? color_ : QColor(128, 128, 128));
    p.drawText(QRect(x, 0, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

// ---------------------------------------------------------------- Edit

namespace {
// Refuses edits that make a text longer than the limit, unless the text is already
// that long (set by the program) and the edit does not lengthen it. The line edit
// has already taken the proposed text when it asks, so the length before the edit
// is followed here.
// Text set by the program is always accepted: setText() clears the undo history
// before it asks, while a user's edit has just been recorded in it. Refusing the
// program's text would leave the line edit marked invalid, and it then lets the
// next keystroke through unchecked.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit)
        : QValidator(edit), edit_(edit), limit_(limit), accepted_(int(edit->text().size()))
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { accepted_ = int(t.size()); });
    }
    State validate(QString& input, int&) const override
    {
        if (!edit_->isUndoAvailable())
            return Acceptable;
        // Example: with limit 5 and a program-set text of 8 characters, deleting one gives 7 (not
        // above 8, so accepted), but typing it back gives 8 above 7, so it is refused. Over-long
        // text can shrink but never grow again.
        if (input.size() > limit_ && input.size() > accepted_)
            return Invalid;
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    int limit_;
    int accepted_;
};
} // namespace

Edit::Edit(QWidget* parent) : Control<QLineEdit>(parent)
{
    // With no frame and no margins, the text starts right at the control's edge.
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
}

void Edit::setTypingLimit(int maxChars)
{
    limit_ = maxChars;
    // A limit of zero or less removes the validator; a new TypingLimit has the edit as its QObject
    // parent.
    setValidator(maxChars > 0 ? new TypingLimit(this, maxChars) : nullptr);
}

void Edit::setFontSpec(const FontSpec& font)
{
    setFont(makeFont(font));
}

void Edit::setColors(const QColor& text, const QColor& background)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, background);
    setPalette(pal);
}

void Edit::focusOutEvent(QFocusEvent* e)
{
    Control<QLineEdit>::focusOutEvent(e);
    // Only a move of the focus to another control of the window counts as leaving;
    // switching to another window or opening a menu does not.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (handlers().onExit)
        guarded([&] { handlers().onExit(this); });
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list as a new line.
    setInsertPolicy(QComboBox::NoInsert);
    auto changed = [this] {
        if (handlers().onChange)
            guarded([&] { handlers().onChange(this); });
    };
    // textEdited comes only from typing and activated only from a user's pick, so neither fires
    // for setText or other changes made by the program.
    connect(lineEdit(), &QLineEdit::textEdited, this, changed);
    connect(this, &QComboBox::activated, this, changed);
}

void ComboBox::setText(const QString& text)
{
    // The blocker silences the combo box's own signals during this change, so no listener sees the
    // program's text as an edit.
    const QSignalBlocker block(this);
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
    // The line edit is given the same palette directly, because it draws the editable text.
    lineEdit()->setPalette(pal);
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::Box);
    // Only one line at a time can be selected.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The list scrolls by whole lines, and long lines are never shortened with an ellipsis.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTextElideMode(Qt::ElideNone);
}

void ListBox::setLines(const QStringList& lines, int lineHeight)
{
    // Old lines are removed before the new ones are added; an empty list leaves the box empty.
    clear();
    for (const QString& l : lines) {
        auto* item = new QListWidgetItem(l, this);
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

// ---------------------------------------------------------------- StringGrid

StringGridBase::StringGridBase(QWidget* parent, int cols, int rows, int cellW, int cellH)
    : PlainWidget(parent), cols_(cols), rows_(rows), cellW_(cellW), cellH_(cellH),
      cells_(static_cast<size_t>(cols * rows))
{
    // StrongFocus lets the grid take focus by Tab and by click, and that changes how the current
    // cell is drawn.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString StringGridBase::cell(int col, int row) const
{
    // Out-of-range coordinates read as an empty string.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return QString();
    return cells_[static_cast<size_t>(row * cols_ + col)];
}

void StringGridBase::setCell(int col, int row, const QString& text)
{
    // Writes outside the grid are ignored.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return;
    cells_[static_cast<size_t>(row * cols_ + col)] = text;
    update();
}

QPoint StringGridBase::cellAt(int x, int y) const
{
    // Each cell is followed by a one-pixel line, so cells repeat every cellW+1 pixels. With cellW
    // 64, x=130 gives column 2, and the line at x=129 counts with column 1.
    const int pitchX = cellW_ + 1, pitchY = cellH_ + 1;
    if (x < 0 || y < 0 || x >= cols_ * pitchX || y >= rows_ * pitchY)
        return {-1, -1};
    return {x / pitchX, y / pitchY};
}

void StringGridBase::setCellColor(const QColor& c)
{
    cellColor_ = c;
    update();
}

void StringGridBase::mousePressEvent(QMouseEvent* e)
{
    const QPoint c = cellAt(int(e->position().x()), int(e->position().y()));
    // A press outside the cells leaves the current cell unchanged.
    if (c.x() >= 0) {
        current_ = c;
        update();
    }
}

void StringGridBase::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Not the virtual call: a control built on the grid reports the double click
    // itself, and must not see it once more as an ordinary press.
    StringGridBase::mousePressEvent(e);
}

void StringGridBase::focusInEvent(QFocusEvent*)
{
    update();
}

void StringGridBase::focusOutEvent(QFocusEvent*)
{
    update();
}

void StringGridBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole area first takes the line colour; the cells then cover everything except the
    // one-pixel lines between them.
    const QColor line(192, 192, 192);
    p.fillRect(rect(), line);
    p.setFont(font());
    const int pitchX = cellW_ + 1, pitchY = cellH_ + 1;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const QRect cellRect(c * pitchX, r * pitchY, cellW_, cellH_);
            const bool isCurrent = QPoint(c, r) == current_;
            QColor bg = cellColor_, fg = palette().color(QPalette::WindowText);
            // Without focus, the current cell shows in the highlight colours; with focus it keeps
            // its normal colours and gets a dotted frame instead.
            if (isCurrent && !hasFocus()) {
                bg = palette().color(QPalette::Highlight);
                fg = palette().color(QPalette::HighlightedText);
            }
            p.fillRect(cellRect, bg);
            p.setPen(fg);
            // Text is inset two pixels from the left and aligned to the top.
            p.drawText(cellRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell(c, r));
            if (isCurrent && hasFocus()) {
                QPen dots(Qt::black, 1, Qt::DotLine);
                p.setPen(dots);
                // Shrinking by one pixel keeps the frame inside the cell.
                p.drawRect(cellRect.adjusted(0, 0, -1, -1));
            }
        }
    }
    // Outside the cells, beyond the last column and row, the grid shows its colour.
    p.fillRect(QRect(cols_ * pitchX, 0, width(), height()), cellColor_);
    // Both strips are larger than needed, and the painter clips them to the widget.
    p.fillRect(QRect(0, rows_ * pitchY, width(), height()), cellColor_);
}

} // namespace ui
