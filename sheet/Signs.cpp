/*
 * Places a moved small item by which side of the panel boundary it lies.
 */
#include "sheet/Signs.h"

namespace sheet {

DropOutcome dropRule(const QPoint& pos, int homeRow)
{
    if (pos.x() < PanelBoundary)
        return {pos.y() > SheetTop ? LiftedTop : pos.y(), true};
    if (pos.x() > PanelBoundary)
        return {homeRow, false};
    return {pos.y(), false};
}

} // namespace sheet
