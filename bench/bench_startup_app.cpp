// Starts the editor as main() does and quits once the complete window has been
// painted for the first time. bench/startup.sh times whole runs of this program.
#include "app/Form1.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            // After this paint event the whole window has been drawn.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool queued_ = false;
};
} // namespace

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
