// Moving and resizing controls with the mouse: the zone rule, the key rules, the
// loops driven by real input through the window, the callbacks and the cursors.
#include "mover/JControl.h"
#include "ui/Controls.h"
#include "ui/Cursors.h"
#include "ui/InputState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

// Lets the enums travel in QTest data columns, so the `_data` functions can add them as cells and
// the tests can QFETCH them back.
Q_DECLARE_METATYPE(TMRAction)
Q_DECLARE_METATYPE(TCombiKey)
Q_DECLARE_METATYPE(TResizingZone)

namespace {

// A small window with three movable controls bound as the main window binds its
// signs and text labels: mouse-down moves or resizes, mouse-move shows the zone.
struct Bench {
    // The parent of all three controls: the tests expect it, not the pressed control, to hold the
    // mouse capture while a move or resize runs.
    QWidget window;
    ui::Picture* big = nullptr;   // 50 x 50
    ui::Label* thin = nullptr;    // 60 x 12
    ui::Edit* edit = nullptr;     // 80 x 20, a window of its own
    // Becomes null when the component is deleted, as deletedDuringTheMove does, so the handlers
    // below can tell it is gone.
    QPointer<TJControl> mover;

    // Builds, binds and shows the bench; each test row makes its own, so no geometry or handler
    // carries over between rows.
    Bench()
    {
        // Controls are placed in the window's coordinates, which are also the coordinates the
        // QTest mouse calls take on handle().
        window.setGeometry(300, 200, 400, 300);
        big = new ui::Picture(&window);
        QImage img(50, 50, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        big->setImage(img);
        // Only moved, never resized here: 100, 80 is the start from which the expected rectangles
        // of resizeByZone and the moves are counted.
        big->move(100, 80);
        thin = new ui::Label(&window);
        thin->setCaption(QStringLiteral("1e fois"));
        // Twelve high, so the top and bottom bands of the zone rule overlap on its middle row.
        thin->setGeometry(220, 60, 60, 12);
        edit = new ui::Edit(&window);
        edit->setText(QStringLiteral("texte"));
        edit->setGeometry(60, 200, 80, 20);
        // Owned by the window, so it goes when the bench goes; the QPointer only watches it.
        mover = new TJControl(&window);
        // All three controls get the same bindings, so whatever a row presses, the component sees
        // it the same way.
        for (QWidget* w : controls()) {
            // Without tracking a control hears of the pointer only while a button is down.
            w->setMouseTracking(true);
            // Each of the three control types offers its handlers through ui::HasHandlers, which
            // is what makes this cast succeed.
            auto& h = dynamic_cast<ui::HasHandlers*>(w)->handlers();
            // Every press reaches the component, whatever the button or the keys: deciding to
            // move, resize or do nothing is left to it, as pressOutcome and rightPressDoesNothing
            // check.
            h.onMouseDown = [this](QWidget* s, ui::MouseButton, ui::ShiftState, int, int) {
                // Checked on each press, because a row may have deleted the component while the
                // bench lives on.
                if (mover)
                    mover->MoveAndResizeControl(s);
            };
            // Every pointer move over a control lets the component set that control's cursor for
            // the zone under the pointer.
            h.onMouseMove = [this](QWidget* s, ui::ShiftState, int, int) {
                if (mover)
                    mover->ShowResizingZone(s);
            };
        }
        // The window must be shown and exposed before any synthetic mouse event can reach it; the
        // wait returns false on timeout.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The order big, thin, edit is the one the binding loop walks.
    std::vector<QWidget*> controls() const { return {big, thin, edit}; }
    // The target of every QTest mouse call; its coordinates match those of the window's direct
    // children.
    QWindow* handle() { return window.windowHandle(); }
    // Any name other than "thin" or "edit" gives big, so the "big" rows rely on that fallback.
    QWidget* control(const QString& name) const
    {
        if (name == QLatin1String("thin"))
            return thin;
        if (name == QLatin1String("edit"))
            return edit;
        return big;
    }
    // A point of the window at an offset from a control's top-left corner.
    static QPoint at(QWidget* c, QPoint offset) { return c->pos() + offset; }

    // The settings the main window gives its instance.
    void useWindowSettings()
    {
        // Indices 0 to 3 cover all four resize cursors, as settersStoreWhatTheyAreGiven checks.
        for (int i = 0; i < 4; ++i)
            mover->ResizeCursors().SetCursor(i, ui::crNo);
        // Moving only, with no key needed to move: under these settings every left press moves,
        // whatever the zone, as the "window" rows of pressOutcome expect.
        mover->SetMRAction(aMove);
        mover->SetResizeCombiKey(cAlt);
        mover->SetMoveCombiKey(cNone);
        // The move cursor is the application-wide cursor shown while the move runs.
        mover->SetMoveCursor(ui::crDrag);
    }
};

// A press whose handler runs a modal loop. Everything after the press is queued
// before it, one step at a time: each step queues the next when it has run, so the
// loop gets a pass between two steps. A safety timer lets the button go if the
// loop never hands control back.
class Gesture {
public:
    // The modifiers are held for the press only; the release is sent with none.
    Gesture(QWindow* window, QPoint pressAt, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
        : window_(window), press_(pressAt), last_(pressAt), mods_(mods), button_(button)
    {
    }
    // Lets the button go if the press was sent but never released, so a failing row does not leave
    // the button down for the next.
    ~Gesture()
    {
        if (pressed_ && !released_)
            release();
    }

    // Moves the pointer to the press point plus delta.
    Gesture& moveBy(QPoint delta)
    {
        // The delta counts from the press point, not from the last step: moveBy({9,
        // 6}).moveBy({15, 10}) ends 15, 10 from the press.
        return then([this, delta] {
            last_ = press_ + delta;
            QTest::mouseMove(window_, last_);
        });
    }
    // The step takes whatever idle delay was set before it, and the delay is then reset, so it
    // applies to one step only.
    Gesture& then(std::function<void()> step)
    {
        steps_.push_back({std::move(step), nextDelay_});
        nextDelay_ = 0;
        return *this;
    }
    // The next step comes only after this long with nothing else to do.
    Gesture& idle(int ms)
    {
        // An idle with no step queued after it has no effect, since the final stage of post always
        // waits 0 ms.
        nextDelay_ = ms;
        return *this;
    }

    // Presses, lets the queued steps run, releases at the last point; true when all
    // of it ran.
    bool perform()
    {
        // The first step is queued before the press, so its timer can fire inside a modal loop
        // that the press handler runs; without a loop it fires in the wait below.
        post(0);
        // One shot, started before the press: after a second it lets the button go at the last
        // point reached, unless a release has already happened.
        safety_.setSingleShot(true);
        safety_.callOnTimeout([this] {
            if (!released_) {
                safetyReleased_ = true;
                release();
            }
        });
        safety_.start(1000);
        // Set before the press, because mousePress may not return until the handler's loop ends,
        // and the destructor must know a press went out.
        pressed_ = true;
        // Returns only once the press handler returns, which for a move or resize is after the
        // loop has seen the release.
        QTest::mousePress(window_, button_, mods_, press_);
        // Read right after the press returns: true only if the queued steps, release included,
        // already ran inside the press handling.
        releasedWithinPress_ = released_;
        // Gives the remaining steps up to five seconds to run; false means the final stage never
        // came.
        return QTest::qWaitFor([this] { return done_; }, 5000);
    }
    bool safetyReleased() const { return safetyReleased_; }
    // Whether the release had come before the press's handling returned, i.e. the
    // press ran a loop that waited for it.
    bool releasedWithinPress() const { return releasedWithinPress_; }
    QPoint last() const { return last_; }

private:
    // One queued action and the milliseconds to wait before it runs.
    struct Step {
        std::function<void()> run;
        int delay;
    };
    // Steps run one per timer, each queuing the next only after it has run, so an event loop gets
    // control between any two steps.
    void post(size_t i)
    {
        const int delay = i < steps_.size() ? steps_[i].delay : 0;
        // Timers are tied to context_, so any still pending when the Gesture is destroyed are
        // dropped and never reach a dead object.
        QTimer::singleShot(delay, &context_, [this, i] {
            if (i < steps_.size()) {
                steps_[i].run();
                post(i + 1);
            } else {
                // Past the last step: the button goes at the last point unless the safety timer
                // already let it go, then done_ ends perform's wait.
                if (!released_)
                    release();
                done_ = true;
            }
        });
    }
    // The flag is set before the release is sent, because the press handler's loop ends during
    // this release and perform reads the flag as soon as the press returns.
    void release()
    {
        released_ = true;
        QTest::mouseRelease(window_, button_, {}, last_);
    }

    QWindow* window_;
    QPoint press_, last_;
    Qt::KeyboardModifiers mods_;
    Qt::MouseButton button_;
    // Filled by moveBy and then before perform; steps added after perform has started are reached
    // only if post has not passed their index yet.
    std::vector<Step> steps_;
    int nextDelay_ = 0;
    // Lives as long as the Gesture, so it cannot fire after the object is gone.
    QTimer safety_;
    QObject context_;
    // pressed_ and released_ keep the destructor and the safety timer from sending a second
    // release.
    bool pressed_ = false, released_ = false, done_ = false;
    bool safetyReleased_ = false, releasedWithinPress_ = false;
};

// What each callback saw when it ran.
struct Call {
    char kind;          // B M A: before, progress, after a move; b r a: of a resize
    QWidget* ctrl;
    QPoint point;       // the point it was given
    QRect geometry;     // the control's geometry at the call
    QWidget* grabber;   // the widget holding the mouse capture
    ui::TCursor screen; // the application-wide cursor
    QPoint pointer;     // the pointer in the parent's coordinates
};

// Callback calls in the order they happened, read as a string of kind letters.
struct Log {
    std::vector<Call> calls;
    // One letter per call, in order: a move with two progress calls reads "BMMA".
    QString kinds() const
    {
        QString s;
        for (const Call& c : calls)
            s += QLatin1Char(c.kind);
        return s;
    }
    // How many calls of one kind were logged.
    int count(char kind) const
    {
        return int(std::count_if(calls.begin(), calls.end(), [kind](const Call& c) { return c.kind == kind; }));
    }
    // The latest call of that kind, or nullptr when none was logged.
    const Call* last(char kind) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
};

void record(Log& log, char kind, QWidget* ctrl, const QPoint& pt)
{
    // The pointer comes from the input state, not from the callback's argument, so tests can
    // compare what the component was given with where the pointer really was.
    const QPoint pointer = ctrl->parentWidget()->mapFromGlobal(ui::InputState::instance().globalPos());
    // Captures the geometry, mouse grabber and screen cursor at the moment of the call, not at the
    // end of the gesture.
    log.calls.push_back({kind, ctrl, pt, ctrl->geometry(), QWidget::mouseGrabber(), ui::screenCursor(), pointer});
}

// Installs all six callbacks on the component, each logging under its own letter; the log is held
// by reference and must outlive the calls.
void watch(TJControl& m, Log& log)
{
    m.OnBeforeMoveCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'B', c, p); };
    m.OnMoveCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'M', c, p); };
    m.OnAfterMoveCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'A', c, p); };
    m.OnBeforeResizeCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'b', c, p); };
    m.OnResizeCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'r', c, p); };
    m.OnAfterResizeCtrl = [&log](QWidget* c, QPoint& p) { record(log, 'a', c, p); };
}

