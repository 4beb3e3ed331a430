// The measure renderer against the composer: a measure drawn without a window
// gives the very pixels the window shows once its controls are laid out for it,
// grabbed and shrunk as a double click on the sheet stamps them.
#include "chart/Measure.h"
#include "composer/Chords.h"
#include "render/Measure.h"
#include "sheet/Geometry.h"
#include "sheet/Signs.h"
#include "tests/support/ByControls.h"
#include "tests/support/Scripted.h"

#include <QPainter>
#include <QTest>

using chart::Measure;
using chart::Overlay;

// Registers the overlay list and the marks type with Qt's meta-type system, so that QTest data
// columns can hold them and QFETCH can read them back in handLaidStacks and typedMeasures.
Q_DECLARE_METATYPE(QList<chart::Overlay>)
Q_DECLARE_METATYPE(chart::Marks)

namespace {

// Where two images first differ, for a failure's message; empty when equal.
QString difference(const QImage& rendered, const QImage& grabbed)
{
    // A size or format mismatch is reported at once, because a pixel-by-pixel count between such
    // images would compare unrelated positions.
    if (rendered.size() != grabbed.size() || rendered.format() != grabbed.format())
        return QStringLiteral("sizes or formats differ");
    // count tallies every differing pixel, and first stays at (-1, -1) until the first mismatch is
    // seen.
    int count = 0;
    QPoint first(-1, -1);
    // The post-increment test `count++ == 0` is true only for the first mismatch. So first keeps
    // the earliest difference in row order, top to bottom and then left to right, while count goes
    // on growing for every later one.
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            if (rendered.pixel(x, y) != grabbed.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    // An empty string means equal images, and callers read it as success.
    if (!count)
        return {};
    // Both pictures, six times as large, to look at a failure.
    if (const QString folder = qEnvironmentVariable("HARMOBLOC_RENDER_DUMP"); !folder.isEmpty()) {
        // scaled() with its default fast transformation turns each pixel into a 6 by 6 block
        // without smoothing. The file names are fixed, so each failure overwrites the previous
        // dump.
        rendered.scaled(rendered.size() * 6).save(folder + QStringLiteral("/rendered.png"));
        grabbed.scaled(grabbed.size() * 6).save(folder + QStringLiteral("/grabbed.png"));
    }
    // Both pixel values are printed in hexadecimal in a field eight characters wide, so the two
    // colours line up in the message.
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): rendered %4, grabbed %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(rendered.pixel(first), 8, 16)
        .arg(grabbed.pixel(first), 8, 16);
}

// The renderer's template image and cell against the composer's, byte for byte.
bool sameAsComposer(TForm1& w, const Measure& m, QString& why)
{
    // The composer's grab comes first. The rendered template must match it exactly before the cell
    // is looked at, so the message names the first differing pixel of the full-size image where
    // possible.
    const QImage grabbed = testing::composerGrab(w, m);
    const QImage rendered = render::templateImage(m);
    why = difference(rendered, grabbed);
    if (!why.isEmpty())
        return false;
    // The cell check compares whole images. A mismatch here gives no pixel detail, only the short
    // reason below.
    const QImage cell = render::cellImage(m);
    // The renderer's cell must equal what sheet::andShrink makes of the grabbed image at CellWidth
    // by CellHeight, not a shrink of the renderer's own template.
    if (cell != sheet::andShrink(grabbed, QSize(sheet::CellWidth, sheet::CellHeight))) {
        why = QStringLiteral("the cells differ");
        return false;
    }
    return true;
}

// The do/while(false) wrapper lets the macro stand as a single statement under an unbraced loop,
// as in captions. QFAIL returns from the test function, so the first mismatch ends that test row.
#define QVERIFY_SAME(w, m, what)                                                                                      \
    do {                                                                                                              \
        QString why_;                                                                                                 \
        if (!sameAsComposer(w, m, why_))                                                                              \
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(what, why_)));                                              \
    } while (false)

// Builds the measure in aggregate order: template, chords, overlays. The overlays default to none.
Measure withChords(int t, const QStringList& chords, const QList<Overlay>& overlays = {})
{
    return Measure{t, chords, overlays};
}

// Gives one copy of the chord for each slot that chart::slotCount reports for template t.
QStringList repeated(int t, const QString& chord)
{
    return QStringList(chart::slotCount(t), chord);
}

} // namespace

