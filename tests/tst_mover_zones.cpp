// The mover's settings and its zone rule: a new component's defaults, the setters,
// the key codes, which zone a point of a control lies in, and the cursor shown
// when the pointer hovers a bound control.
#include "mover/JControl.h"
#include "tests/support/MoverBench.h"
#include "ui/Controls.h"
#include "ui/Cursors.h"
#include "ui/InputState.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

// As in the press tests, the enums are registered for use in data columns.
Q_DECLARE_METATYPE(TMRAction)
Q_DECLARE_METATYPE(TCombiKey)
Q_DECLARE_METATYPE(TResizingZone)

using namespace testing;

// The first four slots call the component's free functions and setters directly; the last two go
// through a bench window with real input events.
class TestMoverZones : public MoverSuite {
    Q_OBJECT
private Q_SLOTS:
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
};

// Offsets are measured from the control's top-left corner, and every row uses big (50 x 50) or
// thin (60 x 12).
void TestMoverZones::zoneRule_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<TResizingZone>("zone");
    // 50 x 50
    QTest::newRow("bottom-left corner") << "big" << QPoint(3, 47) << TResizingZone::zBottomLeft;
    QTest::newRow("top-left corner") << "big" << QPoint(3, 3) << TResizingZone::zTopLeft;
    // The bands include the far edge: an x or y equal to the width or height still counts, while
    // one pixel past it, or one before zero, is no zone.
    QTest::newRow("bottom edge at the height") << "big" << QPoint(25, 50) << TResizingZone::zBottom;
    QTest::newRow("middle") << "big" << QPoint(25, 25) << TResizingZone::zNone;
    QTest::newRow("top-right corner") << "big" << QPoint(47, 3) << TResizingZone::zTopRight;
    QTest::newRow("bottom-right corner at the size") << "big" << QPoint(50, 50) << TResizingZone::zBottomRight;
    QTest::newRow("left edge") << "big" << QPoint(0, 25) << TResizingZone::zLeft;
    QTest::newRow("top edge") << "big" << QPoint(25, 0) << TResizingZone::zTop;
    QTest::newRow("right edge at the width") << "big" << QPoint(50, 25) << TResizingZone::zRight;
    QTest::newRow("left of the control") << "big" << QPoint(-1, 25) << TResizingZone::zNone;
    QTest::newRow("above the control") << "big" << QPoint(25, -1) << TResizingZone::zNone;
    // The left band runs from 0 to 6, seven pixels; the right band runs from width - 6 to width,
    // which is 44 to 50 here.
    QTest::newRow("last pixel of the left band") << "big" << QPoint(6, 25) << TResizingZone::zLeft;
    QTest::newRow("first pixel past the left band") << "big" << QPoint(7, 25) << TResizingZone::zNone;
    QTest::newRow("first pixel of the right band") << "big" << QPoint(44, 25) << TResizingZone::zRight;
    QTest::newRow("last pixel before the right band") << "big" << QPoint(43, 25) << TResizingZone::zNone;
    QTest::newRow("past the right band") << "big" << QPoint(51, 25) << TResizingZone::zNone;
    // The bottom band likewise ends at the height, and 57 lies well past it.
    QTest::newRow("past the bottom band") << "big" << QPoint(25, 57) << TResizingZone::zNone;
    // 60 x 12: at dy 6 both the top and the bottom band hold; the order decides.
    QTest::newRow("12 high, dy 6: top wins") << "thin" << QPoint(30, 6) << TResizingZone::zTop;
    // At (3, 6) both left corners hold and bottom-left is chosen; at (57, 6) bottom-right beats
    // top-right; in the middle top beats bottom. So the bottom corners are tested before the top
    // ones, and the top edge before the bottom edge.
    QTest::newRow("12 high, dy 6 at the left: bottom-left wins") << "thin" << QPoint(3, 6) << TResizingZone::zBottomLeft;
    QTest::newRow("12 high, dy 6 at the right: bottom-right wins") << "thin" << QPoint(57, 6) << TResizingZone::zBottomRight;
    // On a 12-high control the top band ends at dy 6 and the bottom band starts at 12 - 6 = 6,
    // hence the overlap on that one row.
    QTest::newRow("12 high, dy 5: top") << "thin" << QPoint(30, 5) << TResizingZone::zTop;
    QTest::newRow("12 high, dy 7: bottom") << "thin" << QPoint(30, 7) << TResizingZone::zBottom;
    QTest::newRow("12 high, dy 12: bottom") << "thin" << QPoint(30, 12) << TResizingZone::zBottom;
    QTest::newRow("12 high, dy 13: none") << "thin" << QPoint(30, 13) << TResizingZone::zNone;
}

