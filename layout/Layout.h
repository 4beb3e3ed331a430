#pragma once
// The window's layout as data: every control of the roster (layout/Roster.h) with
// its place, size, text, font and colours, in creation order (which is also the
// stacking order).
#include "layout/Roster.h"
#include "ui/Fonts.h"

#include <QFlags>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>
#include <vector>

namespace layout {

enum class Flag : unsigned {
    Fixed = 1u << 0,       // labels: keep the given size instead of fitting the text
    Centered = 1u << 1,    // labels: centred text; edits: centred; pictures: centred image
    WordWrap = 1u << 2,
    AlignRight = 1u << 3,  // edits
    Hidden = 1u << 4,      // shown only when the program calls for it
    Raised = 1u << 5,      // buttons: drawn raised at all times, not flat
};
Q_DECLARE_FLAGS(Flags, Flag)

// A control's row as the window builds it. The name, the kind and the order are
// the roster's; the rest is the layout table's.
struct ControlSpec {
    const char* name;
    Kind kind;
    const char* parent;    // nullptr: the window itself
    int x, y, w, h;
    QString text;
    ui::FontSpec font;
    QRgb color;            // text colour, or fill colour of shapes and panels
    QRgb back;             // background of edits and lists, border of shapes
    Flags flags = {};
    int limit = 0;         // edits: the most characters that can be typed
    Id id{};
    std::optional<Id> parentId;   // none: the window itself
};

constexpr QRgb rgb(int r, int g, int b) { return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b); }

inline constexpr QRgb clBlack = rgb(0, 0, 0);
inline constexpr QRgb clWhite = rgb(255, 255, 255);
inline constexpr QRgb clRed = rgb(255, 0, 0);
inline constexpr QRgb clLime = rgb(0, 255, 0);
inline constexpr QRgb clBlue = rgb(0, 0, 255);
inline constexpr QRgb clNavy = rgb(0, 0, 128);
inline constexpr QRgb clAqua = rgb(0, 255, 255);
inline constexpr QRgb clMoneyGreen = rgb(192, 220, 192);
inline constexpr QRgb clWindowText = rgb(0, 0, 0);
inline constexpr QRgb clBtnFace = rgb(240, 240, 240);
inline constexpr QRgb cl3DLight = rgb(227, 227, 227);
inline constexpr QRgb windowColor = rgb(0, 89, 89);

// Every control, in the roster's order: controls()[index(id)] is control(id).
const std::vector<ControlSpec>& controls();
const ControlSpec& control(Id id);
// Template t's picture (1 to 7) in the window's client area; an empty rectangle
// for any other number.
QRect templateRect(int t);
// The layout of the control named `name`; a name the roster lacks is a fault of
// the program and throws.
const ControlSpec& control(std::string_view name);
QStringList quickInstructions();
// Focus order of the Tab key: every stop it makes, the first after the last.
std::span<const Id> tabStops();
// The same stops by name.
QStringList tabOrder();

inline constexpr int clientWidth = 1530;
inline constexpr int clientHeight = 995;
inline constexpr int menuMargin = 3;

} // namespace layout

Q_DECLARE_OPERATORS_FOR_FLAGS(layout::Flags)
