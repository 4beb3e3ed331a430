// The sheet's header fields, a new sheet from Grille.bmp, and the line count.
#include "layout/Layout.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "document/History.h"
#include "sheet/Signs.h"
#include "tests/support/Scripted.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using testing::centreOf;
using testing::activate;
using testing::Fixture;
using testing::WorkingFolder;

namespace {


// A blank sheet of `rows` rows: white, a black line along every fourth row so
// that a cut or a shift shows.
QImage stripedSheet(int rows)
{
    // Format_RGB32 is the format that withRows returns, so comparing its results against this
    // image compares like with like.
    QImage img(1025, rows, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Lines fall on rows 0, 4, 8 and so on. In a 700-row sheet cut to 684, the last line kept is
    // row 680 and rows 681 to 683 are white. A cut made one row off therefore shows.
    for (int y = 0; y < rows; y += 4)
        for (int x = 0; x < 1025; ++x)
            img.setPixel(x, y, 0xFF000000);
    return img;
}

// Something the user has done since start-up, for a new sheet to undo or keep.
void dirty(TForm1& w)
{
    // A template is chosen, Ed1 gets a caption, the count goes to three lines, the tempo and title
    // are typed, Edit2 is moved to y 400, BarD is moved to (300, 500) and a red stroke is
    // recorded. newSheetWithoutGrille checks each of these against what a failed new sheet keeps.
    w.Img1Click(testing::parts(w).Img1);
    testing::parts(w).Ed1->setCaption(QStringLiteral("C7"));
    testing::parts(w).Choi->setText(QStringLiteral("3 lignes de mesures"));
    // The handler is called by hand after setText, so the form acts on the new text even though no
    // key was typed. Three lines gives a height of 274 in the table.
    w.ChoiChange(testing::parts(w).Choi);
    testing::parts(w).Edit2->setText(QStringLiteral("4/4"));
    testing::parts(w).Edit3->setText(QStringLiteral("Ma chanson"));
    // Only y changes and x is kept, so the check on y alone shows whether the field was put back.
    testing::parts(w).Edit2->move(testing::parts(w).Edit2->x(), 400);
    testing::parts(w).BarD->move(300, 500);
    QImage line(100, 1, QImage::Format_RGB32);
    line.fill(qRgb(200, 0, 0));
    // The rectangle is 100 by 1 at (200, 300), the same size as the one-row image it records.
    w.history().put(QRect(200, 300, 100, 1), line, QStringLiteral("trait"));
}

} // namespace

// Each slot named X_data feeds rows to slot X by QTest's naming rule. The groups run from pure
// rules, through the chooser and the fields, to the new-sheet command.
class TestHeader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineCountTable_data();
    void lineCountTable();
    void everyChooserItemHasItsHeight();
    void centredTitle_data();
    void centredTitle();
    void stripDestination();
    void withRows();

    void choiceTypedKeyByKey_data();
    void choiceTypedKeyByKey();
    void choicePickedFromTheList();
    void leavingTheTitleCentresIt_data();
    void leavingTheTitleCentresIt();
    void doubleClickEmptiesAField_data();
    void doubleClickEmptiesAField();
    void bmtaShowsTheFieldsWithTheirTexts();

    void newSheetResetsEverything();
    void newSheetFromOddGrille_data();
    void newSheetFromOddGrille();
    void newSheetWithoutGrille_data();
    void newSheetWithoutGrille();
};

// ------------------------------------------------------------------ rules

void TestHeader::lineCountTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");   // -1: no change
    // Heights follow 28 + 82 × n: one line gives 28 + 82 = 110, and eight lines give 28 + 656 =
    // 684.
    QTest::newRow("1") << "1 ligne de mesures" << 110;
    QTest::newRow("2") << "2 lignes de mesures" << 192;
    QTest::newRow("3") << "3 lignes de mesures" << 274;
    QTest::newRow("4") << "4 lignes de mesures" << 356;
    QTest::newRow("5") << "5 lignes de mesures" << 438;
    QTest::newRow("6") << "6 lignes de mesures" << 520;
    QTest::newRow("7") << "7 lignes de mesures" << 602;
    QTest::newRow("8") << "8 lignes de mesures" << 684;
    // These rows expect no value. The match is exact: lower-case "lignes", a count from 1 to 8,
    // the singular only for 1, and nothing after "mesures".
    QTest::newRow("capital L") << "3 Lignes de mesures" << -1;
    QTest::newRow("digit 9") << "9 lignes de mesures" << -1;
    QTest::newRow("plural for one") << "1 lignes de mesures" << -1;
    QTest::newRow("trailing space") << "3 lignes de mesures " << -1;
    QTest::newRow("unfinished") << "3 lignes de mesure" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestHeader::lineCountTable()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    // value_or(-1) folds "no value" into the column's -1 marker.
    const std::optional<int> got = sheet::heightForChoice(text);
    QCOMPARE(got.value_or(-1), rows);
}

