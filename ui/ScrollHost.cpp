#include "ui/ScrollHost.h"
#include "ui/Drag.h"
#include "ui/InputState.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

namespace ui {

WindowFit fitWindow(const QSize& content, const QRect& available, const QMargins& frame, int scrollBar)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    WindowFit fit;
    fit.horizontalBar = content.width() > room.width();
    fit.verticalBar = content.height() > room.height();
    if (fit.horizontalBar && !fit.verticalBar)
        fit.verticalBar = content.height() + scrollBar > room.height();
    if (fit.verticalBar && !fit.horizontalBar)
        fit.horizontalBar = content.width() + scrollBar > room.width();
    const int width = fit.horizontalBar ? room.width() : content.width() + (fit.verticalBar ? scrollBar : 0);
    const int height = fit.verticalBar ? room.height() : content.height() + (fit.horizontalBar ? scrollBar : 0);
    const QSize client(std::max(1, width), std::max(1, height));
    const QSize outer = client.grownBy(frame);
    const QPoint frameTopLeft(available.x() + (available.width() - outer.width()) / 2,
                              available.y() + (available.height() - outer.height()) / 2);
    fit.client = QRect(frameTopLeft + QPoint(frame.left(), frame.top()), client);
    return fit;
}

int autoScrollStep(int overshoot)
{
    if (overshoot <= 0)
        return 0;
    return std::clamp(overshoot / 2, 2, 40);
}

ScrollHost::ScrollHost(QWidget* content)
{
    setFrameShape(QFrame::NoFrame);
    // A scroll area takes the keyboard focus when it is clicked, which a press on
    // a picture or a label of the content would then take from the text box that
    // has it, telling the box it was left. The window is only a frame: the focus
    // stays where the content puts it.
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(content->windowTitle());
    if (content->testAttribute(Qt::WA_SetWindowIcon))
        setWindowIcon(content->windowIcon());
    connect(content, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(content, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);

    content->setMinimumSize(content->size());
    setWidgetResizable(true);
    setWidget(content);

    autoScrollTimer_.setInterval(30);
    connect(&autoScrollTimer_, &QTimer::timeout, this, &ScrollHost::autoScroll);
}

QMargins ScrollHost::frameMargins() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

WindowFit ScrollHost::fitFor(const QScreen* screen) const
{
    const int bar = std::max(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
    return fitWindow(widget()->minimumSize(), screen->availableGeometry(), frameMargins(), bar);
}

void ScrollHost::showFitted(QScreen* screen)
{
    screen_ = screen;
    // A native window exists from here on, so that the frame is known where the
    // platform tells it before the window is mapped.
    setScreen(screen);
    create();
    fittedFrame_ = frameMargins();
    setGeometry(fitFor(screen).client);
    show();
    // A desktop's window manager gives a new window the keys; without one (a bare
    // X server, a kiosk) nobody does, and the Tab key, which asks the active
    // window where to go, goes nowhere. Asked here, the window takes them either way.
    activateWindow();
}

// A window manager frames the window only as it maps it, so the frame is known
// for sure when the window is first exposed. When the frame then pushes the
// window past the screen's free area (its title bar above the screen, say), the
// window is fitted again with the frame it really has: once per change of frame,
// and never once the user has maximised it or made it full screen.
void ScrollHost::refitIfOffScreen()
{
    const QMargins frame = frameMargins();
    if (!screen_ || frame == fittedFrame_ || windowState() != Qt::WindowNoState)
        return;
    fittedFrame_ = frame;
    // QWidget::frameGeometry() lags behind a new frame; the margins do not.
    if (!screen_->availableGeometry().contains(geometry().marginsAdded(frame)))
        setGeometry(fitFor(screen_).client);
}

bool ScrollHost::event(QEvent* e)
{
    const bool done = QScrollArea::event(e);
    // The window sees every mouse event, those of a mouse grab included, and its
    // exposure.
    if (e->type() == QEvent::Show) {
        if (QWindow* w = windowHandle()) {
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    }
    return done;
}

void ScrollHost::closeEvent(QCloseEvent* e)
{
    // Whether the window may close is the content's to say: it may hold work that
    // was not saved, and ask first.
    if (QWidget* content = widget()) {
        QCloseEvent ask;
        QCoreApplication::sendEvent(content, &ask);
        e->setAccepted(ask.isAccepted());
        return;
    }
    QScrollArea::closeEvent(e);
}

// While a control is moved with the mouse, or a chord dragged, a pointer at or
// past an edge of the view scrolls the content towards it, so that both ends of
// the way need not be in view at once. The view keeps scrolling while the
// pointer stays there; the mover and the drag read the pointer against the
// content, so what they carry stays under the pointer.
QPoint ScrollHost::autoScrollDelta() const
{
    const InputState& in = InputState::instance();
    if (!in.leftButtonDown())
        return {};
    QWidget* grabber = QWidget::mouseGrabber();
    const bool carrying = DragController::instance().active()
        || (grabber && (grabber == widget() || widget()->isAncestorOf(grabber)));
    if (!carrying)
        return {};
    const QPoint p = viewport()->mapFromGlobal(in.globalPos());
    const QSize v = viewport()->size();
    const auto along = [](int pos, int length) {
        if (pos < AutoScrollBand)
            return -autoScrollStep(AutoScrollBand - pos);
        return autoScrollStep(pos - (length - AutoScrollBand) + 1);
    };
    return {along(p.x(), v.width()), along(p.y(), v.height())};
}

void ScrollHost::autoScroll()
{
    const QPoint d = autoScrollDelta();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QPoint before(h->value(), v->value());
    h->setValue(h->value() + d.x());
    v->setValue(v->value() + d.y());
    if (QPoint(h->value(), v->value()) == before)
        autoScrollTimer_.stop();
}

bool ScrollHost::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == windowHandle()) {
        if (e->type() == QEvent::Expose)
            refitIfOffScreen();
        else if (e->type() == QEvent::MouseMove && !autoScrollTimer_.isActive() && !autoScrollDelta().isNull())
            autoScrollTimer_.start();
    }
    return QScrollArea::eventFilter(watched, e);
}

void showInView(QWidget* w, const QRect& area)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(p);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(w))
            continue;
        const QRect r(w->mapTo(scroll->widget(), area.topLeft()), area.size());
        scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
        return;
    }
}

} // namespace ui
