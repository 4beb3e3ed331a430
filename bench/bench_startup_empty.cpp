// The yardstick for start-up: a minimal Qt program that opens an empty window of
// the editor's size and quits after its first paint.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !queued_) {
            queued_ = true;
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
    QWidget window;
    window.resize(1530, 995);
    QuitAfterPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