// QTest runs each private slot as a test. A slot named with _data fills the rows that the
// same-named slot then reads with QFETCH.
class TestRender : public QObject {
    Q_OBJECT
private slots:
    void everyTemplate_data();
    void everyTemplate();
    void everyPaletteChordInEverySlot();
    void captions_data();
    void captions();
    void everyItemOverEveryTemplate();
    void labelTexts_data();
    void labelTexts();
    void handLaidStacks_data();
    void handLaidStacks();
    void typedMeasures_data();
    void typedMeasures();
    void incompleteMeasureGivesNoCell();
    void drawsIntoAnyRectangle();
};

void TestRender::everyTemplate_data()
{
    // Templates 1 to 7 each become one data row.
    QTest::addColumn<int>("templ");
    for (int t = 1; t <= 7; ++t)
        QTest::addRow("template %d", t) << t;
}

void TestRender::everyTemplate()
{
    QFETCH(int, templ);
    testing::Fixture f;
    // The same chord in every slot isolates the template's own drawing.
    QVERIFY_SAME(*f.form, withChords(templ, repeated(templ, QStringLiteral("Am7"))), QStringLiteral("plain"));
}

void TestRender::everyPaletteChordInEverySlot()
{
    // Each template's slots hold palette chords k, k + 1, ... in turn, so that
    // every chord stands once in every slot.
    testing::Fixture f;
    // The size check ties the palette to Roots times Families, so the loop below covers the full
    // chord table and not a shorter list.
    const QStringList palette = chords::table();
    QCOMPARE(palette.size(), chords::Roots * chords::Families);
    // Only templates 1 to 5 are filled with palette chords. One fixture window serves every
    // combination.
    for (int t = 1; t <= 5; ++t)
        for (int k = 0; k < palette.size(); ++k) {
            QStringList chords;
            for (int i = 0; i < chart::slotCount(t); ++i)
                chords << palette[(k + i) % palette.size()];
            QVERIFY_SAME(*f.form, withChords(t, chords), QStringLiteral("template %1: %2").arg(t).arg(chords.join(u' ')));
        }
}

void TestRender::captions_data()
{
    QTest::addColumn<QString>("caption");
    // The rows cover the empty string, captions wider than a slot, a tab, accents and non-Latin
    // symbols.
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << QStringLiteral("C");
    QTest::newRow("seven signs") << QStringLiteral("Eb79/Bb");
    QTest::newRow("wider than any slot") << QStringLiteral("Cmaj7#11b13/G#");
    QTest::newRow("far wider") << QStringLiteral("Dbm7b5add9sus4/Ab (ad lib.)");
    QTest::newRow("wider, odd widths") << QStringLiteral("C#m7b5add11/G");
    QTest::newRow("wider, sharps") << QStringLiteral("F#7#9#11/A#");
    QTest::newRow("symbols") << QStringLiteral("C\u00D8 D\u0394 \u25A0");
    QTest::newRow("tab and accents") << QStringLiteral("Ré\tmi");
}

void TestRender::captions()
{
    QFETCH(QString, caption);
    testing::Fixture f;
    // Each caption fills every slot of templates 1 to 5.
    for (int t = 1; t <= 5; ++t)
        QVERIFY_SAME(*f.form, withChords(t, repeated(t, caption)), QStringLiteral("template %1").arg(t));
}

void TestRender::everyItemOverEveryTemplate()
{
    // Each sign and label at its place as typed text lays it, and at odd offsets,
    // partly outside the template on every side.
    testing::Fixture f;
    // The offsets include negative values and values past the template's size, so items can hang
    // off the left, top, right or bottom edge. Each offset is tried with every item over all seven
    // templates.
    const QPoint offsets[] = {{0, 0}, {3, 5}, {57, 33}, {-6, 70}, {121, -4}, {-20, -10}, {110, 76}};
    for (int t = 1; t <= 7; ++t)
        for (const sheet::Item& item : sheet::items)
            for (const QPoint& at : offsets) {
                // Only text labels get the text "Pont". Every other item carries an empty string.
                const bool label = item.kind == sheet::ItemKind::TextLabel;
                const Measure m = withChords(t, repeated(t, QStringLiteral("G7")),
                                             {Overlay{QString::fromLatin1(item.name), at,
                                                      label ? QStringLiteral("Pont") : QString()}});
                QVERIFY_SAME(*f.form, m,
                             QStringLiteral("%1 at (%2, %3) over %4").arg(item.name).arg(at.x()).arg(at.y()).arg(t));
            }
}

void TestRender::labelTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << QStringLiteral("x");
    QTest::newRow("placeholder") << QStringLiteral("texte");
    QTest::newRow("six letters") << QStringLiteral("Refrai");
    QTest::newRow("just too long") << QStringLiteral("Refrain");
    QTest::newRow("twenty") << QStringLiteral("Pont vers le refrain");
    QTest::newRow("far too long") << QStringLiteral("Le dernier refrain deux fois, plus lent, puis la coda");
    QTest::newRow("spaces at the end") << QStringLiteral("fin   ");
    QTest::newRow("line break") << QStringLiteral("a\nb");
    QTest::newRow("accents and digits") << QStringLiteral("Ré 2×");
}

