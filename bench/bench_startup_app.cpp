// Starts the editor as main() does and quits once the complete window has been
// painted for the first time. bench/startup.sh times whole runs of this program.
#include "app/Form1.h"
#include "ui/Guard.h"

#include "bench/QuitAfterPaint.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::DesktopServices desktop;
    TForm1 form(desktop.services());
    QuitAfterPaint probe;
    form.installEventFilter(&probe);
    form.show();
    return app.exec();
}
