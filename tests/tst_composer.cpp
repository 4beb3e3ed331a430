// The chord palette, the entry box, the measure templates and the chord slots,
// driven through real mouse and key input to the window.
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"
#include "ui/Drag.h"

#include <QGuiApplication>
#include <QTest>

using testing::Fixture;

namespace {
// Window position of the palette's top-left pixel. Every palette point in these tests is this
// origin plus a point in the palette's own pixels.
const QPoint paletteOrigin(8, 34);

QPoint paletteCell(int col, int row)
{
    // Aims at the middle of a 63 by 16 pixel cell, clear of its border lines. For example,
    // paletteCell(14, 3) gives (8 + 882 + 30, 34 + 48 + 7) = (920, 89), well inside cell (14, 3).
    return paletteOrigin + QPoint(63 * col + 30, 16 * row + 7);
}

QPoint centreOf(const QWidget* w)
{
    // geometry() is in the parent's coordinates, and the tests pass the result straight to the
    // fixture as a window point.
    return w->geometry().center();
}

Qt::CursorShape overrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    // No drag in these tests shows BitmapCursor, so it marks "no override cursor set". That way a
    // missing override compares like any other shape.
    return c ? c->shape() : Qt::BitmapCursor;   // BitmapCursor: none set
}

// Drags from a palette cell to a point of the window with real input.
void dragTo(Fixture& f, const QPoint& from, const QPoint& to, Qt::MouseButton b = Qt::LeftButton)
{
    f.press(from, b);
    // The short sideways step crosses the drag threshold near the press point, so the drag is
    // already active before the pointer jumps to the target. pressWithoutMovingStartsNoDrag shows
    // that a (3, 3) step stays under that threshold.
    f.move(from + QPoint(5, 0));
    f.move(to);
    // Releasing the button that pressed ends the drag at the target, where the drop is either
    // taken or refused.
    f.release(to, b);
}

} // namespace

// Each private slot is a Qt Test case. A slot with a _data partner runs once per row its data
// function adds. Every case builds its own Fixture, so no window state carries from one case to
// the next.
class TestComposer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paletteCells_data();
    void paletteCells();
    void pressWithoutMovingStartsNoDrag();
    void dragToEnabledSlot_data();
    void dragToEnabledSlot();
    void refusedDrops_data();
    void refusedDrops();
    void escapeCancelsAndCursorComesBack();
    void typedChordOnSlots();
    void clicksOnDisabledSlotsChooseTheTemplate();
    void entryBoxAndSymbolButtons();
    void templateClickResetsTheComposer_data();
    void templateClickResetsTheComposer();
    void endToEndMeasure();
};

void TestComposer::paletteCells_data()
{
    QTest::addColumn<QPoint>("local");   // in the palette's own pixels
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    // Palette point (0, 0) is the top-left pixel of cell (0, 0).
    QTest::newRow("A") << QPoint(0, 0) << 0 << 0 << "A";
    QTest::newRow("6/9") << QPoint(63 * 12 + 10, 5) << 12 << 0 << "A6/9";
    QTest::newRow("aug") << QPoint(63 * 13 + 10, 16 * 7 + 5) << 13 << 7 << "A#aug";
    // x 63 × 23 + 61 is one pixel short of the last column's right edge, and y 16 × 8 + 15 is the
    // last pixel row of row 8. Both still fall in cell (23, 8).
    QTest::newRow("dim") << QPoint(63 * 23 + 61, 16 * 8 + 15) << 23 << 8 << "G#dim";
    QTest::newRow("D6") << QPoint(63 * 5 + 30, 16 * 4 + 8) << 5 << 4 << "D6";
    // Cells are 63 by 16 pixels and own their last pixel: x 62 still belongs to column 0, and y 20
    // lies in row 1 (pixels 16 to 31).
    QTest::newRow("vertical line belongs left") << QPoint(62, 20) << 0 << 1 << "Am";
    QTest::newRow("horizontal line belongs above") << QPoint(70, 15) << 1 << 0 << "A#";
    // The grid is 24 columns by 9 rows. x 1512 = 63 × 24 and y 144 = 16 × 9 lie just past it, hit
    // no cell, and give -1 with no name.
    QTest::newRow("right strip") << QPoint(1512, 20) << -1 << -1 << "";
    QTest::newRow("bottom strip") << QPoint(100, 144) << -1 << -1 << "";
}

