#include "ui/Edit.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QPointer>
#include <QValidator>

namespace ui {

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
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (handlers().onChange)
            guarded(this, [&] { handlers().onChange(this); });
    });
}

void Edit::setTypingLimit(int maxChars)
{
    limit_ = maxChars;
    setValidator(maxChars > 0 ? new TypingLimit(this, maxChars) : nullptr);
}

void Edit::setFontSpec(const FontSpec& font)
{
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        pendingFont_ = makeFont(font);
        return;
    }
    pendingFont_.reset();
    setFont(makeFont(font));
}

void Edit::showEvent(QShowEvent* e)
{
    if (pendingFont_) {
        setFont(*pendingFont_);
        pendingFont_.reset();
    }
    Control<QLineEdit>::showEvent(e);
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
    left();
}

void Edit::left()
{
    if (handlers().onExit)
        guarded(this, [&] { handlers().onExit(this); });
}

ClickAway::ClickAway(QWidget* editor, std::function<void()> away)
    : QObject(editor), editor_(editor), away_(std::move(away))
{
    qApp->installEventFilter(this);
}

ClickAway::~ClickAway()
{
    qApp->removeEventFilter(this);
}

bool ClickAway::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && editor_ && editor_->isVisible() && w != editor_ && !editor_->isAncestorOf(w))
        guarded(editor_, away_);
    return false;
}

void moveFocus(QWidget* to)
{
    QWidget* window = to->window();
    const QPointer<QWidget> from = window->focusWidget();
    to->setFocus(Qt::OtherFocusReason);
    // In the active window Qt has told the control itself.
    if (window->isActiveWindow() || !from || from == to || window->focusWidget() != to)
        return;
    if (auto* edit = dynamic_cast<Edit*>(from.data()))
        edit->left();
}

FocusComesBack::FocusComesBack(QWidget* owner)
    : window_(owner ? owner->window() : nullptr), had_(QApplication::focusWidget())
{
}

FocusComesBack::~FocusComesBack()
{
    if (!window_ || !window_->isVisible())
        return;
    window_->activateWindow();
    if (had_ && had_->isVisible() && had_->window() == window_)
        had_->setFocus(Qt::ActiveWindowFocusReason);
}

QLineEdit* textFieldIn(const QWidget* window, QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    // Within the form, whichever window holds it.
    if (!w || !window || !window->isAncestorOf(w))
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
        return combo->lineEdit();
    return nullptr;
}

QLineEdit* focusedTextField(const QWidget* window)
{
    return textFieldIn(window, QApplication::focusWidget());
}

} // namespace ui