// The headless platform cannot grab the pointer and says so at every grab. What the
// loops rely on is Qt's routing of the mouse to the grabbing widget, which works
// all the same, so the warning is only noise here.
QtMessageHandler previousHandler = nullptr;
// Only that exact message at warning level is dropped; every other message, and that text at any
// other level, goes to the handler that was installed before.
void dropGrabWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support grabbing the mouse"))
        return;
    previousHandler(type, context, message);
}

// Anchored, so the pattern must match the whole string: "BM+A" accepts "BMMA" but not "BA", "BMAM"
// or "BMMAA".
bool matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

} // namespace

class TestMover : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Rules without a window.
    void zoneRule_data();
    void zoneRule();
    void virtualKeys_data();
    void virtualKeys();
    void newComponentDefaults();
    void settersStoreWhatTheyAreGiven();

    // Through the window, with real input.
    void zoneUnderThePointer_data();
    void zoneUnderThePointer();
    void hoverCursor_data();
    void hoverCursor();
    void pressOutcome_data();
    void pressOutcome();
    void resizeByZone_data();
    void resizeByZone();
    void moveKeepsTheGrip_data();
    void moveKeepsTheGrip();
    void moveCallbacksInOrder();
    void resizeCallbacksInOrderAndScreenCursorUntouched();
    void screenCursorDuringAndAfterMove_data();
    void screenCursorDuringAndAfterMove();
    void changedPointChangesNothing_data();
    void changedPointChangesNothing();
    void rightPressDoesNothing_data();
    void rightPressDoesNothing();
    void doubleBufferingForTheOperation_data();
    void doubleBufferingForTheOperation();
    void loopWaitsForInput();
    void deletedDuringTheMove_data();
    void deletedDuringTheMove();
};

// Installed for the whole run; the previous handler is kept both to forward to and to put back at
// the end.
void TestMover::initTestCase()
{
    previousHandler = qInstallMessageHandler(dropGrabWarnings);
}

void TestMover::cleanupTestCase()
{
    // Puts back the handler that was in place before initTestCase.
    qInstallMessageHandler(previousHandler);
}

void TestMover::init()
{
    // Runs before each row, so no row sees the pointer position or keys left by another.
    ui::InputState::instance().reset();
}

void TestMover::cleanup()
{
    // A row may leave the screen cursor set, as the resize callbacks test leaves the hourglass;
    // cleanup brings it back so later rows can expect the default.
    ui::setScreenCursor(ui::crDefault);
    // Override cursors stack and each restore removes one, so the loop pops them until none is
    // left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    ui::InputState::instance().reset();
}

// ------------------------------------------------------------------ rules