void TestComposer::paletteCells()
{
    QFETCH(QPoint, local);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, name);
    Fixture f;
    // A press alone records the cell it hit and arms a possible drag; the checks below run before
    // any release.
    f.press(paletteOrigin + local);
    QCOMPARE(testing::parts(*f.form).PaletteCol, col);
    QCOMPARE(testing::parts(*f.form).PaletteRow, row);
    // A drag is pending only when the press hit a real cell. A press on a strip arms nothing.
    QCOMPARE(ui::DragController::instance().pending(), col >= 0);
    // Releasing without moving turns the press into a plain click, which selects the cell in the
    // chord grid.
    f.release(paletteOrigin + local);
    // Strip rows have no cell to select, so only rows on real cells check the grid's text and
    // current cell.
    if (col >= 0) {
        QCOMPARE(testing::parts(*f.form).SGOr->cell(col, row), name);
        QCOMPARE(testing::parts(*f.form).SGOr->currentCell(), QPoint(col, row));
    }
}

void TestComposer::pressWithoutMovingStartsNoDrag()
{
    Fixture f;
    // Template 1 is chosen first so that Ed1 is enabled and could take a drop. Its unchanged
    // caption later shows that nothing was dropped.
    f.click(testing::parts(*f.form).Img1->geometry().center());
    const QPoint p = paletteCell(3, 2);   // "Cm6"
    f.press(p, Qt::LeftButton);
    // Three pixels each way keeps the move under the drag threshold, so the drag never becomes
    // active.
    f.move(p + QPoint(3, 3));   // under the threshold
    QVERIFY(!ui::DragController::instance().active());
    f.release(p + QPoint(3, 3), Qt::LeftButton);
    // The release clears the pending state, while the chosen palette cell stays recorded in
    // PaletteCol and PaletteRow.
    QVERIFY(!ui::DragController::instance().pending());
    QCOMPARE(testing::parts(*f.form).PaletteCol, 3);
    QCOMPARE(testing::parts(*f.form).PaletteRow, 2);
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), QStringLiteral("Accord"));
    // No override cursor was set at any point.
    QCOMPARE(overrideShape(), Qt::BitmapCursor);
}

void TestComposer::dragToEnabledSlot_data()
{
    QTest::addColumn<int>("templ");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QPoint>("dropOffset");   // from the slot's top left
    QTest::addColumn<int>("button");
    QTest::newRow("Ed1") << 1 << "Ed1" << QPoint(37, 12) << int(Qt::LeftButton);
    QTest::newRow("Ed2D corner") << 2 << "Ed2D" << QPoint(1, 1) << int(Qt::LeftButton);
    QTest::newRow("Ed4H") << 4 << "Ed4H" << QPoint(50, 18) << int(Qt::LeftButton);
    QTest::newRow("Ed5B right button") << 5 << "Ed5B" << QPoint(20, 10) << int(Qt::RightButton);
}

void TestComposer::dragToEnabledSlot()
{
    QFETCH(int, templ);
    QFETCH(QString, slot);
    QFETCH(QPoint, dropOffset);
    QFETCH(int, button);
    Fixture f;
    // Index 0 is empty so that the template number from the data row indexes its picture directly:
    // pics[2] is Img2.
    ui::Picture* pics[] = {nullptr, testing::parts(*f.form).Img1, testing::parts(*f.form).Img2, testing::parts(*f.form).Img3, testing::parts(*f.form).Img4, testing::parts(*f.form).Img5};
    // A point 3 pixels in and 75 down from the picture's top left lies inside the picture.
    // Clicking it chooses that template and enables its slots.
    f.click(pics[templ]->pos() + QPoint(3, 75));
    auto* target = f.form->findChild<ui::Label*>(slot);
    QVERIFY(target->isEnabled());
    const QPoint to = target->pos() + dropOffset;
    const QPoint from = paletteCell(14, 3);   // "B11"
    // The button comes from the data row. The Ed5B row drags with the right button, which must
    // work like the left.
    f.press(from, Qt::MouseButton(button));
    // Four pixels down is enough to turn the pending press into an active drag.
    f.move(from + QPoint(0, 4));
    QVERIFY(ui::DragController::instance().active());
    f.move(to);
    // Over an enabled slot of the chosen template, the drag shows the move cursor.
    QCOMPARE(overrideShape(), Qt::DragMoveCursor);
    f.release(to, Qt::MouseButton(button));
    QCOMPARE(target->caption(), QStringLiteral("B11"));
    // The override cursor is gone once the drop is done.
    QCOMPARE(overrideShape(), Qt::BitmapCursor);
    // A second drop replaces the chord.
    dragTo(f, paletteCell(0, 8), to);
    // Cell (0, 8) holds "AM7". The second drop overwrites the first chord; a filled slot does not
    // refuse it.
    QCOMPARE(target->caption(), QStringLiteral("AM7"));
}

