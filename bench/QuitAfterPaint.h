#pragma once
// Ends the application right after the first paint of the widget it watches: the
// start-up probes use it to stop the clock at the first complete picture.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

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
