// The window on screens smaller and larger than its 1530 x 995 client area: where
// it opens, what scrolls, and that stamping, the header strip, the signs and the
// palette drag work with part of the window scrolled out of view.
//
// The suite runs on the offscreen platform with three screens side by side, two
// laptop sizes and a desktop one, set up by main() below.
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "layout/Layout.h"
#include "tests/support/Scripted.h"
#include "ui/Cursors.h"
#include "ui/Drag.h"
#include "ui/InputState.h"
#include "ui/ScrollHost.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using testing::Fixture;

namespace {

const QSize Content(1530, 995);

QScreen* screenSized(const QSize& size)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == size)
            return s;
    return nullptr;
}

#define SCREEN_OR_SKIP(var, size)                                                   \
    QScreen* var = screenSized(size);                                               \
    if (!var)                                                                       \
        QSKIP("this platform offers no screen of the wanted size")

void scrollTo(Fixture& f, int x, int y)
{
    f.host->horizontalScrollBar()->setValue(x);
    f.host->verticalScrollBar()->setValue(y);
}

void scrollToEnd(Fixture& f)
{
    scrollTo(f, f.host->horizontalScrollBar()->maximum(), f.host->verticalScrollBar()->maximum());
}

// The part of the form that the window shows now, in the form's coordinates.
QRect inView(const Fixture& f)
{
    const QWidget* vp = f.host->viewport();
    return QRect(f.form->mapFrom(vp, QPoint(0, 0)), vp->size());
}

// A press and a double click at a point of the form, as a user stamps a cell.
void stampAt(Fixture& f, const QPoint& formPoint)
{
    QVERIFY(inView(f).contains(formPoint));
    f.doubleClick(f.onWindow(formPoint));
}

// Presses at `from` and moves with the button held: first to `edge` (a point of
// the window), where the view scrolls, and once `scrolled` holds to `to` of the
// form, then releases there. The mover runs its loop inside the press, so the
// rest is queued before it; a safety release ends a loop that would not end.
bool carryAcrossTheView(Fixture& f, const QPoint& from, const QPoint& edge, const std::function<bool()>& scrolled,
                        const QPoint& to)
{
    bool rescued = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!scrolled())
            return;
        poll.stop();
        f.move(f.onWindow(to) + QPoint(3, 0));
        f.move(f.onWindow(to));
        QTimer::singleShot(30, [&f, to] { f.release(f.onWindow(to)); });
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        rescued = true;
        poll.stop();
        f.release(f.onWindow(to));
    });
    QTimer::singleShot(0, [&] {
        f.move(edge);
        poll.start(20);
    });
    safety.start(5000);
    f.press(f.onWindow(from));
    safety.stop();
    return !rescued && !ui::InputState::instance().leftButtonDown();
}

} // namespace

class TestScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fit_data();
    void fit();
    void opensFittedAndScrollsToEveryControl_data();
    void opensFittedAndScrollsToEveryControl();
    void resizedWindowWidensTheMenuOrScrolls();
    void windowTakesTheFormsTitleAndIcon();
    void stampIntoTheLastLineWithTheTemplateOutOfView();
    void headerStripCopiedWhileScrolledAway();
    void signCarriedOntoATemplateAndSentHomeWhileScrolled();
    void chordDraggedAcrossTheWholePalette();
};

