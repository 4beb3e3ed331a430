// The move and resize loops driven by real input through the window: the control
// follows the pointer, the callbacks come in order with their own copies, the
// cursors, the loop sleeping while nothing happens, and what deleting the control
// or the component in the middle does.
#include "mover/JControl.h"
#include "tests/support/MoverBench.h"
#include "ui/Controls.h"
#include "ui/Cursors.h"
#include "ui/InputState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

Q_DECLARE_METATYPE(TMRAction)
Q_DECLARE_METATYPE(TCombiKey)
Q_DECLARE_METATYPE(TResizingZone)

using namespace testing;

class TestMoverLoop : public MoverSuite {
    Q_OBJECT
private Q_SLOTS:
    void moveKeepsTheGrip_data();
    void moveKeepsTheGrip();
    void moveCallbacksInOrder();
    void resizeCallbacksInOrderAndScreenCursorUntouched();
    void screenCursorDuringAndAfterMove_data();
    void screenCursorDuringAndAfterMove();
    void changedPointChangesNothing_data();
    void changedPointChangesNothing();
    void quickReleaseEndsWhereReleased_data();
    void quickReleaseEndsWhereReleased();
    void loopWaitsForInput();
    void deletedDuringTheMove_data();
    void deletedDuringTheMove();
};

void TestMoverLoop::moveKeepsTheGrip_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QList<QPoint>>("drag");
    QTest::newRow("middle") << "big" << QPoint(25, 25) << QList<QPoint>{{7, 3}, {30, -20}, {31, -20}};
    QTest::newRow("in a corner zone") << "big" << QPoint(3, 47) << QList<QPoint>{{-40, 10}, {-41, 12}};
    QTest::newRow("thin label") << "thin" << QPoint(30, 6) << QList<QPoint>{{-100, 50}};
    QTest::newRow("text box") << "edit" << QPoint(70, 4) << QList<QPoint>{{100, -150}, {120, -100}};
    QTest::newRow("beyond the parent's corner") << "big" << QPoint(25, 25) << QList<QPoint>{{-115, -95}};
    QTest::newRow("back where it started") << "big" << QPoint(25, 25) << QList<QPoint>{{50, 50}, {0, 0}};
}

// With the main window's settings, the control follows the pointer, keeping the
// offset at which it was taken, on every pass and wherever the pointer goes.
void TestMoverLoop::moveKeepsTheGrip()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(QList<QPoint>, drag);
    Bench b;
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

    QCOMPARE(c->pos(), start + drag.last());
    QCOMPARE(c->size(), size);
    QVERIFY(log.count('M') >= 1);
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

void TestMoverLoop::moveCallbacksInOrder()
{
    Bench b;
    b.useWindowSettings();
    Log log;
    watch(*b.mover, log);
    const QPoint start = b.big->pos();

    Gesture g(b.handle(), Bench::at(b.big, {20, 20}));
    g.moveBy({5, 0}).moveBy({5, 5}).moveBy({-8, 30});
    QVERIFY(g.perform());
    QVERIFY2(matches(log.kinds(), "BM+A"), qPrintable(log.kinds()));

    const Call& before = log.calls.front();
    QCOMPARE(before.ctrl, b.big);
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
    QCOMPARE(after.point, start + QPoint(-8, 30));
    QCOMPARE(after.grabber, nullptr);                // the capture is already given back
    QCOMPARE(after.screen, ui::crDefault);
    QCOMPARE(log.count('A'), 1);
    QCOMPARE(log.count('B'), 1);
}

