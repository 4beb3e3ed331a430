// The error guard around every handler: the error box's text, one box per escaped
// exception in the error service of the control's window, and the window going on.
#include "tests/support/Scripted.h"
#include "tests/support/TestWindow.h"
#include "ui/Drag.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QGuiApplication>
#include <QStringList>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

using testing::centreOf;
using testing::ErrorList;
using testing::TestWindow;

namespace {

// Each value selects one throw in throwKind: two carry a ui::Error, two a std::runtime_error, and
// Int throws a type with no message, for which the data rows expect an empty error text.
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
    // Reached only for a value outside the enum; throwing here keeps every path out of a
    // [[noreturn]] function an exception.
    throw 0;
}

} // namespace

// Lets the QTest data columns below hold Thrown values.
Q_DECLARE_METATYPE(Thrown)

class TestUiGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // InputState is one shared instance, so buttons and modifiers left over from an earlier test
    // are cleared before each one.
    void init() { ui::InputState::instance().reset(); }

    void errorBoxText_data();
    void errorBoxText();
    void handlerExceptionShowsOneErrorAndWindowGoesOn_data();
    void handlerExceptionShowsOneErrorAndWindowGoesOn();
    void exceptionsFromChangeAndExitAreCaught();
    void errorsGoToTheServiceOfTheControlsWindow();
    void noHandlerRunsWhileTheWindowIsTakenDown_data();
    void noHandlerRunsWhileTheWindowIsTakenDown();
    void noHandlerRunsWhileTheEditorIsTakenDown();
};

// The rows expect a full stop appended unless the text is empty or its last character's code lies
// below '.': "x/" becomes "x/." because '/' is the character after '.', while "abc!", "fin)" and a
// trailing line break stay unchanged.
void TestUiGuard::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "abc" << "abc.";
    QTest::newRow("full stop") << "abc." << "abc.";
    QTest::newRow("'!' is below '.'") << "abc!" << "abc!";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("')' is below '.'") << "fin)" << "fin)";
    QTest::newRow("'/' is above '.'") << "x/" << "x/.";
    QTest::newRow("accented letter") << "déjà" << "déjà.";
    QTest::newRow("line break at end") << "ligne\n" << "ligne\n";
}

void TestUiGuard::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(ui::errorBoxText(message), expected);
}

void TestUiGuard::handlerExceptionShowsOneErrorAndWindowGoesOn_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program error") << Thrown::UiError << "Fichier introuvable.";
    QTest::newRow("program error ending in a stop") << Thrown::UiErrorWithStop
                                                    << "Impression annulée.";
    QTest::newRow("standard exception") << Thrown::RuntimeError << "Disque plein.";
    QTest::newRow("standard exception, accents") << Thrown::RuntimeErrorAccents
                                                 << "Accès refusé.";
    // A foreign exception still produces exactly one entry, but with empty text.
    QTest::newRow("foreign exception") << Thrown::Int << "";
}

void TestUiGuard::handlerExceptionShowsOneErrorAndWindowGoesOn()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, expected);

    // The window hands each caught error to this list, so the test reads the texts instead of
    // seeing boxes.
    ErrorList errors;
    TestWindow w(&errors);
    auto* bad = new ui::Label(&w);
    bad->setGeometry(10, 10, 60, 16);
    auto* good = new ui::Label(&w);
    good->setGeometry(10, 50, 60, 16);
    bad->handlers().onClick = [thrown](QWidget*) { throwKind(thrown); };
    int goodClicks = 0;
    good->handlers().onClick = [&](QWidget*) { ++goodClicks; };
    QVERIFY(w.showExposed());

    // One click gives exactly one entry, with the full stop added by the guard.
    w.click(bad);
    QCOMPARE(errors.texts, QStringList{expected});

    // The guard caught the exception, so the window still dispatches events and another control's
    // handler runs normally.
    w.click(good);
    QCOMPARE(goodClicks, 1);
    // The guard is not used up by the first exception.
    w.click(bad);
    // The second click on the same control adds a second, identical entry.
    QCOMPARE(errors.texts, QStringList({expected, expected}));
}

void TestUiGuard::exceptionsFromChangeAndExitAreCaught()
{
    ErrorList errors;
    TestWindow w(&errors);
    auto* edit = new ui::Edit(&w);
    edit->setGeometry(10, 10, 120, 20);
    auto* combo = new ui::ComboBox(&w);
    combo->setGeometry(10, 50, 150, 22);
    edit->handlers().onExit = [](QWidget*) { throw ui::Error("Sortie impossible"); };
    combo->handlers().onChange = [](QWidget*) { throw ui::Error("Choix impossible"); };
    QVERIFY(w.showActive());

    // The edit needs focus first, so that Tab can take it away and fire onExit; QTRY_VERIFY waits
    // for the focus to arrive.
    w.click(edit);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(combo->hasFocus());
    // Only the exit has failed so far; moving focus into the combo raised no change.
    QCOMPARE(errors.texts, QStringList{"Sortie impossible."});

    // Typing into the combo fires onChange, which throws.
    w.type("a");
    QCOMPARE(errors.texts, QStringList({"Sortie impossible.", "Choix impossible."}));
    // Typing goes on after the failed notification.
    w.type("b");
    QCOMPARE(combo->text(), QString("ab"));
    // The second letter fails again, giving three entries, yet the text holds both letters.
    QCOMPARE(errors.texts.size(), 3);
}