void TestHeader::everyChooserItemHasItsHeight()
{
    Fixture f;
    // The chooser holds eight items, the first one in the singular.
    QCOMPARE(testing::parts(*f.form).Choi->count(), 8);
    QCOMPARE(testing::parts(*f.form).Choi->itemText(0), QStringLiteral("1 ligne de mesures"));
    // Item i must give 28 + 82 × (i + 1). For example, index 4, "5 lignes de mesures", gives 28 +
    // 410 = 438.
    for (int i = 0; i < testing::parts(*f.form).Choi->count(); ++i)
        QCOMPARE(sheet::heightForChoice(testing::parts(*f.form).Choi->itemText(i)).value_or(-1), 28 + 82 * (i + 1));
}

void TestHeader::centredTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("centred");
    // Every row fits the rule "each side gets (57 − length) / 2 spaces, rounded down". For this
    // 22-character title that is 35 / 2 = 17 per side, 56 in all.
    const QString t22 = QStringLiteral("Titre de la chanson...");
    const QString t55(55, u'a'), t56(56, u'b'), t57(57, u'c');
    QTest::newRow("22, the default") << t22 << QString(17, u' ') + t22 + QString(17, u' ');
    // (57 − 55) / 2 = 1 space per side, so 57 characters.
    QTest::newRow("55") << t55 << u' ' + t55 + u' ';
    // (57 − 56) / 2 rounds to 0, so a title of 56 or more is left as it is.
    QTest::newRow("56 stays") << t56 << t56;
    QTest::newRow("57 stays") << t57 << t57;
    // Length 0 gives 57 / 2 = 28 spaces per side, 56 spaces in all.
    QTest::newRow("empty") << QString() << QString(56, u' ');
    // Length 1 gives 56 / 2 = 28 per side around the one space, 57 spaces in all.
    QTest::newRow("one space") << QStringLiteral(" ") << QString(57, u' ');
    // UTF-8 is the 8-bit encoding here: nothing turns into question marks.
    QTest::newRow("accents and euro") << QStringLiteral("Déjà vu €") << QString(24, u' ') + QStringLiteral("Déjà vu €")
                                             + QString(24, u' ');
    // One character, though two UTF-16 units.
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001D11E") << QString(28, u' ')
                                            + QStringLiteral("\U0001D11E") + QString(28, u' ');
}

void TestHeader::centredTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, centred);
    QCOMPARE(sheet::centredTitle(title), centred);
    // Centring twice changes nothing more.
    QCOMPARE(sheet::centredTitle(centred), centred);
    // What the sheet records as its title: the text before centring, wherever a
    // letter says where it ends.
    if (!title.trimmed().isEmpty())
        QCOMPARE(sheet::uncentredTitle(centred), title);
    // Padding that is unequal cannot come from centring, so the text comes back whole, with its
    // spaces on both sides.
    QCOMPARE(sheet::uncentredTitle(QStringLiteral("  asymmetric ")), QStringLiteral("  asymmetric "));
}

void TestHeader::stripDestination()
{
    // Both corners are inclusive, so the width is 1016 − x + 1. For x = 4 that is 1013, and for x
    // = 10 it is 1007.
    QCOMPARE(sheet::stripDestination(4), QRect(QPoint(4, 6), QPoint(1016, 25)));
    QCOMPARE(sheet::stripDestination(10), QRect(QPoint(10, 6), QPoint(1016, 25)));
    QCOMPARE(sheet::stripDestination(4).width(), 1013);
    QCOMPARE(sheet::stripDestination(10).width(), 1007);
}

void TestHeader::withRows()
{
    const QImage tall = stripedSheet(700);
    // Taller than 684: the top 684 rows are kept pixel for pixel.
    const QImage cut = sheet::withRows(tall, 684);
    QCOMPARE(cut.size(), QSize(1025, 684));
    QCOMPARE(cut, tall.copy(0, 0, 1025, 684));

    // A shorter, indexed picture must come back as RGB32 with its 600 rows unchanged. The 84 rows
    // added below must hold no dark pixel, as counted by testing::darkPixels at 255.
    QImage indexed = stripedSheet(600).convertToFormat(QImage::Format_Indexed8);
    const QImage longer = sheet::withRows(indexed, 684);
    QCOMPARE(longer.format(), QImage::Format_RGB32);
    QCOMPARE(longer.copy(0, 0, 1025, 600), stripedSheet(600));
    QCOMPARE(testing::darkPixels(longer, QRect(0, 600, 1025, 84), 255), 0);
}

