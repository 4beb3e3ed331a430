#pragma once
// Cursors named by small signed numbers, as the window's settings store them, and
// the two places a cursor is shown: the application-wide cursor that wins over
// every control while it is set, and a control's own cursor.
#include <QCursor>
#include <cstdint>

class QWidget;

namespace ui {

using TCursor = std::int16_t;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// The Qt cursor shown for an id; an id we do not know shows the arrow.
QCursor toQCursor(TCursor id);

// The application-wide cursor. crDefault means none: every control shows its own.
// Any other id is shown everywhere until crDefault is set again, whatever it was
// before. We keep exactly one entry of Qt's override stack for it.
void setScreenCursor(TCursor id);
TCursor screenCursor();

// A control's own cursor; crDefault gives the control back the cursor of its kind
// (an I-beam over a text box, the arrow elsewhere).
void setControlCursor(QWidget* w, TCursor id);
TCursor controlCursor(const QWidget* w);

} // namespace ui
