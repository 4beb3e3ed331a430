/*
 * Builds a small window with three movable controls wired to a TJControl, drives the mover with
 * scripted mouse gestures, and records its callbacks. A Gesture queues its steps on timers before
 * pressing, because the press may not return until the button is released. Each step posts the
 * next, and a one-second safety timer lets the button go if nothing else does. watch() fills a Log
 * with one lettered entry per callback, and MoverSuite resets input and cursor state around each
 * case.
 */
#include "tests/support/MoverBench.h"
#include "ui/InputState.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace testing {

Bench::Bench()
{
    window.setGeometry(300, 200, 400, 300);
    big = new ui::Picture(&window);
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    big->setImage(img);
    big->move(100, 80);
    thin = new ui::Label(&window);
    thin->setCaption(QStringLiteral("1e fois"));
    thin->setGeometry(220, 60, 60, 12);
    edit = new ui::Edit(&window);
    edit->setText(QStringLiteral("texte"));
    edit->setGeometry(60, 200, 80, 20);
    mover = new TJControl(&window);
    for (QWidget* w : controls()) {
        // Without tracking a control hears of the pointer only while a button is down.
        w->setMouseTracking(true);
        // Every control is expected to be a ui::HasHandlers.
        auto& h = dynamic_cast<ui::HasHandlers*>(w)->handlers();
        h.onMouseDown = [this](QWidget* s, ui::MouseButton, ui::ShiftState, int, int) {
            // mover is a QPointer, so once the mover is destroyed these handlers do nothing.
            if (mover)
                mover->MoveAndResizeControl(s);
        };
        h.onMouseMove = [this](QWidget* s, ui::ShiftState, int, int) {
            if (mover)
                mover->ShowResizingZone(s);
        };
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QWindow* Bench::handle() const
{
    return window.windowHandle();
}

QWidget* Bench::control(const QString& name) const
{
    if (name == QLatin1String("thin"))
        return thin;
    if (name == QLatin1String("edit"))
        return edit;
    return big;
}

void Bench::useWindowSettings()
{
    for (int i = 0; i < 4; ++i)
        mover->ResizeCursors().SetCursor(i, ui::crNo);
    mover->SetMRAction(TMRAction::aMove);
    mover->SetResizeCombiKey(TCombiKey::cAlt);
    mover->SetMoveCombiKey(TCombiKey::cNone);
    mover->SetMoveCursor(ui::crDrag);
}

Gesture::Gesture(QWindow* window, QPoint pressAt, Qt::KeyboardModifiers mods, Qt::MouseButton button)
    : window_(window), press_(pressAt), last_(pressAt), mods_(mods), button_(button)
{
}

Gesture::~Gesture()
{
    // A gesture abandoned before its release still lets the button go, so no held button leaks
    // into the next case.
    if (pressed_ && !released_)
        release();
}

Gesture& Gesture::moveBy(QPoint delta)
{
    return then([this, delta] {
        // Offsets are from the press point, not the last point: moveBy({5, 0}) then moveBy({10,
        // 0}) ends 10 pixels right of the press.
        last_ = press_ + delta;
        QTest::mouseMove(window_, last_);
    });
}

Gesture& Gesture::flickTo(QPoint delta)
{
    return then([this, delta] {
        last_ = press_ + delta;
        QTest::mouseMove(window_, last_);
        release();
    });
}

Gesture& Gesture::then(std::function<void()> step)
{
    // The step takes any delay set by idle() and clears it, so each idle() applies only to the
    // step queued right after it.
    steps_.push_back({std::move(step), nextDelay_});
    nextDelay_ = 0;
    return *this;
}

Gesture& Gesture::idle(int ms)
{
    nextDelay_ = ms;
    return *this;
}

bool Gesture::perform()
{
    // Step 0 is posted before the press because mousePress may not return until a modal loop ends,
    // and the queued steps are what end it.
    post(0);
    safety_.setSingleShot(true);
    safety_.callOnTimeout([this] {
        if (!released_) {
            safetyReleased_ = true;
            release();
        }
    });
    safety_.start(1000);
    pressed_ = true;
    QTest::mousePress(window_, button_, mods_, press_);
    // Read right after mousePress returns: true only when the release came while the press was
    // still being handled.
    releasedWithinPress_ = released_;
    return QTest::qWaitFor([this] { return done_; }, 5000);
}

void Gesture::post(size_t i)
{
    // Past the last step the delay is zero, so the final release follows at once.
    const int delay = i < steps_.size() ? steps_[i].delay : 0;
    // The timer uses context_, so a callback still pending when the Gesture is destroyed never
    // runs.
    QTimer::singleShot(delay, &context_, [this, i] {
        if (i < steps_.size()) {
            steps_[i].run();
            post(i + 1);
        } else {
            if (!released_)
                release();
            done_ = true;
        }
    });
}

void Gesture::release()
{
    // Marked before sending, so neither the safety timer nor the last step sends a second release.
    released_ = true;
    QTest::mouseRelease(window_, button_, {}, last_);
}

QString Log::kinds() const
{
    QString s;
    for (const Call& c : calls)
        s += QLatin1Char(c.kind);
    return s;
}

int Log::count(char kind) const
{
    return int(std::count_if(calls.begin(), calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

const Call* Log::last(char kind) const
{
    // Searches from the end, so the latest call of that kind comes back; nullptr when there is
    // none.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == kind)
            return &*it;
    return nullptr;
}

namespace {
void record(Log& log, char kind, QWidget* ctrl, const QPoint& pt)
{
    // The pointer is read from the input state, apart from the point the callback was given, so
    // the two can be compared; the control must have a parent.
    const QPoint pointer = ctrl->parentWidget()->mapFromGlobal(ui::InputState::instance().globalPos());
    log.calls.push_back({kind, ctrl, pt, ctrl->geometry(), QWidget::mouseGrabber(), ui::screenCursor(), pointer});
}

QtMessageHandler previousHandler = nullptr;

void dropGrabWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only this exact warning is dropped; every other message goes on to the handler installed
    // before.
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support grabbing the mouse"))
        return;
    previousHandler(type, context, message);
}
} // namespace

void watch(TJControl& m, Log& log)
{
    // The log is captured by reference and must outlive the mover's callbacks.
    m.OnBeforeMoveCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'B', c, p); };
    m.OnMoveCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'M', c, p); };
    m.OnAfterMoveCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'A', c, p); };
    m.OnBeforeResizeCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'b', c, p); };
    m.OnResizeCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'r', c, p); };
    m.OnAfterResizeCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'a', c, p); };
}

bool matches(const QString& text, const char* pattern)
{
    // Anchored, so "B.*A" matches "BMA" but not "BMAx".
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

void MoverSuite::initTestCase()
{
    previousHandler = qInstallMessageHandler(dropGrabWarnings);
}

void MoverSuite::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void MoverSuite::init()
{
    ui::InputState::instance().reset();
}

void MoverSuite::cleanup()
{
    ui::setScreenCursor(ui::crDefault);
    // Override cursors stack, so they are popped until none is left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    ui::InputState::instance().reset();
}

} // namespace testing
