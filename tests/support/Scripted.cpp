#include "tests/support/Scripted.h"
#include "ui/Drag.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QTest>
#include <QWindow>

namespace testing {

ui::Answer ScriptedDialogs::next(const QString& text)
{
    questions << text;
    if (answers.empty())
        return ui::Answer::None;
    const ui::Answer a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedDialogs::nextFile()
{
    if (fileNames.empty())
        return QString();
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

QSize ScriptedPrinter::pageSizePixels()
{
    if (!present)
        throw ui::Error(QStringLiteral("Aucune imprimante n'est installée"));
    return page;
}

void ScriptedPrinter::printPicture(const QImage& picture, const QRect& target)
{
    if (failJob)
        throw ui::Error(QStringLiteral("L'impression a échoué"));
    pictures << picture;
    targets << target;
}

Fixture::Fixture()
{
    ui::setErrorSink([this](const QString& text) { dialogs.showError(text); });
    ui::InputState::instance().reset();
    form = std::make_unique<TForm1>(services());
    form->move(0, 0);
    form->show();
    QTest::qWaitForWindowExposed(form.get());
}

Fixture::~Fixture()
{
    ui::DragController::instance().cancel();
    form.reset();
    ui::setErrorSink(nullptr);
}

QWindow* Fixture::window() const
{
    return form->windowHandle();
}

void Fixture::click(const QPoint& at, Qt::MouseButton b)
{
    QTest::mouseClick(window(), b, {}, at);
}

void Fixture::doubleClick(const QPoint& at)
{
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
}

void Fixture::press(const QPoint& at, Qt::MouseButton b)
{
    QTest::mousePress(window(), b, {}, at);
}

void Fixture::release(const QPoint& at, Qt::MouseButton b)
{
    QTest::mouseRelease(window(), b, {}, at);
}

void Fixture::move(const QPoint& at)
{
    QTest::mouseMove(window(), at);
}

int darkPixels(const QImage& img, const QRect& r, int level)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) < level && qGreen(p) < level && qBlue(p) < level)
                ++n;
        }
    return n;
}

} // namespace testing