void TestComposer::refusedDrops_data()
{
    QTest::addColumn<QPoint>("to");
    // Window points of targets that must refuse a drop. Ed2G is disabled here because template 1
    // is the chosen one.
    QTest::newRow("disabled slot of another template") << QPoint(192, 234);   // Ed2G
    QTest::newRow("enabled marker") << QPoint(865, 250);                      // Ed6 after Img6
    QTest::newRow("template picture") << QPoint(30, 215);
    QTest::newRow("sheet") << QPoint(400, 600);
    QTest::newRow("entry box") << QPoint(990, 262);
}

void TestComposer::refusedDrops()
{
    QFETCH(QPoint, to);
    Fixture f;
    // Template 1 is chosen so Ed1 is enabled. Its caption is set by hand, so a wrongly accepted
    // drop would show as a change from "E7".
    f.click(QPoint(30, 280));   // template 1
    testing::parts(*f.form).Ed1->setCaption(QStringLiteral("E7"));
    // Of the data rows, only the marker's x of 865 falls in this band. For that row, template 6 is
    // chosen instead, so the marker under the drop point is enabled and must still refuse the
    // chord.
    if (to.x() > 800 && to.x() < 940)
        f.click(QPoint(815, 280));   // template 6, its marker enabled
    const QString ed1 = testing::parts(*f.form).Ed1->caption();
    const QString edit0 = testing::parts(*f.form).Edit0->text();
    const QPoint from = paletteCell(2, 0);
    f.press(from, Qt::LeftButton);
    f.move(from + QPoint(6, 0));
    f.move(to);
    // Every refused target shows the forbidden cursor while the drag hovers over it.
    QCOMPARE(overrideShape(), Qt::ForbiddenCursor);
    f.release(to, Qt::LeftButton);
    QCOMPARE(overrideShape(), Qt::BitmapCursor);
    // After the refused drop, Ed1 and the entry box hold what they held before the drag.
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), ed1);
    QCOMPARE(testing::parts(*f.form).Edit0->text(), edit0);
    // allSlots lists the chord slots. Every slot except Ed1 must still carry the start-up caption.
    for (ui::Label* s : f.form->allSlots())
        if (s != testing::parts(*f.form).Ed1)
            QCOMPARE(s->caption(), QStringLiteral("Accord"));
}

void TestComposer::escapeCancelsAndCursorComesBack()
{
    Fixture f;
    f.click(QPoint(30, 280));
    const QPoint to = centreOf(testing::parts(*f.form).Ed1);
    // Cell (5, 5) holds "D7", which the second, completed drag puts into Ed1.
    const QPoint from = paletteCell(5, 5);
    f.press(from, Qt::LeftButton);
    f.move(from + QPoint(-4, 0));
    f.move(to);
    QCOMPARE(overrideShape(), Qt::DragMoveCursor);
    // Escape ends the drag at once and removes the override cursor, before the button comes up.
    f.key(Qt::Key_Escape);
    QCOMPARE(overrideShape(), Qt::BitmapCursor);
    // The release after Escape lands over Ed1 yet drops nothing.
    f.release(to, Qt::LeftButton);
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), QStringLiteral("Accord"));
    // The window still takes drags after a cancelled one.
    dragTo(f, from, to);
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), QStringLiteral("D7"));

    // Losing the focus to another window ends a drag too.
    testing::parts(*f.form).Ed1->setCaption(QStringLiteral("Accord"));
    // From here, the press and one large move start the drag directly, with no separate threshold
    // step.
    f.press(from, Qt::LeftButton);
    f.move(to);
    QCOMPARE(overrideShape(), Qt::DragMoveCursor);
    // Focus loss reaches the window as a WindowDeactivate event sent straight to it. The drag must
    // end and free the cursor.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(f.form.get(), &deactivate);
    QCOMPARE(overrideShape(), Qt::BitmapCursor);
    QVERIFY(!ui::DragController::instance().active());
    f.release(to, Qt::LeftButton);
    // The release after the ended drag leaves Ed1 at the caption reset just above.
    QCOMPARE(testing::parts(*f.form).Ed1->caption(), QStringLiteral("Accord"));
}

