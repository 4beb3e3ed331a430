// The control layer driven the way a user drives it: every mouse press and key
// goes to the window, so Qt's own hit-testing, grabbing and double-click detection
// pick the control, and what the handlers see is what the window will see.
// Covers the order of mouse handlers, disabled controls letting the mouse through,
// the error guard, the edit box's typing limit and its exit, the combo box's change
// notification, the grid's cell lookup, button glyph transparency and the input
// state kept for the mover.

#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWindow>
#include <QtTest>

#include <stdexcept>

namespace {

// Maps each button to the one-letter tag that ends a recorded line. The "?" after the switch is
// returned only for a value outside the three enumerators.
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
    // One entry per handler call, in the order the window delivered them, so the tests compare
    // whole event sequences at once.
    QStringList lines;
    // Only downs, ups and left-button drags add entries, so index i lines up with the i-th of
    // those calls and not with the click and double-click lines.
    QList<QPoint> points;
    // Parallel to points: one ShiftState per down, up and recorded drag.
    QList<ui::ShiftState> states;

    // Installs all five mouse handlers on the control and replaces any it had. The lambdas capture
    // this, so the Recorder must outlive every event the control still receives.
    template <class C>
    void watch(C* control, const QString& name)
    {
        ui::Handlers& h = control->handlers();
        QWidget* self = control;
        // Tags the line with "(wrong sender)" when a handler is passed a widget other than the
        // watched one, so a wrong sender shows up in the compared lines without a separate check.
        auto from = [this, self, name](QWidget* sender) {
            return sender == self ? name : name + "(wrong sender)";
        };
        // The second press of a double click carries the Double flag, and the line gets " double"
        // to tell it apart from a first press.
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
        // Click and double-click calls get no coordinates, so they add a line but no point or
        // state.
        h.onClick = [=, this](QWidget* s) { lines << from(s) + ":click"; };
        h.onDblClick = [=, this](QWidget* s) { lines << from(s) + ":dbl"; };
    }
};

// ORs each flag into the bits of a default ShiftState. For example, {Left, Shift} gives a state
// with both bits set, and an empty list gives the default state.
ui::ShiftState shift(std::initializer_list<ui::ShiftState::Flag> flags)
{
    ui::ShiftState s;
    for (auto f : flags)
        s.bits |= f;
    return s;
}

// A top-level window placed away from the screen origin, so that window,
// control and global coordinates all differ.
class Window : public QWidget {
public:
    // Placed at (50, 40), so window coordinates and global coordinates differ in every test.
    explicit Window(QSize size = {300, 200})
    {
        resize(size);
        move(50, 40);
    }
    // Events go to the QWindow and not to a widget, so Qt's own hit-testing and mouse grab decide
    // which control receives them.
    QWindow* handle() { return windowHandle(); }

    // Returns false if the window is not exposed in time; callers wrap it in QVERIFY so the test
    // stops there.
    bool showExposed()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }
    // Used where keyboard focus matters, because key clicks reach only the focus widget of the
    // active window.
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    void click(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseClick(handle(), b, m, at);
    }
    void doubleClick(QPoint at) { QTest::mouseDClick(handle(), Qt::LeftButton, {}, at); }

    // Types through the window: '<' is Backspace, '^' is Ctrl+A, the rest are keys.
    void type(const QString& script)
    {
        // Each character is one key click, so "xy" gives two separate presses and two separate
        // notifications.
        for (QChar c : script) {
            if (c == u'<')
                QTest::keyClick(handle(), Qt::Key_Backspace);
            else if (c == u'^')
                QTest::keyClick(handle(), Qt::Key_A, Qt::ControlModifier);
            else
                QTest::keyClick(handle(), c.toLatin1());
        }
    }
};