void TestRender::labelTexts()
{
    QFETCH(QString, text);
    testing::Fixture f;
    // Every label look is placed at (7, 66) over templates 1 and 5, with each text from the data
    // rows.
    for (const sheet::LabelLook& look : sheet::labelLooks)
        for (int t : {1, 5}) {
            const Measure m = withChords(t, repeated(t, QStringLiteral("F")),
                                         {Overlay{QString::fromLatin1(look.name), QPoint(7, 66), text}});
            QVERIFY_SAME(*f.form, m, QStringLiteral("%1 over %2").arg(look.name).arg(t));
        }
}

void TestRender::handLaidStacks_data()
{
    QTest::addColumn<int>("templ");
    QTest::addColumn<QList<Overlay>>("overlays");
    // Builds an overlay from a Latin-1 item name, a position and UTF-8 text. The text defaults to
    // empty.
    auto o = [](const char* item, int x, int y, const char* text = "") {
        return Overlay{QString::fromLatin1(item), QPoint(x, y), QString::fromUtf8(text)};
    };
    // Each row lays overlapping items in list order at nearby positions. The pictures can only
    // match if the renderer stacks them as the composer does.
    QTest::newRow("bars over bars") << 3 << QList<Overlay>{o("BarG3", 0, 0), o("BarG2", 3, 0), o("BarG", 6, 1)};
    QTest::newRow("every sign in one heap")
        << 2
        << QList<Overlay>{o("fois1", 31, 33), o("fois2", 33, 34), o("fois3", 35, 35), o("fois4", 37, 36),
                          o("Intro", 39, 37), o("Fin", 41, 38), o("C1", 43, 39), o("S1", 45, 40)};
    QTest::newRow("labels over signs and bars")
        << 1 << QList<Overlay>{o("TL", 1, 60, "Coda au signe"), o("BarD2", 110, 0), o("Sup", 100, 62, "x2"),
                               o("fois1", 20, 64), o("Sup3", 15, 61, "bis")};
    QTest::newRow("signs under the last slot of 5")
        << 5 << QList<Overlay>{o("Fin", 75, 33), o("C1", 80, 35), o("BarD", 110, 0), o("S1", 90, 30)};
    QTest::newRow("laid in reverse stacking")
        << 4 << QList<Overlay>{o("Sup2", 40, 40, "haut"), o("Fin", 42, 41), o("BarG3", 40, 0), o("fois4", 38, 44)};
    QTest::newRow("over the markers")
        << 6 << QList<Overlay>{o("Intro", 50, 30), o("S1", 55, 45), o("Sup", 52, 50, "%%")};
    QTest::newRow("over the rest") << 7 << QList<Overlay>{o("C1", 52, 25), o("TL", 3, 40, "silence")};
}

void TestRender::handLaidStacks()
{
    QFETCH(int, templ);
    QFETCH(QList<Overlay>, overlays);
    testing::Fixture f;
    // The data tag becomes the failure's label.
    QVERIFY_SAME(*f.form, withChords(templ, repeated(templ, QStringLiteral("Bbm7")), overlays),
                 QString::fromLatin1(QTest::currentDataTag()));
}

void TestRender::typedMeasures_data()
{
    // Signs and labels where typed text lays them.
    QTest::addColumn<int>("templ");
    QTest::addColumn<chart::Marks>("marks");
    using chart::Edge;
    // The lambda sets every field of Marks, so no row depends on the type's default values.
    auto marks = [](Edge left, Edge right, int volta, bool intro, bool fin, bool coda, bool segno, const char* label) {
        chart::Marks m;
        m.left = left;
        m.right = right;
        m.volta = volta;
        m.intro = intro;
        m.fin = fin;
        m.coda = coda;
        m.segno = segno;
        m.label = QString::fromUtf8(label);
        return m;
    };
    // There are five rows per template, 35 in all. Each tag begins with the template number to
    // keep the tags unique.
    for (int t = 1; t <= 7; ++t) {
        QTest::addRow("%d: repeats both sides", t) << t << marks(Edge::Repeat, Edge::Repeat, 0, false, false, false, false, "");
        QTest::addRow("%d: double bars", t) << t << marks(Edge::Double, Edge::Double, 0, false, false, false, false, "");
        QTest::addRow("%d: volta and every word", t)
            << t << marks(Edge::None, Edge::Repeat, 2, true, true, true, true, "");
        QTest::addRow("%d: short label", t) << t << marks(Edge::Repeat, Edge::None, 0, false, false, false, false, "x2");
        QTest::addRow("%d: long label", t)
            << t << marks(Edge::None, Edge::Double, 1, false, true, false, false, "au refrain puis coda");
    }
}

