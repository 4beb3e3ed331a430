#include "mover/JControl.h"

#include "ui/Controls.h"
#include "ui/InputState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace mover {

int virtualKeyOf(TCombiKey key)
{
    switch (key) {
    case TCombiKey::cCtrl: return VK_CONTROL;
    case TCombiKey::cAlt: return VK_MENU;
    case TCombiKey::cShift: return VK_SHIFT;
    case TCombiKey::cNone: return VK_LBUTTON;
    }
    return 0;
}

bool keyHeld(int virtualKey)
{
    const ui::InputState& in = ui::InputState::instance();
    switch (virtualKey) {
    case VK_LBUTTON: return in.buttons().testFlag(Qt::LeftButton);
    case VK_SHIFT: return in.modifiers().testFlag(Qt::ShiftModifier);
    case VK_CONTROL: return in.modifiers().testFlag(Qt::ControlModifier);
    case VK_MENU: return in.modifiers().testFlag(Qt::AltModifier);
    default: return false;
    }
}

TResizingZone zoneAt(int dx, int dy, int width, int height)
{
    const auto inBand = [](int v) { return v >= 0 && v <= 6; };
    const bool left = inBand(dx), top = inBand(dy);
    const bool right = inBand(width - dx), bottom = inBand(height - dy);
    if (left && bottom) return TResizingZone::zBottomLeft;
    if (left && top) return TResizingZone::zTopLeft;
    if (bottom && right) return TResizingZone::zBottomRight;
    if (top && right) return TResizingZone::zTopRight;
    if (left) return TResizingZone::zLeft;
    if (top) return TResizingZone::zTop;
    if (right) return TResizingZone::zRight;
    if (bottom) return TResizingZone::zBottom;
    return TResizingZone::zNone;
}

bool isWindowed(const QWidget* w)
{
    return !dynamic_cast<const ui::Label*>(w) && !dynamic_cast<const ui::Picture*>(w)
        && !dynamic_cast<const ui::Shape*>(w) && !dynamic_cast<const ui::SpeedButton*>(w);
}

} // namespace mover

namespace {

QPoint cursorPos()
{
    return ui::InputState::instance().globalPos();
}

bool leftButtonHeld()
{
    return mover::keyHeld(mover::VK_LBUTTON);
}

// The press an operation runs for, and where the pointer stands for each pass.
// Once the button is up the operation ends where it was let go: a quick flick
// delivers its last motion and the release together, and the pass that sees the
// button up must still take the control to the release, not leave it where the
// motion before stood. A pass can also find that a later press has come, a quick
// second click whose handlers ran inside this loop's dispatch: this operation
// ended at an earlier release, and the control stays as those handlers left it.
class Gesture {
public:
    bool over() const { return superseded() || !leftButtonHeld(); }
    // Nothing when the pass must leave the control alone.
    std::optional<QPoint> pointer(bool released) const
    {
        if (!released)
            return cursorPos();
        if (superseded())
            return std::nullopt;
        return ui::InputState::instance().leftReleasePos();
    }

private:
    bool superseded() const { return ui::InputState::instance().leftPresses() != press_; }
    quint64 press_ = ui::InputState::instance().leftPresses();
};

// One pass's share of the application's work: everything queued is handled,
// other handlers included. While the button is held we sleep until the next input
// instead of polling; once it is up nothing more is needed to end the loop, and
// waiting could hang until the user touched the mouse again.
void dispatchQueuedEvents()
{
    QCoreApplication::processEvents(leftButtonHeld() ? QEventLoop::WaitForMoreEvents
                                                     : QEventLoop::AllEvents);
}

// Qt paints every widget through a back buffer already, so there is no flag to
// switch. The operation still marks the control and its parent as double
// buffered for its length, as a dynamic property "DoubleBuffered", so that code
// that keeps such a flag on its widgets sees it on during a move or resize and
// finds its own value again afterwards. The previous value is restored exactly:
// a property that was absent is removed again.
class DoubleBufferedForNow {
public:
    explicit DoubleBufferedForNow(QWidget* w) : widget_(w)
    {
        if (!w)
            return;
        saved_ = w->property(kName);
        w->setProperty(kName, true);
    }
    ~DoubleBufferedForNow()
    {
        if (widget_)
            widget_->setProperty(kName, saved_);
    }
    DoubleBufferedForNow(const DoubleBufferedForNow&) = delete;
    DoubleBufferedForNow& operator=(const DoubleBufferedForNow&) = delete;

private:
    static constexpr char kName[] = "DoubleBuffered";
    QPointer<QWidget> widget_;
    QVariant saved_;
};

// The parent takes every mouse event while an operation runs, so that a fast
// pointer that leaves the control, or the window, still drives it. The capture is
// given back on every way out, an exception from a callback included; the screen
// cursor too when the operation changed it.
class MouseCapture {
public:
    MouseCapture(QWidget* parent, bool resetScreenCursor)
        : parent_(parent), resetScreenCursor_(resetScreenCursor)
    {
        ui::InputState::instance().capture(parent);
    }
    ~MouseCapture() { release(); }
    MouseCapture(const MouseCapture&) = delete;
    MouseCapture& operator=(const MouseCapture&) = delete;

