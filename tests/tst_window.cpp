// The main window as it opens: layout, texts, stacking, focus, run-time fields,
// resizing, and an exception in a handler.
#include "layout/Layout.h"
#include "sheet/Geometry.h"
#include "tests/support/Scripted.h"
#include "ui/Guard.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using testing::Fixture;

namespace {
// Grabs a one-pixel area of the form's client at p and reads its colour; masking with 0xFFFFFF
// drops the alpha byte, so the result compares with the plain 0xRRGGBB values of
// coloursOnScreen_data.
QRgb pixelAt(TForm1& form, const QPoint& p)
{
    return form.grabClient(QRect(p, QSize(1, 1))).pixel(0, 0) & 0xFFFFFF;
}
} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without that ending. Every test slot builds its own Fixture, so no window state carries
// over from one test to the next.
class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAndStartState();
    void geometry_data();
    void geometry();
    void texts();
    void stackingAndTabOrder();
    void coloursOnScreen_data();
    void coloursOnScreen();
    void onlyTheMenuBarFollowsTheWidth();
    void handlerExceptionShowsOneBoxAndWindowGoesOn();
    void startsWithoutAnyFileBesideIt();
};

void TestWindow::windowAndStartState()
{
    Fixture f;
    TForm1& w = *f.form;
    QCOMPARE(w.windowTitle(), QStringLiteral("HARMOBLOC"));
    QCOMPARE(w.size(), QSize(1530, 995));
    // The window must be active before focus can settle; QTRY_COMPARE below then polls until the
    // sheet holds the keyboard focus instead of checking only once.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The keys on the sheet, its first cell framed.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(w).Vu));
    QVERIFY(w.currentCell() && w.currentCell()->column == 0 && w.currentCell()->line == 0);

    // The start directory is the working directory in native separators; ExportImage is off and
    // PaletteCol, PaletteRow, SheetX, SheetY and RowTop all start at zero.
    QCOMPARE(testing::parts(w).StartDir, QDir::toNativeSeparators(QDir::currentPath()));
    QVERIFY(!testing::parts(w).ExportImage);
    QCOMPARE(testing::parts(w).PaletteCol, 0);
    QCOMPARE(testing::parts(w).PaletteRow, 0);
    QCOMPARE(testing::parts(w).SheetX, 0);
    QCOMPARE(testing::parts(w).SheetY, 0);
    QCOMPARE(testing::parts(w).RowTop, 0);
    // The height 684 agrees with the sheet image checked at the end and with Vu's 1025 x 684 row
    // in geometry_data.
    QCOMPARE(w.document().sheetHeight(), 684);

    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    QCOMPARE(testing::parts(w).Edit0->text(), QStringLiteral("Eb79/Bb"));
    QCOMPARE(w.allSlots().size(), size_t(13));
    for (ui::Label* slot : w.allSlots()) {
        QCOMPARE(slot->caption(), QStringLiteral("Accord"));
        QVERIFY(!slot->isEnabled());
    }
    QVERIFY(!testing::parts(w).Ed6->isEnabled());
    QVERIFY(!testing::parts(w).Ed7->isEnabled());
    QCOMPARE(testing::parts(w).Vu->image().size(), QSize(1025, 684));
}

