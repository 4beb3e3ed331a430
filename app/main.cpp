#include "app/Form1.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ui::applicationTitle());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);

    ui::DesktopServices desktop;
    ui::setErrorSink([&](const QString& text) { desktop.services().dialogs->showError(text); });
    int code = 0;
    ui::guarded([&] {
        TForm1 form(desktop.services());
        const QRect screen = form.screen()->availableGeometry();
        form.move(screen.center() - form.rect().center());
        form.show();
        code = app.exec();
    });
    return code;
}
