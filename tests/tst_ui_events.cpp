// Mouse input through the window as the handlers expect it: the order of the
// mouse handlers, their coordinates and shift states, disabled controls letting the
// mouse through, and the pointer and key state kept for the mover.
#include "tests/support/TestWindow.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWindow>
#include <QtTest>

using testing::TestWindow;

namespace {

QString buttonName(ui::MouseButton b)
{
    switch (b) {
    case ui::MouseButton::Left: return QStringLiteral("L");
    case ui::MouseButton::Right: return QStringLiteral("R");
    case ui::MouseButton::Middle: return QStringLiteral("M");
    }
    return QStringLiteral("?");
}

// Writes each mouse handler call of the watched controls as one line
// ("pic:down L", "pic:down L double", "pic:click", "pic:up L", "pic:dbl") and keeps
// the point and shift state of every down, move and up.
struct Recorder {
    QStringList lines;
    QList<QPoint> points;
    QList<ui::ShiftState> states;

    template <class C>
    void watch(C* control, const QString& name)
    {
        ui::Handlers& h = control->handlers();
        QWidget* self = control;
        auto from = [this, self, name](QWidget* sender) {
            return sender == self ? name : name + "(wrong sender)";
        };
        h.onMouseDown = [=, this](QWidget* s, ui::MouseButton b, ui::ShiftState st, int x, int y) {
            lines << from(s) + ":down " + buttonName(b)
                    + (st.has(ui::ShiftState::Double) ? " double" : "");
            points << QPoint(x, y);
            states << st;
        };
        h.onMouseUp = [=, this](QWidget* s, ui::MouseButton b, ui::ShiftState st, int x, int y) {
            lines << from(s) + ":up " + buttonName(b);
            points << QPoint(x, y);
            states << st;
        };
        h.onMouseMove = [=, this](QWidget* s, ui::ShiftState st, int x, int y) {
            if (!st.has(ui::ShiftState::Left))
                return;   // hovering is not part of what the tests look at
            lines << from(s) + ":move";
            points << QPoint(x, y);
            states << st;
        };
        h.onClick = [=, this](QWidget* s) { lines << from(s) + ":click"; };
        h.onDblClick = [=, this](QWidget* s) { lines << from(s) + ":dbl"; };
    }
};

ui::ShiftState shift(std::initializer_list<ui::ShiftState::Flag> flags)
{
    ui::ShiftState s;
    for (auto f : flags)
        s.bits |= f;
    return s;
}

enum class Kind { Label, Picture, Edit, Grid };
enum class Gesture { Click, DoubleClick, RightClick, PressInReleaseOut };

// Every kind of control placed at the same spot with the same size.
const QRect kSpot(40, 30, 80, 30);
const QPoint kInside = kSpot.topLeft() + QPoint(10, 7);
const QPoint kOutside(200, 150);

template <class C>
C* place(C* c)
{
    c->setGeometry(kSpot);
    return c;
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Gesture)

class TestUiEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::InputState::instance().reset(); }

    void mouseHandlerOrder_data();
    void mouseHandlerOrder();
    void handlersGetControlCoordinatesAndShiftState();
    void disabledControlLetsMouseThrough();
    void doubleClickReachesControlEnabledByFirstClick();
    void inputStateFollowsMouse();
    void inputStateFollowsModifierKeys_data();
    void inputStateFollowsModifierKeys();
    void leftButtonLetGoByTheProgram();
};

void TestUiEvents::mouseHandlerOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QStringList>("expected");

    const std::pair<const char*, Kind> kinds[] = {
        {"label", Kind::Label}, {"picture", Kind::Picture},
        {"edit", Kind::Edit}, {"grid", Kind::Grid},
    };
    const struct {
        const char* name;
        Gesture gesture;
        QStringList expected;
    } gestures[] = {
        {"click", Gesture::Click, {"down L", "click", "up L"}},
        // The second press is a DblClick followed by a MouseDown marked double,
        // and its release is no second Click.
        {"double click", Gesture::DoubleClick,
         {"down L", "click", "up L", "dbl", "down L double", "up L"}},
        {"right click", Gesture::RightClick, {"down R", "up R"}},
        {"press inside, release outside", Gesture::PressInReleaseOut, {"down L", "up L"}},
    };
    for (const auto& [kindName, kind] : kinds) {
        for (const auto& g : gestures) {
            QStringList expected;
            for (const QString& line : g.expected)
                expected << "c:" + line;
            QTest::addRow("%s, %s", kindName, g.name) << kind << g.gesture << expected;
        }
    }
}