void TestMoverZones::zoneRule()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(TResizingZone, zone);
    // The zone rule takes only a point and a size, so the control name is mapped to its size here
    // with no widget at all.
    const QSize size = control == QLatin1String("thin") ? QSize(60, 12) : QSize(50, 50);
    QCOMPARE(mover::zoneAt(offset.x(), offset.y(), size.width(), size.height()), zone);
}

void TestMoverZones::virtualKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    // The expected codes are the component's own; cNone also has a code.
    QTest::newRow("Ctrl") << int(TCombiKey::cCtrl) << 0x11;
    QTest::newRow("Alt") << int(TCombiKey::cAlt) << 0x12;
    QTest::newRow("Shift") << int(TCombiKey::cShift) << 0x10;
    QTest::newRow("none is the left button") << int(TCombiKey::cNone) << 0x01;
    // Any value past the enumerators gives 0.
    QTest::newRow("out of range") << 4 << 0;
    QTest::newRow("far out of range") << 255 << 0;
}

void TestMoverZones::virtualKeys()
{
    QFETCH(int, key);
    QFETCH(int, code);
    QCOMPARE(mover::virtualKeyOf(static_cast<TCombiKey>(key)), code);
    // A code of 0 is never reported as held.
    QVERIFY(!mover::keyHeld(0));
}

void TestMoverZones::newComponentDefaults()
{
    QObject owner;
    // The QPointer turns null once the component is deleted, and the second half of the test
    // relies on that.
    QPointer<TJControl> m = new TJControl(&owner);
    QCOMPARE(m->parent(), &owner);
    QCOMPARE(m->MRAction(), TMRAction::aBoth);
    QCOMPARE(m->ResizeCombiKey(), TCombiKey::cShift);
    QCOMPARE(m->MoveCombiKey(), TCombiKey::cCtrl);
    QCOMPARE(m->MoveCursor(), ui::crDefault);
    // The default resize cursors are compared with raw cursor numbers rather than named constants.
    QCOMPARE(m->ResizeCursors().SizeNESW(), ui::TCursor(-6));
    QCOMPARE(m->ResizeCursors().SizeNWSE(), ui::TCursor(-8));
    QCOMPARE(m->ResizeCursors().SizeNS(), ui::TCursor(-7));
    QCOMPARE(m->ResizeCursors().SizeWE(), ui::TCursor(-9));
    // A new component has no event callback set.
    QVERIFY(!m->OnMoveCtrl && !m->OnBeforeMoveCtrl && !m->OnAfterMoveCtrl);
    QVERIFY(!m->OnResizeCtrl && !m->OnBeforeResizeCtrl && !m->OnAfterResizeCtrl);
    QCOMPARE(m->Tag, qintptr(0));
    // The owner takes the component with it.
    QPointer<TJControl> owned;
    {
        // Leaving the block destroys shortLived, and Qt's parent ownership deletes the component
        // with it.
        QObject shortLived;
        owned = new TJControl(&shortLived);
    }
    QVERIFY(owned.isNull());
}

