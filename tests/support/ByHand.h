#pragma once
// Measures made as a user makes them, with the mouse and the keyboard, for the
// suites that compare them with typed or transposed ones.
#include "chart/Measure.h"
#include "tests/support/Scripted.h"

#include <QPoint>
#include <QString>

namespace testing {

// The middle of sheet cell (column, line), in the form.
QPoint sheetCellCentre(int column, int line);

// Keys typed into whatever has the keyboard focus, one by one as a user types them.
void typeKeys(Fixture& f, const QString& text);

// A measure composed with the mouse and the keyboard as a user makes it: the
// template clicked, each chord dragged from the palette or typed into the green
// box (its symbols from their buttons) and put into its slot, each sign and text
// label dragged over the template, a label's text typed first.
void composeByHand(Fixture& f, const chart::Measure& m);

// Every cell of `s` composed by hand and double-clicked into its place.
void stampByHand(Fixture& f, const chart::Sheet& s);

} // namespace testing
