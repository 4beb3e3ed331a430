#pragma once
// The order in which a sheet's measures are played: the form its signs draw.
#include "chart/Measure.h"

#include <QList>

namespace playback {

// The cells of `s` in the order they sound, from the first recorded cell at or
// after `fromCell` (line * 8 + column) in reading order. Cells without a record
// (never stamped, or a picture only) are passed over. The signs:
// - an end repeat bar goes back once to the last start repeat bar, or to the
//   start of the piece or of what follows the repeat before it;
// - "1e fois" ... "4e fois" begin endings: the n-th time through, the n-th ending
//   is played and the others skipped; an ending that closes with an end repeat
//   goes back for the next time;
// - a label reading "D.S." (al Coda, al Fine) goes back once to the segno, "D.C."
//   to the start; after it the repeats are not taken again (the last ending is
//   played), the first coda sign leaps to the last one, and FIN ends;
// - without a D.S. or D.C., FIN ends the piece where it stands.
QList<int> playOrder(const chart::Sheet& s, int fromCell = 0);

} // namespace playback