QString describe(QRgb c)
{
    // Formats only red, green and blue as "(r, g, b)" for failure messages; alpha is dropped.
    return QString("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

enum class Kind { Label, Picture, Edit, Grid };
enum class Gesture { Click, DoubleClick, RightClick, PressInReleaseOut };

// Every kind of control placed at the same spot with the same size.
const QRect kSpot(40, 30, 80, 30);
const QPoint kInside(50, 37);     // (10, 7) in the control
// Lies right of and below kSpot (which ends at 120, 60) but still inside the default 300x200
// window, so the release reaches the window.
const QPoint kOutside(200, 150);

template <class C>
C* place(C* c)
{
    // Gives every control the same rectangle and returns the same pointer, so it can wrap the new
    // expression.
    c->setGeometry(kSpot);
    return c;
}

// One enumerator per exception shape the error guard must handle: the program's own error, with
// and without a trailing stop, a standard exception, and a thrown int.
enum class Thrown { UiError, UiErrorWithStop, RuntimeError, RuntimeErrorAccents, Int };

[[noreturn]] void throwKind(Thrown kind)
{
    switch (kind) {
    case Thrown::UiError: throw ui::Error(QStringLiteral("Fichier introuvable"));
    case Thrown::UiErrorWithStop: throw ui::Error(QStringLiteral("Impression annulée."));
    case Thrown::RuntimeError: throw std::runtime_error("Disque plein");
    case Thrown::RuntimeErrorAccents: throw std::runtime_error("Accès refusé");
    case Thrown::Int: throw 42;
    }
    // Reached only for a value outside the enum, because every case above throws.
    throw 0;
}

} // namespace

// Registering the enums lets QTest::addColumn and QFETCH carry them in data rows.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Thrown)

class TestUi : public QObject {
    Q_OBJECT

private:
    // Texts handed to the error sink during one test. They are cleared in init, so each test sees
    // only its own errors.
    QStringList errors_;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mouseHandlerOrder_data();
    void mouseHandlerOrder();
    void handlersGetControlCoordinatesAndShiftState();

    void disabledControlLetsMouseThrough();
    void doubleClickReachesControlEnabledByFirstClick();

    void errorBoxText_data();
    void errorBoxText();
    void handlerExceptionShowsOneErrorAndWindowGoesOn_data();
    void handlerExceptionShowsOneErrorAndWindowGoesOn();
    void exceptionsFromChangeAndExitAreCaught();

    void editTypingLimit_data();
    void editTypingLimit();
    void editExitOnlyWhenFocusMovesWithinWindow();

    void comboChangeComesFromTheUserOnly();

    void gridCellAt_data();
    void gridCellAt();
    void gridPressSetsCurrentCell();

    void speedButtonGlyphKeyColourIsTransparent();

    void inputStateFollowsMouse();
    void inputStateFollowsModifierKeys_data();
    void inputStateFollowsModifierKeys();
};

void TestUi::initTestCase()
{
    // Obtains the InputState singleton once before any test runs.
    ui::InputState::instance();
}

void TestUi::init()
{
    // The sink is replaced for every test and removed in cleanup. The lambda captures this, so the
    // sink must not outlive the test object.
    errors_.clear();
    ui::setErrorSink([this](const QString& text) { errors_ << text; });
    // Clears buttons and modifiers left over from the previous test, so the InputState checks
    // start from nothing held.
    ui::InputState::instance().reset();
}

void TestUi::cleanup()
{
    // Removes the sink before the next test installs its own.
    ui::setErrorSink(nullptr);
}

// ---------------------------------------------------------------- event order

void TestUi::mouseHandlerOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QStringList>("expected");

    // Four kinds times four gestures give sixteen rows, named for example "label, click".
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
    // Each expected line gets the "c:" prefix, because mouseHandlerOrder watches every control
    // under the name "c".
    for (const auto& [kindName, kind] : kinds) {
        for (const auto& g : gestures) {
            QStringList expected;
            for (const QString& line : g.expected)
                expected << "c:" + line;
            QTest::addRow("%s, %s", kindName, g.name) << kind << g.gesture << expected;
        }
    }
}