void TestMover::zoneRule_data()
{
    // The control is named rather than built, since the rule is checked on bare sizes with no
    // window.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<TResizingZone>("zone");
    // 50 x 50
    QTest::newRow("bottom-left corner") << "big" << QPoint(3, 47) << zBottomLeft;
    QTest::newRow("top-left corner") << "big" << QPoint(3, 3) << zTopLeft;
    QTest::newRow("bottom edge at the height") << "big" << QPoint(25, 50) << zBottom;
    QTest::newRow("middle") << "big" << QPoint(25, 25) << zNone;
    QTest::newRow("top-right corner") << "big" << QPoint(47, 3) << zTopRight;
    QTest::newRow("bottom-right corner at the size") << "big" << QPoint(50, 50) << zBottomRight;
    QTest::newRow("left edge") << "big" << QPoint(0, 25) << zLeft;
    QTest::newRow("top edge") << "big" << QPoint(25, 0) << zTop;
    QTest::newRow("right edge at the width") << "big" << QPoint(50, 25) << zRight;
    QTest::newRow("left of the control") << "big" << QPoint(-1, 25) << zNone;
    QTest::newRow("above the control") << "big" << QPoint(25, -1) << zNone;
    // These rows put the band at seven pixels: 0 to 6 from the left, and 44 to 50 on a width of
    // 50, the width itself included.
    QTest::newRow("last pixel of the left band") << "big" << QPoint(6, 25) << zLeft;
    QTest::newRow("first pixel past the left band") << "big" << QPoint(7, 25) << zNone;
    QTest::newRow("first pixel of the right band") << "big" << QPoint(44, 25) << zRight;
    QTest::newRow("last pixel before the right band") << "big" << QPoint(43, 25) << zNone;
    QTest::newRow("past the right band") << "big" << QPoint(51, 25) << zNone;
    // The bottom band of a 50-high control ends at 50, so 57 is outside it.
    QTest::newRow("past the bottom band") << "big" << QPoint(25, 57) << zNone;
    // 60 x 12: at dy 6 both the top and the bottom band hold; the order decides.
    QTest::newRow("12 high, dy 6: top wins") << "thin" << QPoint(30, 6) << zTop;
    // At dy 6 on the left the bottom-left corner wins, while in the middle the top edge wins:
    // corners and edges are not decided in the same order.
    QTest::newRow("12 high, dy 6 at the left: bottom-left wins") << "thin" << QPoint(3, 6) << zBottomLeft;
    // 57 lies in the right band of a 60-wide control, 54 to 60, so the bottom-right corner takes
    // the overlapping row.
    QTest::newRow("12 high, dy 6 at the right: bottom-right wins") << "thin" << QPoint(57, 6) << zBottomRight;
    QTest::newRow("12 high, dy 5: top") << "thin" << QPoint(30, 5) << zTop;
    QTest::newRow("12 high, dy 7: bottom") << "thin" << QPoint(30, 7) << zBottom;
    QTest::newRow("12 high, dy 12: bottom") << "thin" << QPoint(30, 12) << zBottom;
    // The bottom band of a 12-high control is 6 to 12, so 13 falls outside it.
    QTest::newRow("12 high, dy 13: none") << "thin" << QPoint(30, 13) << zNone;
}

void TestMover::zoneRule()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(TResizingZone, zone);
    // Only the size matters here: zoneAt takes the offset and the control's width and height and
    // needs no widget.
    const QSize size = control == QLatin1String("thin") ? QSize(60, 12) : QSize(50, 50);
    QCOMPARE(mover::zoneAt(offset.x(), offset.y(), size.width(), size.height()), zone);
}

void TestMover::virtualKeys_data()
{
    // Each combi key maps to a key code; the rows past the enum's values expect 0.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("Ctrl") << int(cCtrl) << 0x11;
    QTest::newRow("Alt") << int(cAlt) << 0x12;
    QTest::newRow("Shift") << int(cShift) << 0x10;
    QTest::newRow("none is the left button") << int(cNone) << 0x01;
    // 4 is the first value after the four keys used in this file, cast to the enum as the test
    // does.
    QTest::newRow("out of range") << 4 << 0;
    QTest::newRow("far out of range") << 255 << 0;
}

void TestMover::virtualKeys()
{
    QFETCH(int, key);
    QFETCH(int, code);
    QCOMPARE(mover::virtualKeyOf(static_cast<TCombiKey>(key)), code);
    // Code 0, the one an out-of-range key yields, reads as not held.
    QVERIFY(!mover::keyHeld(0));
}

void TestMover::newComponentDefaults()
{
    QObject owner;
    // Given an owner, the component becomes its child in the QObject tree.
    QPointer<TJControl> m = new TJControl(&owner);
    QCOMPARE(m->parent(), &owner);
    // By default both actions are allowed, resizing with Shift and moving with Ctrl, which is what
    // the "defaults" rows elsewhere rely on.
    QCOMPARE(m->MRAction(), aBoth);
    QCOMPARE(m->ResizeCombiKey(), cShift);
    QCOMPARE(m->MoveCombiKey(), cCtrl);
    QCOMPARE(m->MoveCursor(), ui::crDefault);
    QCOMPARE(m->ResizeCursors().SizeNESW(), ui::TCursor(-6));
    QCOMPARE(m->ResizeCursors().SizeNWSE(), ui::TCursor(-8));
    QCOMPARE(m->ResizeCursors().SizeNS(), ui::TCursor(-7));
    QCOMPARE(m->ResizeCursors().SizeWE(), ui::TCursor(-9));
    // No callbacks are set on a new component, so an operation runs without them.
    QVERIFY(!m->OnMoveCtrl && !m->OnBeforeMoveCtrl && !m->OnAfterMoveCtrl);
    QVERIFY(!m->OnResizeCtrl && !m->OnBeforeResizeCtrl && !m->OnAfterResizeCtrl);
    QCOMPARE(m->Tag, qintptr(0));
    // The owner takes the component with it.
    QPointer<TJControl> owned;
    {
        // The owner leaves scope at the closing brace and deletes its children, which the QPointer
        // then reports as null.
        QObject shortLived;
        owned = new TJControl(&shortLived);
    }
    QVERIFY(owned.isNull());
}

void TestMover::settersStoreWhatTheyAreGiven()
{
    TJControl m;
    // Setting the same value twice leaves it set, with no toggling.
    m.SetMRAction(aResize);
    m.SetMRAction(aResize);
    QCOMPARE(m.MRAction(), aResize);
    m.SetResizeCombiKey(cNone);
    QCOMPARE(m.ResizeCombiKey(), cNone);
    m.SetMoveCombiKey(cAlt);
    m.SetMoveCombiKey(cAlt);
    QCOMPARE(m.MoveCombiKey(), cAlt);
    m.SetMoveCursor(ui::crDrag);
    QCOMPARE(m.MoveCursor(), ui::crDrag);
    QCOMPARE(m.MRAction(), aResize);   // each setter touches its own value only
    QCOMPARE(m.ResizeCombiKey(), cNone);

    // One setter for the four cursors, by index; each index reaches its own field.
    TResizeCursors& c = m.ResizeCursors();
    // Index 0 reaches SizeNESW, 1 SizeNWSE, 2 SizeNS and 3 SizeWE, as the checks below prove.
    const ui::TCursor values[] = {ui::crNo, ui::crDrag, ui::crHandPoint, ui::crCross};
    for (int i = 0; i < 4; ++i)
        c.SetCursor(i, values[i]);
    QCOMPARE(c.SizeNESW(), ui::crNo);
    QCOMPARE(c.SizeNWSE(), ui::crDrag);
    QCOMPARE(c.SizeNS(), ui::crHandPoint);
    QCOMPARE(c.SizeWE(), ui::crCross);
    // A copy taken to compare against after the bad indices.
    const TResizeCursors before = c;
    // Indices below 0 or above 3 are ignored: all four cursors stay as they were.
    for (int bad : {-1, 4, 5, 100})
        c.SetCursor(bad, ui::crHourGlass);
    QVERIFY(c == before);
    c.SetSizeWE(ui::crNo);
    QCOMPARE(c.SizeWE(), ui::crNo);

    // Writing the set copies the values: the source stays the caller's.
    TResizeCursors mine;
    // Copies the set in; the NS cursor it holds is that of a fresh set, which the check below
    // expects to be crSizeNS.
    m.SetResizeCursors(mine);
    // A change to the caller's set after the copy does not reach the component.
    mine.SetSizeNS(ui::crNo);
    QCOMPARE(m.ResizeCursors().SizeNS(), ui::crSizeNS);
}

