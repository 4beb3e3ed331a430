/*
 * Checks templates 1 to 5 in order: the first with a non-empty caption list holding no exact
 * "Accord" wins; otherwise marker 6, then 7; otherwise 0.
 */
#include "composer/Templates.h"

namespace composer {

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
