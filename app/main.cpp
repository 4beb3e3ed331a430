#include "mainwindow/Form1.h"
#include "app/Startup.h"
#include "ui/Guard.h"
#include "ui/ScrollHost.h"

#include <QApplication>

int main(int argc, char* argv[])
{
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
