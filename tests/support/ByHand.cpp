/*
 * Builds measures in the main window with simulated mouse and keyboard input, the way a user
 * would, and stamps them into sheet cells. composeByHand clicks the template and fills each slot.
 * It then types the text of each edit overlay and drags every overlay to its offset over the
 * template, checking each result as it goes. All input goes through the fixture, so it shares the
 * fixture's clock and button state.
 */
#include "tests/support/ByHand.h"
#include "layout/Layout.h"
#include "ui/Lookup.h"

#include <QTest>
#include <optional>

namespace testing {

namespace {

// The palette cell showing `chord`, as a point of the form; none when the
// palette lacks it.
std::optional<QPoint> inPalette(const TForm1& w, const QString& chord)
{
    // Scans row by row and returns the first cell whose text equals the chord; for column 2, row 1
    // the point is the palette's position plus (156, 23).
    for (int row = 0; row < testing::parts(w).SGOr->rowCount(); ++row)
        for (int col = 0; col < testing::parts(w).SGOr->colCount(); ++col)
            if (testing::parts(w).SGOr->cell(col, row) == chord)
                return testing::parts(w).SGOr->pos() + QPoint(63 * col + 30, 16 * row + 7);
    return std::nullopt;
}

} // namespace

QPoint sheetCellCentre(int column, int line)
{
    return QPoint(6, 307) + QRect(128 * column, 27 + 82 * line, 128, 82).center();
}

void typeKeys(Fixture& f, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(f.window(), c.toLatin1());
}

void composeByHand(Fixture& f, const chart::Measure& m)
{
    TForm1& w = *f.form;
    const QRect tpl = layout::templateRect(m.templ);
    // Where neither a slot nor a sign or label left over the template lies.
    f.click(f.onWindow(tpl.topLeft() + QPoint(20, 60)));
    // The click must have enabled the template: its first slot, or Ed6 or Ed7 by template number
    // when the template has no slots.
    QVERIFY(!w.templateSlots(m.templ).empty() ? w.templateSlots(m.templ)[0]->isEnabled()
                                              : (m.templ == 6 ? testing::parts(w).Ed6 : testing::parts(w).Ed7)->isEnabled());
    const std::vector<ui::Label*> slotLabels = w.templateSlots(m.templ);
    for (size_t i = 0; i < slotLabels.size(); ++i) {
        // m.chords must hold at least one entry per slot of the template.
        const QString chord = m.chords[qsizetype(i)];
        const QPoint to = f.onWindow(slotLabels[i]->geometry().center());
        // A palette chord is dragged: pressed, moved a little off the press point, then moved onto
        // the slot and released there.
        if (const std::optional<QPoint> from = inPalette(w, chord)) {
            f.press(f.onWindow(*from));
            f.move(f.onWindow(*from + QPoint(5, 0)));
            f.move(to);
            f.release(to);
        } else {
            f.doubleClick(f.onWindow(testing::parts(w).Edit0->geometry().center()));   // empties the box
            for (const QChar c : chord) {
                // Three characters are entered by clicking their buttons; every other character is
                // typed as a key.
                const ui::Label* symbol = c == QChar(0x00D8) ? testing::parts(w).Label12 : c == QChar(0x0394) ? testing::parts(w).Label13
                                        : c == QChar(0x25A0)                                 ? testing::parts(w).Label14
                                                                                             : nullptr;
                if (symbol)
                    f.click(f.onWindow(symbol->geometry().center()));
                else
                    QTest::keyClick(f.window(), c.toLatin1());
            }
            QCOMPARE(testing::parts(w).Edit0->text(), chord);
            // Ed1 takes its chord on a double click, every other slot on a single click.
            if (slotLabels[i] == testing::parts(w).Ed1)
                f.doubleClick(to);
            else
                f.click(to);
        }
        QCOMPARE(slotLabels[i]->caption(), chord);
    }
    // Labels are typed into first, at home: once a small item lies over the
    // template, every move gives the focus back to the palette.
    for (const chart::Overlay& o : m.overlays) {
        // Only overlays that are edits get text; the others are skipped here and only moved below.
        auto* label = dynamic_cast<ui::Edit*>(ui::childNamed(&w, o.item));
        if (!label)
            continue;
        // The press starts a move that the release ends at once.
        f.drag(f.onWindow(label->geometry().center()), {});
        QTRY_VERIFY(label->hasFocus());
        f.key(Qt::Key_A, Qt::ControlModifier);
        typeKeys(f, o.text);
        QCOMPARE(label->text(), o.text);
    }
    for (const chart::Overlay& o : m.overlays) {
        QWidget* item = ui::childNamed(&w, o.item);
        const QPoint grip(item->width() / 2, item->height() / 2);
        const QPoint from = f.onWindow(item->pos() + grip);
        const QPoint to = f.onWindow(tpl.topLeft() + o.offset + grip);
        // The item is gripped at its middle and passes a halfway point, so its top-left lands on
        // the template corner plus the offset.
        f.drag(from, {(from + to) / 2, to});
        QCOMPARE(item->pos(), tpl.topLeft() + o.offset);
    }
}

void stampByHand(Fixture& f, const chart::Sheet& s)
{
    for (int i = 0; i < chart::CellCount; ++i)
        if (const std::optional<chart::Measure>& m = s.cells[size_t(i)]) {
            composeByHand(f, *m);
            f.doubleClick(f.onWindow(sheetCellCentre(i % 8, i / 8)));
        }
}

} // namespace testing
