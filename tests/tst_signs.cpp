// The movable signs and text labels on the window: moving them with the mouse, the
// drop rule, the double-click return, and stamping what lies over a template.
#include "mover/JControl.h"
#include "sheet/Geometry.h"
#include "sheet/Signs.h"
#include "tests/support/Scripted.h"
#include "ui/Cursors.h"
#include "ui/InputState.h"

#include <QTest>
#include <QTimer>

using testing::centreOf;
using testing::Fixture;

namespace {

// Presses on `from`, moves to `to` by way of the midpoint and releases there,
// at a user's pace.
void moveItem(Fixture& f, const QPoint& from, const QPoint& to)
{
    f.drag(from, {(from + to) / 2, to});
    QVERIFY(!ui::InputState::instance().leftButtonDown());
}

// A double click on an item as a user makes it: the first press starts a move
// that the user's release ends; the second press is the double click, whose move
// must end by itself. False when a safety release had to end it.
bool doubleClickItem(Fixture& f, const QPoint& at)
{
    QTimer::singleShot(0, [&f, at] { f.release(at); });
    f.press(at);
    bool rescued = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        rescued = true;
        f.release(at);
    });
    safety.start(2000);
    f.secondPress(at);
    safety.stop();
    f.release(at);
    return !rescued;
}

} // namespace

class TestSigns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dropRule_data();
    void dropRule();
    void windowMoverSettings();
    void signFollowsThePointerAndStays();
    void dropRuleThroughTheWindow_data();
    void dropRuleThroughTheWindow();
    void movingABarAppliesTheRuleToAllSmallItems();
    void rightButtonMovesNothing();
    void doubleClickSendsHome_data();
    void doubleClickSendsHome();
    void moveAfterDoubleClickEndsWithoutTheUsersRelease();
    void moveAfterDoubleClickEndsWhileTheButtonIsHeld_data();
    void moveAfterDoubleClickEndsWhileTheButtonIsHeld();
    void doubleClickWaitingBehindTheFirstMove_data();
    void doubleClickWaitingBehindTheFirstMove();
    void quickDragsLandWhereReleased_data();
    void quickDragsLandWhereReleased();
    void stampCarriesWhatLiesOverTheTemplate();
};

void TestSigns::dropRule_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("focus");
    QTest::newRow("on the sheet") << QPoint(500, 600) << 220 << true;
    QTest::newRow("on the template row") << QPoint(500, 230) << 230 << true;
    QTest::newRow("top exactly 307") << QPoint(500, 307) << 307 << true;
    QTest::newRow("top 308") << QPoint(500, 308) << 220 << true;
    QTest::newRow("in the panel") << QPoint(1300, 900) << 376 << false;
    QTest::newRow("on the boundary") << QPoint(1025, 900) << 900 << false;
    QTest::newRow("beyond the left edge") << QPoint(-40, 1200) << 220 << true;
}

void TestSigns::dropRule()
{
    QFETCH(QPoint, pos);
    QFETCH(int, top);
    QFETCH(bool, focus);
    const sheet::DropOutcome out = sheet::dropRule(pos, 376);
    QCOMPARE(out.top, top);
    QCOMPARE(out.focusPalette, focus);
}

void TestSigns::windowMoverSettings()
{
    Fixture f;
    TJControl& m = *testing::parts(*f.form).JControl1;
    QCOMPARE(m.MRAction(), TMRAction::aMove);
    QCOMPARE(m.MoveCombiKey(), TCombiKey::cNone);
    QCOMPARE(m.ResizeCombiKey(), TCombiKey::cAlt);
    QCOMPARE(m.MoveCursor(), ui::crDrag);
    QCOMPARE(m.ResizeCursors().SizeNESW(), ui::crNo);
    QCOMPARE(m.ResizeCursors().SizeNWSE(), ui::crNo);
    QCOMPARE(m.ResizeCursors().SizeNS(), ui::crNo);
    QCOMPARE(m.ResizeCursors().SizeWE(), ui::crNo);
    QVERIFY(bool(m.OnAfterMoveCtrl));
}