void TestComposer::typedChordOnSlots()
{
    Fixture f;
    TForm1& w = *f.form;
    // Template 3 enables Ed3G, Ed3D and Ed3B.
    f.click(QPoint(290, 285));   // template 3
    // A single click on an enabled slot of template 3 copies the entry box's text, which holds
    // "Eb79/Bb" from start-up.
    f.click(centreOf(testing::parts(w).Ed3D));
    QCOMPARE(testing::parts(w).Ed3D->caption(), QStringLiteral("Eb79/Bb"));
    // Ed1 takes the typed chord only on a double click.
    f.click(QPoint(30, 280));
    // Ed1 ignores a single click; only the double click below copies the entry box into it.
    f.click(centreOf(testing::parts(w).Ed1));
    QCOMPARE(testing::parts(w).Ed1->caption(), QStringLiteral("Accord"));
    f.doubleClick(centreOf(testing::parts(w).Ed1));
    QCOMPARE(testing::parts(w).Ed1->caption(), QStringLiteral("Eb79/Bb"));
    // The others take it on a double click too, through its first click.
    f.click(QPoint(160, 285));
    // The first click of the double click already fills Ed2G, so the second only repeats it.
    f.doubleClick(centreOf(testing::parts(w).Ed2G));
    QCOMPARE(testing::parts(w).Ed2G->caption(), QStringLiteral("Eb79/Bb"));
    // An emptied box fills the slot with nothing, which counts as filled.
    f.doubleClick(centreOf(testing::parts(w).Edit0));
    f.click(centreOf(testing::parts(w).Ed2D));
    // An empty string is a real caption, unlike "Accord", which marks a slot that was never
    // filled.
    QCOMPARE(testing::parts(w).Ed2D->caption(), QString());
    QCOMPARE(testing::parts(w).Edit0->text(), QString());
}

void TestComposer::clicksOnDisabledSlotsChooseTheTemplate()
{
    Fixture f;
    TForm1& w = *f.form;
    // A click on a disabled slot reaches the template beneath.
    f.click(centreOf(testing::parts(w).Ed4D));
    QVERIFY(testing::parts(w).Ed4G->isEnabled() && testing::parts(w).Ed4H->isEnabled() && testing::parts(w).Ed4D->isEnabled());
    QCOMPARE(testing::parts(w).Ed4D->caption(), QStringLiteral("Accord"));
    // A double click on disabled Ed1 chooses template 1, then puts the typed chord.
    f.doubleClick(centreOf(testing::parts(w).Ed1));
    QVERIFY(testing::parts(w).Ed1->isEnabled());
    // Choosing template 1 disables the slots of template 4.
    QVERIFY(!testing::parts(w).Ed4D->isEnabled());
    QCOMPARE(testing::parts(w).Ed1->caption(), QStringLiteral("Eb79/Bb"));
    // A double click on another disabled slot only chooses its template.
    f.doubleClick(centreOf(testing::parts(w).Ed5H));
    QVERIFY(testing::parts(w).Ed5H->isEnabled());
    for (ui::Label* s : w.allSlots())
        QCOMPARE(s->caption(), QStringLiteral("Accord"));
    // A disabled marker lets the click through to its picture too.
    f.click(centreOf(testing::parts(w).Ed7));
    QVERIFY(testing::parts(w).Ed7->isEnabled());
    QVERIFY(!testing::parts(w).Ed5H->isEnabled());
}