// ------------------------------------------------------------------ line count

void TestHeader::choiceTypedKeyByKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");   // after the last key
    QTest::newRow("three lines") << "3 lignes de mesures" << 274;
    QTest::newRow("one line") << "1 ligne de mesures" << 110;
    // Neither text is ever a whole item, so the height stays at the 684 it had before the first
    // key.
    QTest::newRow("capital L") << "3 Lignes de mesures" << 684;
    QTest::newRow("digit 9") << "9 lignes de mesures" << 684;
    // The height becomes 192 on the key before last. The trailing space then makes the text no
    // item, and the height is kept.
    QTest::newRow("space after") << "2 lignes de mesures " << 192;
}

void TestHeader::choiceTypedKeyByKey()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    Fixture f;
    activate(f);
    QLineEdit* box = testing::parts(*f.form).Choi->lineEdit();
    // The click has to land in the combo box's own line edit, and the test waits until that edit
    // has the focus before typing.
    f.click(centreOf(box, f.form.get()));
    QTRY_VERIFY(box->hasFocus());
    // Ctrl+A then Delete clears the box. Empty text is not an item, so the height stays at the
    // fixture's 684.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QString());
    QCOMPARE(f.form->document().sheetHeight(), 684);

    // Every unfinished text leaves the previous value; only a whole item text sets it.
    int expected = 684;
    for (int i = 0; i < typed.size(); ++i) {
        // Each character is sent as its Latin-1 key. For "3 lignes de mesures", only the
        // nineteenth key turns the text into an item, and expected changes to 274 only then.
        QTest::keyClick(box, typed[i].toLatin1());
        // The box holds what was typed, nothing completed: what it shows is what counts.
        QCOMPARE(box->text(), typed.left(i + 1));
        if (const auto h = sheet::heightForChoice(box->text()))
            expected = *h;
        QCOMPARE(f.form->document().sheetHeight(), expected);
    }
    QCOMPARE(f.form->document().sheetHeight(), rows);
}

void TestHeader::choicePickedFromTheList()
{
    Fixture f;
    activate(f);
    ui::ComboBox* choi = testing::parts(*f.form).Choi;
    // The list is opened and shown before clicking the centre of row 4. That row is "5 lignes de
    // mesures", which gives 438.
    choi->showPopup();
    QAbstractItemView* list = choi->view();
    QTRY_VERIFY(list->isVisible());
    const QRect item = list->visualRect(choi->model()->index(4, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_COMPARE(choi->text(), QStringLiteral("5 lignes de mesures"));
    QCOMPARE(f.form->document().sheetHeight(), 438);
    // Choosing a template resets the count.
    f.click(centreOf(testing::parts(*f.form).Img2, f.form.get()));
    QCOMPARE(f.form->document().sheetHeight(), 684);
    QCOMPARE(choi->text(), QStringLiteral("8 lignes de mesures"));
}

// ------------------------------------------------------------------ fields

void TestHeader::leavingTheTitleCentresIt_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("after");
    const QString t22 = QStringLiteral("Titre de la chanson...");
    QTest::newRow("22") << t22 << QString(17, u' ') + t22 + QString(17, u' ');
    QTest::newRow("55") << QString(55, u'x') << u' ' + QString(55, u'x') + u' ';
    QTest::newRow("56") << QString(56, u'y') << QString(56, u'y');
    QTest::newRow("57") << QString(57, u'z') << QString(57, u'z');
    QTest::newRow("empty") << QString() << QString(56, u' ');
}

void TestHeader::leavingTheTitleCentresIt()
{
    QFETCH(QString, title);
    QFETCH(QString, after);
    Fixture f;
    activate(f);
    ui::Edit* e3 = testing::parts(*f.form).Edit3;
    f.click(QPoint(400, 323));   // the part of the title field that the author's field leaves free
    QTRY_VERIFY(e3->hasFocus());
    // Tab moves the focus on to Edit4, and leaving Edit3 is what centres it. A 22-character title
    // becomes 56 characters.
    e3->setText(title);
    QTest::keyClick(e3, Qt::Key_Tab);
    QTRY_VERIFY(testing::parts(*f.form).Edit4->hasFocus());
    QCOMPARE(e3->text(), after);
    // Leaving it again changes nothing.
    f.click(QPoint(400, 323));
    QTRY_VERIFY(e3->hasFocus());
    f.click(centreOf(testing::parts(*f.form).Edit2, f.form.get()));
    QTRY_VERIFY(testing::parts(*f.form).Edit2->hasFocus());
    QCOMPARE(e3->text(), after);
}

void TestHeader::doubleClickEmptiesAField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QPoint>("at");
    // y 323 lies within fields whose top is 313. At x 400 only the title field is there, while at
    // x 750 the author's field covers the title, as newSheetResetsEverything checks.
    QTest::newRow("tempo") << "Edit2" << QPoint(60, 323);
    QTest::newRow("title") << "Edit3" << QPoint(400, 323);
    QTest::newRow("author") << "Edit4" << QPoint(900, 323);
}