// One row per control: its object name, its expected rectangle, and whether the size is checked as
// well as the position.
void TestWindow::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("sizeToo");
    // When size is false, only the position is checked, plus the width if it is above zero; so
    // Label8 checks (1063, 230) and width 363, while Label9 checks only (79, 288).
    struct Row { const char* n; int x, y, w, h; bool size; };
    const Row rows[] = {
        {"PanelMenu", 3, 3, 1524, 28, true}, {"SGOr", 8, 34, 1513, 145, true}, {"Panel1", 762, 36, 4, 143, true},
        {"Shape1", 9, 186, 1513, 116, true}, {"Shape2", 1035, 306, 489, 131, true},
        {"Img1", 22, 207, 129, 83, true}, {"Img2", 153, 207, 129, 83, true}, {"Img3", 284, 207, 129, 83, true},
        {"Img4", 415, 207, 129, 83, true}, {"Img5", 546, 207, 129, 83, true}, {"Img7", 677, 207, 129, 83, true},
        {"Img6", 808, 207, 129, 83, true}, {"Vu", 6, 307, 1025, 684, true},
        {"Ed1", 50, 237, 75, 25, true}, {"Ed2G", 158, 223, 68, 23, true}, {"Ed2D", 208, 252, 68, 23, true},
        {"Ed3G", 289, 222, 68, 23, true}, {"Ed3D", 356, 238, 52, 20, true}, {"Ed3B", 322, 265, 52, 20, true},
        {"Ed4G", 417, 238, 52, 20, true}, {"Ed4H", 453, 213, 52, 20, true}, {"Ed4D", 470, 252, 68, 23, true},
        {"Ed5G", 548, 238, 52, 20, true}, {"Ed5H", 584, 213, 52, 20, true}, {"Ed5D", 619, 238, 52, 20, true},
        {"Ed5B", 585, 265, 52, 20, true}, {"Ed6", 857, 233, 0, 0, false}, {"Ed7", 728, 228, 0, 0, false},
        {"Edit0", 964, 252, 70, 25, true}, {"Edit2", 10, 313, 127, 20, true}, {"Edit3", 136, 313, 641, 20, true},
        {"Edit4", 722, 313, 302, 20, true}, {"ListBox1", 1033, 440, 489, 551, true},
        {"Label8", 1063, 230, 363, 0, false}, {"Label9", 79, 288, 0, 0, false},
        {"Label12", 964, 205, 10, 20, true}, {"Label13", 988, 205, 10, 20, true}, {"Label14", 1014, 205, 10, 20, true},
        {"BarG2", 1051, 343, 15, 83, true}, {"BarG3", 1072, 343, 15, 83, true}, {"BarD2", 1103, 344, 15, 83, true},
        {"BarD3", 1123, 344, 15, 83, true}, {"BarG", 1149, 344, 15, 83, true}, {"BarD", 1169, 344, 15, 83, true},
        {"Intro", 1392, 347, 35, 12, true}, {"Fin", 1435, 347, 19, 12, true}, {"C1", 1470, 347, 17, 15, true},
        {"S1", 1493, 347, 14, 15, true}, {"fois1", 1404, 376, 42, 12, true}, {"fois2", 1456, 376, 42, 12, true},
        {"fois3", 1404, 394, 42, 12, true}, {"fois4", 1456, 394, 42, 12, true},
        {"Sup", 1197, 412, 34, 15, true}, {"Sup2", 1234, 412, 31, 15, true}, {"Sup3", 1267, 412, 32, 15, true},
        {"TL", 1388, 412, 123, 15, true},
        // Menu bar controls, relative to the bar.
        {"Nouv", 6, 0, 121, 28, true}, {"SpeedButton1", 133, 0, 188, 28, true}, {"BMTA", 330, -1, 211, 28, true},
        {"Label23", 557, 6, 0, 0, false}, {"Choi", 814, 3, 149, 22, true}, {"Sav", 976, 0, 155, 28, true},
        {"Impri", 1129, 0, 123, 28, true}, {"Aid2", 1451, 0, 61, 28, true},
        {"Annul", 1258, 0, 92, 28, true}, {"Retab", 1354, 0, 94, 28, true},
    };
    for (const Row& r : rows)
        QTest::newRow(r.n) << QString::fromLatin1(r.n) << QRect(r.x, r.y, r.w, r.h) << r.size;
}

void TestWindow::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(bool, sizeToo);
    Fixture f;
    // findChild searches recursively, so the menu bar's controls are found too; their pos() is
    // relative to the bar, which is why their rows hold bar coordinates such as BMTA at (330, -1).
    QWidget* w = f.form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->pos(), rect.topLeft());
    if (sizeToo)
        QCOMPARE(w->size(), rect.size());
    else if (rect.width() > 0)
        QCOMPARE(w->width(), rect.width());
}

