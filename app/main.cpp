#include "mainwindow/Form1.h"
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "ui/Guard.h"
#include "ui/ScrollHost.h"

#include <QApplication>

#include <cstdlib>

namespace {

// A conversion from a shell: no window, no display needed, Qt's own chatter
// silenced so that success prints nothing.
int convertFromShell(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fputs(qPrintable(message), stderr);
            std::abort();
        }
    });
    QGuiApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return app::runCommandLine(arguments, app::dataFolders(QCoreApplication::applicationDirPath()));
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (app::wantsCommandLine(arguments))
        return convertFromShell(argc, argv);

    QApplication application(argc, argv);
    app::setUpApplication(application);

    ui::DesktopServices desktop;
    ui::Services services = desktop.services();
    services.dataFolders = app::dataFolders(QCoreApplication::applicationDirPath());
    int code = 0;
    ui::guarded(desktop.services().errors, [&] {
        // The window holds the form and scrolls it where the screen is too small.
        ui::ScrollHost window(new TForm1(services));
        window.showFitted(window.screen());
        code = application.exec();
    });
    return code;
}
