/*
 * Converts a measure between its forms: a template number with one chord name per slot, overlays
 * of sheet items placed in pixels relative to the template's top-left corner, the composer's
 * per-template captions, and the marks (edge bars, volta, signs, label) the grid text speaks of.
 * marksOf reads overlays into marks, and layMarks rebuilds overlays from marks, so positions a
 * mouse chose are lost on that round trip unless keepingPlaces carries them over. Item names are
 * matched as Latin-1 text against the sheet's item table.
 */
#include "chart/Measure.h"

#include "sheet/Geometry.h"
#include "sheet/Signs.h"

#include <algorithm>

namespace chart {

namespace {

// The size of the sheet item of that name, as sheet::itemNamed finds it.
QSize sizeOf(const char* name)
{
    return sheet::itemNamed(name)->size;
}

// A linear search of the item table by name; nullptr when no item has it.
const sheet::Item* itemNamed(const QString& name)
{
    for (const sheet::Item& item : sheet::items)
        if (name == QLatin1StringView(item.name))
            return &item;
    return nullptr;
}

// The items the grid text names.
const char* const startRepeat = "BarG2";
const char* const startRepeatBroken = "BarG";
const char* const endRepeat = "BarD2";
const char* const endRepeatBroken = "BarD";
const char* const leftDouble = "BarG3";
const char* const rightDouble = "BarD3";
const char* const voltas[] = {"fois1", "fois2", "fois3", "fois4"};
const char* const intro = "Intro";
const char* const fin = "Fin";
const char* const coda = "C1";
const char* const segno = "S1";
const char* const shortLabel = "Sup";
const char* const longLabel = "TL";

// Signs along the top keep clear of a bar's lines on either edge, and stand one
// pixel below the frame.
constexpr int TopSignsInset = 7;
constexpr int TopSignsTop = 1;
constexpr int TopSignsGap = 2;

// Whether template t has a chord slot at the middle of its left (or right) edge,
// where a bar's full-height lines would cross the chord's text.
bool chordAtEdge(int t, bool left)
{
    // The start repeat's width stands for any bar's width on both edges.
    const QRect tpl(0, 0, sheet::TemplateWidth, sheet::TemplateHeight);
    const int barWidth = sizeOf(startRepeat).width();
    const int middle = tpl.top() + tpl.height() / 2;
    for (const composer::SlotPlace& place : composer::slotsOf(t)) {
        const QRect& slot = place.rect;
        const int gap = left ? slot.left() - tpl.left() : tpl.right() - slot.right();
        // A slot counts only if it comes closer to the edge than a bar is wide and spans the
        // template's vertical middle, where the bar's lines run.
        if (gap < barWidth && slot.top() <= middle && slot.bottom() >= middle)
            return true;
    }
    return false;
}

} // namespace

QStringList slotNames(int t)
{
    QStringList names;
    // In the order slotsOf gives, the same order as a measure's chords.
    for (const composer::SlotPlace& place : composer::slotsOf(t))
        names << QString::fromLatin1(place.name);
    return names;
}

int slotCount(int t)
{
    return int(composer::slotsOf(t).size());
}

bool isValid(const Measure& m)
{
    // Overlays of unknown items make the measure invalid, and only text labels may carry text.
    if (m.templ < 1 || m.templ > TemplateCount || m.chords.size() != slotCount(m.templ))
        return false;
    return std::all_of(m.overlays.begin(), m.overlays.end(), [](const Overlay& o) {
        const sheet::Item* item = itemNamed(o.item);
        return item && (item->kind == sheet::ItemKind::TextLabel || o.text.isEmpty());
    });
}

composer::ComposerState composerState(const Measure& m)
{
    composer::ComposerState s;
    // Only templates 1 to 5 have captions; every template but the measure's own gets EmptySlot in
    // each slot, so the composer finds no other template complete.
    for (int t = 1; t <= 5; ++t)
        s.slotCaptions[size_t(t - 1)] =
            t == m.templ ? m.chords : QStringList(slotCount(t), composer::EmptySlot);
    s.marker6Enabled = m.templ == 6;
    s.marker7Enabled = m.templ == 7;
    return s;
}

std::optional<Measure> measureFromComposer(const composer::ComposerState& s, const QList<PlacedItem>& items,
                                           QRect (*templateRect)(int t))
{
    // Zero means no template is complete, and so no measure.
    const int t = composer::firstCompleteTemplate(s);
    if (t == 0)
        return std::nullopt;
    Measure m;
    m.templ = t;
    // Templates 6 and 7 hold no chords.
    if (t <= 5)
        m.chords = s.slotCaptions[size_t(t - 1)];
    const QRect tpl = templateRect(t);
    for (const PlacedItem& p : items) {
        const sheet::Item* item = itemNamed(p.item);
        // Items that miss the template's rectangle are dropped; the rest are stored relative to
        // its top-left, keeping text only for text labels.
        if (!item || !p.rect.intersects(tpl))
            continue;
        m.overlays << Overlay{p.item, p.rect.topLeft() - tpl.topLeft(),
                              item->kind == sheet::ItemKind::TextLabel ? p.text : QString()};
    }
    return m;
}

Marks marksOf(const Measure& m)
{
    Marks marks;
    QStringList labels;
    for (const Overlay& o : m.overlays) {
        const QString& n = o.item;
        // A repeat wins over a double bar on the same edge whatever their order, since the double
        // is taken only while the edge is still None.
        if (n == QLatin1String(startRepeat) || n == QLatin1String(startRepeatBroken))
            marks.left = Edge::Repeat;
        else if (n == QLatin1String(leftDouble) && marks.left == Edge::None)
            marks.left = Edge::Double;
        else if (n == QLatin1String(endRepeat) || n == QLatin1String(endRepeatBroken))
            marks.right = Edge::Repeat;
        else if (n == QLatin1String(rightDouble) && marks.right == Edge::None)
            marks.right = Edge::Double;
        else if (n == QLatin1String(intro))
            marks.intro = true;
        else if (n == QLatin1String(fin))
            marks.fin = true;
        else if (n == QLatin1String(coda))
            marks.coda = true;
        else if (n == QLatin1String(segno))
            marks.segno = true;
        else if (const sheet::Item* item = itemNamed(n); item && item->kind == sheet::ItemKind::TextLabel)
            labels << o.text;
        else
            for (int v = 1; v <= 4; ++v)
                if (n == QLatin1String(voltas[v - 1]) && (marks.volta == 0 || v < marks.volta))
                    marks.volta = v;
    }
    // Several labels come out as one, joined by a space: "A" and "B" give "A B".
    marks.label = labels.join(u' ');
    return marks;
}

bool anyMeasure(const Cells& cells)
{
    // False for no cells, or when every cell is empty.
    return std::any_of(cells.begin(), cells.end(), [](const std::optional<Measure>& m) { return m.has_value(); });
}

Measure keepingPlaces(Measure typed, const Measure& before)
{
    // When neither the template nor what the marks say changed, the earlier overlays, with their
    // hand-placed positions, are kept in place of freshly laid ones.
    if (typed.templ == before.templ && marksOf(typed) == marksOf(before))
        typed.overlays = before.overlays;
    return typed;
}

void layMarks(Measure& m, const Marks& marks)
{
    // Every earlier overlay goes, including ones marks cannot express.
    m.overlays.clear();
    const int width = sheet::TemplateWidth;
    const int height = sheet::TemplateHeight;
    auto lay = [&](const char* item, QPoint at, const QString& text = {}) {
        m.overlays << Overlay{QString::fromLatin1(item), at, text};
    };

    if (marks.left != Edge::None) {
        const char* bar = marks.left == Edge::Double ? leftDouble
            : chordAtEdge(m.templ, true)             ? startRepeatBroken
                                                     : startRepeat;
        lay(bar, {0, 0});
    }
    if (marks.right != Edge::None) {
        const char* bar = marks.right == Edge::Double ? rightDouble
            : chordAtEdge(m.templ, false)             ? endRepeatBroken
                                                      : endRepeat;
        // Flush with the right edge.
        lay(bar, {width - sizeOf(bar).width(), 0});
    }
    if (marks.volta >= 1 && marks.volta <= 4)
        lay(voltas[marks.volta - 1], {TopSignsInset, TopSignsTop});

    // INTRO, FIN, coda and segno side by side in reading order, the last ending at
    // the right inset; those that find no room there beside a volta go on a second
    // row below the first, which keeps clear of an end repeat bar's dots.
    std::vector<const char*> words;
    for (auto [on, item] : {std::pair{marks.intro, intro}, {marks.fin, fin}, {marks.coda, coda}, {marks.segno, segno}})
        if (on)
            words.push_back(item);
    // Top-row signs must stay right of this x: the inset, plus the first volta's width and a gap
    // when a volta is shown.
    const int leftmost = TopSignsInset + (marks.volta ? sizeOf(voltas[0]).width() + TopSignsGap : 0);
    size_t split = words.size();
    int run = 0;
    int tallest = marks.volta ? sizeOf(voltas[0]).height() : 0;
    // Walks the signs from the last backwards, adding each with its gap while the run still ends
    // right of leftmost; the last sign always stays on the top row. Were 60 pixels free and each
    // sign 30 wide, one goes on top (30), and a second would need 62, so it and any before it drop
    // to the second row.
    while (split > 0) {
        const QSize size = sizeOf(words[split - 1]);
        const int wider = run + size.width() + (run ? TopSignsGap : 0);
        if (width - TopSignsInset - wider < leftmost && split < words.size())
            break;
        run = wider;
        tallest = std::max(tallest, size.height());
        --split;
    }
    // Works out the start x by taking the row's widths and gaps from `end`, then lays left to
    // right, so the row's last sign ends at `end`.
    auto layRow = [&](size_t from, size_t to, int top, int end) {
        int x = end;
        for (size_t i = from; i < to; ++i)
            x -= sizeOf(words[i]).width() + (i > from ? TopSignsGap : 0);
        for (size_t i = from; i < to; ++i) {
            lay(words[i], {x, top});
            x += sizeOf(words[i]).width() + TopSignsGap;
        }
    };
    layRow(split, words.size(), TopSignsTop, width - TopSignsInset);
    // The second row sits one pixel below the top row's tallest item and ends before an end repeat
    // bar's width.
    layRow(0, split, TopSignsTop + tallest + 1, width - sizeOf(endRepeat).width());

    if (!marks.label.isEmpty()) {
        // The short box at the left inset, clear of a bar; the long one, nearly as
        // wide as the template, in its middle.
        const bool fits = marks.label.size() <= sheet::labelLook(shortLabel)->limit;
        const char* box = fits ? shortLabel : longLabel;
        const QSize size = sizeOf(box);
        const int left = fits ? TopSignsInset : (width - size.width()) / 2;
        lay(box, {left, height - 1 - size.height()}, marks.label);
    }
}

} // namespace chart