void TestUi::mouseHandlerOrder()
{
    QFETCH(Kind, kind);
    QFETCH(Gesture, gesture);
    QFETCH(QStringList, expected);

    // The controls are created with w as parent, so they go away with the window at the end of
    // each row.
    Window w;
    Recorder rec;
    switch (kind) {
    case Kind::Label: {
        auto* c = place(new ui::Label(&w));
        c->setCaption("Accord");
        rec.watch(c, "c");
        break;
    }
    case Kind::Picture: {
        // The picture gets no setGeometry; it has an image of kSpot's size and is only moved to
        // kSpot's corner.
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
    // Events are sent only after the window is exposed, because QTest window events before that
    // may not be delivered.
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
        // Press, move and release are sent one by one so the release lands outside the control
        // that took the press.
        QTest::mousePress(w.handle(), Qt::LeftButton, {}, kInside);
        QTest::mouseMove(w.handle(), kOutside);
        QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, kOutside);
        break;
    }
    // Only the press-in-release-out gesture produces a drag line, and that move is not part of the
    // order being checked.
    rec.lines.removeAll("c:move");
    QCOMPARE(rec.lines, expected);
}

void TestUi::handlersGetControlCoordinatesAndShiftState()
{
    Window w;
    auto* label = place(new ui::Label(&w));
    label->setCaption("Accord");
    Recorder rec;
    rec.watch(label, "label");
    QVERIFY(w.showExposed());

    // (47, 42) in the window is (7, 12) in the label, whose corner is at (40, 30).
    const QPoint at = kSpot.topLeft() + QPoint(7, 12);
    QTest::mousePress(w.handle(), Qt::LeftButton, Qt::ShiftModifier, at);
    // (60, 35) in the window gives (20, 5) in the label. This mouseMove carries no modifier, which
    // is why states[1] below lacks Shift.
    QTest::mouseMove(w.handle(), kSpot.topLeft() + QPoint(20, 5));
    // The button is released far outside the control, above and left of it; the
    // control keeps the mouse until then.
    QTest::mouseMove(w.handle(), QPoint(10, 5));
    // (10, 5) in the window is (10 - 40, 5 - 30) = (-30, -25) for the label. This is the value
    // both the second move and the up expect.
    QTest::mouseRelease(w.handle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));

    QCOMPARE(rec.lines, QStringList({"label:down L", "label:move", "label:move", "label:up L"}));
    QCOMPARE(rec.points, QList<QPoint>({{7, 12}, {20, 5}, {-30, -25}, {-30, -25}}));
    QCOMPARE(rec.states[0], shift({ui::ShiftState::Left, ui::ShiftState::Shift}));
    // Shift is gone here because the move event sent with it has no modifiers, while the left
    // button still counts as held.
    QCOMPARE(rec.states[1], shift({ui::ShiftState::Left}));
    // Once released, the button is no longer down.
    QCOMPARE(rec.states[3], shift({ui::ShiftState::Shift}));
}

// ---------------------------------------------------------------- disabled controls

void TestUi::disabledControlLetsMouseThrough()
{
    Window w;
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
    // (50, 47) is inside the label (40..90, 40..56) and inside the picture, which starts at (20,
    // 20) and carries a 100x60 image.
    const QPoint onLabel(50, 47);

    w.click(onLabel);
    QCOMPARE(rec.lines, QStringList({"label:down L", "label:click", "label:up L"}));

    // Empties all three lists before the label is disabled; the controls are watched again under
    // the same names.
    rec = Recorder{};
    rec.watch(pic, "pic");
    rec.watch(label, "label");
    ui::setControlEnabled(label, false);
    w.click(onLabel);
    QCOMPARE(rec.lines, QStringList({"pic:down L", "pic:click", "pic:up L"}));
    // The picture gets its own coordinates, not the label's.
    QCOMPARE(rec.points.first(), onLabel - QPoint(20, 20));
    // The picture's point for the left click was (50 - 20, 47 - 20) = (30, 27). With the label
    // disabled, the right click also goes to the picture and, as on any control, gives no click.
    w.click(onLabel, Qt::RightButton);
    // Skips the three lines from the left click that are already checked.
    QCOMPARE(rec.lines.mid(3), QStringList({"pic:down R", "pic:up R"}));

    // Only the lines are cleared; the points are not checked again.
    rec.lines.clear();
    ui::setControlEnabled(label, true);
    w.click(onLabel);
    QCOMPARE(rec.lines, QStringList({"label:down L", "label:click", "label:up L"}));
}