void TestMoverZones::settersStoreWhatTheyAreGiven()
{
    // Setting the same value twice must leave it as set.
    TJControl m;
    m.SetMRAction(TMRAction::aResize);
    m.SetMRAction(TMRAction::aResize);
    QCOMPARE(m.MRAction(), TMRAction::aResize);
    m.SetResizeCombiKey(TCombiKey::cNone);
    QCOMPARE(m.ResizeCombiKey(), TCombiKey::cNone);
    m.SetMoveCombiKey(TCombiKey::cAlt);
    m.SetMoveCombiKey(TCombiKey::cAlt);
    QCOMPARE(m.MoveCombiKey(), TCombiKey::cAlt);
    m.SetMoveCursor(ui::crDrag);
    QCOMPARE(m.MoveCursor(), ui::crDrag);
    QCOMPARE(m.MRAction(), TMRAction::aResize);   // each setter touches its own value only
    QCOMPARE(m.ResizeCombiKey(), TCombiKey::cNone);

    // One setter for the four cursors, by index; each index reaches its own field.
    TResizeCursors& c = m.ResizeCursors();
    // Index 0 goes to NESW, 1 to NWSE, 2 to NS and 3 to WE, as the checks below spell out.
    const ui::TCursor values[] = {ui::crNo, ui::crDrag, ui::crHandPoint, ui::crCross};
    for (int i = 0; i < 4; ++i)
        c.SetCursor(i, values[i]);
    QCOMPARE(c.SizeNESW(), ui::crNo);
    QCOMPARE(c.SizeNWSE(), ui::crDrag);
    QCOMPARE(c.SizeNS(), ui::crHandPoint);
    QCOMPARE(c.SizeWE(), ui::crCross);
    const TResizeCursors before = c;
    // Indices outside 0 to 3 are ignored: afterwards the whole set compares equal to the copy
    // taken before.
    for (int bad : {-1, 4, 5, 100})
        c.SetCursor(bad, ui::crHourGlass);
    QVERIFY(c == before);
    c.SetSizeWE(ui::crNo);
    QCOMPARE(c.SizeWE(), ui::crNo);

    // Writing the set copies the values: the source stays the caller's.
    TResizeCursors mine;
    // Changing the local set after the call leaves the component's NS cursor at its default.
    m.SetResizeCursors(mine);
    mine.SetSizeNS(ui::crNo);
    QCOMPARE(m.ResizeCursors().SizeNS(), ui::crSizeNS);
}

void TestMoverZones::zoneUnderThePointer_data()
{
    // These are the zone rule's rows again, now measured through a real window.
    zoneRule_data();
}

// The component measures from the control's top-left corner on the screen, with
// the pointer as input last reported it.
void TestMoverZones::zoneUnderThePointer()
{
    QFETCH(QString, control);
    QFETCH(QPoint, offset);
    QFETCH(TResizingZone, zone);
    Bench b;
    QWidget* c = b.control(control);
    // With no resize key needed, ShowResizingZone shows the zone's cursor with no modifier held.
    b.mover->SetResizeCombiKey(TCombiKey::cNone);
    // The table is indexed by the zone's integer value. Entries 0 to 7 follow the enumerators'
    // order, and the last, the default cursor, stands for zNone, so reordering the enum breaks the
    // table.
    const ui::TCursor byZone[] = {ui::crSizeNWSE, ui::crSizeNESW, ui::crSizeNWSE, ui::crSizeNESW,
                                  ui::crSizeWE,   ui::crSizeNS,   ui::crSizeWE,   ui::crSizeNS, ui::crDefault};
    // The pointer is moved first because the component reads the position that input last
    // reported, not a position passed to it.
    QTest::mouseMove(b.handle(), Bench::at(c, offset));
    b.mover->ShowResizingZone(c);
    QCOMPARE(ui::controlCursor(c), byZone[int(zone)]);
}

