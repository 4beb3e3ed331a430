// What a press on a bound control does, by the allowed actions, the zone under the
// press and the keys held: a move, a resize by the zone, or nothing at all; and the
// double buffering of the control and its parent while an operation runs.
#include "mover/JControl.h"
#include "tests/support/MoverBench.h"
#include "ui/Controls.h"
#include "ui/Cursors.h"
#include "ui/InputState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

// Registering the three enums as metatypes lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(TMRAction)
Q_DECLARE_METATYPE(TCombiKey)
Q_DECLARE_METATYPE(TResizingZone)

using namespace testing;

// QTest runs each private slot once for every row of its _data slot, so each row below is a
// separate press on a fresh bench.
class TestMoverPress : public MoverSuite {
    Q_OBJECT
private Q_SLOTS:
    void pressOutcome_data();
    void pressOutcome();
    void resizeByZone_data();
    void resizeByZone();
    void rightPressDoesNothing_data();
    void rightPressDoesNothing();
    void doubleBufferingForTheOperation_data();
    void doubleBufferingForTheOperation();
};

// The columns are the allowed actions, the move and resize keys, the control by its bench name,
// the press point within that control, the modifiers held through the gesture, and the expected
// outcome as one of three words.
void TestMoverPress::pressOutcome_data()
{
    QTest::addColumn<TMRAction>("action");
    QTest::addColumn<TCombiKey>("moveKey");
    QTest::addColumn<TCombiKey>("resizeKey");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QString>("outcome");
    using M = Qt::KeyboardModifiers;
    // A default-constructed flags value holds no modifier, so none stands for a press with no key
    // held.
    const M none, ctrl(Qt::ControlModifier), shift(Qt::ShiftModifier), alt(Qt::AltModifier);
    const QString moved = "moved", resized = "resized", nothing = "nothing";
    // On a 50 x 50 control the resize bands are seven pixels deep on each side (see the zone rule
    // rows). So middle lies in no zone, topLeft and bottomRight lie in corners, and right and
    // bottom lie on edges.
    const QPoint middle(25, 25), topLeft(3, 3), right(47, 25), bottom(25, 47), bottomRight(47, 47);

    QTest::newRow("defaults: middle with Ctrl moves") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << middle << ctrl << moved;
    QTest::newRow("defaults: middle, no key: nothing") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << middle << none << nothing;
    QTest::newRow("defaults: middle with Shift: nothing") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << middle << shift
                                                          << nothing;
    // The middle has no zone to resize, so the move key decides and an extra Shift does not stop
    // the move.
    QTest::newRow("defaults: middle with Ctrl+Shift moves") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << middle
                                                            << (ctrl | shift) << moved;
    QTest::newRow("defaults: corner with Shift resizes") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << topLeft << shift
                                                         << resized;
    QTest::newRow("defaults: corner, no key: nothing") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << topLeft << none << nothing;
    // Under these settings the move key alone does nothing inside a zone, while the resize key,
    // with or without Ctrl, resizes.
    QTest::newRow("defaults: corner with Ctrl: nothing") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << topLeft << ctrl
                                                         << nothing;
    QTest::newRow("defaults: edge with Ctrl+Shift resizes") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "big" << right
                                                            << (ctrl | shift) << resized;
    // The text box and the thin label follow the same rule as the picture.
    QTest::newRow("defaults: text box with Ctrl moves") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "edit" << QPoint(40, 10) << ctrl
                                                        << moved;
    QTest::newRow("defaults: thin label with Shift resizes") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cShift << "thin" << QPoint(30, 6)
                                                             << shift << resized;

    // With only moving allowed and no move key, every press moves, whatever the zone and whatever
    // keys are held, even the resize key Alt.
    QTest::newRow("window: middle moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "big" << middle << none << moved;
    QTest::newRow("window: corner moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "big" << topLeft << none << moved;
    QTest::newRow("window: edge with Alt moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "big" << right << alt << moved;
    QTest::newRow("window: corner with Shift moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "big" << bottomRight << shift
                                                     << moved;
    QTest::newRow("window: middle with Ctrl moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "big" << middle << ctrl << moved;
    QTest::newRow("window: thin label moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "thin" << QPoint(30, 6) << none << moved;
    QTest::newRow("window: text box corner moves") << TMRAction::aMove << TCombiKey::cNone << TCombiKey::cAlt << "edit" << topLeft << none << moved;

    // With only resizing allowed, the move key in the middle gives nothing, while Shift on an edge
    // still resizes.
    QTest::newRow("resize only: middle with Ctrl: nothing") << TMRAction::aResize << TCombiKey::cCtrl << TCombiKey::cShift << "big" << middle << ctrl
                                                            << nothing;
    QTest::newRow("resize only: edge with Shift resizes") << TMRAction::aResize << TCombiKey::cCtrl << TCombiKey::cShift << "big" << bottom << shift
                                                          << resized;
    // With only moving allowed, a zone does not block a move, but the move key must be among the
    // keys held.
    QTest::newRow("move only: corner with Ctrl+Shift moves") << TMRAction::aMove << TCombiKey::cCtrl << TCombiKey::cShift << "big" << topLeft
                                                             << (ctrl | shift) << moved;
    QTest::newRow("move only: corner with Shift: nothing") << TMRAction::aMove << TCombiKey::cCtrl << TCombiKey::cShift << "big" << topLeft << shift
                                                           << nothing;
    // The move key is whatever was set: here Alt moves and Ctrl no longer does.
    QTest::newRow("Alt to move: middle with Alt moves") << TMRAction::aBoth << TCombiKey::cAlt << TCombiKey::cShift << "big" << middle << alt << moved;
    QTest::newRow("Alt to move: middle with Ctrl: nothing") << TMRAction::aBoth << TCombiKey::cAlt << TCombiKey::cShift << "big" << middle << ctrl
                                                            << nothing;
    // With no resize key, a plain press in a corner resizes.
    QTest::newRow("no resize key: corner resizes") << TMRAction::aBoth << TCombiKey::cCtrl << TCombiKey::cNone << "big" << topLeft << none << resized;
}

// Which presses move, which resize and which do nothing at all (not even a
// callback), by the allowed actions, the zone under the press and the keys held.
void TestMoverPress::pressOutcome()
{
    QFETCH(TMRAction, action);
    QFETCH(TCombiKey, moveKey);
    QFETCH(TCombiKey, resizeKey);
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QString, outcome);
    // Each row builds its own bench, so the settings made here do not carry over to other rows.
    Bench b;
    b.mover->SetMRAction(action);
    b.mover->SetMoveCombiKey(moveKey);
    b.mover->SetResizeCombiKey(resizeKey);
    Log log;
    // Every callback of the component is recorded in the log, whose kinds are checked below.
    watch(*b.mover, log);
    QWidget* c = b.control(control);
    const QRect start = c->geometry();

    // Positions given to moveBy are measured from the press point and are not added up. The
    // pointer ends at the press point plus (15, 10), so a move shifts the control by exactly (15,
    // 10), not (24, 16).
    Gesture g(b.handle(), Bench::at(c, offset), mods);
    g.moveBy({9, 6}).moveBy({15, 10});
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());

    // A resize is only checked for a changed size; the exact rectangles by zone are checked in
    // resizeByZone.
    if (outcome == QLatin1String("moved")) {
        QVERIFY2(matches(log.kinds(), "BM+A"), qPrintable(log.kinds()));
        QCOMPARE(c->geometry(), start.translated(15, 10));
        QVERIFY(g.releasedWithinPress());
    } else if (outcome == QLatin1String("resized")) {
        QVERIFY2(matches(log.kinds(), "br+a"), qPrintable(log.kinds()));
        QVERIFY(c->size() != start.size());
        QVERIFY(g.releasedWithinPress());
    } else {
        // When nothing happens, the log must stay empty: not even a before or after callback may
        // fire.
        QCOMPARE(log.kinds(), QString());
        QCOMPARE(c->geometry(), start);
        QVERIFY(!g.releasedWithinPress());
    }
    // Whatever the outcome, no widget keeps the mouse grab, and no cursor is left changed on the
    // screen or as an override.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Rectangles are in the parent's coordinates. Each drag point is the pointer's position relative
// to the press point, and only the last one sets the final rectangle.
void TestMoverPress::resizeByZone_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QList<QPoint>>("drag");   // pointer positions from the press point
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");
    const QSize noMinimum(0, 0);
    // big stands at 100, 80, 50 x 50; thin at 220, 60, 60 x 12; edit at 60, 200, 80 x 20.
    QTest::newRow("top-left") << "big" << QPoint(3, 3) << QList<QPoint>{{4, 5}} << noMinimum << QRect(104, 85, 46, 45);
    // The sides under the zone follow the pointer and the opposite sides stay. At bottom-left, (4,
    // 5) moves the left side from 100 to 104, leaving width 46, and grows the height from 50 to
    // 55.
    QTest::newRow("bottom-left") << "big" << QPoint(3, 47) << QList<QPoint>{{4, 5}} << noMinimum
                                 << QRect(104, 80, 46, 55);
    QTest::newRow("bottom-right") << "big" << QPoint(47, 47) << QList<QPoint>{{4, 5}} << noMinimum
                                  << QRect(100, 80, 54, 55);
    QTest::newRow("top-right") << "big" << QPoint(47, 3) << QList<QPoint>{{4, 5}} << noMinimum
                               << QRect(100, 85, 54, 45);
    // On an edge only that edge's axis changes: the left edge follows dx -6 to x 94 with width 56,
    // and the dy of 2 is dropped.
    QTest::newRow("left") << "big" << QPoint(0, 25) << QList<QPoint>{{-6, 2}} << noMinimum << QRect(94, 80, 56, 50);
    QTest::newRow("top") << "big" << QPoint(25, 0) << QList<QPoint>{{3, -7}} << noMinimum << QRect(100, 73, 50, 57);
    QTest::newRow("right") << "big" << QPoint(49, 25) << QList<QPoint>{{10, 4}} << noMinimum << QRect(100, 80, 60, 50);
    QTest::newRow("bottom") << "big" << QPoint(25, 49) << QList<QPoint>{{2, -8}} << noMinimum
                            << QRect(100, 80, 50, 42);
    // The three steps end at (12, -2) from the press, so the bottom-right corner leaves a 62 x 48
    // control; the earlier steps leave no trace.
    QTest::newRow("bottom-right in three moves") << "big" << QPoint(47, 47)
                                                 << QList<QPoint>{{4, 5}, {10, -2}, {12, -2}} << noMinimum
                                                 << QRect(100, 80, 62, 48);
    // Dragging out to (-10, -10) and back to (0, 0) restores the starting rectangle.
    QTest::newRow("top-left out and back") << "big" << QPoint(3, 3) << QList<QPoint>{{-10, -10}, {0, 0}} << noMinimum
                                           << QRect(100, 80, 50, 50);
    // The thin label's row at dy 6 counts as the top edge, so dy 3 moves the top from 60 to 63 and
    // the height falls from 12 to 9.
    QTest::newRow("12 high, middle row is the top") << "thin" << QPoint(30, 6) << QList<QPoint>{{0, 3}} << noMinimum
                                                    << QRect(220, 63, 60, 9);
    // At the left end the same row is the bottom-left corner: the left side goes to 222 and the
    // height grows to 14.
    QTest::newRow("12 high, left is bottom-left") << "thin" << QPoint(3, 6) << QList<QPoint>{{2, 2}} << noMinimum
                                                  << QRect(222, 60, 58, 14);
    // The text box's bottom-right corner adds (5, 3) and leaves the position alone: 85 x 23.
    QTest::newRow("text box bottom-right") << "edit" << QPoint(77, 17) << QList<QPoint>{{5, 3}} << noMinimum
                                           << QRect(60, 200, 85, 23);
    // The control's own size rule refuses a width, yet the next step moves it all
    // the same: every step stands alone.
    QTest::newRow("left, held at a minimum width") << "big" << QPoint(0, 25) << QList<QPoint>{{10, 0}} << QSize(46, 0)
                                                   << QRect(110, 80, 46, 50);
    // Both axes behave alike: 40 x 40 is refused up to 46 x 46 while the top-left corner still
    // moves to 110, 90. In the row before, the right side ends at 156, not 150.
    QTest::newRow("top-left, held at a minimum size") << "big" << QPoint(3, 3) << QList<QPoint>{{10, 10}}
                                                      << QSize(46, 46) << QRect(110, 90, 46, 46);
    // With no minimum, dragging the right edge 60 pixels left would give a width of -10; the
    // control comes out 0 wide.
    QTest::newRow("right, no minimum of its own") << "big" << QPoint(49, 25) << QList<QPoint>{{-60, 0}} << noMinimum
                                                  << QRect(100, 80, 0, 50);
}

void TestMoverPress::resizeByZone()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(QList<QPoint>, drag);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);
    Bench b;
    QWidget* c = b.control(control);
    // The minimum is set on the widget itself before the gesture; (0, 0) sets none.
    c->setMinimumSize(minimum);
    Log log;
    watch(*b.mover, log);

    // Shift is held because the bench's default resize key is Shift.
    Gesture g(b.handle(), Bench::at(c, offset), Qt::ShiftModifier);
    for (const QPoint& d : drag)
        g.moveBy(d);
    QVERIFY(g.perform());
    QVERIFY(!g.safetyReleased());
    QCOMPARE(c->geometry(), expected);
    QVERIFY2(matches(log.kinds(), "br+a"), qPrintable(log.kinds()));
    // The last recorded call carries the control's final width and height as its point.
    QCOMPARE(log.calls.back().point, QPoint(expected.width(), expected.height()));
}

// Under the window settings the first two rows would move on a left press, and under the defaults
// the last two would move or resize. With the right button each must do nothing.
void TestMoverPress::rightPressDoesNothing_data()
{
    QTest::addColumn<bool>("windowSettings");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::newRow("window settings, middle") << true << QPoint(25, 25) << Qt::KeyboardModifiers();
    QTest::newRow("window settings, corner") << true << QPoint(3, 3) << Qt::KeyboardModifiers();
    QTest::newRow("defaults, middle with Ctrl") << false << QPoint(25, 25) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("defaults, corner with Shift") << false << QPoint(3, 3) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestMoverPress::rightPressDoesNothing()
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

    // The same gesture as in the other tests, but with the right button.
    Gesture g(b.handle(), Bench::at(b.big, offset), mods, Qt::RightButton);
    g.moveBy({12, 9});
    QVERIFY(g.perform());
    // No callback, no change of geometry, no grab and no cursor change may result.
    QVERIFY(!g.releasedWithinPress());
    QCOMPARE(log.kinds(), QString());
    QCOMPARE(b.big->geometry(), start);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(ui::screenCursor(), ui::crDefault);
}

// Of the three controls, only the text box is expected to be a window of its own.
void TestMoverPress::doubleBufferingForTheOperation_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("windowed");
    QTest::newRow("picture") << "big" << false;
    QTest::newRow("label") << "thin" << false;
    QTest::newRow("text box") << "edit" << true;
}

// The control (when it is a window of its own) and its parent are marked double
// buffered while the operation runs, and get their own values back afterwards.
void TestMoverPress::doubleBufferingForTheOperation()
{
    QFETCH(QString, control);
    QFETCH(bool, windowed);
    Bench b;
    // The window settings let a plain press with no key move the control.
    b.useWindowSettings();
    QWidget* c = b.control(control);
    QCOMPARE(mover::isWindowed(c), windowed);
    // The parent starts at false, so the test can tell that its value is put back and not merely
    // dropped.
    b.window.setProperty("DoubleBuffered", false);
    std::vector<QVariant> parentSeen, controlSeen;
    // The move callback samples both properties while the operation runs, once per move step; the
    // point argument is left as it came.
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
        // A control that is not a window of its own must not get the property at all during the
        // operation, so it reads as an invalid QVariant.
        QCOMPARE(controlSeen[i], windowed ? QVariant(true) : QVariant());
    }
    // Afterwards the parent holds false again, and the control holds no dynamic property of that
    // name, not even an invalid one.
    QCOMPARE(b.window.property("DoubleBuffered"), QVariant(false));
    QVERIFY(!c->property("DoubleBuffered").isValid());
    QVERIFY(!c->dynamicPropertyNames().contains("DoubleBuffered"));
}

QTEST_MAIN(TestMoverPress)
#include "tst_mover_press.moc"