void TestUi::doubleClickReachesControlEnabledByFirstClick()
{
    // A template picture whose click enables the slot lying over it: a double click
    // on the disabled slot chooses the template with its first click and hands the
    // second press to the slot.
    Window w;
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
    // Replaces the picture's recorded onClick with one that also enables the slot, so the second
    // press finds an enabled control on top.
    pic->handlers().onClick = [&](QWidget*) {
        rec.lines << "pic:click";
        ui::setControlEnabled(slot, true);
    };
    QVERIFY(w.showExposed());

    // The first press and click go to the picture, which enables the slot; the second press then
    // goes to the slot as a double click.
    w.doubleClick(QPoint(50, 47));
    QCOMPARE(rec.lines, QStringList({"pic:down L", "pic:click", "pic:up L",
                                     "slot:dbl", "slot:down L double", "slot:up L"}));
    // The last recorded point is the slot's double press: (50 - 40, 47 - 40) = (10, 7).
    QCOMPARE(rec.points.last(), QPoint(10, 7));
}

// ---------------------------------------------------------------- error guard

void TestUi::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    // The rows follow one rule: a full stop is appended when the last character's code is above
    // '.'. For example, '!', ')' and the line break are below it and get nothing, '/' and 'à' are
    // above it and get one, and an empty message stays empty.
    QTest::newRow("plain") << "abc" << "abc.";
    QTest::newRow("full stop") << "abc." << "abc.";
    QTest::newRow("'!' is below '.'") << "abc!" << "abc!";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("')' is below '.'") << "fin)" << "fin)";
    QTest::newRow("'/' is above '.'") << "x/" << "x/.";
    QTest::newRow("accented letter") << "déjà" << "déjà.";
    QTest::newRow("line break at end") << "ligne\n" << "ligne\n";
}

void TestUi::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(ui::errorBoxText(message), expected);
}

void TestUi::handlerExceptionShowsOneErrorAndWindowGoesOn_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program error") << Thrown::UiError << "Fichier introuvable.";
    QTest::newRow("program error ending in a stop") << Thrown::UiErrorWithStop
                                                    << "Impression annulée.";
    QTest::newRow("standard exception") << Thrown::RuntimeError << "Disque plein.";
    QTest::newRow("standard exception, accents") << Thrown::RuntimeErrorAccents
                                                 << "Accès refusé.";
    // A thrown int still produces exactly one error, with an empty text.
    QTest::newRow("foreign exception") << Thrown::Int << "";
}

void TestUi::handlerExceptionShowsOneErrorAndWindowGoesOn()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, expected);

    Window w;
    auto* bad = new ui::Label(&w);
    bad->setGeometry(10, 10, 60, 16);
    auto* good = new ui::Label(&w);
    good->setGeometry(10, 50, 60, 16);
    // Clicking this label throws from its handler inside the event loop; the guard must catch it
    // there for the test to continue.
    bad->handlers().onClick = [thrown](QWidget*) { throwKind(thrown); };
    int goodClicks = 0;
    good->handlers().onClick = [&](QWidget*) { ++goodClicks; };
    QVERIFY(w.showExposed());

    w.click(QPoint(20, 15));
    // One error text per exception, already passed through the same full-stop rule as
    // errorBoxText.
    QCOMPARE(errors_, QStringList{expected});

    // The other label still receives its click after the exception.
    w.click(QPoint(20, 55));
    QCOMPARE(goodClicks, 1);
    // The guard is not used up by the first exception.
    w.click(QPoint(20, 15));
    // The same exception produces a second identical entry.
    QCOMPARE(errors_, QStringList({expected, expected}));
}

