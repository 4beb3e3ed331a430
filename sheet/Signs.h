#pragma once
// Rules of the movable signs and text labels: where a dropped item goes, and where
// a double click sends it.
#include "ui/Fonts.h"

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <array>
#include <string_view>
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
    QSize size;            // a sign's picture, or a text label's box
    bool centred = false;  // a sign's picture centred in its box rather than at its top left
    bool small() const { return kind != ItemKind::Bar; }
};

// In the order they are put back.
inline constexpr std::array<Item, 18> items = {{
    {"BarD", {1169, 344}, ItemKind::Bar, true, 1, {15, 83}},
    {"BarD2", {1103, 344}, ItemKind::Bar, true, 1, {15, 83}},
    {"BarD3", {1123, 344}, ItemKind::Bar, true, 1, {15, 83}},
    {"BarG2", {1052, 344}, ItemKind::Bar, true, 1, {15, 83}},
    {"BarG", {1149, 344}, ItemKind::Bar, true, 1, {15, 83}},
    // This one stays where it is double-clicked, and the pointer is parked twice.
    {"BarG3", {1072, 344}, ItemKind::Bar, false, 2, {15, 83}},
    {"C1", {1465, 347}, ItemKind::Sign, true, 1, {17, 15}},
    {"TL", {1388, 412}, ItemKind::TextLabel, true, 1, {123, 15}},
    {"Fin", {1435, 347}, ItemKind::Sign, true, 1, {19, 12}},
    {"Intro", {1392, 347}, ItemKind::Sign, true, 1, {35, 12}},
    {"fois1", {1404, 376}, ItemKind::Sign, true, 1, {42, 12}},
    {"fois2", {1456, 376}, ItemKind::Sign, true, 1, {42, 12}, true},
    {"fois3", {1404, 394}, ItemKind::Sign, true, 1, {42, 12}, true},
    {"fois4", {1456, 394}, ItemKind::Sign, true, 1, {42, 12}},
    {"S1", {1493, 347}, ItemKind::Sign, true, 1, {14, 15}},
    {"Sup", {1197, 412}, ItemKind::TextLabel, true, 1, {34, 15}},
    {"Sup2", {1234, 412}, ItemKind::TextLabel, true, 1, {31, 15}},
    {"Sup3", {1267, 412}, ItemKind::TextLabel, true, 1, {32, 15}},
}};

// The item named `name`; nullptr for a name that is none of them.
constexpr const Item* itemNamed(std::string_view name)
{
    for (const Item& item : items)
        if (name == item.name)
            return &item;
    return nullptr;
}

// How a text label letters its text: a one-line box filled with `back`.
struct LabelLook {
    const char* name;
    ui::FontSpec font;
    QRgb color;
    QRgb back;
    int limit;             // the most characters that can be typed into it
};
inline constexpr std::array<LabelLook, 4> labelLooks = {{
    {"Sup", {"Arial Narrow", 13, true}, 0xFF000000u, 0xFFFFFFFFu, 6},
    {"Sup2", {"Arial Narrow", 13, true}, 0xFF000000u, 0xFFFFFFFFu, 6},
    {"Sup3", {"Arial Narrow", 13, true}, 0xFF000000u, 0xFFFFFFFFu, 6},
    {"TL", {"Arial Narrow", 13, true}, 0xFF000080u, 0xFFFFFFFFu, 20},
}};

// The look of the text label named `name`; nullptr for any other name.
constexpr const LabelLook* labelLook(std::string_view name)
{
    for (const LabelLook& look : labelLooks)
        if (name == look.name)
            return &look;
    return nullptr;
}

} // namespace sheet