// Each window shows the errors of its own controls in its own error box; a control
// that lies in no window of ours has its error logged.
void TestUiGuard::errorsGoToTheServiceOfTheControlsWindow()
{
    ErrorList firstErrors, secondErrors;
    TestWindow first(&firstErrors), second(&secondErrors);
    second.move(400, 300);
    auto* failing = new ui::Label(&first);
    failing->setGeometry(10, 10, 60, 16);
    failing->handlers().onClick = [](QWidget*) { throw ui::Error(QStringLiteral("Grille.bmp introuvable")); };
    auto* alsoFailing = new ui::Label(&second);
    alsoFailing->setGeometry(10, 10, 60, 16);
    alsoFailing->handlers().onClick = [](QWidget*) { throw ui::Error(QStringLiteral("Disque plein")); };
    QVERIFY(first.showExposed());
    QVERIFY(second.showExposed());

    first.click(failing);
    second.click(alsoFailing);
    QCOMPARE(firstErrors.texts, QStringList{"Grille.bmp introuvable."});
    QCOMPARE(secondErrors.texts, QStringList{"Disque plein."});

    // A plain QWidget is no TestWindow, so it has no error service of ours; its control's error
    // goes to the log instead.
    QWidget plain;
    plain.resize(100, 60);
    auto* alone = new ui::Label(&plain);
    alone->setGeometry(10, 10, 60, 16);
    alone->handlers().onClick = [](QWidget*) { throw ui::Error(QStringLiteral("Sans fenêtre")); };
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // The test fails unless this warning, the logged text with its stop, is emitted.
    QTest::ignoreMessage(QtWarningMsg, "Sans fenêtre.");
    QTest::mouseClick(plain.windowHandle(), Qt::LeftButton, {}, centreOf(alone));
    // Neither window's list grows from the third control's error.
    QCOMPARE(firstErrors.texts.size() + secondErrors.texts.size(), 2);
}

void TestUiGuard::noHandlerRunsWhileTheWindowIsTakenDown_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("a drop-down list holds typed text") << "combo";
    QTest::newRow("a drag is over a target") << "drag";
}

// Controls die after the window's own parts, and some still signal on their way:
// a drop-down list picks the line typed into it as it loses the focus, a drag
// loses its target. None of that may reach a handler of the window being taken
// down.
void TestUiGuard::noHandlerRunsWhileTheWindowIsTakenDown()
{
    QFETCH(QString, state);
    ErrorList errors;
    // Allocated on the heap so the test can delete the window while a combo edit or a drag is
    // still pending.
    auto* w = new TestWindow(&errors);
    auto* combo = new ui::ComboBox(w);
    combo->setGeometry(10, 50, 150, 22);
    combo->addItems({"1 ligne de mesures", "3 lignes de mesures"});
    auto* source = new ui::Label(w);
    source->setGeometry(10, 100, 60, 16);
    source->setCaption(QStringLiteral("Am7"));
    auto* target = new ui::Label(w);
    target->setGeometry(150, 100, 60, 16);
    target->setCaption(QStringLiteral("Accord"));
    QStringList calls;
    combo->handlers().onChange = [&](QWidget*) { calls << "change"; };
    source->handlers().onMouseDown = [](QWidget* s, ui::MouseButton, ui::ShiftState, int, int) {
        ui::DragController::instance().beginDrag(s, 4);
    };
    // Accepting makes the target a valid drop spot, so the drag has a target to lose during
    // teardown.
    target->handlers().onDragOver = [&](QWidget*, QObject*, int, int, ui::DragState, bool& accept) {
        calls << "over";
        accept = true;
    };
    target->handlers().onDragDrop = [&](QWidget*, QObject*, int, int) { calls << "drop"; };
    QVERIFY(w->showActive());

    if (state == QLatin1String("combo")) {
        // A whole line of the list, typed: Qt picks that line as the box loses the focus.
        w->click(combo);
        QTRY_VERIFY(combo->hasFocus());
        w->type("^3 lignes de mesures");
    } else {
        // The press starts the drag through the source's onMouseDown; the moves then bring the
        // pointer over the target.
        QTest::mousePress(w->handle(), Qt::LeftButton, {}, centreOf(source));
        QTest::mouseMove(w->handle(), centreOf(source) + QPoint(10, 0));
        QTest::mouseMove(w->handle(), centreOf(target));
        QVERIFY(ui::DragController::instance().active());
    }
    // Only calls made during the deletion are compared, not the ones made while setting up.
    const QStringList before = calls;
    delete w;
    QCOMPARE(calls, before);
    QVERIFY(errors.texts.isEmpty());
    // Taking the window down also ends the drag and leaves no override cursor behind.
    QVERIFY(!ui::DragController::instance().active());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// The editor itself, taken down while its line chooser holds typed text.
void TestUiGuard::noHandlerRunsWhileTheEditorIsTakenDown()
{
    testing::Fixture f;
    TForm1& w = *f.form;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    int changes = 0;
    // The form's own onChange is saved and called from the wrapper, so counting leaves its
    // behaviour unchanged.
    const ui::NotifyEvent choiChange = testing::parts(w).Choi->handlers().onChange;
    testing::parts(w).Choi->handlers().onChange = [&changes, choiChange](QWidget* sender) {
        ++changes;
        choiChange(sender);
    };
    f.click(centreOf(testing::parts(w).Choi));
    QTRY_VERIFY(testing::parts(w).Choi->hasFocus());
    // Ctrl+A selects the current text, so the typed line replaces it.
    f.key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("3 lignes de mesures"))
        QTest::keyClick(f.window(), c.toLatin1());
    QCOMPARE(w.document().sheetHeight(), 274);
    // Records the changes caused by typing, so that only changes made during the form's
    // destruction would show.
    const int typed = changes;
    // Resetting the fixture's pointer destroys the form while the chooser still holds the typed
    // text.
    f.form.reset();
    QCOMPARE(changes, typed);
}

QTEST_MAIN(TestUiGuard)
#include "tst_ui_guard.moc"