void TestSigns::signFollowsThePointerAndStays()
{
    Fixture f;
    QWidget* bar = testing::parts(*f.form).BarG;
    const QPoint grip(3, 40);
    moveItem(f, bar->pos() + grip, QPoint(22, 207) + grip);
    QCOMPARE(bar->pos(), QPoint(22, 207));
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    // A bar dropped on the sheet stays there too.
    moveItem(f, bar->pos() + grip, QPoint(600, 700) + grip);
    QCOMPARE(bar->pos(), QPoint(600, 700));
}

void TestSigns::dropRuleThroughTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<bool>("paletteFocused");
    QTest::newRow("label on the sheet") << "Sup2" << QPoint(500, 600) << QPoint(500, 220) << true;
    QTest::newRow("small item in the panel") << "fois1" << QPoint(1300, 900) << QPoint(1300, 376) << false;
    QTest::newRow("left exactly 1025") << "Intro" << QPoint(1025, 700) << QPoint(1025, 700) << false;
    QTest::newRow("above the sheet") << "C1" << QPoint(300, 250) << QPoint(300, 250) << true;
}

void TestSigns::dropRuleThroughTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QPoint, to);
    QFETCH(QPoint, expected);
    QFETCH(bool, paletteFocused);
    Fixture f;
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    testing::parts(*f.form).Edit0->setFocus();
    QWidget* w = f.form->findChild<QWidget*>(name);
    const QPoint grip(2, 2);
    moveItem(f, w->pos() + grip, to + grip);
    QCOMPARE(w->pos(), expected);
    QCOMPARE(QApplication::focusWidget() == testing::parts(*f.form).SGOr, paletteFocused);
}

void TestSigns::movingABarAppliesTheRuleToAllSmallItems()
{
    Fixture f;
    testing::parts(*f.form).Intro->move(300, 500);
    testing::parts(*f.form).fois4->move(1200, 950);
    testing::parts(*f.form).TL->move(1025, 600);
    moveItem(f, testing::parts(*f.form).BarD->pos() + QPoint(5, 5), QPoint(1300, 600));
    QCOMPARE(testing::parts(*f.form).BarD->pos(), QPoint(1295, 595));
    QCOMPARE(testing::parts(*f.form).Intro->pos(), QPoint(300, 220));
    QCOMPARE(testing::parts(*f.form).fois4->pos(), QPoint(1200, 394));
    QCOMPARE(testing::parts(*f.form).TL->pos(), QPoint(1025, 600));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(*f.form).SGOr));
}

void TestSigns::rightButtonMovesNothing()
{
    Fixture f;
    QWidget* s = testing::parts(*f.form).S1;
    const QPoint start = s->pos();
    f.press(start + QPoint(3, 3), Qt::RightButton);
    f.move(QPoint(400, 400));
    f.release(QPoint(400, 400), Qt::RightButton);
    QCOMPARE(s->pos(), start);
}

void TestSigns::doubleClickSendsHome_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("expected");   // after a double click at (300, 207)
    for (const sheet::Item& r : sheet::items) {
        // Bars stay on the row they are double-clicked at; small items go to their home row.
        const QPoint expected(r.returnsHome ? r.home.x() : 300, r.small() ? r.home.y() : 207);
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << expected;
    }
}

void TestSigns::doubleClickSendsHome()
{
    QFETCH(QString, name);
    QFETCH(QPoint, expected);
    Fixture f;
    QWidget* w = f.form->findChild<QWidget*>(name);
    auto* label = dynamic_cast<ui::Edit*>(w);
    if (label)
        label->setText(QStringLiteral("Fine"));
    w->move(300, 207);
    QVERIFY(doubleClickItem(f, w->pos() + QPoint(2, 2)));
    QCOMPARE(w->pos(), expected);
    if (label)
        QCOMPARE(label->text(), QStringLiteral("texte"));
    QVERIFY(!f.pointer.warps.isEmpty());
    QCOMPARE(f.pointer.warps.last(), sheet::ParkingPoint);
    QCOMPARE(f.pointer.warps.size(), name == "BarG3" ? 2 : 1);
    QCOMPARE(ui::screenCursor(), ui::crDefault);
}