void TestMoverLoop::resizeCallbacksInOrderAndScreenCursorUntouched()
{
    Bench b;
    Log log;
    watch(*b.mover, log);
    ui::setScreenCursor(ui::crHourGlass);

    Gesture g(b.handle(), Bench::at(b.big, {47, 47}), Qt::ShiftModifier);
    g.moveBy({3, 0}).moveBy({3, 4});
    QVERIFY(g.perform());
    QVERIFY2(matches(log.kinds(), "br+a"), qPrintable(log.kinds()));

    const Call& before = log.calls.front();
    QCOMPARE(before.point, QPoint(50, 50));
    QCOMPARE(before.grabber, nullptr);
    for (const Call& call : log.calls) {
        QCOMPARE(call.ctrl, b.big);
        QCOMPARE(call.point, QPoint(call.geometry.width(), call.geometry.height()));
        QCOMPARE(call.screen, ui::crHourGlass);   // resizing leaves the screen cursor alone
        if (call.kind == 'r')
            QCOMPARE(call.grabber, &b.window);
    }
    QCOMPARE(log.calls.back().point, QPoint(53, 54));
    QCOMPARE(log.calls.back().grabber, nullptr);
    QCOMPARE(log.count('b'), 1);
    QCOMPARE(log.count('a'), 1);
    QCOMPARE(ui::screenCursor(), ui::crHourGlass);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

void TestMoverLoop::screenCursorDuringAndAfterMove_data()
{
    QTest::addColumn<ui::TCursor>("moveCursor");
    QTest::addColumn<ui::TCursor>("before");
    QTest::newRow("drag cursor, none before") << ui::crDrag << ui::crDefault;
    QTest::newRow("drag cursor, hourglass before") << ui::crDrag << ui::crHourGlass;
    QTest::newRow("default move cursor, hourglass before") << ui::crDefault << ui::crHourGlass;
}

// During a move the whole application shows the move cursor; afterwards it shows
// none of its own, whatever it showed before.
void TestMoverLoop::screenCursorDuringAndAfterMove()
{
    QFETCH(ui::TCursor, moveCursor);
    QFETCH(ui::TCursor, before);
    Bench b;
    b.useWindowSettings();
    b.mover->SetMoveCursor(moveCursor);
    ui::setScreenCursor(before);
    std::vector<ui::TCursor> seen;
    std::vector<int> shapes;
    b.mover->OnMoveCtrl = [&](QWidget*, QPoint&) {
        seen.push_back(ui::screenCursor());
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes.push_back(c ? int(c->shape()) : -1);
    };

    Gesture g(b.handle(), Bench::at(b.big, {25, 25}));
    g.moveBy({10, 10});
    QVERIFY(g.perform());
    QVERIFY(!seen.empty());
    const int expectedShape = moveCursor == ui::crDefault ? -1 : int(ui::toQCursor(moveCursor).shape());
    for (size_t i = 0; i < seen.size(); ++i) {
        QCOMPARE(seen[i], moveCursor);
        QCOMPARE(shapes[i], expectedShape);
    }
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestMoverLoop::changedPointChangesNothing_data()
{
    QTest::addColumn<bool>("resize");
    QTest::newRow("move") << false;
    QTest::newRow("resize") << true;
}

// Every callback gets its own copy of the position or size: scribbling on it
// moves nothing and is not seen by the next callback.
void TestMoverLoop::changedPointChangesNothing()
{
    QFETCH(bool, resize);
    Bench b;
    std::vector<QPoint> given;
    std::vector<QRect> geometry;
    auto scribble = [&](QWidget* c, QPoint& p) {
        given.push_back(p);
        geometry.push_back(c->geometry());
        p = QPoint(999, -999);
    };
    b.mover->OnBeforeMoveCtrl = b.mover->OnMoveCtrl = b.mover->OnAfterMoveCtrl = scribble;
    b.mover->OnBeforeResizeCtrl = b.mover->OnResizeCtrl = b.mover->OnAfterResizeCtrl = scribble;

    Gesture g(b.handle(), Bench::at(b.big, resize ? QPoint(47, 47) : QPoint(25, 25)),
              resize ? Qt::ShiftModifier : Qt::ControlModifier);
    g.moveBy({4, 4}).moveBy({4, 6});
    QVERIFY(g.perform());

    QVERIFY(given.size() >= 3);
    for (size_t i = 0; i < given.size(); ++i) {
        const QPoint expected = resize ? QPoint(geometry[i].width(), geometry[i].height()) : geometry[i].topLeft();
        QCOMPARE(given[i], expected);
    }
    QCOMPARE(b.big->geometry(), resize ? QRect(100, 80, 54, 56) : QRect(104, 86, 50, 50));
}

void TestMoverLoop::quickReleaseEndsWhereReleased_data()
{
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QList<QPoint>>("before");   // motions the loop sees one by one
    QTest::newRow("move, one jump") << false << QList<QPoint>{};
    QTest::newRow("move, after quick motions") << false << QList<QPoint>{{4, 4}, {12, 9}, {20, 14}};
    QTest::newRow("resize, one jump") << true << QList<QPoint>{};
    QTest::newRow("resize, after quick motions") << true << QList<QPoint>{{5, 2}, {15, 10}};
}

// The last motion and the release arrive together, with no pass of the loop between
// them: the operation still ends where the button was let go.
void TestMoverLoop::quickReleaseEndsWhereReleased()
{
    QFETCH(bool, resize);
    QFETCH(QList<QPoint>, before);
    Bench b;
    if (!resize)
        b.useWindowSettings();
    Log log;
    watch(*b.mover, log);
    const QRect start = b.big->geometry();
    const QPoint flick(30, 20);

    Gesture g(b.handle(), Bench::at(b.big, resize ? QPoint(47, 47) : QPoint(25, 25)),
              resize ? Qt::ShiftModifier : Qt::KeyboardModifiers());
    for (const QPoint& d : before)
        g.moveBy(d);
    g.flickTo(flick);
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());

    const QRect expected = resize ? QRect(start.topLeft(), start.size() + QSize(flick.x(), flick.y()))
                                  : start.translated(flick);
    QCOMPARE(b.big->geometry(), expected);
    QVERIFY2(matches(log.kinds(), resize ? "br+a" : "BM+A"), qPrintable(log.kinds()));
    QCOMPARE(log.calls.back().point, resize ? QPoint(expected.width(), expected.height()) : expected.topLeft());
}

// With the button held and the pointer still, nothing happens and the loop sleeps:
// a loop that polled would run many passes while the test idles.
void TestMoverLoop::loopWaitsForInput()
{
    Bench b;
    b.useWindowSettings();
    int passes = 0;
    b.mover->OnMoveCtrl = [&](QWidget*, QPoint&) { ++passes; };
    int beforeIdle = -1, afterIdle = -1;

    Gesture g(b.handle(), Bench::at(b.big, {25, 25}));
    g.moveBy({4, 4}).then([&] { beforeIdle = passes; });
    g.idle(60).then([&] { afterIdle = passes; }).moveBy({8, 8});
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());
    QVERIFY(beforeIdle >= 1);
    QVERIFY2(afterIdle - beforeIdle <= 3, qPrintable(QString::number(afterIdle - beforeIdle)));
    QCOMPARE(b.big->pos(), QPoint(108, 88));
}

