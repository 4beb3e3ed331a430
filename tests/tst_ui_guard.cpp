// The error guard around every handler: the error box's text, one box per escaped
// exception in the error service of the control's window, and the window going on.
#include "tests/support/TestWindow.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QStringList>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

using testing::ErrorList;
using testing::TestWindow;

namespace {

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
    throw 0;
}

} // namespace

Q_DECLARE_METATYPE(Thrown)

class TestUiGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::InputState::instance().reset(); }

    void errorBoxText_data();
    void errorBoxText();
    void handlerExceptionShowsOneErrorAndWindowGoesOn_data();
    void handlerExceptionShowsOneErrorAndWindowGoesOn();
    void exceptionsFromChangeAndExitAreCaught();
};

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
    QTest::newRow("foreign exception") << Thrown::Int << "";
}

void TestUiGuard::handlerExceptionShowsOneErrorAndWindowGoesOn()
{
    QFETCH(Thrown, thrown);
    QFETCH(QString, expected);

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

    w.click(QPoint(20, 15));
    QCOMPARE(errors.texts, QStringList{expected});

    w.click(QPoint(20, 55));
    QCOMPARE(goodClicks, 1);
    // The guard is not used up by the first exception.
    w.click(QPoint(20, 15));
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

    w.click(QPoint(20, 20));
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(combo->hasFocus());
    QCOMPARE(errors.texts, QStringList{"Sortie impossible."});

    w.type("a");
    QCOMPARE(errors.texts, QStringList({"Sortie impossible.", "Choix impossible."}));
    // Typing goes on after the failed notification.
    w.type("b");
    QCOMPARE(combo->text(), QString("ab"));
    QCOMPARE(errors.texts.size(), 3);
}

QTEST_MAIN(TestUiGuard)
#include "tst_ui_guard.moc"