void TestUi::exceptionsFromChangeAndExitAreCaught()
{
    Window w;
    auto* edit = new ui::Edit(&w);
    edit->setGeometry(10, 10, 120, 20);
    auto* combo = new ui::ComboBox(&w);
    combo->setGeometry(10, 50, 150, 22);
    edit->handlers().onExit = [](QWidget*) { throw ui::Error("Sortie impossible"); };
    combo->handlers().onChange = [](QWidget*) { throw ui::Error("Choix impossible"); };
    QVERIFY(w.showActive());

    // (20, 20) falls inside the edit at 10..130, 10..30, and the click gives it focus.
    w.click(QPoint(20, 20));
    QTRY_VERIFY(edit->hasFocus());
    // Tab moves focus to the combo. The edit's onExit throws on the way, and the focus move still
    // completes.
    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(combo->hasFocus());
    QCOMPARE(errors_, QStringList{"Sortie impossible."});

    // One typed character calls onChange once, and that call throws.
    w.type("a");
    QCOMPARE(errors_, QStringList({"Sortie impossible.", "Choix impossible."}));
    // Typing goes on after the failed notification.
    w.type("b");
    // Both characters are in the combo's text even though each notification failed, and each one
    // added an error, making three.
    QCOMPARE(combo->text(), QString("ab"));
    QCOMPARE(errors_.size(), 3);
}

// ---------------------------------------------------------------- Edit

void TestUi::editTypingLimit_data()
{
    QTest::addColumn<QString>("programText");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // The limit is 7 in every row. Ten keys on empty text keep only the first seven.
    QTest::newRow("typing stops at the limit") << "" << "abcdefghij" << "abcdefg";
    // The three program characters plus four typed ones make exactly seven, so all are accepted.
    QTest::newRow("typing up to the limit") << "Eb7" << "9/Bb" << "Eb79/Bb";
    // Program text of nine characters is already over the limit, so any typed character is
    // refused.
    QTest::newRow("long program text refuses a key") << "Eb79/Bb12" << "x" << "Eb79/Bb12";
    QTest::newRow("long program text, Backspace works") << "Eb79/Bb12" << "<" << "Eb79/Bb1";
    // One Backspace leaves eight characters, which is still over seven, so the x is refused.
    QTest::newRow("still above the limit after Backspace") << "Eb79/Bb12" << "<x" << "Eb79/Bb1";
    // Three Backspaces leave six characters, so x makes seven and y is refused.
    QTest::newRow("typing again once below the limit") << "Eb79/Bb12" << "<<<xy" << "Eb79/Bx";
    // Ctrl+A selects all, so x replaces seven characters with one and y makes two.
    QTest::newRow("replacing everything at the limit") << "Eb79/Bb" << "^xy" << "xy";
}

void TestUi::editTypingLimit()
{
    QFETCH(QString, programText);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    Window w;
    auto* edit = new ui::Edit(&w);
    edit->setGeometry(10, 10, 200, 20);
    // The limit is set before the text to show that setText ignores it.
    edit->setTypingLimit(7);
    edit->setText(programText);
    QCOMPARE(edit->text(), programText);   // the program's text is never cut
    QVERIFY(w.showActive());

    w.click(QPoint(20, 20));
    QTRY_VERIFY(edit->hasFocus());
    // End puts the cursor after the program text, so typed keys append and Backspace removes from
    // the end.
    QTest::keyClick(w.handle(), Qt::Key_End);
    w.type(keys);
    QCOMPARE(edit->text(), expected);

    // Text set by the program after typing is not cut either.
    edit->setText("Eb79/Bb12");
    QCOMPARE(edit->text(), QString("Eb79/Bb12"));
}

void TestUi::editExitOnlyWhenFocusMovesWithinWindow()
{
    Window w;
    auto* first = new ui::Edit(&w);
    first->setGeometry(10, 10, 120, 20);
    auto* second = new ui::Edit(&w);
    second->setGeometry(10, 40, 120, 20);
    auto* label = new ui::Label(&w);
    label->setGeometry(10, 80, 60, 16);
    label->setCaption("Accord");
    QStringList exits;
    first->handlers().onExit = [&](QWidget*) { exits << "first"; };
    second->handlers().onExit = [&](QWidget*) { exits << "second"; };
    QVERIFY(w.showActive());

    w.click(QPoint(20, 20));
    QTRY_VERIFY(first->hasFocus());
    // Forgets whatever the first focus change recorded, so the counting starts from the edit
    // already holding focus.
    exits.clear();

    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(second->hasFocus());
    // Tab away from the first edit gives exactly one exit, for that edit.
    QCOMPARE(exits, QStringList{"first"});

    // Clicking back into the first edit makes the second one exit.
    w.click(QPoint(20, 20));
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(exits, QStringList({"first", "second"}));

    // A label takes no focus: clicking it leaves the edit where it was.
    w.click(QPoint(20, 85));
    QVERIFY(first->hasFocus());
    QCOMPARE(exits.size(), 2);

    // Another window taking over and giving back the focus is no exit.
    QWidget other;
    // A separate top-level window that takes activation away from w.
    other.resize(100, 100);
    other.move(400, 300);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!first->hasFocus());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(first->hasFocus());
    // Losing focus to the other window and getting it back added no exit, so the count stays at
    // two.
    QCOMPARE(exits.size(), 2);

    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(second->hasFocus());
    // A focus move inside the window counts again after the round trip through the other window.
    QCOMPARE(exits, QStringList({"first", "second", "first"}));
}