void TestComposer::entryBoxAndSymbolButtons()
{
    Fixture f;
    TForm1& w = *f.form;
    // The focus checks below need an active window; otherwise focusWidget may not report the entry
    // box.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A double click empties the entry box and gives it the keyboard focus.
    f.doubleClick(centreOf(testing::parts(w).Edit0));
    QCOMPARE(testing::parts(w).Edit0->text(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(w).Edit0));
    QTest::keyClicks(testing::parts(w).Edit0, QStringLiteral("C"));
    QCOMPARE(testing::parts(w).Edit0->text(), QStringLiteral("C"));
    // Label13 is a symbol button: each click appends its character to the entry box.
    f.click(centreOf(testing::parts(w).Label13));
    QCOMPARE(testing::parts(w).Edit0->text(), QStringLiteral("C") + QChar(0x0394));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(w).Edit0));   // a symbol takes no focus

    f.doubleClick(centreOf(testing::parts(w).Edit0));
    // The three symbol buttons append U+00D8, U+0394 and U+25A0 to the emptied box, in click
    // order.
    for (ui::Label* b : {testing::parts(w).Label12, testing::parts(w).Label13, testing::parts(w).Label14})
        f.click(centreOf(b));
    QCOMPARE(testing::parts(w).Edit0->text(), QString(QChar(0x00D8)) + QChar(0x0394) + QChar(0x25A0));

    // Typing stops at 7 characters; a symbol still goes on.
    f.doubleClick(centreOf(testing::parts(w).Edit0));
    // Nine characters are typed, and the box keeps only the first seven: "Eb79/Bb".
    QTest::keyClicks(testing::parts(w).Edit0, QStringLiteral("Eb79/Bb9x"));
    QCOMPARE(testing::parts(w).Edit0->text(), QStringLiteral("Eb79/Bb"));
    f.click(centreOf(testing::parts(w).Label14));
    // A symbol goes past the seven-character typing limit: 7 + 1 = 8 characters.
    QCOMPARE(testing::parts(w).Edit0->text().size(), 8);
}

void TestComposer::templateClickResetsTheComposer_data()
{
    QTest::addColumn<QPoint>("templatePoint");
    QTest::addColumn<QStringList>("enabled");
    // Each row gives a point on one template and the names that must be enabled after clicking it,
    // chord slots and markers alike.
    QTest::newRow("1") << QPoint(25, 210) << QStringList{"Ed1"};
    QTest::newRow("2") << QPoint(275, 285) << QStringList{"Ed2G", "Ed2D"};
    QTest::newRow("3") << QPoint(287, 285) << QStringList{"Ed3G", "Ed3D", "Ed3B"};
    QTest::newRow("4") << QPoint(420, 285) << QStringList{"Ed4G", "Ed4H", "Ed4D"};
    QTest::newRow("5") << QPoint(550, 285) << QStringList{"Ed5G", "Ed5H", "Ed5D", "Ed5B"};
    QTest::newRow("6") << QPoint(815, 285) << QStringList{"Ed6"};
    QTest::newRow("7") << QPoint(680, 285) << QStringList{"Ed7"};
}

