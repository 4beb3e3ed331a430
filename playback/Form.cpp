#include "playback/Form.h"

#include <algorithm>

namespace playback {

namespace {

// One recorded measure with what its signs say of the form.
struct Bar {
    int cell;
    chart::Marks marks;
    bool dalSegno = false;   // a label "D.S."
    bool daCapo = false;     // a label "D.C."
};

// A label's text as a jump: "D.S.", "DS al Coda", "D.S. al Fine"; "D.C.".
bool readsAsJump(const QString& label, QChar letter)
{
    QString t = label.simplified().toUpper();
    t.remove(u'.');
    t.remove(u' ');
    return t.startsWith(QStringLiteral("D") + letter);
}

} // namespace

QList<int> playOrder(const chart::Sheet& s, int fromCell)
{
    QList<Bar> bars;
    for (int cell = 0; cell < chart::CellCount; ++cell)
        if (const std::optional<chart::Measure>& m = s.cells[size_t(cell)]) {
            Bar b{cell, chart::marksOf(*m)};
            for (const chart::Overlay& o : m->overlays)
                if (!o.text.isEmpty()) {
                    b.dalSegno = b.dalSegno || readsAsJump(o.text, u'S');
                    b.daCapo = b.daCapo || readsAsJump(o.text, u'C');
                }
            bars << b;
        }
    const int n = int(bars.size());

    // Which ending each bar belongs to (0: none): from a volta sign up to the end
    // repeat that closes it, the next volta, or a start repeat or double bar.
    // And the highest ending of each bar's repeated section, for the pass after a
    // D.S., which plays the last ending.
    QList<int> ending(n, 0), lastEnding(n, 0);
    {
        int current = 0;
        int sectionStart = 0;
        int highest = 0;
        auto closeSection = [&](int end) {
            for (int i = sectionStart; i < end; ++i)
                lastEnding[i] = highest;
            sectionStart = end;
            highest = 0;
        };
        for (int i = 0; i < n; ++i) {
            const chart::Marks& m = bars[i].marks;
            if (m.left == chart::Edge::Repeat) {
                current = 0;
                closeSection(i);
            }
            if (m.volta) {
                current = m.volta;
                highest = std::max(highest, current);
            }
            ending[i] = current;
            if (m.right == chart::Edge::Repeat || m.right == chart::Edge::Double) {
                const bool plainRepeat = current == 0 && m.right == chart::Edge::Repeat;
                current = 0;
                if (plainRepeat)
                    closeSection(i + 1);
            }
        }
        closeSection(n);
    }
    const auto segno = std::find_if(bars.begin(), bars.end(), [](const Bar& b) { return b.marks.segno; });
    QList<int> codas;
    for (int i = 0; i < n; ++i)
        if (bars[i].marks.coda)
            codas << i;
    const bool anyJump = std::any_of(bars.begin(), bars.end(), [](const Bar& b) { return b.dalSegno || b.daCapo; });

    QList<int> order;
    int pos = int(std::find_if(bars.begin(), bars.end(), [&](const Bar& b) { return b.cell >= fromCell; })
                  - bars.begin());
    // Where an end repeat goes back to: the start repeat bar before, or what
    // follows the plain repeat before, or the start; from the middle of a
    // repeated section too.
    int sectionStart = 0;
    for (int i = pos; i >= 0; --i) {
        if (i < n && bars[i].marks.left == chart::Edge::Repeat) {
            sectionStart = i;
            break;
        }
        if (i < pos && bars[i].marks.right == chart::Edge::Repeat && ending[i] == 0) {
            sectionStart = i + 1;
            break;
        }
    }
    int pass = 1;             // the time through the current repeated section
    bool jumped = false;      // the D.S. or D.C. taken
    QList<int> repeatsTaken;  // end repeats already gone back from
    // Every bar played at most this often: a form that loops ends all the same.
    const int limit = 16 * std::max(n, 1);
    while (pos < n && order.size() < limit) {
        const Bar& bar = bars[pos];
        const chart::Marks& m = bar.marks;
        if (m.left == chart::Edge::Repeat && pos > sectionStart) {
            // A start repeat reached going forwards begins a section.
            sectionStart = pos;
            pass = 1;
        }
        const int wanted = jumped ? lastEnding[pos] : pass;
        if (ending[pos] != 0 && ending[pos] != wanted) {
            ++pos;
            continue;
        }
        order << bar.cell;
        if (m.fin && (jumped || !anyJump))
            break;
        if (!jumped && (bar.dalSegno || bar.daCapo)) {
            jumped = true;
            pos = bar.dalSegno && segno != bars.end() ? int(segno - bars.begin()) : 0;
            sectionStart = pos;
            pass = 1;
            continue;
        }
        if (jumped && m.coda && codas.size() > 1 && pos == codas.first()) {
            // To the coda: the last sign, a "D.S. al Coda" before it may carry one too.
            pos = codas.last();
            continue;
        }
        if (m.right == chart::Edge::Repeat && !jumped && !repeatsTaken.contains(pos)) {
            repeatsTaken << pos;
            pass = ending[pos] != 0 ? ending[pos] + 1 : pass + 1;
            pos = sectionStart;
            continue;
        }
        const bool lastOfEnding = ending[pos] != 0 && (pos + 1 == n || ending[pos + 1] == 0);
        if ((m.right == chart::Edge::Repeat && ending[pos] == 0) || lastOfEnding) {
            // Past a repeat, or past the ending played last: what follows is a
            // section of its own.
            sectionStart = pos + 1;
            pass = 1;
        }
        ++pos;
    }
    return order;
}

} // namespace playback