// ------------------------------------------------------------------ hovering

void TestMover::zoneUnderThePointer_data()
{
    // The same rows as the bare rule, so the cursor shown on hovering and the rule agree on every
    // edge and band.
    zoneRule_data();
}

// The component measures from the control's top-left corner on the screen, with
// the pointer as input last reported it.
void TestMover::zoneUnderThePointer()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(TResizingZone, zone);
    Bench b;
    QWidget* c = b.control(control);
    // No key is needed, so the cursor shows the zone on a plain hover.
    b.mover->SetResizeCombiKey(cNone);
    // Indexed by the zone's value: diagonal cursors for the four corners, straight ones for the
    // four edges, and the default for zNone as the ninth entry.
    const ui::TCursor byZone[] = {ui::crSizeNWSE, ui::crSizeNESW, ui::crSizeNWSE, ui::crSizeNESW,
                                  ui::crSizeWE,   ui::crSizeNS,   ui::crSizeWE,   ui::crSizeNS, ui::crDefault};
    // Moves the real pointer so that the input state holds it when the component reads it.
    QTest::mouseMove(b.handle(), Bench::at(c, offset));
    b.mover->ShowResizingZone(c);
    // The control's own cursor is what the zone changes, not the application-wide one.
    QCOMPARE(ui::controlCursor(c), byZone[zone]);
}

void TestMover::hoverCursor_data()
{
    QTest::addColumn<TMRAction>("action");
    QTest::addColumn<TCombiKey>("resizeKey");
    // Modifiers held during the hover, as a real pointer move reports them.
    QTest::addColumn<Qt::KeyboardModifiers>("mods");   // held during the hover
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<ui::TCursor>("expected");
    using M = Qt::KeyboardModifiers;
    const M none, ctrl(Qt::ControlModifier), shift(Qt::ShiftModifier), alt(Qt::AltModifier);
    // With the default keys, no zone is shown until Shift, the resize key, is held.
    QTest::newRow("defaults, corner, no key: default") << aBoth << cShift << none << QPoint(3, 3) << ui::crDefault;
    QTest::newRow("defaults, corner, Shift") << aBoth << cShift << shift << QPoint(3, 3) << ui::crSizeNWSE;
    // Ctrl is the move key by default, so it does not show a resize zone.
    QTest::newRow("defaults, corner, Ctrl: default") << aBoth << cShift << ctrl << QPoint(3, 3) << ui::crDefault;
    QTest::newRow("defaults, bottom-left, Shift") << aBoth << cShift << shift << QPoint(3, 47) << ui::crSizeNESW;
    // An extra key alongside the resize key does not hide the zone.
    QTest::newRow("defaults, bottom-right, Shift+Ctrl") << aBoth << cShift << (shift | ctrl) << QPoint(47, 47)
                                                        << ui::crSizeNWSE;
    QTest::newRow("defaults, right edge, Shift") << aBoth << cShift << shift << QPoint(47, 25) << ui::crSizeWE;
    QTest::newRow("defaults, middle, Shift: default") << aBoth << cShift << shift << QPoint(25, 25) << ui::crDefault;
    QTest::newRow("resize only, Alt key, bottom edge") << aResize << cAlt << alt << QPoint(25, 47) << ui::crSizeNS;
    QTest::newRow("no key needed, top edge") << aBoth << cNone << none << QPoint(25, 2) << ui::crSizeNS;
    // With resizing not allowed the component leaves the cursor the test set, crHandPoint, rather
    // than putting the default back.
    QTest::newRow("move only: left alone") << aMove << cNone << none << QPoint(3, 3) << ui::crHandPoint;
    QTest::newRow("move only, resize key held: left alone") << aMove << cShift << shift << QPoint(3, 3)
                                                            << ui::crHandPoint;
}

// Hovering a bound control: its own cursor tells the zone when resizing is allowed
// and the resize key is held, and is the default otherwise.
void TestMover::hoverCursor()
{
    QFETCH(TMRAction, action);
    QFETCH(TCombiKey, resizeKey);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QPoint, offset);
    QFETCH(ui::TCursor, expected);
    Bench b;
    b.mover->SetMRAction(action);
    b.mover->SetResizeCombiKey(resizeKey);
    // A non-default starting cursor lets a row tell "left alone" from "set to the default".
    ui::setControlCursor(b.big, ui::crHandPoint);

    // Pointer moves report the keys held, as the window system reports them.
    QTest::mouseMove(b.handle(), QPoint(10, 10));
    // QTest::mouseMove cannot carry modifiers, so the move is sent as a full mouse event with the
    // row's keys.
    QTest::mouseEvent(QTest::MouseMove, b.handle(), Qt::NoButton, mods, Bench::at(b.big, offset));
    QCOMPARE(ui::controlCursor(b.big), expected);
    // The widget's Qt cursor must agree with the component's own cursor value.
    QCOMPARE(b.big->cursor().shape(), ui::toQCursor(expected).shape());
    // Hovering never changes the application-wide cursor.
    QCOMPARE(ui::screenCursor(), ui::crDefault);
}

// ------------------------------------------------------------------ pressing

