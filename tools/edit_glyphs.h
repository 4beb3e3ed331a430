// The glyphs of the undo and redo buttons.
#pragma once

#include <QImage>

namespace pictures {

// A hooked arrow on a gold disc, 16 x 16, opaque Format_RGB32; purple around the
// disc is the colour the button masks away. Undo turns back to the left, redo
// (its mirror image) to the right.
QImage undoGlyph();
QImage redoGlyph();

}  // namespace pictures
