#pragma once
// Rules of the movable signs and text labels: where a dropped item goes, and where
// a double click sends it.
#include <QPoint>
#include <array>
#include <optional>

namespace sheet {

// Left of this column lie the sheet and the composer; right of it, the sign panel.
inline constexpr int PanelBoundary = 1025;
// The top edge of the sheet in the window.
inline constexpr int SheetTop = 307;
// Small items dropped on the sheet are lifted to this Top, the row of the templates.
inline constexpr int LiftedTop = 220;
// Where the pointer is parked after a double click on an item, in screen coordinates.
inline constexpr QPoint ParkingPoint{910, 270};

struct SmallItem {
    const char* name;
    int homeRow;
};

// The items the drop rule applies to, in the order it visits them; bars are not
// among them and stay where they are dropped.
inline constexpr std::array<SmallItem, 12> smallItems = {{
    {"Sup", 412}, {"Sup2", 412}, {"Sup3", 412}, {"TL", 412}, {"Intro", 347}, {"Fin", 347},
    {"C1", 347}, {"S1", 347}, {"fois1", 376}, {"fois2", 376}, {"fois3", 394}, {"fois4", 394},
}};

struct DropOutcome {
    int top;             // the item's new Top
    bool focusPalette;   // the keyboard focus goes back to the palette
};

// An item at `pos` after a move: over the sheet it is lifted to the template row,
// in the panel it slides back to its home row; exactly on the boundary it stays.
DropOutcome dropRule(const QPoint& pos, int homeRow);

struct DoubleClickReturn {
    const char* name;
    std::optional<int> homeColumn;   // none: the item stays where it is
    bool textLabel;                  // its text goes back to "texte"
    int parkings;                    // how many times the pointer is parked
};

inline constexpr std::array<DoubleClickReturn, 18> doubleClickReturns = {{
    {"BarD", 1169, false, 1},   {"BarD2", 1103, false, 1}, {"BarD3", 1123, false, 1},
    {"BarG", 1149, false, 1},   {"BarG2", 1052, false, 1}, {"BarG3", std::nullopt, false, 2},
    {"Intro", 1392, false, 1},  {"Fin", 1435, false, 1},   {"fois1", 1404, false, 1},
    {"fois2", 1456, false, 1},  {"fois3", 1404, false, 1}, {"fois4", 1456, false, 1},
    {"C1", 1465, false, 1},     {"S1", 1493, false, 1},    {"Sup", 1197, true, 1},
    {"Sup2", 1234, true, 1},    {"Sup3", 1267, true, 1},   {"TL", 1388, true, 1},
}};

} // namespace sheet