void TestMover::pressOutcome_data()
{
    QTest::addColumn<TMRAction>("action");
    QTest::addColumn<TCombiKey>("moveKey");
    QTest::addColumn<TCombiKey>("resizeKey");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QString>("outcome");
    using M = Qt::KeyboardModifiers;
    const M none, ctrl(Qt::ControlModifier), shift(Qt::ShiftModifier), alt(Qt::AltModifier);
    // The outcome names pressOutcome compares against.
    const QString moved = "moved", resized = "resized", nothing = "nothing";
    // right and bottom fall inside the edge bands of big but outside its corners.
    const QPoint middle(25, 25), topLeft(3, 3), right(47, 25), bottom(25, 47), bottomRight(47, 47);

    QTest::newRow("defaults: middle with Ctrl moves") << aBoth << cCtrl << cShift << "big" << middle << ctrl << moved;
    QTest::newRow("defaults: middle, no key: nothing") << aBoth << cCtrl << cShift << "big" << middle << none << nothing;
    // The resize key over the middle, which is no zone, does nothing.
    QTest::newRow("defaults: middle with Shift: nothing") << aBoth << cCtrl << cShift << "big" << middle << shift
                                                          << nothing;
    // The move key with the resize key also held still moves when no zone is under the press.
    QTest::newRow("defaults: middle with Ctrl+Shift moves") << aBoth << cCtrl << cShift << "big" << middle
                                                            << (ctrl | shift) << moved;
    QTest::newRow("defaults: corner with Shift resizes") << aBoth << cCtrl << cShift << "big" << topLeft << shift
                                                         << resized;
    QTest::newRow("defaults: corner, no key: nothing") << aBoth << cCtrl << cShift << "big" << topLeft << none << nothing;
    // In a resize zone the move key alone does nothing under the defaults, while the same press in
    // the middle moves.
    QTest::newRow("defaults: corner with Ctrl: nothing") << aBoth << cCtrl << cShift << "big" << topLeft << ctrl
                                                         << nothing;
    // In a zone with both keys held, resizing wins over moving.
    QTest::newRow("defaults: edge with Ctrl+Shift resizes") << aBoth << cCtrl << cShift << "big" << right
                                                            << (ctrl | shift) << resized;
    QTest::newRow("defaults: text box with Ctrl moves") << aBoth << cCtrl << cShift << "edit" << QPoint(40, 10) << ctrl
                                                        << moved;
    QTest::newRow("defaults: thin label with Shift resizes") << aBoth << cCtrl << cShift << "thin" << QPoint(30, 6)
                                                             << shift << resized;

    // The main window's settings: no key to move and resizing not allowed, so every left press
    // moves, whatever the zone or the keys.
    QTest::newRow("window: middle moves") << aMove << cNone << cAlt << "big" << middle << none << moved;
    QTest::newRow("window: corner moves") << aMove << cNone << cAlt << "big" << topLeft << none << moved;
    QTest::newRow("window: edge with Alt moves") << aMove << cNone << cAlt << "big" << right << alt << moved;
    QTest::newRow("window: corner with Shift moves") << aMove << cNone << cAlt << "big" << bottomRight << shift
                                                     << moved;
    QTest::newRow("window: middle with Ctrl moves") << aMove << cNone << cAlt << "big" << middle << ctrl << moved;
    QTest::newRow("window: thin label moves") << aMove << cNone << cAlt << "thin" << QPoint(30, 6) << none << moved;
    QTest::newRow("window: text box corner moves") << aMove << cNone << cAlt << "edit" << topLeft << none << moved;

    // Resizing only: the move key over the middle does nothing.
    QTest::newRow("resize only: middle with Ctrl: nothing") << aResize << cCtrl << cShift << "big" << middle << ctrl
                                                            << nothing;
    QTest::newRow("resize only: edge with Shift resizes") << aResize << cCtrl << cShift << "big" << bottom << shift
                                                          << resized;
    // Moving only: a zone under the press does not stop the move once the move key is held.
    QTest::newRow("move only: corner with Ctrl+Shift moves") << aMove << cCtrl << cShift << "big" << topLeft
                                                             << (ctrl | shift) << moved;
    // Moving only: the resize key in a corner does nothing, since resizing is not allowed and the
    // move key is not held.
    QTest::newRow("move only: corner with Shift: nothing") << aMove << cCtrl << cShift << "big" << topLeft << shift
                                                           << nothing;
    QTest::newRow("Alt to move: middle with Alt moves") << aBoth << cAlt << cShift << "big" << middle << alt << moved;
    QTest::newRow("Alt to move: middle with Ctrl: nothing") << aBoth << cAlt << cShift << "big" << middle << ctrl
                                                            << nothing;
    // With cNone as the resize key, a bare press in a zone resizes.
    QTest::newRow("no resize key: corner resizes") << aBoth << cCtrl << cNone << "big" << topLeft << none << resized;
}

// Which presses move, which resize and which do nothing at all (not even a
// callback), by the allowed actions, the zone under the press and the keys held.
void TestMover::pressOutcome()
{
    QFETCH(TMRAction, action);
    QFETCH(TCombiKey, moveKey);
    QFETCH(TCombiKey, resizeKey);
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QString, outcome);
    Bench b;
    b.mover->SetMRAction(action);
    b.mover->SetMoveCombiKey(moveKey);
    b.mover->SetResizeCombiKey(resizeKey);
    Log log;
    watch(*b.mover, log);
    QWidget* c = b.control(control);
    const QRect start = c->geometry();

    // The row's keys are held on the press only; the steps and the release carry none.
    Gesture g(b.handle(), Bench::at(c, offset), mods);
    // Two steps, so a move must follow the pointer to 15, 10 from the press, the last point, not
    // to the sum of both deltas.
    g.moveBy({9, 6}).moveBy({15, 10});
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());

    if (outcome == QLatin1String("moved")) {
        QVERIFY2(matches(log.kinds(), "BM+A"), qPrintable(log.kinds()));
        // The whole geometry shifts by the last delta, the size unchanged.
        QCOMPARE(c->geometry(), start.translated(15, 10));
        QVERIFY(g.releasedWithinPress());
    } else if (outcome == QLatin1String("resized")) {
        QVERIFY2(matches(log.kinds(), "br+a"), qPrintable(log.kinds()));
        // Only a change of size is checked, since the zone decides which edges move.
        QVERIFY(c->size() != start.size());
        QVERIFY(g.releasedWithinPress());
    } else {
        QCOMPARE(log.kinds(), QString());
        QCOMPARE(c->geometry(), start);
        // Nothing happened, so no loop ran and the release came only after the press had returned.
        QVERIFY(!g.releasedWithinPress());
    }
    // Whatever the outcome, the capture, the application cursor and any override cursor are given
    // back.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestMover::resizeByZone_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    // Pointer positions from the press point; each is absolute, not added to the previous one.
    QTest::addColumn<QList<QPoint>>("drag");   // pointer positions from the press point
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");
    const QSize noMinimum(0, 0);
    // big stands at 100, 80, 50 x 50; thin at 220, 60, 60 x 12; edit at 60, 200, 80 x 20.
    QTest::newRow("top-left") << "big" << QPoint(3, 3) << QList<QPoint>{{4, 5}} << noMinimum << QRect(104, 85, 46, 45);
    QTest::newRow("bottom-left") << "big" << QPoint(3, 47) << QList<QPoint>{{4, 5}} << noMinimum
                                 << QRect(104, 80, 46, 55);
    QTest::newRow("bottom-right") << "big" << QPoint(47, 47) << QList<QPoint>{{4, 5}} << noMinimum
                                  << QRect(100, 80, 54, 55);
    QTest::newRow("top-right") << "big" << QPoint(47, 3) << QList<QPoint>{{4, 5}} << noMinimum
                               << QRect(100, 85, 54, 45);
    // The left edge takes the x part only: 100 - 6 gives 94 and the width 56; the 2 pixels of y
    // are ignored.
    QTest::newRow("left") << "big" << QPoint(0, 25) << QList<QPoint>{{-6, 2}} << noMinimum << QRect(94, 80, 56, 50);
    QTest::newRow("top") << "big" << QPoint(25, 0) << QList<QPoint>{{3, -7}} << noMinimum << QRect(100, 73, 50, 57);
    // Pressed at 49, inside the right band, a drag of 10 gives a width of 60; the 4 pixels of y
    // are ignored.
    QTest::newRow("right") << "big" << QPoint(49, 25) << QList<QPoint>{{10, 4}} << noMinimum << QRect(100, 80, 60, 50);
    QTest::newRow("bottom") << "big" << QPoint(25, 49) << QList<QPoint>{{2, -8}} << noMinimum
                            << QRect(100, 80, 50, 42);
    // Only the last position counts: 50 + 12 wide and 50 - 2 high, that is 62 by 48.
    QTest::newRow("bottom-right in three moves") << "big" << QPoint(47, 47)
                                                 << QList<QPoint>{{4, 5}, {10, -2}, {12, -2}} << noMinimum
                                                 << QRect(100, 80, 62, 48);
    // Out by 10 and back to the press point gives back the starting rectangle.
    QTest::newRow("top-left out and back") << "big" << QPoint(3, 3) << QList<QPoint>{{-10, -10}, {0, 0}} << noMinimum
                                           << QRect(100, 80, 50, 50);
    // The middle row of the thin label is its top: 3 down moves the top to 63 and the height to 12
    // - 3, that is 9.
    QTest::newRow("12 high, middle row is the top") << "thin" << QPoint(30, 6) << QList<QPoint>{{0, 3}} << noMinimum
                                                    << QRect(220, 63, 60, 9);
    // On the left of the middle row the bottom-left corner takes over: x goes to 222 with width
    // 58, and the height grows by 2 to 14.
    QTest::newRow("12 high, left is bottom-left") << "thin" << QPoint(3, 6) << QList<QPoint>{{2, 2}} << noMinimum
                                                  << QRect(222, 60, 58, 14);
    // The text box, a window of its own, resizes like the others: 80 + 5 by 20 + 3.
    QTest::newRow("text box bottom-right") << "edit" << QPoint(77, 17) << QList<QPoint>{{5, 3}} << noMinimum
                                           << QRect(60, 200, 85, 23);
    // The control's own size rule refuses a width, yet the next step moves it all
    // the same: every step stands alone.
    QTest::newRow("left, held at a minimum width") << "big" << QPoint(0, 25) << QList<QPoint>{{10, 0}} << QSize(46, 0)
                                                   << QRect(110, 80, 46, 50);
    // A drag of 10, 10 moves the corner to 110, 90 while the minimum keeps the size at 46 by 46.
    QTest::newRow("top-left, held at a minimum size") << "big" << QPoint(3, 3) << QList<QPoint>{{10, 10}}
                                                      << QSize(46, 46) << QRect(110, 90, 46, 46);
    // A drag of -60 asks for a width of 50 - 60, that is -10, and the control ends 0 wide.
    QTest::newRow("right, no minimum of its own") << "big" << QPoint(49, 25) << QList<QPoint>{{-60, 0}} << noMinimum
                                                  << QRect(100, 80, 0, 50);
}