void TestWindow::texts()
{
    Fixture f;
    TForm1& w = *f.form;
    QCOMPARE(testing::parts(w).Nouv->caption(), QStringLiteral("Nouvelle grille"));
    QCOMPARE(testing::parts(w).SpeedButton1->caption(), QStringLiteral("Charger 1 Grille Existante"));
    QCOMPARE(testing::parts(w).BMTA->caption(), QStringLiteral("Changer Mesure,Titre, Auteur"));
    QCOMPARE(testing::parts(w).Sav->caption(), QStringLiteral("4- Sauver une grille"));
    QCOMPARE(testing::parts(w).Impri->caption(), QStringLiteral("3- Imprimer"));
    QCOMPARE(testing::parts(w).Aid2->caption(), QStringLiteral("Aide"));
    QCOMPARE(testing::parts(w).Label23->caption(), QString::fromUtf8("Choisir 1 à 8 lignes à sauver ou imprimer:"));
    QCOMPARE(testing::parts(w).Choi->count(), 8);
    QCOMPARE(testing::parts(w).Choi->itemText(0), QStringLiteral("1 ligne de mesures"));
    QCOMPARE(testing::parts(w).Choi->itemText(7), QStringLiteral("8 lignes de mesures"));
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("MesureTempo"));
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Titre de la chanson..."));
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("Auteur du Titre"));
    // Edit2's limit of 11 equals the length of its starting text MesureTempo.
    QCOMPARE(testing::parts(w).Edit2->typingLimit(), 11);
    QCOMPARE(testing::parts(w).Edit3->typingLimit(), 58);
    QCOMPARE(testing::parts(w).Edit4->typingLimit(), 26);
    QCOMPARE(testing::parts(w).Edit0->typingLimit(), 7);
    QCOMPARE(testing::parts(w).TL->typingLimit(), 20);
    QCOMPARE(testing::parts(w).Ed6->caption(), QStringLiteral("%"));
    QCOMPARE(testing::parts(w).Ed7->caption(), QStringLiteral("n"));
    // Ed6 and Ed7 keep their raw characters; the symbol mapping is checked apart through
    // symbolText, where Wingdings n must give U+25A0, the same character Label14 carries.
    QCOMPARE(ui::symbolText(QStringLiteral("Wingdings"), QStringLiteral("n")), QString(QChar(0x25A0)));
    QCOMPARE(testing::parts(w).Label12->caption(), QString(QChar(0x00D8)));
    QCOMPARE(testing::parts(w).Label13->caption(), QString(QChar(0x0394)));
    QCOMPARE(testing::parts(w).Label14->caption(), QString(QChar(0x25A0)));

    // Runs of spaces are part of the texts: the digits stand under the pictures.
    const QString digits = testing::parts(w).Label9->caption();
    // The segment lengths add up to 7 + 43 + 43 + 40 + 42 + 41 + 40 = 256 characters, and the text
    // ends on the digit 7.
    QCOMPARE(digits.size(), 7 + 43 + 43 + 40 + 42 + 41 + 40);
    QCOMPARE(digits.indexOf(u'2'), 44);
    QCOMPARE(digits.indexOf(u'7'), digits.size() - 1);
    QVERIFY(testing::parts(w).Label8->caption().contains(QString::fromUtf8("premières)            2-")));
    QVERIFY(testing::parts(w).Label8->caption().contains(QString::fromUtf8("<\u2500   Entrez")));
    QVERIFY(testing::parts(w).Label15->caption().contains(QStringLiteral("mesure      souhait")));

    QCOMPARE(testing::parts(w).ListBox1->count(), 94);
    QCOMPARE(testing::parts(w).ListBox1->item(93)->text(),
             QString::fromUtf8("Ctrl+Q quitte le logiciel, après avoir demandé s'il faut sauver la grille."));
    // The lines added after the first 65 show whole beside the frame, the vertical
    // scroll bar and the items' margins, without scrolling sideways.
    for (int i = 65; i < testing::parts(w).ListBox1->count(); ++i)
        QVERIFY2(testing::parts(w).ListBox1->fontMetrics().horizontalAdvance(testing::parts(w).ListBox1->item(i)->text()) <= testing::parts(w).ListBox1->width() - 40,
                 qPrintable(testing::parts(w).ListBox1->item(i)->text()));
    // Leading and trailing spaces and the dashed rule are stored in the items themselves, so
    // trimming them would fail these checks; item 50 is a single space rather than empty.
    QCOMPARE(testing::parts(w).ListBox1->item(0)->text(), QString(57, u' ') + QStringLiteral("MODE D'EMPLOI RAPIDE"));
    QCOMPARE(testing::parts(w).ListBox1->item(5)->text(), QString(54, u'-'));
    QVERIFY(testing::parts(w).ListBox1->item(16)->text().endsWith(QStringLiteral("imprimer.") + QString(56, u' ')));
    QCOMPARE(testing::parts(w).ListBox1->item(50)->text(), QStringLiteral(" "));
    QCOMPARE(testing::parts(w).ListBox1->item(64)->text(),
             QString::fromUtf8("possibilités de résultats, au niveaux tailles et réglages de l'imprimerie etc."));

    QCOMPARE(testing::parts(w).Ed1->font().pixelSize(), 21);
    QVERIFY(testing::parts(w).Ed1->font().bold());
    QCOMPARE(testing::parts(w).Ed2G->font().pixelSize(), 19);
    QCOMPARE(testing::parts(w).Ed3D->font().pixelSize(), 15);
    QCOMPARE(testing::parts(w).Edit3->font().pixelSize(), 19);
    // Masking with AlignHorizontal_Mask drops any vertical flag, so only the horizontal alignment
    // is compared.
    QCOMPARE(testing::parts(w).Edit3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(testing::parts(w).Edit4->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// For widgets, children() lists siblings in stacking order with the bottom one first, so this list
// says which control paints over which.
void TestWindow::stackingAndTabOrder()
{
    Fixture f;
    QStringList order;
    for (QObject* o : f.form->children())
        if (o->isWidgetType())
            order << o->objectName();
    // The roster orders the controls; those inside the menu bar are its children.
    QStringList expected;
// Each HARMOBLOC_CONTROLS entry expands to one append, giving every control's name in roster
// order.
#define HARMOBLOC_CONTROL_NAME(type, name) expected << QStringLiteral(#name);
    HARMOBLOC_CONTROLS(HARMOBLOC_CONTROL_NAME)
#undef HARMOBLOC_CONTROL_NAME
    for (const layout::ControlSpec& s : layout::controls())
        if (s.parent)
            expected.removeOne(QString::fromLatin1(s.name));
    QCOMPARE(order, expected);
    // Spot checks of what the order means on screen.
    QVERIFY(expected.indexOf("Ed1") > expected.indexOf("Img1"));
    QVERIFY(expected.indexOf("Ed6") > expected.indexOf("Img6"));
    QVERIFY(expected.indexOf("Edit4") > expected.indexOf("Edit3"));
    QVERIFY(expected.indexOf("Edit2") > expected.indexOf("Vu"));
    QCOMPARE(expected.first(), QStringLiteral("Shape2"));
    QCOMPARE(expected.last(), QStringLiteral("SaisieMotif"));

    // Tab, as a user presses it, from the sheet where the window opens: every stop
    // is a control of the order, none without a name or out of sight, and the
    // round comes back to the sheet.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(testing::parts(*f.form).Vu));
    // The expected round is the layout's tab order with its first stop appended again, so pressing
    // Tab once per stop must land back where the round began.
    QCOMPARE(testing::tabRound(layout::tabOrder().size()), layout::tabOrder() << layout::tabOrder().first());
}

void TestWindow::coloursOnScreen_data()
{
    // Points are in window client coordinates; each expected colour is 0xRRGGBB without alpha.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<uint>("rgb");
    // x = 2 lies left of SGOr (x 8) and Shape1 (x 9), so only the window background shows there.
    QTest::newRow("window background") << QPoint(2, 200) << 0x005959u;
    QTest::newRow("menu bar") << QPoint(1400, 12) << 0x000000u;
    QTest::newRow("composer band") << QPoint(15, 296) << 0xC0DCC0u;
    QTest::newRow("sign panel") << QPoint(1040, 433) << 0x00FFFFu;
    QTest::newRow("sign panel border") << QPoint(1035, 380) << 0x000080u;
    QTest::newRow("palette splitter") << QPoint(763, 100) << 0x400040u;
    QTest::newRow("palette cell") << QPoint(252, 174) << 0xF4F4FBu;
    QTest::newRow("palette grid line") << QPoint(70, 100) << 0xC0C0C0u;
    QTest::newRow("template frame") << QPoint(22, 250) << 0x000000u;
    // Sheet points are Vu's top-left (6, 307) plus a point inside the sheet. (128, 300) falls on a
    // grid line, the same point startsWithoutAnyFileBesideIt reads as black, and (60, 300) falls
    // inside a cell.
    QTest::newRow("sheet grid line") << QPoint(6 + 128, 307 + 300) << 0x000000u;
    QTest::newRow("sheet cell") << QPoint(6 + 60, 307 + 300) << 0xFFFFFFu;
    QTest::newRow("entry box") << QPoint(1030, 270) << 0x00FF00u;
}

void TestWindow::coloursOnScreen()
{
    QFETCH(QPoint, at);
    QFETCH(uint, rgb);
    Fixture f;
    QCOMPARE(pixelAt(*f.form, at), QRgb(rgb));
}

// Records the direct children's geometry, then resizes wider and narrower. The menu bar's width
// tracks the window width minus 6: 1530 gives 1524, 1700 gives 1694 and 900 gives 894. Every other
// control keeps its rectangle.
void TestWindow::onlyTheMenuBarFollowsTheWidth()
{
    Fixture f;
    QHash<QString, QRect> before;
    for (QWidget* w : f.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        before[w->objectName()] = w->geometry();
    for (const QSize& size : {QSize(1700, 1000), QSize(900, 600)}) {
        f.form->resize(size);
        QCOMPARE(testing::parts(*f.form).PanelMenu->geometry(), QRect(3, 3, size.width() - 6, 28));
        for (QWidget* w : f.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != testing::parts(*f.form).PanelMenu)
                QCOMPARE(w->geometry(), before[w->objectName()]);
        // Aid2 keeps (1451, 0) inside the bar even when the bar is narrower than that, at 894
        // pixels.
        QCOMPARE(testing::parts(*f.form).Aid2->pos(), QPoint(1451, 0));
    }
}

// Img1's click handler is replaced by one that throws ui::Error. The box shows the message with a
// full stop appended, and the next click still runs normally.
void TestWindow::handlerExceptionShowsOneBoxAndWindowGoesOn()
{
    Fixture f;
    testing::parts(*f.form).Img1->handlers().onClick = [](QWidget*) { throw ui::Error(QStringLiteral("Le fichier est introuvable")); };
    // (30, 280) lies inside Img1, which spans x 22 to 150 and y 207 to 289.
    f.click(QPoint(30, 280));
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Le fichier est introuvable.")});
    // The window keeps working: another template click does its job.
    f.click(QPoint(160, 280));
    // (160, 280) falls inside Img2 (x 153 to 281), whose untouched handler enables Ed2G, and no
    // second error is reported.
    QVERIFY(testing::parts(*f.form).Ed2G->isEnabled());
    QCOMPARE(f.dialogs.errors.size(), 1);
}

// Runs the start-up in an empty working directory. The start directory follows it, the sheet is
// still drawn at full size with the grid line black at (128, 300), and no error box appears.
void TestWindow::startsWithoutAnyFileBesideIt()
{
    QTemporaryDir empty;
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(empty.path()));
    {
        // The inner scope destroys the form before the working directory is restored;
        // QTemporaryDir removes the directory only when the function returns.
        Fixture f;
        QCOMPARE(testing::parts(*f.form).StartDir, QDir::toNativeSeparators(empty.path()));
        QCOMPARE(testing::parts(*f.form).Vu->image().size(), QSize(1025, 684));
        QCOMPARE(testing::parts(*f.form).Vu->image().pixel(128, 300) & 0xFFFFFF, 0u);
        QVERIFY(f.dialogs.errors.isEmpty());
    }
    QDir::setCurrent(home);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