    void release()
    {
        if (released_)
            return;
        released_ = true;
        if (parent_)
            ui::InputState::instance().endCapture(parent_);
        // Back to the default, not to what was shown before the move.
        if (resetScreenCursor_)
            ui::setScreenCursor(ui::crDefault);
    }

private:
    QPointer<QWidget> parent_;
    bool resetScreenCursor_;
    bool released_ = false;
};

// Callbacks are copied before the call: one may reassign its own slot, and the
// point is a fresh temporary that the component never reads back.
void notifyMove(const TOnMoveEvent& slot, QWidget* ctrl)
{
    if (!slot)
        return;
    const TOnMoveEvent handler = slot;
    QPoint position = ctrl->pos();
    handler(ctrl, position);
}

void notifyResize(const TOnResizeEvent& slot, QWidget* ctrl)
{
    if (!slot)
        return;
    const TOnResizeEvent handler = slot;
    QPoint widthHeight(ctrl->width(), ctrl->height());
    handler(ctrl, widthHeight);
}

// Each step reads the control's current values, so that whatever size rule the
// control applies to one step is seen by the next.
void setLeft(QWidget* w, int v) { w->move(v, w->y()); }
void setTop(QWidget* w, int v) { w->move(w->x(), v); }
void setWidth(QWidget* w, int v) { w->resize(v, w->height()); }
void setHeight(QWidget* w, int v) { w->resize(w->width(), v); }

void resizeStep(QWidget* w, TResizingZone zone, int dx, int dy)
{
    switch (zone) {
    case TResizingZone::zTopLeft:
        setWidth(w, w->width() - dx);
        setLeft(w, w->x() + dx);
        setHeight(w, w->height() - dy);
        setTop(w, w->y() + dy);
        break;
    case TResizingZone::zBottomLeft:
        setWidth(w, w->width() - dx);
        setLeft(w, w->x() + dx);
        setHeight(w, w->height() + dy);
        break;
    case TResizingZone::zBottomRight:
        setWidth(w, w->width() + dx);
        setHeight(w, w->height() + dy);
        break;
    case TResizingZone::zTopRight:
        setHeight(w, w->height() - dy);
        setTop(w, w->y() + dy);
        setWidth(w, w->width() + dx);
        break;
    case TResizingZone::zLeft:
        setWidth(w, w->width() - dx);
        setLeft(w, w->x() + dx);
        break;
    case TResizingZone::zTop:
        setHeight(w, w->height() - dy);
        setTop(w, w->y() + dy);
        break;
    case TResizingZone::zRight:
        setWidth(w, w->width() + dx);
        break;
    case TResizingZone::zBottom:
        setHeight(w, w->height() + dy);
        break;
    case TResizingZone::zNone:
        break;
    }
}

} // namespace

// ------------------------------------------------------------------ TResizeCursors

TResizeCursors::TResizeCursors()
    : FSizeNESW(ui::crSizeNESW), FSizeNWSE(ui::crSizeNWSE), FSizeNS(ui::crSizeNS), FSizeWE(ui::crSizeWE)
{
}

void TResizeCursors::SetCursor(int Index, ui::TCursor Value)
{
    ui::TCursor* field = nullptr;
    switch (Index) {
    case 0: field = &FSizeNESW; break;
    case 1: field = &FSizeNWSE; break;
    case 2: field = &FSizeNS; break;
    case 3: field = &FSizeWE; break;
    default: return;
    }
    if (*field != Value)
        *field = Value;
}

// ------------------------------------------------------------------ TJControl

TJControl::TJControl(QObject* AOwner)
    : QObject(AOwner),
      FResizeCursors(std::make_unique<TResizeCursors>()),
      FResizeCombiKey(TCombiKey::cShift),
      FMoveCombiKey(TCombiKey::cCtrl),
      FMoveCursor(ui::crDefault),
      FMRAction(TMRAction::aBoth)
{
}

TJControl::~TJControl() = default;

void TJControl::SetMRAction(TMRAction Value)
{
    if (FMRAction != Value)
        FMRAction = Value;
}

void TJControl::SetResizeCombiKey(TCombiKey Value)
{
    if (FResizeCombiKey != Value)
        FResizeCombiKey = Value;
}

void TJControl::SetMoveCombiKey(TCombiKey Value)
{
    if (FMoveCombiKey != Value)
        FMoveCombiKey = Value;
}

void TJControl::SetMoveCursor(ui::TCursor Value)
{
    if (FMoveCursor != Value)
        FMoveCursor = Value;
}

int TJControl::VirtualKeyOf(TCombiKey Key) const
{
    return mover::virtualKeyOf(Key);
}

TResizingZone TJControl::ResizingZoneAt(QWidget* Ctrl) const
{
    const QPoint d = cursorPos() - Ctrl->mapToGlobal(QPoint(0, 0));
    return mover::zoneAt(d.x(), d.y(), Ctrl->width(), Ctrl->height());
}