// ---------------------------------------------------------------- ComboBox

void TestUi::comboChangeComesFromTheUserOnly()
{
    Window w;
    auto* combo = new ui::ComboBox(&w);
    combo->setGeometry(10, 10, 160, 22);
    combo->addItems({"1 ligne de mesures", "2 lignes de mesures", "3 lignes de mesures"});
    QStringList seen;   // the text as each onChange saw it
    combo->handlers().onChange = [&](QWidget* sender) {
        seen << static_cast<ui::ComboBox*>(sender)->text();
    };
    // Text that is not among the items is kept as set, and it gives no onChange.
    combo->setText("8 lignes de mesures");
    QCOMPARE(combo->text(), QString("8 lignes de mesures"));
    QVERIFY(w.showActive());

    w.click(QPoint(20, 20));
    QTRY_VERIFY(combo->hasFocus());
    // setText while the combo has focus still gives no onChange.
    combo->setText("7 lignes");
    QVERIFY(seen.isEmpty());

    QTest::keyClick(w.handle(), Qt::Key_End);
    w.type("xy");
    // Each key gives one onChange, which already sees the text including that key.
    QCOMPARE(seen, QStringList({"7 lignesx", "7 lignesxy"}));

    seen.clear();
    // Down and Up each choose an item and give one onChange, which sees the chosen item's text.
    QTest::keyClick(w.handle(), Qt::Key_Down);
    QCOMPARE(seen, QStringList{"2 lignes de mesures"});
    QTest::keyClick(w.handle(), Qt::Key_Up);
    QCOMPARE(seen, QStringList({"2 lignes de mesures", "1 ligne de mesures"}));

    combo->setText("5 lignes de mesures");
    // Program text set after user changes still adds no entry.
    QCOMPARE(seen.size(), 2);
}

// ---------------------------------------------------------------- StringGrid

void TestUi::gridCellAt_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("cell");
    // Cells are 62x15 with a one-pixel grid line after each, so columns step by 63 and rows by 16.
    // Every in-grid row expects (x / 63, y / 16) in integer division; for example, (62, 0) gives 0
    // and (63, 0) gives 1.
    QTest::newRow("origin") << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("last pixel of the first cell") << QPoint(61, 0) << QPoint(0, 0);
    QTest::newRow("grid line belongs to the left cell") << QPoint(62, 0) << QPoint(0, 0);
    QTest::newRow("first pixel of the second cell") << QPoint(63, 0) << QPoint(1, 0);
    QTest::newRow("grid line belongs to the cell above") << QPoint(0, 15) << QPoint(0, 0);
    QTest::newRow("first pixel of the second row") << QPoint(0, 16) << QPoint(0, 1);
    QTest::newRow("crossing of grid lines") << QPoint(62, 15) << QPoint(0, 0);
    // 1511 / 63 = 23 and 143 / 16 = 8: the last of 24 columns and 9 rows.
    QTest::newRow("last cell, last line") << QPoint(1511, 143) << QPoint(23, 8);
    // 24 * 63 = 1512 and 9 * 16 = 144, so the pixel column at x = 1512 and the row at y = 144
    // belong to no cell.
    QTest::newRow("right strip") << QPoint(1512, 0) << QPoint(-1, -1);
    QTest::newRow("bottom strip") << QPoint(0, 144) << QPoint(-1, -1);
    QTest::newRow("bottom right corner") << QPoint(1512, 144) << QPoint(-1, -1);
    // Points left of or above the grid also give (-1, -1).
    QTest::newRow("left of the grid") << QPoint(-1, 5) << QPoint(-1, -1);
    QTest::newRow("above the grid") << QPoint(5, -1) << QPoint(-1, -1);
}

