#pragma once
// Geometry of the chord sheet and the stamping of measures into it.
#include <QImage>
#include <QRect>
#include <optional>

namespace sheet {

inline constexpr int Width = 1025;
inline constexpr int Height = 684;
inline constexpr int HeaderRows = 27;      // rows 0..26 above the first grid line
inline constexpr int CellWidth = 128;
inline constexpr int CellHeight = 82;
inline constexpr int Columns = 8;
inline constexpr int Lines = 8;
inline constexpr int TemplateWidth = 129;  // a template picture, both frame lines included
inline constexpr int TemplateHeight = 83;

struct Cell {
    int column;   // 0..7 from the left
    int line;     // 0..7 from the top
};

// A cell by its index in reading order, line * 8 + column, and back: how the
// records of a sheet are kept.
constexpr int cellIndex(const Cell& c) { return c.line * Columns + c.column; }
constexpr Cell cellOf(int index) { return {index % Columns, index / Columns}; }

struct CellSearch {
    std::optional<Cell> cell;
    int rowTop;   // 82 * line of the match, or 656 when nothing matched
};

// The sheet cell that takes a press at (x, y) of the sheet: column k when
// 128k < x < 128k + 128, line j when 27 + 82j < y < 27 + 82j + 83, both strict,
// lines searched from the top so a shared grid line belongs to the line above.
CellSearch findCell(int x, int y);

// Where a stamp into `cell` lands: its left and top grid lines included, its right
// and bottom ones not.
QRect stampDestination(const Cell& cell);

// Shrinks `src` to `size` (no larger than src in either direction). Source pixels
// that fall on the same destination pixel are combined with a bitwise AND, so that
// black strokes survive; the first and last columns and rows keep their places.
QImage andShrink(const QImage& src, const QSize& size);

// Copies `src` into `dst` at `to`, shrunk to to.size() by andShrink.
void andCopy(QImage& dst, const QRect& to, const QImage& src);

// The blank chord sheet, Format_RGB32: white, with black grid lines one pixel wide
// in rows 27 + 82j (full width) and columns 128k (from the first grid row to the
// last), j and k from 0 to 8; the header band above row 27 bare.
QImage blankSheet();

// Rows kept when saving or printing n sheet lines.
constexpr int heightForLines(int n) { return 28 + 82 * n; }

} // namespace sheet
