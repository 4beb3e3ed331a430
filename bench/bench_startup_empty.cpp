// The yardstick for start-up: a minimal Qt program that opens an empty window of
// the editor's size and quits after its first paint.
#include "bench/QuitAfterPaint.h"

#include <QApplication>
#include <QWidget>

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