void TestScreen::fit_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    const QMargins none, wm(4, 30, 4, 4);
    QTest::newRow("large, no frame, centred") << QRect(0, 0, 1920, 1080) << none << QRect(195, 42, 1530, 995)
                                              << false << false;
    QTest::newRow("large, framed, centred") << QRect(0, 0, 1920, 1080) << wm << QRect(195, 55, 1530, 995) << false
                                            << false;
    QTest::newRow("second screen with a panel") << QRect(1920, 28, 1600, 1172) << wm
                                                << QRect(1920 + 31 + 4, 28 + 71 + 30, 1530, 995) << false << false;
    QTest::newRow("just fits") << QRect(0, 0, 1538, 1029) << wm << QRect(4, 30, 1530, 995) << false << false;
    QTest::newRow("laptop 1366 x 768") << QRect(0, 0, 1366, 768) << none << QRect(0, 0, 1366, 768) << true << true;
    QTest::newRow("laptop with frame and panel") << QRect(0, 0, 1366, 740) << wm << QRect(4, 30, 1358, 706)
                                                 << true << true;
    QTest::newRow("only too low") << QRect(0, 0, 1600, 900) << none << QRect(28, 0, 1544, 900) << false << true;
    QTest::newRow("only too narrow") << QRect(0, 0, 1400, 1100) << none << QRect(0, 45, 1400, 1009) << true
                                     << false;
    // Too narrow, and the horizontal bar leaves too little height.
    QTest::newRow("the bar asks for the other") << QRect(0, 0, 1400, 1000) << none << QRect(0, 0, 1400, 1000)
                                                << true << true;
    QTest::newRow("too low, and the bar too wide") << QRect(0, 0, 1540, 900) << none << QRect(0, 0, 1540, 900)
                                                   << true << true;
}

void TestScreen::fit()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    const ui::WindowFit fit = ui::fitWindow(Content, available, frame, 14);
    QCOMPARE(fit.client, client);
    QCOMPARE(fit.horizontalBar, horizontal);
    QCOMPARE(fit.verticalBar, vertical);
    QVERIFY(available.contains(fit.client.marginsAdded(frame)));
}

void TestScreen::opensFittedAndScrollsToEveryControl_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1366 x 768") << QSize(1366, 768) << true;
    QTest::newRow("1280 x 720") << QSize(1280, 720) << true;
    QTest::newRow("1600 x 1200") << QSize(1600, 1200) << false;
}

void TestScreen::opensFittedAndScrollsToEveryControl()
{
    QFETCH(QSize, screen);
    QFETCH(bool, scrolls);
    SCREEN_OR_SKIP(s, screen);
    Fixture f(s);
    ui::ScrollHost& w = *f.host;
    const QRect area = s->availableGeometry();
    QVERIFY2(area.contains(w.frameGeometry()), "the window lies wholly on its screen");
    QCOMPARE(f.form->size(), Content);
    QCOMPARE(w.horizontalScrollBar()->isVisible(), scrolls);
    QCOMPARE(w.verticalScrollBar()->isVisible(), scrolls);
    if (scrolls) {
        QCOMPARE(w.frameGeometry(), area);
    } else {
        QCOMPARE(w.size(), Content);
        QCOMPARE(w.viewport()->size(), Content);
        QVERIFY(qAbs(w.frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(w.frameGeometry().center().y() - area.center().y()) <= 1);
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(*f.form).Vu));
    // Tab goes round the form's stops and no others: the scrolling window
    // around it is none, nor is anything that shows no focus.
    QCOMPARE(testing::tabRound(layout::tabOrder().size()), layout::tabOrder() << layout::tabOrder().first());

    // Every control of the form can be scrolled into view, whole where it fits
    // in the view, and its far corner too.
    int controls = 0;
    for (QWidget* c : f.form->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")) || c->isHidden())
            continue;
        ++controls;
        const QRect r(c->mapTo(f.form.get(), QPoint(0, 0)), c->size());
        for (const QPoint& corner : {r.topLeft(), r.bottomRight()}) {
            w.ensureVisible(corner.x(), corner.y(), 1, 1);
            QVERIFY2(inView(f).contains(corner), qPrintable(c->objectName()));
        }
        if (r.width() <= w.viewport()->width() && r.height() <= w.viewport()->height()) {
            w.ensureWidgetVisible(c, 0, 0);
            QVERIFY2(inView(f).contains(r), qPrintable(c->objectName()));
        }
    }
    scrollToEnd(f);
    QVERIFY(controls > 70);
    QVERIFY(inView(f).contains(QPoint(Content.width() - 1, Content.height() - 1)));

    // Pictures of both ends, for a person to look at.
    const QByteArray shots = qgetenv("HARMOBLOC_SCREENSHOTS");
    if (!shots.isEmpty()) {
        const QString base = QString::fromLocal8Bit(shots) + QStringLiteral("/offscreen-%1x%2")
                                                                 .arg(screen.width())
                                                                 .arg(screen.height());
        w.grab().save(base + QStringLiteral("-end.png"));
        scrollTo(f, 0, 0);
        w.grab().save(base + QStringLiteral("-start.png"));
    }
}

