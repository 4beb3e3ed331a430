// The text controls: the edit box's typing limit and its exit, and the drop-down
// list's change notification.
#include "tests/support/Scripted.h"
#include "tests/support/TestWindow.h"
#include "ui/Controls.h"
#include "ui/Guard.h"
#include "ui/InputState.h"
#include "ui/Services.h"
#include "files/Files.h"

#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using testing::centreOf;
using testing::TestWindow;


class TestUiText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ui::InputState::instance().reset(); }

    void editTypingLimit_data();
    void editTypingLimit();
    void editExitOnlyWhenFocusMovesWithinWindow();
    void programMovesTheFocusOutOfAnEdit_data();
    void programMovesTheFocusOutOfAnEdit();
    void comboChangeComesFromTheUserOnly();
    void comboNeitherCompletesNorLosesItsLine();
    void lineChooserMovesFromTheLineShown();
    void tabIndentedMessageKeepsItsLines_data();
    void tabIndentedMessageKeepsItsLines();
};

void TestUiText::editTypingLimit_data()
{
    QTest::addColumn<QString>("programText");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing stops at the limit") << "" << "abcdefghij" << "abcdefg";
    QTest::newRow("typing up to the limit") << "Eb7" << "9/Bb" << "Eb79/Bb";
    QTest::newRow("long program text refuses a key") << "Eb79/Bb12" << "x" << "Eb79/Bb12";
    QTest::newRow("long program text, Backspace works") << "Eb79/Bb12" << "<" << "Eb79/Bb1";
    QTest::newRow("still above the limit after Backspace") << "Eb79/Bb12" << "<x" << "Eb79/Bb1";
    QTest::newRow("typing again once below the limit") << "Eb79/Bb12" << "<<<xy" << "Eb79/Bx";
    QTest::newRow("replacing everything at the limit") << "Eb79/Bb" << "^xy" << "xy";
}

void TestUiText::editTypingLimit()
{
    QFETCH(QString, programText);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    TestWindow w;
    auto* edit = new ui::Edit(&w);
    edit->setGeometry(10, 10, 200, 20);
    edit->setTypingLimit(7);
    edit->setText(programText);
    QCOMPARE(edit->text(), programText);   // the program's text is never cut
    QVERIFY(w.showActive());

    w.click(edit);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(w.handle(), Qt::Key_End);
    w.type(keys);
    QCOMPARE(edit->text(), expected);

    // Text set by the program after typing is not cut either.
    edit->setText("Eb79/Bb12");
    QCOMPARE(edit->text(), QString("Eb79/Bb12"));
}

void TestUiText::editExitOnlyWhenFocusMovesWithinWindow()
{
    TestWindow w;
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

    w.click(first);
    QTRY_VERIFY(first->hasFocus());
    exits.clear();

    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(exits, QStringList{"first"});

    w.click(first);
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(exits, QStringList({"first", "second"}));

    // A label takes no focus: clicking it leaves the edit where it was.
    w.click(label);
    QVERIFY(first->hasFocus());
    QCOMPARE(exits.size(), 2);

    // Another window taking over and giving back the focus is no exit.
    QWidget other;
    other.resize(100, 100);
    other.move(400, 300);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!first->hasFocus());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(exits.size(), 2);

    QTest::keyClick(w.handle(), Qt::Key_Tab);
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(exits, QStringList({"first", "second", "first"}));
}

void TestUiText::programMovesTheFocusOutOfAnEdit_data()
{
    QTest::addColumn<bool>("active");
    QTest::newRow("in the active window") << true;
    QTest::newRow("in a window that is not active") << false;
}

// The program moves the focus out of a text box, as saving does before it copies
// the header: the box hears its exit once, whether or not its window is the active
// one (Qt sends an inactive window no focus events at all).
void TestUiText::programMovesTheFocusOutOfAnEdit()
{
    QFETCH(bool, active);
    TestWindow w;
    auto* edit = new ui::Edit(&w);
    edit->setGeometry(10, 10, 120, 20);
    auto* grid = new ui::StringGrid(&w, 2, 2, 30, 14);
    grid->setGeometry(10, 50, 63, 31);
    QStringList exits;
    edit->handlers().onExit = [&](QWidget*) { exits << "edit"; };
    QVERIFY(w.showActive());
    w.click(edit);
    QTRY_VERIFY(edit->hasFocus());
    QWidget other;
    if (!active) {
        other.setGeometry(400, 300, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!w.isActiveWindow());
    }
    QVERIFY(exits.isEmpty());

    ui::moveFocus(grid);
    QCOMPARE(exits, QStringList{"edit"});
    QCOMPARE(w.focusWidget(), grid);
    ui::moveFocus(grid);   // already there: no second exit
    if (!active) {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(grid->hasFocus());
    }
    QCOMPARE(exits, QStringList{"edit"});
}

