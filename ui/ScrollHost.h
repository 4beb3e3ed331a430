#pragma once
// The top-level window around the editor's client area, which has a fixed layout
// of 1530 x 995 pixels. On a screen with room for it the window is exactly that
// area, centred. On a smaller screen the window opens fitted to the screen's free
// area and scroll bars reach the rest; the content keeps its size, so every
// coordinate inside it stays what the layout says, and what it draws off view is
// still there for whoever renders it.
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QTimer>

class QScreen;

namespace ui {

// Where a window showing `content` goes on a screen whose free area is
// `available`, its frame adding `frame` around the client area: the client
// rectangle, and which scroll bars (each `scrollBar` pixels thick) it shows.
// Content that fits with its frame is shown whole; otherwise the window takes as
// much of the area as it needs. A bar in one direction takes room from the
// other, which may then need its own bar. The frame is centred on the area.
struct WindowFit {
    QRect client;
    bool horizontalBar = false;
    bool verticalBar = false;
};
WindowFit fitWindow(const QSize& content, const QRect& available, const QMargins& frame, int scrollBar);

// How far the view scrolls in one step while something is dragged or moved with
// the pointer `overshoot` pixels from the view's edge (negative: that far inside
// the edge band). Zero outside the band.
int autoScrollStep(int overshoot);

// Scrolls whatever scrolling window holds `w` so that `area` of w is in view;
// nothing when none holds it.
void showInView(QWidget* w, const QRect& area);

class ScrollHost : public QScrollArea {
public:
    // Takes `content`, owned from now on. Its present size becomes its least
    // size: a window grown larger widens it, a smaller one scrolls it.
    explicit ScrollHost(QWidget* content);

    QWidget* content() const { return widget(); }
    // Opens the window on `screen` as fitWindow places it.
    void showFitted(QScreen* screen);
    // The fit on `screen` with the frame that the window has now.
    WindowFit fitFor(const QScreen* screen) const;

    // Width of the band along the view's edges where a move or a drag scrolls.
    static constexpr int AutoScrollBand = 24;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QMargins frameMargins() const;
    void refitIfOffScreen();
    void autoScroll();
    QPoint autoScrollDelta() const;

    QPointer<QScreen> screen_;
    QMargins fittedFrame_;
    QTimer autoScrollTimer_;
};

} // namespace ui