void TestSigns::moveAfterDoubleClickEndsWithoutTheUsersRelease()
{
    Fixture f;
    QWidget* w = testing::parts(*f.form).fois3;
    w->move(200, 250);   // where the drop rule leaves it
    QVERIFY(doubleClickItem(f, w->pos() + QPoint(5, 5)));
    QCOMPARE(w->pos(), QPoint(1404, 394));
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    QVERIFY(!ui::InputState::instance().leftButtonDown());
}

void TestSigns::moveAfterDoubleClickEndsWhileTheButtonIsHeld_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("home");
    QTest::addColumn<QPoint>("drift");   // how far the held button goes after the second press
    QTest::newRow("small item") << "Intro" << QPoint(300, 250) << QPoint(1392, 347) << QPoint(40, 0);
    QTest::newRow("bar on a template edge") << "BarD" << QPoint(151, 207) << QPoint(1169, 207) << QPoint(-40, 30);
    QTest::newRow("text label") << "Sup2" << QPoint(500, 220) << QPoint(1234, 412) << QPoint(0, 40);
}

// The user keeps the second press of the double click held and moves on: the move
// that press started has already ended, so the item stays home, and no drag
// cursor is left while the button is still down.
void TestSigns::moveAfterDoubleClickEndsWhileTheButtonIsHeld()
{
    QFETCH(QString, name);
    QFETCH(QPoint, start);
    QFETCH(QPoint, home);
    QFETCH(QPoint, drift);
    Fixture f;
    QWidget* w = f.form->findChild<QWidget*>(name);
    w->move(start);
    const QPoint at = centreOf(w);

    f.queue([&] { f.release(at); });
    f.press(at);
    QVERIFY(f.waitForQueue());
    QPoint whileHeld;
    ui::TCursor cursorWhileHeld = ui::crDrag;
    f.queue([&] { f.move(at + drift / 2); });
    f.queue([&] { f.move(at + drift); });
    f.queue([&] {
        whileHeld = w->pos();
        cursorWhileHeld = ui::screenCursor();
    });
    f.queue([&] { f.release(at + drift); });
    f.secondPress(at);
    QVERIFY(f.waitForQueue());

    QCOMPARE(whileHeld, home);
    QCOMPARE(cursorWhileHeld, ui::crDefault);
    QCOMPARE(w->pos(), home);
    QCOMPARE(f.pointer.warps.last(), sheet::ParkingPoint);
    QVERIFY(!ui::InputState::instance().leftButtonDown());
}

void TestSigns::doubleClickWaitingBehindTheFirstMove_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("home");
    QTest::newRow("bar over a template") << "BarG2" << QPoint(153, 207) << QPoint(1052, 207);
    QTest::newRow("small item on the template row") << "Intro" << QPoint(60, 220) << QPoint(1392, 347);
}

// A quick double click on a program slower than the user: the first release and
// the second press already wait when the move of the first press next looks at
// its input, and are handled in that move's dispatch. The second press must still
// reach the item, which goes home with the pointer parked, and the first move,
// ended at the release before, must not take the item back.
void TestSigns::doubleClickWaitingBehindTheFirstMove()
{
    QFETCH(QString, name);
    QFETCH(QPoint, start);
    QFETCH(QPoint, home);
    Fixture f;
    QWidget* w = f.form->findChild<QWidget*>(name);
    w->move(start);
    const QPoint at = w->pos() + QPoint(5, 5);

    f.queue([&] {
        f.release(at);
        f.secondPress(at);
    });
    f.queue([&] { f.release(at); });
    f.press(at);
    QVERIFY(f.waitForQueue());

    QCOMPARE(w->pos(), home);
    QCOMPARE(f.pointer.warps, QList<QPoint>{sheet::ParkingPoint});
    QCOMPARE(ui::screenCursor(), ui::crDefault);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QVERIFY(!ui::InputState::instance().leftButtonDown());
}

