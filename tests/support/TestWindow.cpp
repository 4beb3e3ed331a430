/*
 * Builds a ui::Window whose services carry only the given error sink, then drives it through QTest
 * on its QWindow, so every click and key goes through Qt's own event delivery. The showing calls
 * wait until the window is exposed or active. The event helpers need a shown window, because
 * handle() is the native window created by showing.
 */
#include "tests/support/TestWindow.h"
#include "tests/support/Scripted.h"

#include <QTest>
#include <QWindow>

namespace testing {

namespace {
ui::Services withErrors(ErrorList* errors)
{
    ui::Services s;
    s.errors = errors;
    return s;
}
} // namespace

TestWindow::TestWindow(ErrorList* errors, QSize size) : ui::Window(withErrors(errors))
{
    resize(size);
    move(50, 40);
}

QWindow* TestWindow::handle() const
{
    return windowHandle();
}

bool TestWindow::showExposed()
{
    show();
    return QTest::qWaitForWindowExposed(this);
}

bool TestWindow::showActive()
{
    show();
    activateWindow();
    return QTest::qWaitForWindowActive(this);
}

void TestWindow::click(QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    QTest::mouseClick(handle(), b, m, at);
}

void TestWindow::click(const QWidget* control, Qt::MouseButton b)
{
    click(centreOf(control), b);
}

void TestWindow::doubleClick(QPoint at)
{
    QTest::mouseDClick(handle(), Qt::LeftButton, {}, at);
}

void TestWindow::type(const QString& script)
{
    // Each character becomes one key click; toLatin1() turns a character outside Latin-1 into 0.
    for (QChar c : script) {
        if (c == u'<')
            QTest::keyClick(handle(), Qt::Key_Backspace);
        else if (c == u'^')
            QTest::keyClick(handle(), Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(handle(), c.toLatin1());
    }
}

} // namespace testing
