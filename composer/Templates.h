#pragma once
// The seven measure templates and which one is complete.
#include <QString>
#include <QStringList>
#include <array>

namespace composer {

inline const QString EmptySlot = QStringLiteral("Accord");

struct ComposerState {
    std::array<QStringList, 5> slotCaptions;   // templates 1 to 5
    bool marker6Enabled = false;              // "%"
    bool marker7Enabled = false;              // the filled square
};

// The first complete template: 1 to 5 when none of its slots reads exactly
// "Accord", then 6 and 7 by their markers; 0 when none is.
int firstCompleteTemplate(const ComposerState& s);

} // namespace composer
