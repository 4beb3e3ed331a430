#include "ui/InputState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace ui {

namespace {
// The program's release of the left button, queued behind the input already waiting.
class LeftRelease : public QEvent {
public:
    static QEvent::Type kind()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    explicit LeftRelease(const QPoint& where) : QEvent(kind()), at(where) {}
    const QPoint at;
};
} // namespace

InputState& InputState::instance()
{
    static InputState* s = new InputState;
    return *s;
}

InputState::InputState()
{
    if (auto* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void InputState::reset()
{
    pos_ = {};
    releasePos_ = {};
    buttons_ = {};
    modifiers_ = {};
    leftPresses_ = 0;
    leftLetGo_ = false;
    warped_ = false;
    captor_ = nullptr;
    QCoreApplication::removePostedEvents(this, LeftRelease::kind());
}

void InputState::setGlobalPos(const QPoint& p)
{
    // Where the window system already puts the pointer, no report of a move comes.
    warped_ = warped_ || p != pos_;
    pos_ = p;
}

void InputState::capture(QWidget* holder)
{
    captor_ = holder;
    holder->grabMouse();
}

void InputState::endCapture(QWidget* holder)
{
    if (captor_ == holder)
        captor_ = nullptr;
    if (holder && QWidget::mouseGrabber() == holder)
        holder->releaseMouse();
}

void InputState::releaseLeftButton()
{
    QCoreApplication::postEvent(this, new LeftRelease(pos_));
}

void InputState::customEvent(QEvent* event)
{
    if (event->type() != LeftRelease::kind() || !buttons_.testFlag(Qt::LeftButton))
        return;
    buttons_.setFlag(Qt::LeftButton, false);
    releasePos_ = static_cast<LeftRelease*>(event)->at;
    leftLetGo_ = true;
}

// One mouse event as the window gets it, before Qt chooses the widget it goes to.
void InputState::take(QEvent::Type type, const QMouseEvent& me)
{
    const bool leftPress = me.button() == Qt::LeftButton
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick);
    const bool wasDown = buttons_.testFlag(Qt::LeftButton);
    if (leftPress && !wasDown && captor_) {
        // The gesture the capture was for is over, though its loop has not seen it yet.
        QWidget* holder = captor_;
        endCapture(holder);
    }

    const QPoint reported = me.globalPosition().toPoint();
    // A report within a pixel of the program's warp is the window system's own
    // (it may round otherwise on a scaled screen); from there on reports are new.
    const QPoint off = reported - pos_;
    if (warped_ && (leftPress || (std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1)))
        warped_ = false;
    if (!warped_)
        pos_ = reported;
    buttons_ = me.buttons();
    modifiers_ = me.modifiers();
    if (leftLetGo_) {
        // Let go by the program: the user's own release or a new press of the
        // button ends that; until then it stays up whatever is reported.
        if (leftPress || !buttons_.testFlag(Qt::LeftButton))
            leftLetGo_ = false;
        else
            buttons_.setFlag(Qt::LeftButton, false);
    }
    if (type == QEvent::MouseButtonPress && me.button() == Qt::LeftButton)
        ++leftPresses_;
    if (type == QEvent::MouseButtonRelease && me.button() == Qt::LeftButton)
        releasePos_ = pos_;
}

bool InputState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Each event reaches the filter once per receiver on its way up; the window
        // sees it first, and its values are the same for every receiver.
        if (watched->isWindowType())
            take(event->type(), *static_cast<QMouseEvent*>(event));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (watched->isWindowType())
            modifiers_ = static_cast<QKeyEvent*>(event)->modifiers();
        break;
    case QEvent::ApplicationDeactivate:
        // A button released over another application never reaches us.
        if (buttons_.testFlag(Qt::LeftButton))
            releasePos_ = pos_;
        buttons_ = {};
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