void TJControl::ShowResizingZone(QWidget* Ctrl)
{
    if (!Ctrl || !Ctrl->parentWidget())
        return;
    if (FMRAction != TMRAction::aResize && FMRAction != TMRAction::aBoth)
        return;
    ui::setControlCursor(Ctrl, ui::crDefault);
    const TResizingZone zone = ResizingZoneAt(Ctrl);
    // On a mere hover no button is down, so "no key" must count as held here.
    const bool keyHeld = FResizeCombiKey == TCombiKey::cNone || mover::keyHeld(VirtualKeyOf(FResizeCombiKey));
    if (!keyHeld)
        return;
    const TResizeCursors& c = *FResizeCursors;
    switch (zone) {
    case TResizingZone::zTopLeft:
    case TResizingZone::zBottomRight: ui::setControlCursor(Ctrl, c.SizeNWSE()); break;
    case TResizingZone::zBottomLeft:
    case TResizingZone::zTopRight: ui::setControlCursor(Ctrl, c.SizeNESW()); break;
    case TResizingZone::zLeft:
    case TResizingZone::zRight: ui::setControlCursor(Ctrl, c.SizeWE()); break;
    case TResizingZone::zTop:
    case TResizingZone::zBottom: ui::setControlCursor(Ctrl, c.SizeNS()); break;
    case TResizingZone::zNone: ui::setControlCursor(Ctrl, ui::crDefault); break;
    }
}

void TJControl::MoveAndResizeControl(QWidget* Ctrl)
{
    if (!Ctrl || !Ctrl->parentWidget())
        return;
    // Declared control first, parent second: the parent's flag is given back first.
    const DoubleBufferedForNow controlFlag(mover::isWindowed(Ctrl) ? Ctrl : nullptr);
    const DoubleBufferedForNow parentFlag(Ctrl->parentWidget());

    // A press in a zone never falls back to a move: with aBoth and the resize key
    // up, it does nothing at all.
    if (ResizingZoneAt(Ctrl) != TResizingZone::zNone && (FMRAction == TMRAction::aResize || FMRAction == TMRAction::aBoth))
        ResizeControl(Ctrl, ResizingZoneAt(Ctrl));
    else if (FMRAction == TMRAction::aMove || FMRAction == TMRAction::aBoth)
        MoveControl(Ctrl);
}

// A callback may delete the control or this component, and so may anything the
// loop dispatches; both are watched, and the operation ends at once when either
// is gone, without touching them.
void TJControl::MoveControl(QWidget* Ctrl)
{
    if (!leftButtonHeld())
        return;
    if (!mover::keyHeld(VirtualKeyOf(FMoveCombiKey)))
        return;
    const QPointer<TJControl> self(this);
    const QPointer<QWidget> ctrl(Ctrl);

    notifyMove(OnBeforeMoveCtrl, ctrl);
    if (!self || !ctrl || !ctrl->parentWidget())
        return;

    const QPointer<QWidget> parent(ctrl->parentWidget());
    ui::setScreenCursor(FMoveCursor);
    MouseCapture capture(parent, true);
    // Where the pointer holds the control, kept for the whole move.
    const QPoint grip = parent->mapFromGlobal(cursorPos()) - ctrl->pos();
    const Gesture gesture;
    for (bool released = false;;) {
        if (const auto at = gesture.pointer(released)) {
            const QPoint p = parent->mapFromGlobal(*at);
            setTop(ctrl, p.y() - grip.y());
            setLeft(ctrl, p.x() - grip.x());
        }
        notifyMove(OnMoveCtrl, ctrl);
        if (!self || !ctrl || !parent)
            return;
        if (released)
            break;
        dispatchQueuedEvents();
        if (!self || !ctrl || !parent)
            return;
        released = gesture.over();
    }
    capture.release();
    notifyMove(OnAfterMoveCtrl, ctrl);
}

void TJControl::ResizeControl(QWidget* Ctrl, TResizingZone Zone)
{
    if (Zone == TResizingZone::zNone)
        return;
    if (!leftButtonHeld())
        return;
    if (!mover::keyHeld(VirtualKeyOf(FResizeCombiKey)))
        return;
    const QPointer<TJControl> self(this);
    const QPointer<QWidget> ctrl(Ctrl);

    notifyResize(OnBeforeResizeCtrl, ctrl);
    if (!self || !ctrl || !ctrl->parentWidget())
        return;

    const QPointer<QWidget> parent(ctrl->parentWidget());
    QPoint previous = cursorPos();
    MouseCapture capture(parent, false);
    const Gesture gesture;
    for (bool released = false;;) {
        const QPoint current = gesture.pointer(released).value_or(previous);
        resizeStep(ctrl, Zone, current.x() - previous.x(), current.y() - previous.y());
        notifyResize(OnResizeCtrl, ctrl);
        if (!self || !ctrl || !parent)
            return;
        if (released)
            break;
        previous = current;
        dispatchQueuedEvents();
        if (!self || !ctrl || !parent)
            return;
        released = gesture.over();
    }
    capture.release();
    notifyResize(OnAfterResizeCtrl, ctrl);
}