void TestUi::gridCellAt()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, cell);
    // No parent and no show: cellAt is checked on the bare widget. The 1513x145 size covers every
    // cell plus the one-pixel strips at the right and bottom.
    ui::StringGrid grid(nullptr, 24, 9, 62, 15);
    grid.resize(1513, 145);
    QCOMPARE(grid.cellAt(at.x(), at.y()), cell);
}

void TestUi::gridPressSetsCurrentCell()
{
    // 1530 pixels wide, so the 1513-pixel grid at x = 8 fits inside the window.
    Window w(QSize(1530, 200));
    auto* grid = new ui::StringGrid(&w, 24, 9, 62, 15);
    grid->setGeometry(8, 34, 1513, 145);
    QList<QPoint> downs;
    grid->handlers().onMouseDown = [&](QWidget*, ui::MouseButton, ui::ShiftState, int x, int y) {
        downs << QPoint(x, y);
    };
    QVERIFY(w.showExposed());
    const QPoint origin = grid->pos();

    // (5 * 63 + 10, 3 * 16 + 5) = (325, 53) in the grid falls in cell (5, 3).
    w.click(origin + QPoint(5 * 63 + 10, 3 * 16 + 5));
    QCOMPARE(grid->currentCell(), QPoint(5, 3));

    // The strips beyond the last column and row are no cell: the handler still
    // hears the press, the current cell stays.
    w.click(origin + QPoint(1512, 20));
    // Clicking x = 1512 lands in the right strip, so the current cell keeps the value from the
    // previous press.
    QCOMPARE(grid->currentCell(), QPoint(5, 3));
    w.click(origin + QPoint(100, 144));
    QCOMPARE(grid->currentCell(), QPoint(5, 3));
    // The handler got all three presses in grid coordinates, including the two in the strips.
    QCOMPARE(downs, QList<QPoint>({{5 * 63 + 10, 3 * 16 + 5}, {1512, 20}, {100, 144}}));

    // A right press also moves the current cell, here to the last one.
    w.click(origin + QPoint(1511, 143), Qt::RightButton);
    QCOMPARE(grid->currentCell(), QPoint(23, 8));
    // A press on the crossing of grid lines selects the cell to its upper left.
    w.click(origin + QPoint(62, 15));
    QCOMPARE(grid->currentCell(), QPoint(0, 0));
}

// ---------------------------------------------------------------- SpeedButton

void TestUi::speedButtonGlyphKeyColourIsTransparent()
{
    const QRgb key = qRgb(128, 128, 0);
    // Differs from the key colour by one in blue; the loop below expects it drawn as it is.
    const QRgb nearKey = qRgb(128, 128, 1);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);

    // Key colour around a red square, a key-coloured line through the square (not
    // connected to the corner), a pixel one step away from the key colour, and a
    // white top-left corner.
    QImage glyph(16, 16, QImage::Format_RGB32);
    // Every key-coloured pixel must show the panel, including the column x == 8 that the red
    // square cuts off from the border. The white pixel at (0, 0) must stay white, which means the
    // key is not read from the top-left pixel.
    glyph.fill(key);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            glyph.setPixel(x, y, x == 8 ? key : red);
    glyph.setPixel(2, 2, nearKey);
    glyph.setPixel(0, 0, white);

    // The panel is black, so transparent glyph pixels should show black.
    ui::Panel panel(nullptr, Qt::black);
    panel.resize(40, 40);
    auto* button = new ui::SpeedButton(&panel);
    button->setGeometry(6, 6, 24, 24);   // the glyph is centred: it starts at (4, 4)
    button->setGlyph(glyph);

    // The image is filled with blue first, so a pixel left unpainted shows blue and not the
    // expected black.
    QImage shot(panel.size(), QImage::Format_RGB32);
    shot.setDevicePixelRatio(1);
    shot.fill(Qt::blue);
    panel.render(&shot);

    // The glyph's top-left pixel is at (6, 6) + (4, 4) = (10, 10) in the panel.
    const QPoint at = button->pos() + QPoint(4, 4);
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb src = glyph.pixel(x, y);
            // Key pixels expect the black panel; every other pixel expects its own colour.
            const QRgb want = src == key ? black : src;
            const QRgb got = shot.pixel(at + QPoint(x, y));
            // Stops at the first wrong pixel and names its glyph coordinates and both colours.
            if (got != want)
                QFAIL(qPrintable(QString("glyph pixel (%1, %2) shows %3, expected %4")
                                     .arg(x).arg(y).arg(describe(got), describe(want))));
        }
    }
    // The source picture is left as it was.
    QCOMPARE(glyph.pixel(0, 15), key);
}