void TestUiEvents::mouseHandlerOrder()
{
    QFETCH(Kind, kind);
    QFETCH(Gesture, gesture);
    QFETCH(QStringList, expected);

    TestWindow w;
    Recorder rec;
    switch (kind) {
    case Kind::Label: {
        auto* c = place(new ui::Label(&w));
        c->setCaption("Accord");
        rec.watch(c, "c");
        break;
    }
    case Kind::Picture: {
        auto* c = new ui::Picture(&w);
        QImage img(kSpot.size(), QImage::Format_RGB32);
        img.fill(Qt::green);
        c->setImage(img);
        c->move(kSpot.topLeft());
        rec.watch(c, "c");
        break;
    }
    case Kind::Edit: {
        auto* c = place(new ui::Edit(&w));
        c->setText("texte");
        // The edit's own menu would open a modal loop on the right press.
        c->setContextMenuPolicy(Qt::NoContextMenu);
        rec.watch(c, "c");
        break;
    }
    case Kind::Grid: {
        auto* c = place(new ui::StringGrid(&w, 2, 2, 39, 14));
        rec.watch(c, "c");
        break;
    }
    }
    QVERIFY(w.showExposed());

    switch (gesture) {
    case Gesture::Click:
        w.click(kInside);
        break;
    case Gesture::DoubleClick:
        w.doubleClick(kInside);
        break;
    case Gesture::RightClick:
        w.click(kInside, Qt::RightButton);
        break;
    case Gesture::PressInReleaseOut:
        QTest::mousePress(w.handle(), Qt::LeftButton, {}, kInside);
        QTest::mouseMove(w.handle(), kOutside);
        QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, kOutside);
        break;
    }
    rec.lines.removeAll("c:move");
    QCOMPARE(rec.lines, expected);
}

void TestUiEvents::handlersGetControlCoordinatesAndShiftState()
{
    TestWindow w;
    auto* label = place(new ui::Label(&w));
    label->setCaption("Accord");
    Recorder rec;
    rec.watch(label, "label");
    QVERIFY(w.showExposed());

    const QPoint at = kSpot.topLeft() + QPoint(7, 12);
    QTest::mousePress(w.handle(), Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::mouseMove(w.handle(), kSpot.topLeft() + QPoint(20, 5));
    // The button is released far outside the control, above and left of it; the
    // control keeps the mouse until then.
    QTest::mouseMove(w.handle(), QPoint(10, 5));
    QTest::mouseRelease(w.handle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));

    QCOMPARE(rec.lines, QStringList({"label:down L", "label:move", "label:move", "label:up L"}));
    QCOMPARE(rec.points, QList<QPoint>({{7, 12}, {20, 5}, {-30, -25}, {-30, -25}}));
    QCOMPARE(rec.states[0], shift({ui::ShiftState::Left, ui::ShiftState::Shift}));
    QCOMPARE(rec.states[1], shift({ui::ShiftState::Left}));
    // Once released, the button is no longer down.
    QCOMPARE(rec.states[3], shift({ui::ShiftState::Shift}));
}

void TestUiEvents::disabledControlLetsMouseThrough()
{
    TestWindow w;
    auto* pic = new ui::Picture(&w);
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    pic->setImage(img);
    pic->move(20, 20);
    auto* label = new ui::Label(&w);   // created later: lies on top of the picture
    label->setGeometry(40, 40, 50, 16);
    label->setCaption("Accord");
    Recorder rec;
    rec.watch(pic, "pic");
    rec.watch(label, "label");
    QVERIFY(w.showExposed());
    const QPoint onLabel = label->pos() + QPoint(10, 7);

    w.click(onLabel);
    QCOMPARE(rec.lines, QStringList({"label:down L", "label:click", "label:up L"}));

    rec = Recorder{};
    rec.watch(pic, "pic");
    rec.watch(label, "label");
    ui::setControlEnabled(label, false);
    w.click(onLabel);
    QCOMPARE(rec.lines, QStringList({"pic:down L", "pic:click", "pic:up L"}));
    // The picture gets its own coordinates, not the label's.
    QCOMPARE(rec.points.first(), onLabel - pic->pos());
    w.click(onLabel, Qt::RightButton);
    QCOMPARE(rec.lines.mid(3), QStringList({"pic:down R", "pic:up R"}));

    rec.lines.clear();
    ui::setControlEnabled(label, true);
    w.click(onLabel);
    QCOMPARE(rec.lines, QStringList({"label:down L", "label:click", "label:up L"}));
}

