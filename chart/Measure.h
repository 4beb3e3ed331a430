#pragma once
// What a sheet cell holds, as data: the measure's template, the chords in its slots
// and the signs and text labels laid over it, and the sheet of such measures with
// its header texts. The pixels stay the document; this is what a stamp was made of.
//
// Places, sizes and names come from the tables the window's layout also reads
// (the templates' slots, the signs' table), so that a measure laid out here lands
// on the template exactly as the window would show it.
#include "chart/Key.h"
#include "composer/Templates.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace chart {

inline constexpr int TemplateCount = composer::TemplateCount;

// The chord slots of template `t` (1 to 5) by their names, in reading order:
// clockwise from the left ("Ed4G", "Ed4H", "Ed4D"). None for templates 6 and 7 or
// any other number.
QStringList slotNames(int t);
int slotCount(int t);

// A sign or text label laid over a template.
struct Overlay {
    QString item;    // its control name, one of sheet::items: "BarG2", "fois1", "Sup"...
    QPoint offset;   // its Left and Top less the template picture's
    QString text;    // what a text label shows; empty for a sign
    friend bool operator==(const Overlay&, const Overlay&) = default;
};

struct Measure {
    int templ = 1;            // 1 to 7
    QStringList chords;       // one per slot of the template, in slotNames() order; none for 6 and 7
    QList<Overlay> overlays;  // in the order laid; the window stacks them as it created them
    friend bool operator==(const Measure&, const Measure&) = default;
};

// A template from 1 to 7, one chord per slot, and only known items over it, with
// text only on the text labels.
bool isValid(const Measure& m);

// The composer as it stands to stamp `m`: its template's slots hold its chords,
// every other slot "Accord", the marker of template 6 or 7 enabled when it is one
// of those. firstCompleteTemplate() of it gives m.templ back, whenever no chord of
// m reads "Accord".
composer::ComposerState composerState(const Measure& m);

// An item as the composer shows it, for reading a measure off the composer.
struct PlacedItem {
    QString item;   // its name, one of sheet::items
    QRect rect;     // where it lies, in the coordinates `templateRect` below gives
    QString text;   // a text label's text
};

// The measure the composer holds: its first complete template with that
// template's chords, and every item lying over the template's picture, wholly or
// in part, in the order given. Nothing when no template is complete.
// `templateRect` says where template t's picture lies.
std::optional<Measure> measureFromComposer(const composer::ComposerState& s, const QList<PlacedItem>& items,
                                           QRect (*templateRect)(int t));

// What the grid text can say about a measure's signs and labels.
enum class Edge { None, Repeat, Double };
struct Marks {
    Edge left = Edge::None;    // a start repeat bar, or a double bar, on the left edge
    Edge right = Edge::None;   // an end repeat bar, or a double bar, on the right edge
    int volta = 0;             // 1 to 4: "1e fois" ... "4e fois"; 0 none
    bool intro = false, fin = false, coda = false, segno = false;
    QString label;             // a text label's text; empty for none
    friend bool operator==(const Marks&, const Marks&) = default;
};

// The marks of m's overlays, wherever they lie: both repeat bars of a side read
// as Repeat, several voltas as the lowest, several labels as their texts joined
// by a space.
Marks marksOf(const Measure& m);

// m's overlays replaced by `marks`, each laid where a user lays it over m's
// template: bars on the left and right edges (the bar broken around the middle
// where a chord stands at that edge), the volta at the top left, INTRO, FIN,
// coda and segno side by side at the top right, the label at the bottom, the
// short text box when the text fits its typing limit, the long one otherwise.
void layMarks(Measure& m, const Marks& marks);

// `typed`, a measure read from text, with its signs and labels where `before` has
// them when both say the same marks over the same template: correcting a chord in
// the text of a measure made by hand leaves its signs where the hand laid them.
// Otherwise `typed` as it is.
Measure keepingPlaces(Measure typed, const Measure& before);

// A sheet: 8 lines of 8 cells, an empty cell holding no measure (never stamped,
// or picture only), and the header fields' texts.
inline constexpr int Columns = 8;
inline constexpr int Lines = 8;
inline constexpr int CellCount = Columns * Lines;

struct Header {
    std::optional<QString> title;    // Edit3
    std::optional<QString> author;   // Edit4
    std::optional<QString> tempo;    // Edit2, the measure and tempo
    friend bool operator==(const Header&, const Header&) = default;
};

// What each cell was stamped from, by line * 8 + column.
using Cells = std::array<std::optional<Measure>, CellCount>;

// Whether any cell holds a measure.
bool anyMeasure(const Cells& cells);

// What a grid line says after its last bar ("x4", "bis", "2 fois"): not a sign
// of any measure, but words written beside the line, by sheet line. Empty: none;
// none on the lines past those used.
using Margins = std::array<QString, Lines>;

struct Sheet {
    Cells cells;                                           // line * 8 + column
    int lines = 1;                                         // sheet lines used, 1 to 8
    Header header;
    Margins margins;                                       // each sheet line's right margin
    std::optional<Key> key;                                // the song's key, when it says it

    std::optional<Measure>& at(int column, int line) { return cells[size_t(line * Columns + column)]; }
    const std::optional<Measure>& at(int column, int line) const { return cells[size_t(line * Columns + column)]; }
    friend bool operator==(const Sheet&, const Sheet&) = default;
};

} // namespace chart