// ---------------------------------------------------------------- InputState

void TestUi::inputStateFollowsMouse()
{
    Window w;
    QVERIFY(w.showExposed());
    ui::InputState& in = ui::InputState::instance();
    // Two points in window coordinates; the window's offset from the screen origin makes them
    // differ from the global ones.
    const QPoint a(30, 40), b(120, 90);

    QTest::mousePress(w.handle(), Qt::LeftButton, {}, a);
    // The press alone updates the global position, mapped through the window handle to screen
    // coordinates.
    QCOMPARE(in.globalPos(), w.handle()->mapToGlobal(a));
    QVERIFY(in.globalPos() != a);
    QCOMPARE(in.buttons(), Qt::MouseButtons(Qt::LeftButton));
    QVERIFY(in.leftButtonDown());

    QTest::mouseMove(w.handle(), b);
    QCOMPARE(in.globalPos(), w.handle()->mapToGlobal(b));
    // The button still counts as held during the drag, with no new press.
    QVERIFY(in.leftButtonDown());

    QTest::mouseRelease(w.handle(), Qt::LeftButton, {}, b);
    // The release clears the buttons, and leftButtonDown follows.
    QCOMPARE(in.buttons(), Qt::MouseButtons());
    QVERIFY(!in.leftButtonDown());

    // The modifiers come from the mouse event itself, so Shift shows up without any key event.
    QTest::mousePress(w.handle(), Qt::RightButton, Qt::ShiftModifier, a);
    QCOMPARE(in.buttons(), Qt::MouseButtons(Qt::RightButton));
    QVERIFY(!in.leftButtonDown());
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QTest::mouseRelease(w.handle(), Qt::RightButton, {}, a);
    QCOMPARE(in.buttons(), Qt::MouseButtons());
    // The release carries no modifier, so the state drops Shift.
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers());
}

void TestUi::inputStateFollowsModifierKeys_data()
{
    // Each row pairs a modifier key with the flag the state must report while it is held.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::newRow("Shift") << Qt::Key_Shift << Qt::ShiftModifier;
    QTest::newRow("Ctrl") << Qt::Key_Control << Qt::ControlModifier;
    QTest::newRow("Alt") << Qt::Key_Alt << Qt::AltModifier;
}

void TestUi::inputStateFollowsModifierKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifier, modifier);

    Window w;
    QVERIFY(w.showActive());
    ui::InputState& in = ui::InputState::instance();

    // As on X11, a modifier key's own press carries the state from before it and
    // its release the state with it held.
    QTest::keyPress(w.handle(), key);
    // The press event carries no modifier, yet the state already reports it. The release below
    // carries it, yet the state must report none.
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers(modifier));
    QTest::keyRelease(w.handle(), key, modifier);
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers());

    // A mouse event with the key held reports it too.
    QTest::keyPress(w.handle(), key);
    // A mouse press that carries the modifier keeps the state at just that modifier.
    QTest::mousePress(w.handle(), Qt::LeftButton, modifier, QPoint(10, 10));
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers(modifier));
    QTest::mouseRelease(w.handle(), Qt::LeftButton, modifier, QPoint(10, 10));
    QTest::keyRelease(w.handle(), key, modifier);
    // After the key's release the state is empty again.
    QCOMPARE(in.modifiers(), Qt::KeyboardModifiers());
}

// Creates the application and runs every private slot; data rows run one at a time, each between
// init and cleanup.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