void TestComposer::templateClickResetsTheComposer()
{
    QFETCH(QPoint, templatePoint);
    QFETCH(QStringList, enabled);
    Fixture f;
    TForm1& w = *f.form;
    // Start-up positions, three of which differ from home.
    QCOMPARE(testing::parts(w).BarG2->pos(), QPoint(1051, 343));
    QCOMPARE(testing::parts(w).BarG3->pos(), QPoint(1072, 343));
    QCOMPARE(testing::parts(w).C1->pos(), QPoint(1470, 347));
    // Positions, texts and the line count are set away from their home values, so the reset's work
    // on each one can be seen.
    testing::parts(w).fois3->move(200, 600);
    testing::parts(w).TL->move(-500, 2000);
    testing::parts(w).Sup2->setText(QStringLiteral("sus"));
    testing::parts(w).Choi->setText(QStringLiteral("3 lignes de mesures"));
    w.document().setLines(3);

    // Round 0 switches away from the template chosen at start-up. Round 1 clicks the now-chosen
    // template again, which must reset just as fully.
    for (int round = 0; round < 2; ++round) {   // also a click on the chosen template
        for (const QString& name : enabled)
            if (auto* s = w.findChild<ui::Label*>(name); s && name.size() > 3)
                s->setCaption(QStringLiteral("G"));
        f.click(templatePoint);
        for (ui::Label* s : w.allSlots()) {
            QCOMPARE(s->caption(), QStringLiteral("Accord"));
            // Exactly the listed slots are enabled; every other slot in allSlots is disabled.
            QCOMPARE(s->isEnabled(), enabled.contains(s->objectName()));
        }
        // The two markers are checked by name: each is enabled only in its own template's row.
        QCOMPARE(testing::parts(w).Ed6->isEnabled(), enabled.contains("Ed6"));
        QCOMPARE(testing::parts(w).Ed7->isEnabled(), enabled.contains("Ed7"));
        QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
        // The reset goes back to 8 lines, which is 28 + 82 × 8 = 684 pixels of sheet.
        QCOMPARE(w.document().sheetHeight(), 684);
        for (ui::Edit* l : {testing::parts(w).Sup, testing::parts(w).Sup2, testing::parts(w).Sup3, testing::parts(w).TL})
            QCOMPARE(l->text(), QStringLiteral("texte"));
        QCOMPARE(testing::parts(w).BarG2->pos(), QPoint(1052, 344));
        QCOMPARE(testing::parts(w).BarG3->pos(), QPoint(1072, 344));
        QCOMPARE(testing::parts(w).C1->pos(), QPoint(1465, 347));
        QCOMPARE(testing::parts(w).fois3->pos(), QPoint(1404, 394));
        QCOMPARE(testing::parts(w).TL->pos(), QPoint(1388, 412));
    }
    // A template click leaves the entry box untouched, so it still holds its start-up chord.
    QCOMPARE(testing::parts(w).Edit0->text(), QStringLiteral("Eb79/Bb"));
}

void TestComposer::endToEndMeasure()
{
    Fixture f;
    TForm1& w = *f.form;
    // Template 3 has three slots, Ed3G, Ed3D and Ed3B, filled here by two drags and one
    // typed-chord click.
    f.click(QPoint(287, 285));                                 // template 3
    dragTo(f, paletteCell(3, 0), centreOf(testing::parts(w).Ed3G));            // "C"
    dragTo(f, paletteCell(7, 1), centreOf(testing::parts(w).Ed3D));            // "Em"
    f.click(centreOf(testing::parts(w).Ed3B));                                 // typed "Eb79/Bb"
    QCOMPARE(testing::parts(w).Ed3G->caption(), QStringLiteral("C"));
    QCOMPARE(testing::parts(w).Ed3D->caption(), QStringLiteral("Em"));
    QCOMPARE(testing::parts(w).Ed3B->caption(), QStringLiteral("Eb79/Bb"));

    // The expected stamp is the window area around template 3 with its chords in place, grabbed as
    // 129 by 83 pixels and shrunk to one 128 by 82 cell.
    const QImage expected = sheet::andShrink(w.grabClient(QRect(284, 207, 129, 83)), QSize(128, 82));
    // The sheet sits at (6, 307) in the window, with 128 by 82 cells below a 27-row header. Sheet
    // point (200, 60) falls in column 200 / 128 = 1 and row (60 − 27) / 82 = 0.
    f.doubleClick(QPoint(6 + 200, 307 + 60));                  // cell (1, 0)
    // Sheet point (900, 500) falls in column 900 / 128 = 7 and row (500 − 27) / 82 = 5.
    f.doubleClick(QPoint(6 + 900, 307 + 500));                 // cell (7, 5)
    const QImage& s = testing::parts(w).Vu->image();
    // Cell (1, 0) starts at (128, 27), and cell (7, 5) at (128 × 7, 27 + 82 × 5) = (896, 437).
    // Both must hold exactly the same stamp.
    QCOMPARE(s.copy(QRect(128, 27, 128, 82)), expected);
    QCOMPARE(s.copy(QRect(896, 437, 128, 82)), expected);
    // The measure's division lines and chord strokes are in the cell.
    QVERIFY(testing::darkPixels(s, QRect(130, 29, 124, 78)) > 150);
}

QTEST_MAIN(TestComposer)
#include "tst_composer.moc"