void TestMover::resizeByZone()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(QList<QPoint>, drag);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);
    Bench b;
    QWidget* c = b.control(control);
    // A minimum of 0 by 0 leaves the control free to shrink.
    c->setMinimumSize(minimum);
    Log log;
    watch(*b.mover, log);

    // Shift is the default resize key, and the bench keeps the defaults here.
    Gesture g(b.handle(), Bench::at(c, offset), Qt::ShiftModifier);
    for (const QPoint& d : drag)
        g.moveBy(d);
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());
    QCOMPARE(c->geometry(), expected);
    QVERIFY2(matches(log.kinds(), "br+a"), qPrintable(log.kinds()));
    // The after callback is given the final size as a point, width then height.
    QCOMPARE(log.calls.back().point, QPoint(expected.width(), expected.height()));
}

void TestMover::moveKeepsTheGrip_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QList<QPoint>>("drag");
    // The last two steps differ by one pixel, so even the smallest step must be followed.
    QTest::newRow("middle") << "big" << QPoint(25, 25) << QList<QPoint>{{7, 3}, {30, -20}, {31, -20}};
    // Under the window's settings a press in a corner zone moves like any other.
    QTest::newRow("in a corner zone") << "big" << QPoint(3, 47) << QList<QPoint>{{-40, 10}, {-41, 12}};
    QTest::newRow("thin label") << "thin" << QPoint(30, 6) << QList<QPoint>{{-100, 50}};
    QTest::newRow("text box") << "edit" << QPoint(70, 4) << QList<QPoint>{{100, -150}, {120, -100}};
    // From 100, 80 with a grip of 25, 25, the pointer ends at 10, 10 and the control at -15, -15,
    // outside the parent's area.
    QTest::newRow("beyond the parent's corner") << "big" << QPoint(25, 25) << QList<QPoint>{{-115, -95}};
    // Ending at the press point puts the control back where it started.
    QTest::newRow("back where it started") << "big" << QPoint(25, 25) << QList<QPoint>{{50, 50}, {0, 0}};
}

// With the main window's settings, the control follows the pointer, keeping the
// offset at which it was taken, on every pass and wherever the pointer goes.
void TestMover::moveKeepsTheGrip()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(QList<QPoint>, drag);
    Bench b;
    // No key is needed to move under these settings, so the gesture carries none.
    b.useWindowSettings();
    QWidget* c = b.control(control);
    const QPoint start = c->pos();
    const QSize size = c->size();
    Log log;
    watch(*b.mover, log);

    Gesture g(b.handle(), Bench::at(c, offset));
    for (const QPoint& d : drag)
        g.moveBy(d);
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());

    // The final position is the start plus the last delta, whatever came before.
    QCOMPARE(c->pos(), start + drag.last());
    QCOMPARE(c->size(), size);
    QVERIFY(log.count('M') >= 1);
    // Each progress point is the pointer less the grip: with a grip of 25, 25 and the pointer at
    // 155, 125, the control stands at 130, 100.
    for (const Call& call : log.calls)
        if (call.kind == 'M')
            QCOMPARE(call.point, call.pointer - offset);
    // Every place the pointer went, the control went too.
    for (const QPoint& d : drag) {
        const QPoint expected = start + d;
        QVERIFY2(std::any_of(log.calls.begin(), log.calls.end(),
                             [&](const Call& call) { return call.kind == 'M' && call.point == expected; }),
                 qPrintable(QStringLiteral("never at %1, %2").arg(expected.x()).arg(expected.y())));
    }
}

// ------------------------------------------------------------------ callbacks