// The form never gets smaller than its layout, and only its menu bar follows a
// window made wider than it.
void TestScreen::resizedWindowWidensTheMenuOrScrolls()
{
    SCREEN_OR_SKIP(s, QSize(1600, 1200));
    Fixture f(s);
    const QRect panel = testing::parts(*f.form).Shape2->geometry();
    f.host->resize(1590, 1100);
    QTRY_COMPARE(f.form->size(), QSize(1590, 1100));
    QCOMPARE(testing::parts(*f.form).PanelMenu->width(), 1590 - 6);
    QCOMPARE(testing::parts(*f.form).Shape2->geometry(), panel);
    QVERIFY(!f.host->horizontalScrollBar()->isVisible());

    f.host->resize(1000, 700);
    QTRY_VERIFY(f.host->horizontalScrollBar()->isVisible());
    QCOMPARE(f.form->size(), Content);
    QCOMPARE(testing::parts(*f.form).PanelMenu->width(), Content.width() - 6);
    QVERIFY(f.host->verticalScrollBar()->isVisible());
}

void TestScreen::windowTakesTheFormsTitleAndIcon()
{
    SCREEN_OR_SKIP(s, QSize(1600, 1200));
    Fixture f(s);
    QCOMPARE(f.host->windowTitle(), QStringLiteral("HARMOBLOC"));
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    const QIcon icon(picture);
    f.form->setWindowIcon(icon);
    QCOMPARE(f.host->windowIcon().cacheKey(), icon.cacheKey());
    f.form->setWindowTitle(QStringLiteral("Autre"));
    QCOMPARE(f.host->windowTitle(), QStringLiteral("Autre"));
}

// A stamp copies the template as the window draws it, also when the template is
// scrolled out of view while the user double-clicks the last sheet line.
void TestScreen::stampIntoTheLastLineWithTheTemplateOutOfView()
{
    SCREEN_OR_SKIP(s, QSize(1280, 720));
    Fixture f(s);
    TForm1& w = *f.form;
    scrollTo(f, 0, 0);
    f.click(f.onWindow(testing::parts(w).Img6->geometry().center()));   // template 6, "%"
    QVERIFY(testing::parts(w).Ed6->isEnabled());
    const QPoint lineOne(6 + 3 * 128 + 60, 307 + 27 + 40);
    stampAt(f, lineOne);
    const QImage first = testing::parts(w).Vu->image().copy(sheet::stampDestination({3, 0}));

    scrollToEnd(f);
    QVERIFY2(!inView(f).intersects(testing::parts(w).Img6->geometry()), "the template is out of view");
    const QPoint lineEight(6 + 3 * 128 + 60, 307 + 27 + 7 * 82 + 40);
    stampAt(f, lineEight);
    const QImage last = testing::parts(w).Vu->image().copy(sheet::stampDestination({3, 7}));
    QCOMPARE(last, first);
    // The template's frame and its sign, not a blank cell.
    QCOMPARE(testing::darkPixels(last, QRect(0, 0, 128, 1)), 128);
    QVERIFY(testing::darkPixels(last, QRect(2, 2, 124, 78)) > 40);
}

void TestScreen::headerStripCopiedWhileScrolledAway()
{
    SCREEN_OR_SKIP(s, QSize(1280, 720));
    Fixture f(s);
    TForm1& w = *f.form;
    testing::parts(w).Edit3->setText(QStringLiteral("Le titre"));
    const QImage blank = testing::parts(w).Vu->image();
    scrollTo(f, 0, 0);
    w.copyHeaderStrip(4);
    const QImage inSight = testing::parts(w).Vu->image();
    QVERIFY(inSight != blank);

    w.history().undo();
    QCOMPARE(testing::parts(w).Vu->image(), blank);
    scrollToEnd(f);
    QVERIFY2(!inView(f).intersects(testing::parts(w).Edit2->geometry()), "the header's left end is out of view");
    w.copyHeaderStrip(4);
    QCOMPARE(testing::parts(w).Vu->image(), inSight);
}

