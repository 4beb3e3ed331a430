#pragma once
// A measure laid out in the composer by moving the window's controls, then
// grabbed as a double click grabs it: what the renderer must equal, pixel for
// pixel.
#include "chart/Measure.h"

#include <QImage>

class TForm1;

namespace testing {

// `m` laid out in `w`'s composer as a user lays it: its template chosen as a
// click on its picture chooses it, its chords in the slots, its signs and labels
// moved over the template, the labels' texts set. The composer is left so.
void composeByControls(TForm1& w, const chart::Measure& m);

// The template's rectangle of the window once `m` is composed there, 129 x 83.
QImage composerGrab(TForm1& w, const chart::Measure& m);

// That grab AND-shrunk into a sheet cell, as a double click stamps it.
QImage composerCell(TForm1& w, const chart::Measure& m);

} // namespace testing
