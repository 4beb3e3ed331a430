#pragma once
// The seven measure templates: where their chords stand and how they are lettered,
// and which one is complete.
#include "ui/Fonts.h"

#include <QRect>
#include <QSize>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <span>

namespace composer {

inline const QString EmptySlot = QStringLiteral("Accord");

inline constexpr int TemplateCount = 7;

// A place for text on a template's picture: a chord slot, or the marker that says
// what template 6 or 7 means. Its rectangle is relative to the template picture's
// top left; the text is centred along its top in `font`.
struct SlotPlace {
    const char* name;   // the control that shows it in the composer
    QRect rect;
    ui::FontSpec font;
    bool centred = true;
    // What a marker shows; slots show "Accord" until they hold a chord.
    const char* caption = nullptr;
};

namespace detail {

inline constexpr ui::FontSpec slotBig{"Arial Narrow", 19, true};
inline constexpr ui::FontSpec slotSmall{"Arial Narrow", 15, true};
inline constexpr QSize bigSlot{68, 23};
inline constexpr QSize smallSlot{52, 20};

// Template by template, each one's slots in reading order, then the two markers.
// In the header, so that the window's layout places these controls at compile time.
inline constexpr SlotPlace slotPlaces[] = {
    {"Ed1", QRect(28, 30, 75, 25), {"Arial Narrow", 21, true}},
    {"Ed2G", QRect(QPoint(5, 16), bigSlot), slotBig},
    {"Ed2D", QRect(QPoint(55, 45), bigSlot), slotBig},
    {"Ed3G", QRect(QPoint(5, 15), bigSlot), slotBig},
    {"Ed3D", QRect(QPoint(72, 31), smallSlot), slotSmall},
    {"Ed3B", QRect(QPoint(38, 58), smallSlot), slotSmall},
    {"Ed4G", QRect(QPoint(2, 31), smallSlot), slotSmall},
    {"Ed4H", QRect(QPoint(38, 6), smallSlot), slotSmall},
    {"Ed4D", QRect(QPoint(55, 45), bigSlot), slotBig},
    {"Ed5G", QRect(QPoint(2, 31), smallSlot), slotSmall},
    {"Ed5H", QRect(QPoint(38, 6), smallSlot), slotSmall},
    {"Ed5D", QRect(QPoint(73, 31), smallSlot), slotSmall},
    {"Ed5B", QRect(QPoint(39, 58), smallSlot), slotSmall},
    // The markers fit their size to their text, as a label of the window does;
    // the symbol face keeps its cell.
    {"Ed6", QRect(49, 26, 33, 42), {"OCR A Std", 37, false}, false, "%"},
    {"Ed7", QRect(51, 21, 29, 41), {"Wingdings", 37, true}, false, "n"},
};
// Where each template's slots begin in slotPlaces, and end.
inline constexpr int firstSlot[] = {0, 0, 1, 3, 6, 9, 13};

} // namespace detail

// The chord slots of template t (1 to 5) in reading order, clockwise from the
// left; none for 6 and 7 or any other number.
constexpr std::span<const SlotPlace> slotsOf(int t)
{
    if (t < 1 || t > 5)
        return {};
    using detail::slotPlaces, detail::firstSlot;
    return std::span<const SlotPlace>(slotPlaces + firstSlot[t], slotPlaces + firstSlot[t + 1]);
}
// Whether template t has a marker: 6 ("%") and 7 (a filled square).
constexpr bool hasMarker(int t)
{
    return t == 6 || t == 7;
}
// The marker of template 6 or 7; nullptr for others. Tables built at compile time
// ask hasMarker() first: with the sanitizers on, the compiler no longer takes a
// comparison of this address with null as a constant.
constexpr const SlotPlace* markerOf(int t)
{
    return t == 6 ? &detail::slotPlaces[13] : t == 7 ? &detail::slotPlaces[14] : nullptr;
}
// Every slot and marker, template by template.
constexpr std::span<const SlotPlace> allSlotPlaces()
{
    return detail::slotPlaces;
}

// The text of slots and markers, and what shows around the templates where a
// picture leaves it uncovered: the composer band's fill.
inline constexpr QRgb SlotTextColour = 0xFF000000u;
inline constexpr QRgb BandColour = 0xFFC0DCC0u;

struct ComposerState {
    std::array<QStringList, 5> slotCaptions;   // templates 1 to 5
    bool marker6Enabled = false;              // "%"
    bool marker7Enabled = false;              // the filled square
};

// The first complete template: 1 to 5 when none of its slots reads exactly
// "Accord", then 6 and 7 by their markers; 0 when none is.
int firstCompleteTemplate(const ComposerState& s);

} // namespace composer
