#include "composer/Templates.h"

namespace composer {

namespace {

constexpr ui::FontSpec slotBig{"Arial Narrow", 19, true};
constexpr ui::FontSpec slotSmall{"Arial Narrow", 15, true};
constexpr QSize big{68, 23};
constexpr QSize small{52, 20};

// Template by template, each one's slots in reading order, then the two markers.
const SlotSpec specs[] = {
    {"Ed1", QRect(28, 30, 75, 25), {"Arial Narrow", 21, true}},
    {"Ed2G", QRect(QPoint(5, 16), big), slotBig},
    {"Ed2D", QRect(QPoint(55, 45), big), slotBig},
    {"Ed3G", QRect(QPoint(5, 15), big), slotBig},
    {"Ed3D", QRect(QPoint(72, 31), small), slotSmall},
    {"Ed3B", QRect(QPoint(38, 58), small), slotSmall},
    {"Ed4G", QRect(QPoint(2, 31), small), slotSmall},
    {"Ed4H", QRect(QPoint(38, 6), small), slotSmall},
    {"Ed4D", QRect(QPoint(55, 45), big), slotBig},
    {"Ed5G", QRect(QPoint(2, 31), small), slotSmall},
    {"Ed5H", QRect(QPoint(38, 6), small), slotSmall},
    {"Ed5D", QRect(QPoint(73, 31), small), slotSmall},
    {"Ed5B", QRect(QPoint(39, 58), small), slotSmall},
    // The markers fit their size to their text, as a label of the window does;
    // the symbol face keeps its cell.
    {"Ed6", QRect(49, 26, 33, 42), {"OCR A Std", 37, false}, false, "%"},
    {"Ed7", QRect(51, 21, 29, 41), {"Wingdings", 37, true}, false, "n"},
};
// Where each template's slots begin in specs, and end.
constexpr int firstSlot[] = {0, 0, 1, 3, 6, 9, 13};

} // namespace

std::span<const SlotSpec> slotsOf(int t)
{
    if (t < 1 || t > 5)
        return {};
    return std::span<const SlotSpec>(specs + firstSlot[t], specs + firstSlot[t + 1]);
}

const SlotSpec* markerOf(int t)
{
    return t == 6 ? &specs[13] : t == 7 ? &specs[14] : nullptr;
}

std::span<const SlotSpec> allSlotSpecs()
{
    return specs;
}

int firstCompleteTemplate(const ComposerState& s)
{
    for (int t = 0; t < 5; ++t) {
        const QStringList& captions = s.slotCaptions[static_cast<size_t>(t)];
        if (!captions.isEmpty() && !captions.contains(EmptySlot))
            return t + 1;
    }
    if (s.marker6Enabled)
        return 6;
    if (s.marker7Enabled)
        return 7;
    return 0;
}

} // namespace composer
