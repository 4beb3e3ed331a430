#pragma once
// Moving and resizing a window's controls with the mouse while the program runs.
//
// TJControl hooks nothing by itself: the host binds MoveAndResizeControl to the
// mouse-down handler and ShowResizingZone to the mouse-move handler of every
// control that may be moved. A press then runs a modal loop that moves the control
// with the pointer, or resizes it by the edge or corner under the pointer (a band
// seven pixels deep along each edge), until the left button is released. Which of
// the two happens depends on the allowed actions, on where the press falls, and on
// the key that each action wants held; six optional callbacks report the progress.
//
// The pointer and the keys are read from ui::InputState, never from the event that
// started the operation: that is what keeps the loops going after the press.
#include "ui/Cursors.h"

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// The key that must be held for an action. cNone stands for the left button
// itself, which is down during any press, so it means "no key".
enum class TCombiKey : std::uint8_t { cCtrl, cAlt, cShift, cNone };

// What a press may do.
enum class TMRAction : std::uint8_t { aMove, aResize, aBoth };

// Where the pointer stands on a control: a corner, an edge, or neither.
enum class TResizingZone : std::uint8_t {
    zTopLeft, zBottomLeft, zBottomRight, zTopRight, zLeft, zTop, zRight, zBottom, zNone
};

// Callbacks get a fresh copy of the control's position (Left, Top in its parent)
// or size (Width, Height); changing it changes nothing.
using TOnMoveEvent = std::function<void(QWidget* MovingCtrl, QPoint& PtPosition)>;
using TOnResizeEvent = std::function<void(QWidget* ResizingCtrl, QPoint& PtWidthHeight)>;

// The cursors shown over the resizing zones, by direction of the resize.
class TResizeCursors {
public:
    TResizeCursors();

    ui::TCursor SizeNESW() const { return FSizeNESW; }
    ui::TCursor SizeNWSE() const { return FSizeNWSE; }
    ui::TCursor SizeNS() const { return FSizeNS; }
    ui::TCursor SizeWE() const { return FSizeWE; }
    void SetSizeNESW(ui::TCursor Value) { SetCursor(0, Value); }
    void SetSizeNWSE(ui::TCursor Value) { SetCursor(1, Value); }
    void SetSizeNS(ui::TCursor Value) { SetCursor(2, Value); }
    void SetSizeWE(ui::TCursor Value) { SetCursor(3, Value); }

    // Index 0 SizeNESW, 1 SizeNWSE, 2 SizeNS, 3 SizeWE; other indexes are ignored.
    void SetCursor(int Index, ui::TCursor Value);

    bool operator==(const TResizeCursors&) const = default;

private:
    ui::TCursor FSizeNESW;
    ui::TCursor FSizeNWSE;
    ui::TCursor FSizeNS;
    ui::TCursor FSizeWE;
};

class TJControl : public QObject {
public:
    // The owner deletes the component with itself.
    explicit TJControl(QObject* AOwner = nullptr);
    ~TJControl() override;

    // The cursor set is owned; writing it copies the four cursors.
    TResizeCursors& ResizeCursors() { return *FResizeCursors; }
    const TResizeCursors& ResizeCursors() const { return *FResizeCursors; }
    void SetResizeCursors(const TResizeCursors& Value) { *FResizeCursors = Value; }

    TMRAction MRAction() const { return FMRAction; }
    void SetMRAction(TMRAction Value);
    TCombiKey ResizeCombiKey() const { return FResizeCombiKey; }
    void SetResizeCombiKey(TCombiKey Value);
    TCombiKey MoveCombiKey() const { return FMoveCombiKey; }
    void SetMoveCombiKey(TCombiKey Value);
    // The application-wide cursor during a move; crDefault shows no particular one.
    ui::TCursor MoveCursor() const { return FMoveCursor; }
    void SetMoveCursor(ui::TCursor Value);

    // Called only when assigned. Before: once, when the operation starts (after
    // the key checks). Progress: once per pass of the loop. After: once, when the
    // button is up and the mouse capture released.
    TOnResizeEvent OnResizeCtrl;
    TOnMoveEvent OnMoveCtrl;
    TOnResizeEvent OnBeforeResizeCtrl;
    TOnMoveEvent OnBeforeMoveCtrl;
    TOnResizeEvent OnAfterResizeCtrl;
    TOnMoveEvent OnAfterMoveCtrl;

    // Free for the host's use, as its name is (objectName()).
    qintptr Tag = 0;

    // For a control's mouse-down handler: runs one complete move or resize of Ctrl
    // and returns when the left button is up, or returns at once having done
    // nothing. Ctrl must have a parent widget; without one nothing happens.
    void MoveAndResizeControl(QWidget* Ctrl);
    // For a control's mouse-move handler: gives Ctrl the cursor of the resizing
    // zone under the pointer, when resizing is allowed and its key is held.
    void ShowResizingZone(QWidget* Ctrl);

private:
    int VirtualKeyOf(TCombiKey Key) const;
    TResizingZone ResizingZoneAt(QWidget* Ctrl) const;
    void ResizeControl(QWidget* Ctrl, TResizingZone Zone);
    void MoveControl(QWidget* Ctrl);

    std::unique_ptr<TResizeCursors> FResizeCursors;
    TCombiKey FResizeCombiKey;
    TCombiKey FMoveCombiKey;
    ui::TCursor FMoveCursor;
    TMRAction FMRAction;
};

// The component's rules, free of any window.
namespace mover {

// The usual virtual-key codes of the combination keys and the left button.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;

// VK_CONTROL, VK_MENU, VK_SHIFT, VK_LBUTTON for cCtrl, cAlt, cShift, cNone; 0 for
// anything else.
int virtualKeyOf(TCombiKey key);

// Whether the key or button is down as of the last input event taken from the
// queue; 0 and unknown codes are never down.
bool keyHeld(int virtualKey);

// The zone of a point (dx, dy) from a control's top-left corner, the control
// being width x height. Each band is seven pixels deep: 0..6 from the left or top
// edge, width-6..width or height-6..height from the right or bottom one. Where
// bands overlap (always at corners, and across a control 12 pixels or less wide
// or high) the first that holds wins, in this order: bottom-left, top-left,
// bottom-right, top-right, left, top, right, bottom.
TResizingZone zoneAt(int dx, int dy, int width, int height);

// Whether a control is a window of its own, as opposed to one painted by its
// parent (labels, pictures, shapes and flat buttons).
bool isWindowed(const QWidget* w);

} // namespace mover
