#pragma once
// The seven measure templates: where their chords stand and how they are lettered,
// and which one is complete.
#include "ui/Fonts.h"

#include <QRect>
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
struct SlotSpec {
    const char* name;   // the control that shows it in the composer
    QRect rect;
    ui::FontSpec font;
    bool centred = true;
    // What a marker shows; slots show "Accord" until they hold a chord.
    const char* caption = nullptr;
};

// The chord slots of template t (1 to 5) in reading order, clockwise from the
// left; none for 6 and 7 or any other number.
std::span<const SlotSpec> slotsOf(int t);
// The marker of template 6 ("%") or 7 (a filled square); nullptr for others.
const SlotSpec* markerOf(int t);
// Every slot and marker, template by template.
std::span<const SlotSpec> allSlotSpecs();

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