void TestUiEvents::doubleClickReachesControlEnabledByFirstClick()
{
    // A template picture whose click enables the slot lying over it: a double click
    // on the disabled slot chooses the template with its first click and hands the
    // second press to the slot.
    TestWindow w;
    auto* pic = new ui::Picture(&w);
    QImage img(100, 60, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    pic->setImage(img);
    pic->move(20, 20);
    auto* slot = new ui::Label(&w);
    slot->setGeometry(40, 40, 50, 16);
    slot->setCaption("Accord");
    ui::setControlEnabled(slot, false);
    Recorder rec;
    rec.watch(pic, "pic");
    rec.watch(slot, "slot");
    pic->handlers().onClick = [&](QWidget*) {
        rec.lines << "pic:click";
        ui::setControlEnabled(slot, true);
    };
    QVERIFY(w.showExposed());

    w.doubleClick(slot->pos() + QPoint(10, 7));
    QCOMPARE(rec.lines, QStringList({"pic:down L", "pic:click", "pic:up L",
                                     "slot:dbl", "slot:down L double", "slot:up L"}));
    QCOMPARE(rec.points.last(), QPoint(10, 7));
}

void TestUiEvents::inputStateFollowsMouse()
{
    TestWindow w;
    QVERIFY(w.showExposed());
    ui::InputState& in = ui::InputState::instance();
    const QPoint a(30, 40), b(120, 90);

    QTest::mousePress(w.handle(), Qt::LeftButton, {}, a);
    QCOMPARE(in.globalPos(), w.handle()->mapToGlobal(a));
    QVERIFY(in.globalPos() != a);
    QCOMPARE(in.buttons(), Qt::MouseButtons(Qt::LeftButton));
    QVERIFY(in.leftButtonDown());

    QTest::mouseMove(w.handle(), b);
    QCOMPARE(in.globalPos(), w.handle()->mapToGlobal(b));
    QVERIFY(in.leftButtonDown());

    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, b);
    QCOMPARE(in.buttons(), Qt::MouseButtons());
    QVERIFY(!in.leftButtonDown());

    QTest::mousePress(w.handle(), Qt::RightButton, Qt::ShiftModifier, a);
    QCOMPARE(in.buttons(), Qt::MouseButtons(Qt::RightButton));
    QVERIFY(!in.leftButtonDown());
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QTest::mouseRelease(w.handle(), Qt::RightButton, {}, a);
    QCOMPARE(in.buttons(), Qt::MouseButtons());
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers());
}

void TestUiEvents::inputStateFollowsModifierKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::newRow("Shift") << Qt::Key_Shift << Qt::ShiftModifier;
    QTest::newRow("Ctrl") << Qt::Key_Control << Qt::ControlModifier;
    QTest::newRow("Alt") << Qt::Key_Alt << Qt::AltModifier;
}

void TestUiEvents::inputStateFollowsModifierKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifier, modifier);

    TestWindow w;
    QVERIFY(w.showActive());
    ui::InputState& in = ui::InputState::instance();

    // As on X11, a modifier key's own press carries the state from before it and
    // its release the state with it held.
    QTest::keyPress(w.handle(), key);
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers(modifier));
    QTest::keyRelease(w.handle(), key, modifier);
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers());

    // A mouse event with the key held reports it too.
    QTest::keyPress(w.handle(), key);
    QTest::mousePress(w.handle(), Qt::LeftButton, modifier, QPoint(10, 10));
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers(modifier));
    QTest::mouseRelease(w.handle(), Qt::LeftButton, modifier, QPoint(10, 10));
    QTest::keyRelease(w.handle(), key, modifier);
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers());
}

// The program lets the left button go while the user still holds it: the button
// reads as up once the events already queued are dispatched, and stays up through
// motion events that report it down, until the user releases it or presses again.
void TestUiEvents::leftButtonLetGoByTheProgram()
{
    TestWindow w;
    QVERIFY(w.showExposed());
    ui::InputState& in = ui::InputState::instance();
    const QPoint a(30, 40), b(120, 90);

    QTest::mousePress(w.handle(), Qt::LeftButton, {}, a);
    in.releaseLeftButton();
    QVERIFY(in.leftButtonDown());   // a loop started by this press still gets its pass
    QTRY_VERIFY(!in.leftButtonDown());
    QCOMPARE(in.leftReleasePos(), w.handle()->mapToGlobal(a));

    QTest::mouseMove(w.handle(), b);
    QVERIFY(!in.leftButtonDown());
    QCOMPARE(in.globalPos(), w.handle()->mapToGlobal(b));
    QCOMPARE(in.leftReleasePos(), w.handle()->mapToGlobal(a));

    // The user's own release, then a new press that counts again.
    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, b);
    QCOMPARE(in.leftReleasePos(), w.handle()->mapToGlobal(b));
    QTest::mousePress(w.handle(), Qt::LeftButton, {}, a);
    QVERIFY(in.leftButtonDown());
    QTest::mouseMove(w.handle(), b);
    QVERIFY(in.leftButtonDown());
    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, b);
    QVERIFY(!in.leftButtonDown());
}

QTEST_MAIN(TestUiEvents)
#include "tst_ui_events.moc"