void TestUiText::comboChangeComesFromTheUserOnly()
{
    TestWindow w;
    auto* combo = new ui::ComboBox(&w);
    combo->setGeometry(10, 10, 160, 22);
    combo->addItems({"1 ligne de mesures", "2 lignes de mesures", "3 lignes de mesures"});
    QStringList seen;   // the text as each onChange saw it
    combo->handlers().onChange = [&](QWidget* sender) {
        seen << static_cast<ui::ComboBox*>(sender)->text();
    };
    combo->setText("8 lignes de mesures");
    QCOMPARE(combo->text(), QString("8 lignes de mesures"));
    QVERIFY(w.showActive());

    w.click(combo);
    QTRY_VERIFY(combo->hasFocus());
    combo->setText("7 lignes");
    QVERIFY(seen.isEmpty());

    QTest::keyClick(w.handle(), Qt::Key_End);
    w.type("xy");
    QCOMPARE(seen, QStringList({"7 lignesx", "7 lignesxy"}));

    seen.clear();
    QTest::keyClick(w.handle(), Qt::Key_Down);
    QCOMPARE(seen, QStringList{"2 lignes de mesures"});
    QTest::keyClick(w.handle(), Qt::Key_Up);
    QCOMPARE(seen, QStringList({"2 lignes de mesures", "1 ligne de mesures"}));

    combo->setText("5 lignes de mesures");
    QCOMPARE(seen.size(), 2);
}

// The box shows what was typed, never a completion of it; and the line the program
// shows is the one Up and Down move from.
void TestUiText::comboNeitherCompletesNorLosesItsLine()
{
    TestWindow w;
    auto* combo = new ui::ComboBox(&w);
    combo->setGeometry(10, 10, 160, 22);
    combo->addItems({"1 ligne de mesures", "2 lignes de mesures", "3 lignes de mesures", "4 lignes de mesures"});
    QStringList seen;
    combo->handlers().onChange = [&](QWidget*) { seen << combo->text(); };
    combo->setText("3 lignes de mesures");
    QVERIFY(w.showActive());
    w.click(combo);
    QTRY_VERIFY(combo->hasFocus());

    QTest::keyClick(w.handle(), Qt::Key_Up);
    QCOMPARE(seen, QStringList{"2 lignes de mesures"});
    combo->setText("3 lignes de mesures");
    QTest::keyClick(w.handle(), Qt::Key_Down);
    QCOMPARE(seen, QStringList({"2 lignes de mesures", "4 lignes de mesures"}));

    // A text that is no line keeps the position of the line before it.
    combo->setText("9 lignes");
    QTest::keyClick(w.handle(), Qt::Key_Up);
    QCOMPARE(seen.last(), QString("3 lignes de mesures"));

    w.type("^2");
    QCOMPARE(combo->text(), QString("2"));
    QCOMPARE(seen.last(), QString("2"));
}

// The editor's line chooser, at start-up and after a template click has reset it
// while another line was chosen.
void TestUiText::lineChooserMovesFromTheLineShown()
{
    testing::Fixture f;
    TForm1& w = *f.form;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.click(centreOf(testing::parts(w).Choi));
    QTRY_VERIFY(testing::parts(w).Choi->hasFocus());
    f.key(Qt::Key_Up);
    QCOMPARE(testing::parts(w).Choi->text(), QString("7 lignes de mesures"));
    QCOMPARE(w.document().sheetHeight(), 602);
    f.key(Qt::Key_Up);
    QCOMPARE(w.document().sheetHeight(), 520);

    f.click(centreOf(testing::parts(w).Img1));   // the composer reset shows 8 lines again
    QCOMPARE(testing::parts(w).Choi->text(), QString("8 lignes de mesures"));
    f.click(centreOf(testing::parts(w).Choi));
    QTRY_VERIFY(testing::parts(w).Choi->hasFocus());
    f.key(Qt::Key_Up);
    QCOMPARE(testing::parts(w).Choi->text(), QString("7 lignes de mesures"));
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    QCOMPARE(testing::parts(w).Choi->text(), QString("8 lignes de mesures"));
    QCOMPARE(w.document().sheetHeight(), 684);
}

// The questions indent their lines with runs of tabs (33 in the save question):
// shown by the real message box, every line keeps its own line on screen, the
// indented ones start right of the others, and the box stays narrow enough for a
// small screen.
void TestUiText::tabIndentedMessageKeepsItsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("save question") << files::saveQuestion();
    QTest::newRow("print question") << files::printQuestion();
}

void TestUiText::tabIndentedMessageKeepsItsLines()
{
    QFETCH(QString, text);
    ui::DesktopServices desktop;
    QSize boxSize;
    int labelHeight = 0;
    int lineHeight = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) {
                labelHeight = label->sizeHint().height();
                lineHeight = label->fontMetrics().lineSpacing();
            }
        boxSize = box->sizeHint();
        box->reject();
    });
    desktop.services().dialogs->askYesNo(text);
    const int lines = int(text.count(u'\n')) + 1;
    QVERIFY2(lineHeight > 0, "the box shows its text");
    QVERIFY2(labelHeight < (lines + 1) * lineHeight, "no line is wrapped");
    QVERIFY2(labelHeight >= lines * lineHeight - lines, "every line is shown");
    QVERIFY(boxSize.width() < 640);
}

QTEST_MAIN(TestUiText)
#include "tst_ui_text.moc"