void TestMover::moveCallbacksInOrder()
{
    Bench b;
    b.useWindowSettings();
    Log log;
    watch(*b.mover, log);
    const QPoint start = b.big->pos();

    // The grip is 20, 20 from the top-left, inside big and clear of every band.
    Gesture g(b.handle(), Bench::at(b.big, {20, 20}));
    // The after point is the control at the last step, start plus -8, 30.
    g.moveBy({5, 0}).moveBy({5, 5}).moveBy({-8, 30});
    QVERIFY(g.perform());
    QVERIFY2(matches(log.kinds(), "BM+A"), qPrintable(log.kinds()));

    const Call& before = log.calls.front();
    QCOMPARE(before.ctrl, b.big);
    // The before callback gets the position the control had before anything moved.
    QCOMPARE(before.point, start);
    QCOMPARE(before.grabber, nullptr);           // the before callback comes first of all
    QCOMPARE(before.screen, ui::crDefault);
    for (const Call& call : log.calls) {
        if (call.kind != 'M')
            continue;
        QCOMPARE(call.ctrl, b.big);
        QCOMPARE(call.point, call.geometry.topLeft());   // the control as it stands
        QCOMPARE(call.grabber, &b.window);               // the parent holds the mouse
        QCOMPARE(call.screen, ui::crDrag);
    }
    const Call& after = log.calls.back();
    QCOMPARE(after.ctrl, b.big);
    // The after callback gets the final position, start plus the last delta.
    QCOMPARE(after.point, start + QPoint(-8, 30));
    QCOMPARE(after.grabber, nullptr);                // the capture is already given back
    QCOMPARE(after.screen, ui::crDefault);
    // The before and after callbacks each run exactly once per operation.
    QCOMPARE(log.count('A'), 1);
    QCOMPARE(log.count('B'), 1);
}

