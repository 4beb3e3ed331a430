#include "ui/InputState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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
    leftLetGo_ = false;
    QCoreApplication::removePostedEvents(this, LeftRelease::kind());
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

bool InputState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // Each event reaches the filter once per receiver on its way up; the window
        // sees it first, and its values are the same for every receiver.
        if (!watched->isWindowType())
            break;
        auto* me = static_cast<QMouseEvent*>(event);
        pos_ = me->globalPosition().toPoint();
        buttons_ = me->buttons();
        modifiers_ = me->modifiers();
        if (leftLetGo_) {
            // Let go by the program: the user's own release or a new press of the
            // button ends that; until then it stays up whatever is reported.
            const bool newPress = event->type() != QEvent::MouseMove && me->button() == Qt::LeftButton
                && event->type() != QEvent::MouseButtonRelease;
            if (newPress || !buttons_.testFlag(Qt::LeftButton))
                leftLetGo_ = false;
            else
                buttons_.setFlag(Qt::LeftButton, false);
        }
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            releasePos_ = pos_;
        break;
    }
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