void TestRender::typedMeasures()
{
    QFETCH(int, templ);
    QFETCH(chart::Marks, marks);
    Measure m = withChords(templ, repeated(templ, QStringLiteral("Ebm7")));
    // layMarks places the marks on the measure as typed text would. Checking isValid first makes a
    // bad layout fail here rather than as a pixel mismatch.
    chart::layMarks(m, marks);
    QVERIFY(chart::isValid(m));
    testing::Fixture f;
    QVERIFY_SAME(*f.form, m, QString::fromLatin1(QTest::currentDataTag()));
}

void TestRender::incompleteMeasureGivesNoCell()
{
    // A chord reading "Accord" leaves the template incomplete: a double click
    // stamps nothing, and neither does the renderer.
    QVERIFY(render::cellImage(withChords(2, {QStringLiteral("C"), QStringLiteral("Accord")})).isNull());
    // Template numbers outside 1 to 7, here 0 and 8 with no chords, also give a null cell.
    QVERIFY(render::cellImage(withChords(0, {})).isNull());
    QVERIFY(render::cellImage(withChords(8, {})).isNull());
    // Lower-case "accord" yields a cell while "Accord" does not, so the incomplete case is
    // case-sensitive.
    QVERIFY(!render::cellImage(withChords(2, {QStringLiteral("C"), QStringLiteral("accord")})).isNull());
}

void TestRender::drawsIntoAnyRectangle()
{
    const Measure m = withChords(4, {"Em", "A7", "D"}, {Overlay{"BarG2", {0, 0}, {}}, Overlay{"Sup", {7, 66}, "x3"}});
    const QImage alone = render::templateImage(m);
    // The checks below count any pixel not of this colour as drawn by the measure.
    const QColor paper(250, 0, 250);

    // At scale 1 anywhere in a larger picture: the same pixels, nothing around.
    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(paper);
    {
        QPainter p(&page);
        // The measure is drawn at its own size at offset (37, 51) in a larger page.
        render::drawMeasure(p, m, QRectF(37, 51, sheet::TemplateWidth, sheet::TemplateHeight));
    }
    // The copied rectangle must equal the stand-alone template image pixel for pixel.
    QCOMPARE(page.copy(37, 51, sheet::TemplateWidth, sheet::TemplateHeight), alone);
    QImage around = page;
    {
        QPainter p(&around);
        // Painting the measure's rectangle back to paper must leave the whole page blank, which
        // shows that nothing was drawn outside it.
        p.fillRect(37, 51, sheet::TemplateWidth, sheet::TemplateHeight, paper);
    }
    QImage blank(page.size(), QImage::Format_RGB32);
    blank.fill(paper);
    QCOMPARE(around, blank);

    // Twice as large: the target filled, nothing outside it, and as dark in the
    // whole as the measure at its own size, four times over, give or take edges.
    QImage large(400, 300, QImage::Format_RGB32);
    large.fill(paper);
    // The target is twice the template's size, placed at (10, 20) in a 400 by 300 image.
    const QRect target(10, 20, 2 * sheet::TemplateWidth, 2 * sheet::TemplateHeight);
    {
        QPainter p(&large);
        render::drawMeasure(p, m, target);
    }
    // The lambda counts pixels whose grey level is below 96. QRect's bottom and right edges are
    // inclusive, so it covers width times height pixels.
    auto dark = [](const QImage& img, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) < 96;
        return n;
    };
    int painted = 0, outside = 0;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) {
            const bool in = target.contains(x, y);
            const bool paperShows = large.pixel(x, y) == paper.rgb();
            painted += in && !paperShows;
            outside += !in && !paperShows;
        }
    QCOMPARE(outside, 0);
    // Every pixel of the target must differ from the paper colour, so the measure fills its whole
    // rectangle, background included.
    QCOMPARE(painted, target.width() * target.height());
    const int small = dark(alone, alone.rect());
    // At double size the dark count should be about four times the original, within one original
    // count either way. For example, small = 1000 passes for counts from 3001 to 4999. The message
    // shows the large count.
    QVERIFY2(qAbs(dark(large, target) - 4 * small) < small, qPrintable(QString::number(dark(large, target))));
}

// QTEST_MAIN supplies main, which runs every slot. The moc include after it provides the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestRender)
#include "tst_render.moc"