void TestHeader::doubleClickEmptiesAField()
{
    QFETCH(QString, field);
    QFETCH(QPoint, at);
    Fixture f;
    // The target is found by the object name given in the row. fields and before share the same
    // order, so index i pairs the texts.
    auto* target = f.form->findChild<ui::Edit*>(field);
    const QList<ui::Edit*> fields{testing::parts(*f.form).Edit2, testing::parts(*f.form).Edit3, testing::parts(*f.form).Edit4};
    QStringList before;
    for (ui::Edit* e : fields)
        before << e->text();
    // Only the field under the point may change, and it changes to one space. The other two must
    // keep the texts recorded before.
    f.doubleClick(at);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields[i]->text(), fields[i] == target ? QStringLiteral(" ") : before[i]);
}

void TestHeader::bmtaShowsTheFieldsWithTheirTexts()
{
    Fixture f;
    TForm1& w = *f.form;
    // Each field gets a text other than its default and is hidden. Edit3 is also moved, and the
    // child order is recorded, so that BMTA can be seen to restore texts and visibility only.
    for (ui::Edit* e : {testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4}) {
        e->setText(QStringLiteral("autre"));
        e->hide();
    }
    testing::parts(w).Edit3->move(200, 500);
    const QList<QObject*> order = w.children();
    f.click(centreOf(testing::parts(w).BMTA, &w));
    for (ui::Edit* e : {testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4})
        QVERIFY(e->isVisible());
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("MesureTempo"));
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Titre de la chanson..."));
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("Auteur du Titre"));
    // Neither moved nor restacked.
    QCOMPARE(testing::parts(w).Edit3->pos(), QPoint(200, 500));
    QCOMPARE(w.children(), order);
}

// ------------------------------------------------------------------ new sheet

void TestHeader::newSheetResetsEverything()
{
    Fixture f;
    TForm1& w = *f.form;
    // Hiding all three fields and lowering Edit4 out of its place lets the test see visibility and
    // stacking restored.
    dirty(w);
    for (ui::Edit* e : {testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4})
        e->hide();
    testing::parts(w).Edit4->lower();
    // One scripted answer, No, for the question about modified work. Exactly that one question
    // must be asked.
    f.dialogs.answers = {ui::Answer::No};   // the typed header is work: not saved
    f.click(centreOf(testing::parts(w).Nouv, &w));
    QCOMPARE(f.dialogs.questions, QStringList{document::modifiedQuestion()});
    QVERIFY(f.dialogs.errors.isEmpty());

    // Read from the fixture's working folder; the sheet must equal it once converted to RGB32.
    QImage blank(QStringLiteral("Grille.bmp"));
    QVERIFY(!blank.isNull());
    QCOMPARE(testing::parts(w).Vu->image(), blank.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(testing::parts(w).Vu->size(), QSize(1025, 684));
    // Composer and line count.
    QCOMPARE(testing::parts(w).Ed1->caption(), QStringLiteral("Accord"));
    QVERIFY(!testing::parts(w).Ed1->isEnabled());
    QCOMPARE(w.document().sheetHeight(), 684);
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    // Fields shown, default texts, top 313, the author's field over the title's.
    for (ui::Edit* e : {testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4}) {
        QVERIFY(e->isVisible());
        QCOMPARE(e->y(), 313);
    }
    QCOMPARE(testing::parts(w).Edit2->x(), 10);
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("MesureTempo"));
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Titre de la chanson..."));
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("Auteur du Titre"));
    // Children come in stacking order with the last one on top. Edit4 is last, so childAt at (750,
    // 323), where it overlaps the title, returns it.
    const QList<QObject*> order = w.children();
    QVERIFY(order.indexOf(testing::parts(w).Edit2) < order.indexOf(testing::parts(w).Edit3));
    QVERIFY(order.indexOf(testing::parts(w).Edit3) < order.indexOf(testing::parts(w).Edit4));
    QCOMPARE(order.indexOf(testing::parts(w).Edit4), order.size() - 1);
    QCOMPARE(w.childAt(750, 323), static_cast<QWidget*>(testing::parts(w).Edit4));
    // Signs home.
    for (const sheet::Item& item : sheet::items)
        QCOMPARE(w.findChild<QWidget*>(QString::fromLatin1(item.name))->pos(), item.home);
}

