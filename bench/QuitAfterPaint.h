#pragma once
// Ends the application right after the first paint of the widget it watches, and
// tells on its standard output when that was (seconds since the epoch): the
// start-up probes use it to stop the clock at the first complete picture.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>

class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            // Once this paint event is done the whole window has been drawn.
            QTimer::singleShot(0, qApp, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("painted %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool queued_ = false;
};