void TestSigns::quickDragsLandWhereReleased_data()
{
    QTest::addColumn<int>("steps");   // motions before the one that comes with the release
    QTest::newRow("one jump and the release") << 0;
    QTest::newRow("quick motions, the last one with the release") << 3;
}

// A burst of quick drags, each ending with its last motion and its release arriving
// together: every item lands where it was let go.
void TestSigns::quickDragsLandWhereReleased()
{
    QFETCH(int, steps);
    Fixture f;
    TForm1& w = *f.form;
    const QList<std::pair<QWidget*, QPoint>> drops = {
        {testing::parts(w).Intro, {40, 212}}, {testing::parts(w).BarD, {22, 207}}, {testing::parts(w).fois2, {300, 230}},
        {testing::parts(w).BarG3, {700, 600}}, {testing::parts(w).S1, {1250, 347}}, {testing::parts(w).Sup, {600, 250}},
    };
    const QPoint grip(3, 3);
    for (const auto& [item, to] : drops) {
        const QPoint from = item->pos() + grip;
        QList<QPoint> path;
        for (int i = 1; i <= steps; ++i)
            path << from + (to + grip - from) * i / (steps + 1);
        path << to + grip;
        f.flick(from, path);
    }
    for (const auto& [item, to] : drops)
        QCOMPARE(item->pos(), to);
    QCOMPARE(ui::screenCursor(), ui::crDefault);
}

void TestSigns::stampCarriesWhatLiesOverTheTemplate()
{
    Fixture f;
    TForm1& w = *f.form;
    f.click(centreOf(testing::parts(w).Img1));                     // template 1, its slot still disabled
    f.doubleClick(centreOf(testing::parts(w).Ed1));                // the typed chord
    moveItem(f, testing::parts(w).BarG->pos() + QPoint(1, 40), QPoint(22, 207) + QPoint(1, 40));
    moveItem(f, testing::parts(w).Intro->pos() + QPoint(2, 2), QPoint(40, 212) + QPoint(2, 2));
    QCOMPARE(testing::parts(w).BarG->pos(), QPoint(22, 207));
    QCOMPARE(testing::parts(w).Intro->pos(), QPoint(40, 212));

    const QImage blank = testing::parts(w).Vu->image().copy(QRect(0, 27, 128, 82));
    f.doubleClick(testing::parts(w).Vu->mapTo(&w, QPoint(60, 60)));   // cell (0, 0)
    const QImage cell = testing::parts(w).Vu->image().copy(QRect(0, 27, 128, 82));
    // The bar's dots (columns 7 to 10 of the sign, rows 22 to 25) are in the cell,
    // where a template alone is white.
    QVERIFY(testing::darkPixels(blank, QRect(7, 22, 4, 4)) == 0);
    QVERIFY(testing::darkPixels(cell, QRect(7, 22, 4, 4)) >= 8);
    // So is the word INTRO, at the top where the chord is not.
    QVERIFY(testing::darkPixels(cell, QRect(18, 7, 35, 8)) > 15);
    QCOMPARE(cell, sheet::andShrink(w.grabClient(QRect(22, 207, 129, 83)), QSize(128, 82)));

    // Choosing a template sends everything home.
    f.click(centreOf(testing::parts(w).Img2) + QPoint(0, 30));     // below its slots
    QCOMPARE(testing::parts(w).BarG->pos(), QPoint(1149, 344));
    QCOMPARE(testing::parts(w).Intro->pos(), QPoint(1392, 347));
}

QTEST_MAIN(TestSigns)
#include "tst_signs.moc"
