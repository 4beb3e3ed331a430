// Starts the editor as main() does and quits once the complete window has been
// painted for the first time. bench/startup.sh times whole runs of this program.
#include "mainwindow/Form1.h"
#include "app/Startup.h"
#include "ui/ScrollHost.h"

#include "bench/QuitAfterPaint.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::setUpApplication(application);
    ui::DesktopServices desktop;
    ui::Services services = desktop.services();
    services.dataFolders = app::dataFolders(QCoreApplication::applicationDirPath());
    auto* form = new TForm1(services);
    QuitAfterPaint probe;
    form->installEventFilter(&probe);
    ui::ScrollHost window(form);
    window.showFitted(window.screen());
    return application.exec();
}
