#pragma once
// A small window whose controls the mover moves, the input that drives its loops,
// and a log of what the mover's callbacks saw: shared by the mover's suites.
#include "mover/JControl.h"
#include "ui/Controls.h"
#include "ui/Cursors.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QWindow;

namespace testing {

// A small window with three movable controls bound as the main window binds its
// signs and text labels: mouse-down moves or resizes, mouse-move shows the zone.
struct Bench {
    QWidget window;
    ui::Picture* big = nullptr;   // 50 x 50
    ui::Label* thin = nullptr;    // 60 x 12
    ui::Edit* edit = nullptr;     // 80 x 20, a window of its own
    QPointer<TJControl> mover;

    Bench();
    std::vector<QWidget*> controls() const { return {big, thin, edit}; }
    QWindow* handle() const;
    // "big", "thin" or "edit".
    QWidget* control(const QString& name) const;
    // A point of the window at an offset from a control's top-left corner.
    static QPoint at(QWidget* c, QPoint offset) { return c->pos() + offset; }
    // The settings the main window gives its instance.
    void useWindowSettings();
};

// A press whose handler runs a modal loop. Everything after the press is queued
// before it, one step at a time: each step queues the next when it has run, so the
// loop gets a pass between two steps. A safety timer lets the button go if the
// loop never hands control back.
class Gesture {
public:
    Gesture(QWindow* window, QPoint pressAt, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton);
    ~Gesture();

    // Moves the pointer to the press point plus delta.
    Gesture& moveBy(QPoint delta);
    // Moves the pointer to the press point plus delta and releases the button there
    // in the same step, as a quick flick delivers them: no pass of the loop between.
    Gesture& flickTo(QPoint delta);
    Gesture& then(std::function<void()> step);
    // The next step comes only after this long with nothing else to do.
    Gesture& idle(int ms);

    // Presses, lets the queued steps run, releases at the last point; true when all
    // of it ran.
    bool perform();
    bool safetyReleased() const { return safetyReleased_; }
    // Whether the release had come before the press's handling returned, i.e. the
    // press ran a loop that waited for it.
    bool releasedWithinPress() const { return releasedWithinPress_; }
    QPoint last() const { return last_; }

private:
    struct Step {
        std::function<void()> run;
        int delay;
    };
    void post(size_t i);
    void release();

    QWindow* window_;
    QPoint press_, last_;
    Qt::KeyboardModifiers mods_;
    Qt::MouseButton button_;
    std::vector<Step> steps_;
    int nextDelay_ = 0;
    QTimer safety_;
    QObject context_;
    bool pressed_ = false, released_ = false, done_ = false;
    bool safetyReleased_ = false, releasedWithinPress_ = false;
};

// What each callback saw when it ran.
struct Call {
    char kind;          // B M A: before, progress, after a move; b r a: of a resize
    QWidget* ctrl;
    QPoint point;       // the point it was given
    QRect geometry;     // the control's geometry at the call
    QWidget* grabber;   // the widget holding the mouse capture
    ui::TCursor screen; // the application-wide cursor
    QPoint pointer;     // the pointer in the parent's coordinates
};

struct Log {
    std::vector<Call> calls;
    QString kinds() const;
    int count(char kind) const;
    const Call* last(char kind) const;
};

// Records every callback of `m` into `log`.
void watch(TJControl& m, Log& log);

// Whether the whole of `text` matches the regular expression `pattern`.
bool matches(const QString& text, const char* pattern);

// What the mover's suites do around their cases. The headless platform cannot
// grab the pointer and says so at every grab; what the loops rely on is Qt's
// routing of the mouse to the grabbing widget, which works all the same, so the
// warning is only noise here. Each case starts with no input state and leaves no
// cursor behind for the next.
class MoverSuite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
};

} // namespace testing
