#include "app/Form1.h"
#include "ui/Guard.h"
#include "ui/ScrollHost.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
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
        // The window holds the form and scrolls it where the screen is too small.
        ui::ScrollHost window(new TForm1(desktop.services()));
        window.showFitted(window.screen());
        code = app.exec();
    });
    return code;
}