void TestMover::resizeCallbacksInOrderAndScreenCursorUntouched()
{
    Bench b;
    Log log;
    watch(*b.mover, log);
    // Set before the resize, so the checks below can see that resizing leaves it as it was.
    ui::setScreenCursor(ui::crHourGlass);

    // The bottom-right corner of big with Shift, the default resize key.
    Gesture g(b.handle(), Bench::at(b.big, {47, 47}), Qt::ShiftModifier);
    g.moveBy({3, 0}).moveBy({3, 4});
    QVERIFY(g.perform());
    QVERIFY2(matches(log.kinds(), "br+a"), qPrintable(log.kinds()));

    const Call& before = log.calls.front();
    // The before callback gets the starting size, 50 by 50, as a point.
    QCOMPARE(before.point, QPoint(50, 50));
    QCOMPARE(before.grabber, nullptr);
    for (const Call& call : log.calls) {
        QCOMPARE(call.ctrl, b.big);
        // Every resize callback gets the size the control has at that call, width then height.
        QCOMPARE(call.point, QPoint(call.geometry.width(), call.geometry.height()));
        QCOMPARE(call.screen, ui::crHourGlass);   // resizing leaves the screen cursor alone
        if (call.kind == 'r')
            QCOMPARE(call.grabber, &b.window);
    }
    // The last step, 3, 4 from the press, gives 50 + 3 by 50 + 4.
    QCOMPARE(log.calls.back().point, QPoint(53, 54));
    QCOMPARE(log.calls.back().grabber, nullptr);
    QCOMPARE(log.count('b'), 1);
    QCOMPARE(log.count('a'), 1);
    QCOMPARE(ui::screenCursor(), ui::crHourGlass);
    // The hourglass is shown through an override cursor with the wait shape, still in place after
    // the resize; cleanup removes it.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

void TestMover::screenCursorDuringAndAfterMove_data()
{
    QTest::addColumn<ui::TCursor>("moveCursor");
    QTest::addColumn<ui::TCursor>("before");
    QTest::newRow("drag cursor, none before") << ui::crDrag << ui::crDefault;
    QTest::newRow("drag cursor, hourglass before") << ui::crDrag << ui::crHourGlass;
    // With the default move cursor, no override cursor is pushed during the move.
    QTest::newRow("default move cursor, hourglass before") << ui::crDefault << ui::crHourGlass;
}

// During a move the whole application shows the move cursor; afterwards it shows
// none of its own, whatever it showed before.
void TestMover::screenCursorDuringAndAfterMove()
{
    QFETCH(ui::TCursor, moveCursor);
    QFETCH(ui::TCursor, before);
    Bench b;
    b.useWindowSettings();
    b.mover->SetMoveCursor(moveCursor);
    // A screen cursor already set before the press; it is not expected to come back after the
    // move.
    ui::setScreenCursor(before);
    std::vector<ui::TCursor> seen;
    std::vector<int> shapes;
    // Records, at each progress call, the screen cursor and the override cursor's shape, -1 when
    // there is none.
    b.mover->OnMoveCtrl = [&](QWidget*, QPoint&) {
        seen.push_back(ui::screenCursor());
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes.push_back(c ? int(c->shape()) : -1);
    };

    Gesture g(b.handle(), Bench::at(b.big, {25, 25}));
    g.moveBy({10, 10});
    QVERIFY(g.perform());
    QVERIFY(!seen.empty());
    // -1 stands for no override cursor, matching what the callback records when none is set.
    const int expectedShape = moveCursor == ui::crDefault ? -1 : int(ui::toQCursor(moveCursor).shape());
    for (size_t i = 0; i < seen.size(); ++i) {
        QCOMPARE(seen[i], moveCursor);
        QCOMPARE(shapes[i], expectedShape);
    }
    // After a move the screen cursor is the default and no override is left, even if the hourglass
    // was set before.
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestMover::changedPointChangesNothing_data()
{
    QTest::addColumn<bool>("resize");
    QTest::newRow("move") << false;
    QTest::newRow("resize") << true;
}

// Every callback gets its own copy of the position or size: scribbling on it
// moves nothing and is not seen by the next callback.
void TestMover::changedPointChangesNothing()
{
    QFETCH(bool, resize);
    Bench b;
    std::vector<QPoint> given;
    std::vector<QRect> geometry;
    // Records what each callback was given and the control's geometry, then overwrites the point
    // with a value no step could produce.
    auto scribble = [&](QWidget* c, QPoint& p) {
        given.push_back(p);
        geometry.push_back(c->geometry());
        p = QPoint(999, -999);
    };
    // All six callbacks get the same recording lambda.
    b.mover->OnBeforeMoveCtrl = b.mover->OnMoveCtrl = b.mover->OnAfterMoveCtrl = scribble;
    b.mover->OnBeforeResizeCtrl = b.mover->OnResizeCtrl = b.mover->OnAfterResizeCtrl = scribble;

    // A resize from the bottom-right corner with Shift, or a move from the middle with Ctrl: the
    // keys the defaults need.
    Gesture g(b.handle(), Bench::at(b.big, resize ? QPoint(47, 47) : QPoint(25, 25)),
              resize ? Qt::ShiftModifier : Qt::ControlModifier);
    g.moveBy({4, 4}).moveBy({4, 6});
    QVERIFY(g.perform());

    // At least one before, one progress and one after call.
    QVERIFY(given.size() >= 3);
    for (size_t i = 0; i < given.size(); ++i) {
        // Had a write to the point been kept, a later call would have been given 999, -999 instead
        // of the control as it stands.
        const QPoint expected = resize ? QPoint(geometry[i].width(), geometry[i].height()) : geometry[i].topLeft();
        QCOMPARE(given[i], expected);
    }
    // Set by the last step, 4, 6 from the press: 50 + 4 by 50 + 6 for the resize, 100 + 4, 80 + 6
    // for the move.
    QCOMPARE(b.big->geometry(), resize ? QRect(100, 80, 54, 56) : QRect(104, 86, 50, 50));
}

void TestMover::rightPressDoesNothing_data()
{
    QTest::addColumn<bool>("windowSettings");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    // Each row sets settings and keys under which the same press with the left button would move
    // or resize.
    QTest::newRow("window settings, middle") << true << QPoint(25, 25) << Qt::KeyboardModifiers();
    QTest::newRow("window settings, corner") << true << QPoint(3, 3) << Qt::KeyboardModifiers();
    QTest::newRow("defaults, middle with Ctrl") << false << QPoint(25, 25) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("defaults, corner with Shift") << false << QPoint(3, 3) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestMover::rightPressDoesNothing()
{
    QFETCH(bool, windowSettings);
    QFETCH(QPoint, offset);
    QFETCH(Qt::KeyboardModifiers, mods);
    Bench b;
    if (windowSettings)
        b.useWindowSettings();
    Log log;
    watch(*b.mover, log);
    const QRect start = b.big->geometry();

    Gesture g(b.handle(), Bench::at(b.big, offset), mods, Qt::RightButton);
    g.moveBy({12, 9});
    QVERIFY(g.perform());
    // No loop ran: the release came only after the press had returned.
    QVERIFY(!g.releasedWithinPress());
    QCOMPARE(log.kinds(), QString());
    QCOMPARE(b.big->geometry(), start);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(ui::screenCursor(), ui::crDefault);
}

// ------------------------------------------------------------------ the operation's frame

void TestMover::doubleBufferingForTheOperation_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("windowed");
    // Only the text box counts as a window of its own, which decides whether the control itself
    // gets marked.
    QTest::newRow("picture") << "big" << false;
    QTest::newRow("label") << "thin" << false;
    QTest::newRow("text box") << "edit" << true;
}

// The control (when it is a window of its own) and its parent are marked double
// buffered while the operation runs, and get their own values back afterwards.
void TestMover::doubleBufferingForTheOperation()
{
    QFETCH(QString, control);
    QFETCH(bool, windowed);
    Bench b;
    b.useWindowSettings();
    QWidget* c = b.control(control);
    QCOMPARE(mover::isWindowed(c), windowed);
    // Set to false beforehand so that restoring it to its own value can be told apart from
    // clearing it.
    b.window.setProperty("DoubleBuffered", false);
    std::vector<QVariant> parentSeen, controlSeen;
    b.mover->OnMoveCtrl = [&](QWidget* w, QPoint&) {
        parentSeen.push_back(w->parentWidget()->property("DoubleBuffered"));
        controlSeen.push_back(w->property("DoubleBuffered"));
    };

    Gesture g(b.handle(), Bench::at(c, {5, 5}));
    g.moveBy({3, 3});
    QVERIFY(g.perform());
    QVERIFY(!parentSeen.empty());
    for (size_t i = 0; i < parentSeen.size(); ++i) {
        QCOMPARE(parentSeen[i], QVariant(true));
        // A control that is not a window of its own is never marked, so it reads as an invalid
        // QVariant.
        QCOMPARE(controlSeen[i], windowed ? QVariant(true) : QVariant());
    }
    // The parent gets back the false it had, not an invalid value.
    QCOMPARE(b.window.property("DoubleBuffered"), QVariant(false));
    QVERIFY(!c->property("DoubleBuffered").isValid());
    // The control must not even be left with an empty dynamic property.
    QVERIFY(!c->dynamicPropertyNames().contains("DoubleBuffered"));
}

// With the button held and the pointer still, nothing happens and the loop sleeps:
// a loop that polled would run many passes while the test idles.
void TestMover::loopWaitsForInput()
{
    Bench b;
    b.useWindowSettings();
    int passes = 0;
    b.mover->OnMoveCtrl = [&](QWidget*, QPoint&) { ++passes; };
    int beforeIdle = -1, afterIdle = -1;

    // Steps: move 4, 4, note the pass count, wait 60 ms with nothing to do, note it again, then
    // move 8, 8.
    Gesture g(b.handle(), Bench::at(b.big, {25, 25}));
    g.moveBy({4, 4}).then([&] { beforeIdle = passes; });
    g.idle(60).then([&] { afterIdle = passes; }).moveBy({8, 8});
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());
    QVERIFY(beforeIdle >= 1);
    // Up to three passes are tolerated during the 60 ms of stillness.
    QVERIFY2(afterIdle - beforeIdle <= 3, qPrintable(QString::number(afterIdle - beforeIdle)));
    // The final pointer position, 8, 8 from the press, gives 100 + 8, 80 + 8.
    QCOMPARE(b.big->pos(), QPoint(108, 88));
}

void TestMover::deletedDuringTheMove_data()
{
    QTest::addColumn<bool>("deleteComponent");
    QTest::newRow("the control") << false;
    QTest::newRow("the component") << true;
}

// Something run by the loop deletes the moved control or the component: the
// operation ends at once, gives the mouse and the screen cursor back, and calls
// nothing more.
void TestMover::deletedDuringTheMove()
{
    QFETCH(bool, deleteComponent);
    Bench b;
    b.useWindowSettings();
    // A handle that moves another control, so that the deleted one is not the one
    // whose press is being handled.
    auto* handle = new ui::Label(&b.window);
    // Inside the window and clear of big, thin and edit, so the press lands on the handle alone.
    handle->setGeometry(300, 200, 30, 30);
    handle->show();
    // The press on the handle moves big, so big is not the widget receiving the press.
    handle->handlers().onMouseDown = [&](QWidget*, ui::MouseButton, ui::ShiftState, int, int) {
        if (b.mover)
            b.mover->MoveAndResizeControl(b.big);
    };
    Log log;
    watch(*b.mover, log);
    // Tracks big so the test can tell whether it was deleted.
    QPointer<QWidget> big = b.big;
    // Starting values opposite to the expected ones, so the checks fail unless the reading step
    // really ran.
    QWidget* grabberAfter = &b.window;
    ui::TCursor screenAfter = ui::crDrag;

    Gesture g(b.handle(), Bench::at(handle, {10, 10}));
    g.moveBy({5, 5})
        .then([&] {
            // Runs inside the component's loop, which must notice the deletion on its own.
            if (deleteComponent)
                delete b.mover.data();
            else
                delete b.big;
        })
        .then([&] {
            // Read right after the deletion, once the loop has had a pass to react.
            grabberAfter = QWidget::mouseGrabber();
            screenAfter = ui::screenCursor();
        })
        .moveBy({9, 9});
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());
    QVERIFY(!g.releasedWithinPress());   // it did not wait for the button
    QCOMPARE(grabberAfter, nullptr);
    QCOMPARE(screenAfter, ui::crDefault);
    QCOMPARE(log.count('A'), 0);
    // A before, at least one progress, and nothing after.
    QVERIFY2(matches(log.kinds(), "BM+"), qPrintable(log.kinds()));
    // The window had no such property before this operation, so it is left with none.
    QCOMPARE(b.window.property("DoubleBuffered"), QVariant());
    // big is gone only when it was the one deleted; deleting the component leaves it in place.
    QCOMPARE(big.isNull(), !deleteComponent);
    QCOMPARE(b.mover.isNull(), deleteComponent);
}

// Creates the application the widgets need and runs every slot of TestMover.
QTEST_MAIN(TestMover)
#include "tst_mover.moc"