void TestMoverZones::hoverCursor_data()
{
    // Each row gives the allowed actions, the resize key, the modifiers held while hovering, the
    // hover point, and the cursor expected on big.
    QTest::addColumn<TMRAction>("action");
    QTest::addColumn<TCombiKey>("resizeKey");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");   // held during the hover
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<ui::TCursor>("expected");
    using M = Qt::KeyboardModifiers;
    const M none, ctrl(Qt::ControlModifier), shift(Qt::ShiftModifier), alt(Qt::AltModifier);
    QTest::newRow("defaults, corner, no key: default") << TMRAction::aBoth << TCombiKey::cShift << none << QPoint(3, 3) << ui::crDefault;
    QTest::newRow("defaults, corner, Shift") << TMRAction::aBoth << TCombiKey::cShift << shift << QPoint(3, 3) << ui::crSizeNWSE;
    QTest::newRow("defaults, corner, Ctrl: default") << TMRAction::aBoth << TCombiKey::cShift << ctrl << QPoint(3, 3) << ui::crDefault;
    QTest::newRow("defaults, bottom-left, Shift") << TMRAction::aBoth << TCombiKey::cShift << shift << QPoint(3, 47) << ui::crSizeNESW;
    QTest::newRow("defaults, bottom-right, Shift+Ctrl") << TMRAction::aBoth << TCombiKey::cShift << (shift | ctrl) << QPoint(47, 47)
                                                        << ui::crSizeNWSE;
    QTest::newRow("defaults, right edge, Shift") << TMRAction::aBoth << TCombiKey::cShift << shift << QPoint(47, 25) << ui::crSizeWE;
    QTest::newRow("defaults, middle, Shift: default") << TMRAction::aBoth << TCombiKey::cShift << shift << QPoint(25, 25) << ui::crDefault;
    QTest::newRow("resize only, Alt key, bottom edge") << TMRAction::aResize << TCombiKey::cAlt << alt << QPoint(25, 47) << ui::crSizeNS;
    QTest::newRow("no key needed, top edge") << TMRAction::aBoth << TCombiKey::cNone << none << QPoint(25, 2) << ui::crSizeNS;
    // With only moving allowed, the component leaves the cursor alone, so the hand set by the test
    // stays, whether or not the resize key is held.
    QTest::newRow("move only: left alone") << TMRAction::aMove << TCombiKey::cNone << none << QPoint(3, 3) << ui::crHandPoint;
    QTest::newRow("move only, resize key held: left alone") << TMRAction::aMove << TCombiKey::cShift << shift << QPoint(3, 3)
                                                            << ui::crHandPoint;
}

// Hovering a bound control: its own cursor tells the zone when resizing is allowed
// and the resize key is held, and is the default otherwise.
void TestMoverZones::hoverCursor()
{
    QFETCH(TMRAction, action);
    QFETCH(TCombiKey, resizeKey);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QPoint, offset);
    QFETCH(ui::TCursor, expected);
    Bench b;
    b.mover->SetMRAction(action);
    b.mover->SetResizeCombiKey(resizeKey);
    // The hand is set first, so rows where the component leaves the cursor alone can be told apart
    // from rows where it sets the default.
    ui::setControlCursor(b.big, ui::crHandPoint);

    // Pointer moves report the keys held, as the window system reports them.
    QTest::mouseMove(b.handle(), QPoint(10, 10));
    QTest::mouseEvent(QTest::MouseMove, b.handle(), Qt::NoButton, mods, Bench::at(b.big, offset));
    QCOMPARE(ui::controlCursor(b.big), expected);
    // The component's record of the control's cursor and the widget's own QCursor must agree.
    QCOMPARE(b.big->cursor().shape(), ui::toQCursor(expected).shape());
    // Hovering changes only the control's cursor, never the screen cursor.
    QCOMPARE(ui::screenCursor(), ui::crDefault);
}

QTEST_MAIN(TestMoverZones)
#include "tst_mover_zones.moc"