// A sign is carried from the panel past the left edge of the view, which scrolls
// the template into view, and dropped on it; its double click then sends it home
// and parks the pointer at the same point of the screen as ever, however the
// view is scrolled.
void TestScreen::signCarriedOntoATemplateAndSentHomeWhileScrolled()
{
    SCREEN_OR_SKIP(s, QSize(1366, 768));
    Fixture f(s);
    TForm1& w = *f.form;
    QScrollBar* h = f.host->horizontalScrollBar();
    scrollTo(f, h->maximum(), 0);
    QVERIFY(h->value() > 100);
    QVERIFY(!inView(f).intersects(testing::parts(w).Img1->geometry()));
    const QPoint grip(4, 4);
    const QPoint target = testing::parts(w).Img1->pos() + QPoint(10, 5);
    QVERIFY(carryAcrossTheView(f, testing::parts(w).fois3->pos() + grip, QPoint(2, 250), [&] { return h->value() == 0; },
                               target + grip));
    QCOMPARE(testing::parts(w).fois3->pos(), target);
    QCOMPARE(ui::screenCursor(), ui::crDefault);

    scrollTo(f, 20, 0);
    const QPoint at = target + grip;
    QVERIFY(inView(f).contains(at));
    bool rescued = false;
    QTimer::singleShot(0, [&] { f.release(f.onWindow(at)); });
    f.press(f.onWindow(at));
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        rescued = true;
        f.release(f.onWindow(at));
    });
    safety.start(2000);
    f.secondPress(f.onWindow(at));
    safety.stop();
    f.release(f.onWindow(at));
    QVERIFY2(!rescued, "the move after the double click ended by itself");
    QCOMPARE(testing::parts(w).fois3->pos(), QPoint(1404, 394));
    QCOMPARE(f.pointer.warps, QList<QPoint>{QPoint(910, 270)});
    QVERIFY(!ui::InputState::instance().leftButtonDown());
}

// A chord of the palette's last column reaches the slot of the first template,
// further apart than the view is wide: the view follows the drag.
void TestScreen::chordDraggedAcrossTheWholePalette()
{
    SCREEN_OR_SKIP(s, QSize(1366, 768));
    Fixture f(s);
    TForm1& w = *f.form;
    QScrollBar* h = f.host->horizontalScrollBar();
    scrollTo(f, 0, 0);
    f.click(f.onWindow(QPoint(30, 280)));
    QVERIFY(testing::parts(w).Ed1->isEnabled());
    scrollTo(f, h->maximum(), 0);
    const QPoint cell(8 + 63 * 23 + 30, 34 + 16 * 2 + 7);
    QVERIFY(inView(f).contains(cell));
    QVERIFY(!inView(f).contains(testing::parts(w).Ed1->geometry().center()));
    const QString chord = testing::parts(w).SGOr->cell(23, 2);

    f.press(f.onWindow(cell));
    f.move(f.onWindow(cell + QPoint(-10, 0)));
    QVERIFY(ui::DragController::instance().active());
    f.move(QPoint(1, 250));
    QTRY_COMPARE(h->value(), 0);
    f.move(f.onWindow(testing::parts(w).Ed1->geometry().center()));
    f.release(f.onWindow(testing::parts(w).Ed1->geometry().center()));
    QCOMPARE(testing::parts(w).Ed1->caption(), chord);
}

int main(int argc, char* argv[])
{
    // Screens for the offscreen platform, unless another one was asked for.
    QTemporaryDir dir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString config = dir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(R"({"screens": [
                {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768},
                {"name": "small", "x": 1366, "y": 0, "width": 1280, "height": 720},
                {"name": "desktop", "x": 2646, "y": 0, "width": 1600, "height": 1200}]})")
                   < 0)
            return 1;
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen.moc"