void TestMoverLoop::deletedDuringTheMove_data()
{
    QTest::addColumn<bool>("deleteComponent");
    QTest::newRow("the control") << false;
    QTest::newRow("the component") << true;
}

// Something run by the loop deletes the moved control or the component: the
// operation ends at once, gives the mouse and the screen cursor back, and calls
// nothing more.
void TestMoverLoop::deletedDuringTheMove()
{
    QFETCH(bool, deleteComponent);
    Bench b;
    b.useWindowSettings();
    // A handle that moves another control, so that the deleted one is not the one
    // whose press is being handled.
    auto* handle = new ui::Label(&b.window);
    handle->setGeometry(300, 200, 30, 30);
    handle->show();
    handle->handlers().onMouseDown = [&](QWidget*, ui::MouseButton, ui::ShiftState, int, int) {
        if (b.mover)
            b.mover->MoveAndResizeControl(b.big);
    };
    Log log;
    watch(*b.mover, log);
    QPointer<QWidget> big = b.big;
    QWidget* grabberAfter = &b.window;
    ui::TCursor screenAfter = ui::crDrag;

    Gesture g(b.handle(), Bench::at(handle, {10, 10}));
    g.moveBy({5, 5})
        .then([&] {
            if (deleteComponent)
                delete b.mover.data();
            else
                delete b.big;
        })
        .then([&] {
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
    QVERIFY2(matches(log.kinds(), "BM+"), qPrintable(log.kinds()));
    QCOMPARE(b.window.property("DoubleBuffered"), QVariant());
    QCOMPARE(big.isNull(), !deleteComponent);
    QCOMPARE(b.mover.isNull(), deleteComponent);
}

QTEST_MAIN(TestMoverLoop)
#include "tst_mover_loop.moc"
