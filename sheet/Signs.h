#pragma once
// Rules of the movable signs and text labels: where a dropped item goes, and where
// a double click sends it.
#include <QPoint>
#include <QString>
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

struct DropOutcome {
    int top;             // the item's new Top
    bool focusPalette;   // the keyboard focus goes back to the palette
};

// A small item at `pos` after a move: over the sheet it is lifted to the template row,
// in the panel it slides back to its home row; exactly on the boundary it stays.
DropOutcome dropRule(const QPoint& pos, int homeRow);

// What a text label shows as it starts, and again after a double click.
inline const QString LabelPlaceholder = QStringLiteral("texte");

enum class ItemKind {
    Bar,         // repeat bars: wherever they are dropped, they stay
    Sign,        // small signs, lifted to the template row when dropped on the sheet
    TextLabel,   // small text labels: lifted as signs are; a double click also gives back "texte"
};

// The eighteen movable items of the sign panel.
struct Item {
    const char* name;
    QPoint home;           // Left, Top in the window
    ItemKind kind;
    bool returnsHome;      // a double click puts it back in its home column
    int parkings;          // how many times a double click parks the pointer
    bool small() const { return kind != ItemKind::Bar; }
};

// In the order they are put back.
inline constexpr std::array<Item, 18> items = {{
    {"BarD", {1169, 344}, ItemKind::Bar, true, 1},
    {"BarD2", {1103, 344}, ItemKind::Bar, true, 1},
    {"BarD3", {1123, 344}, ItemKind::Bar, true, 1},
    {"BarG2", {1052, 344}, ItemKind::Bar, true, 1},
    {"BarG", {1149, 344}, ItemKind::Bar, true, 1},
    // This one stays where it is double-clicked, and the pointer is parked twice.
    {"BarG3", {1072, 344}, ItemKind::Bar, false, 2},
    {"C1", {1465, 347}, ItemKind::Sign, true, 1},
    {"TL", {1388, 412}, ItemKind::TextLabel, true, 1},
    {"Fin", {1435, 347}, ItemKind::Sign, true, 1},
    {"Intro", {1392, 347}, ItemKind::Sign, true, 1},
    {"fois1", {1404, 376}, ItemKind::Sign, true, 1},
    {"fois2", {1456, 376}, ItemKind::Sign, true, 1},
    {"fois3", {1404, 394}, ItemKind::Sign, true, 1},
    {"fois4", {1456, 394}, ItemKind::Sign, true, 1},
    {"S1", {1493, 347}, ItemKind::Sign, true, 1},
    {"Sup", {1197, 412}, ItemKind::TextLabel, true, 1},
    {"Sup2", {1234, 412}, ItemKind::TextLabel, true, 1},
    {"Sup3", {1267, 412}, ItemKind::TextLabel, true, 1},
}};

} // namespace sheet