void TestHeader::newSheetFromOddGrille_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("700 rows, cut") << 700;
    QTest::newRow("600 rows, extended") << 600;
    QTest::newRow("684 rows") << 684;
}

void TestHeader::newSheetFromOddGrille()
{
    QFETCH(int, rows);
    // The Fixture is built first and the working folder switched afterwards, so only the Nouv
    // click reads the odd Grille.bmp.
    QTemporaryDir dir;
    const QImage grille = stripedSheet(rows).convertToFormat(QImage::Format_Indexed8);
    QVERIFY(grille.save(dir.filePath(QStringLiteral("Grille.bmp")), "BMP"));
    Fixture f;
    WorkingFolder here(dir.path());
    f.click(centreOf(testing::parts(*f.form).Nouv, f.form.get()));
    QVERIFY(f.dialogs.errors.isEmpty());
    const QImage& s = testing::parts(*f.form).Vu->image();
    QCOMPARE(s.size(), QSize(1025, 684));
    QCOMPARE(testing::parts(*f.form).Vu->size(), QSize(1025, 684));
    // 700 rows keep 684, and 600 rows keep 600. In the second case rows 600 to 683 must be free of
    // dark pixels.
    const int kept = std::min(rows, 684);
    QCOMPARE(s.copy(0, 0, 1025, kept), stripedSheet(kept));
    if (kept < 684)
        QCOMPARE(testing::darkPixels(s, QRect(0, kept, 1025, 684 - kept), 255), 0);
}

void TestHeader::newSheetWithoutGrille_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: no file at all
    QTest::addColumn<QString>("reason");
    QByteArray cut;
    {
        // A valid BMP of 684 rows loses its last 5000 bytes, so its header promises more pixel
        // data than the file holds.
        QImage img = stripedSheet(684).convertToFormat(QImage::Format_Indexed8);
        QBuffer buf(&cut);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "BMP");
        cut.chop(5000);
    }
    // The reason is matched as a substring of the error text.
    QTest::newRow("missing") << QByteArray() << "n'existe pas";
    QTest::newRow("not a picture") << QByteArray("pas une image, du texte\n") << "type connu";
    QTest::newRow("truncated") << cut << "tronqué";
}

void TestHeader::newSheetWithoutGrille()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString grille = dir.filePath(QStringLiteral("Grille.bmp"));
    // An empty row content writes no file at all, which is the "missing" case.
    if (!content.isEmpty()) {
        QFile file(grille);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Fixture f;
    TForm1& w = *f.form;
    dirty(w);
    // copy() makes a separate image, so the baseline cannot follow later changes to the view's
    // image.
    const QImage sheetBefore = testing::parts(w).Vu->image().copy();
    WorkingFolder here(dir.path());
    f.dialogs.answers = {ui::Answer::No};
    f.click(centreOf(testing::parts(w).Nouv, &w));

    // The composer is reset first.
    QCOMPARE(testing::parts(w).Ed1->caption(), QStringLiteral("Accord"));
    QCOMPARE(w.document().sheetHeight(), 684);
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    // One error, naming the file by its full path and the reason.
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    // The error must name the file by its absolute path in the platform's native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(QFileInfo(grille).absoluteFilePath())), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The rest is skipped: sheet, fields and signs as they were.
    QCOMPARE(testing::parts(w).Vu->image(), sheetBefore);
    QCOMPARE(testing::parts(w).Edit2->text(), QStringLiteral("4/4"));
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Ma chanson"));
    QCOMPARE(testing::parts(w).Edit2->y(), 400);
    QCOMPARE(testing::parts(w).BarD->pos(), QPoint(300, 500));
}

// QTEST_MAIN creates the application and runs the slots in the order they are declared.
QTEST_MAIN(TestHeader)
#include "tst_header.moc"
