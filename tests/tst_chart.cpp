// The measure model, the grid reader and writer, and transposition.
#include "render/BuiltInPictures.h"
#include "composer/Chords.h"
#include "layout/Layout.h"
#include "chart/Grid.h"
#include "chart/Measure.h"
#include "chart/Transpose.h"
#include "files/SheetBlock.h"
#include "sheet/Geometry.h"
#include "sheet/Signs.h"
#include "tests/support/Scripted.h"
#include "ui/Lookup.h"
#include "tests/support/Songs.h"

#include <QBuffer>
#include <QHash>
#include <QElapsedTimer>
#include <QtEndian>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using namespace chart;

// Registers Marks with Qt's meta-type system so that rows can carry it through QTest::addColumn
// and QFETCH.
Q_DECLARE_METATYPE(chart::Marks)

using testing::u8;
namespace {


QString field(const std::optional<QString>& f)
{
    return f ? *f : QStringLiteral("<none>");
}

// On refusal, the message goes to the test log and an empty Sheet comes back, so the test's own
// checks report the failure.
Sheet read(const QString& text)
{
    const Result<Sheet> r = readGrid(text);
    if (!r)
        qWarning("%s", qPrintable(r.error().message));
    return r ? r.value() : Sheet{};
}

// Builds a measure's signs from its two edges, volta and label, with the label taken as UTF-8. The
// other flags (intro, fin, coda, segno) are left as Marks leaves them, and the callers set them.
Marks marks(Edge left, Edge right, int volta = 0, const char* label = "")
{
    Marks m;
    m.left = left;
    m.right = right;
    m.volta = volta;
    m.label = u8(label);
    return m;
}

// The overlays start empty and layMarks adds those for `m`. marksOf reads them back, and
// signsLieOnTheTemplateApart checks that the two agree.
Measure measure(int t, const QStringList& chords, const Marks& m = {})
{
    Measure out{t, chords, {}};
    layMarks(out, m);
    return out;
}

// The pixels an overlay covers, relative to the template: a sign's painted
// pixels, a text label's whole box (it is filled white).
QList<QPoint> coverage(const Overlay& o)
{
    // o.item must name an entry of sheet::items: the search keeps the last match, and `item` is
    // used without a check.
    const sheet::Item* item = nullptr;
    for (const sheet::Item& i : sheet::items)
        if (o.item == QLatin1String(i.name))
            item = &i;
    // The sign's picture decides which pixels count: those with any alpha. A text label instead
    // covers the whole box of its layout control, whatever its picture holds.
    const QImage picture = render::builtInPicture(o.item);
    const bool box = item->kind == sheet::ItemKind::TextLabel;
    QSize size = picture.size();
    if (box) {
        const layout::ControlSpec& c = layout::control(o.item.toLatin1().constData());
        size = QSize(c.w, c.h);
    }
    QList<QPoint> covered;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (box || qAlpha(picture.pixel(x, y)) > 0)
                covered << o.offset + QPoint(x, y);
    return covered;
}


// Where two sheets differ, for a failure's message.
QString difference(const Sheet& a, const Sheet& b)
{
    // Reports the first difference in a fixed order: cells from 0 up, the line count, the margins,
    // the key, and last the header. The header text is returned even when the headers match, so
    // the function is meant for sheets already known to differ.
    for (int i = 0; i < CellCount; ++i) {
        const std::optional<Measure>&x = a.cells[size_t(i)], &y = b.cells[size_t(i)];
        if (x == y)
            continue;
        // A cell reads as its template, its chords joined by commas, and each overlay as
        // item=text.
        auto said = [](const std::optional<Measure>& m) {
            if (!m)
                return QStringLiteral("none");
            QStringList items;
            for (const Overlay& o : m->overlays)
                items << o.item + u'=' + o.text;
            return QString::number(m->templ) + u' ' + m->chords.join(u',') + u' ' + items.join(u',');
        };
        return QStringLiteral("cell %1: %2 / %3").arg(i).arg(said(x), said(y));
    }
    if (a.lines != b.lines)
        return QStringLiteral("lines %1 / %2").arg(a.lines).arg(b.lines);
    for (size_t j = 0; j < a.margins.size(); ++j)
        if (a.margins[j] != b.margins[j])
            return QStringLiteral("margin %1: «%2» / «%3»").arg(j).arg(a.margins[j], b.margins[j]);
    if (a.key != b.key)
        return QStringLiteral("key %1 / %2").arg(a.key ? keyName(*a.key) : QStringLiteral("-"),
                                                  b.key ? keyName(*b.key) : QStringLiteral("-"));
    return QStringLiteral("header «%1» «%2» «%3» / «%4» «%5» «%6»")
        .arg(a.header.title.value_or("-"), a.header.author.value_or("-"), a.header.tempo.value_or("-"),
             b.header.title.value_or("-"), b.header.author.value_or("-"), b.header.tempo.value_or("-"));
}

// Whether `s` written as a grid, as a ChordPro file (`unknown` naming cells known
// by their picture only) and measure by measure reads back as itself: what
// differed, or nothing.
QString readsBack(const Sheet& s, const QList<int>& unknown = {})
{
    // First trip: the grid text, read back, must equal the sheet, and writing what was read must
    // give the same text again, so the writer reaches a fixed point at once.
    const QString grid = writeGrid(s);
    const Result<Sheet> typed = readGrid(grid);
    if (!typed)
        return QStringLiteral("refused: ") + typed.error().message + u'\n' + grid;
    if (!(typed.value() == s) || writeGrid(typed.value()) != grid)
        return QStringLiteral("another sheet, ") + difference(s, typed.value()) + u'\n' + grid
            + QStringLiteral("\nwritten back:\n") + writeGrid(typed.value());
    // Second trip: the sheet as a ChordPro file in UTF-8 bytes. A different sheet fails, and so
    // does any note from the reader, such as the encoding remarks that fileEncodings checks.
    const QString song = writeChordPro(s, unknown);
    QString note;
    const Result<Sheet> file = readGridFile(song.toUtf8(), note);
    if (!file || !(file.value() == s) || !note.isEmpty())
        return QStringLiteral("file read otherwise: ") + (file ? note : file.error().message) + u'\n' + song;
    // Third trip: every non-empty cell on its own, through writeMeasure and readMeasure.
    for (const std::optional<Measure>& m : s.cells) {
        if (!m)
            continue;
        const QString text = writeMeasure(*m);
        const Result<Measure> back = readMeasure(text);
        if (!back || !(back.value() == *m))
            return QStringLiteral("measure read otherwise: ") + (back ? QString() : back.error().message) + u'\n'
                + text;
    }
    // An empty string means all three trips gave the sheet back.
    return {};
}

// Texts that try the writer: any code point, and more often the characters and
// words that mean something in a grid.
QString randomText(QRandomGenerator& g)
{
    // Grid syntax and sign names: bars, repeats, voltas, "%", "N.C.", directives, "~" pairs and a
    // grid shape. Whole words make up a quarter of the picks, so the writer's quoting meets them
    // often.
    static const QStringList words = {"%", "%%", "N.C.", ".", "/", "..", "Intro", "fin", "FINE", "coda", "Segno",
                                      "|", "||", "|.", "|1", ":|", ":|:", "*", "*Coda", "*||", "#", "{title: x}",
                                      "C~G", "~", "\"", "\\", "\\u0041", "4/4", "", "|C|", "| |", "C:|", "x4",
                                      "{start_of_grid}", "}", "label=", "1+4x4+1"};
    // Single characters with a meaning in grid text or at the edges of Unicode: controls, NUL,
    // line and paragraph separators, a byte-order mark, the replacement character, and one code
    // point beyond the Basic Multilingual Plane, which QString holds as two units.
    static const char32_t specials[] = {u' ', u'~', u'|', u':', u'%', u'.', u'#', u'{', u'}', u'"', u'\\', u'*',
                                        u'/', u'\t', u'\n', u'\r', u'\f', 0x0, 0x1, 0x1F, 0x7F, 0x85, 0xA0,
                                        0x2028, 0xFEFF, 0xFFFD, 0x1D11E};
    QString s;
    // Between 0 and 6 pieces, so an empty text comes up in about one draw in seven.
    const int n = int(g.bounded(7));
    for (int i = 0; i < n; ++i) {
        char32_t c = 0;
        // Four equally likely kinds of piece: a whole word, a special character, any Unicode
        // scalar value, or a capital letter.
        switch (g.bounded(4)) {
        case 0:
            s += words[g.bounded(int(words.size()))];
            // A word is appended whole; continue skips the single-character append below.
            continue;
        case 1:
            c = specials[g.bounded(int(std::size(specials)))];
            break;
        case 2:
            // Surrogate code points are drawn again: on its own, a surrogate is not a Unicode
            // scalar value.
            do
                c = char32_t(g.bounded(0x110000));
            while (c >= 0xD800 && c <= 0xDFFF);
            break;
        default:
            c = char32_t(u'A' + g.bounded(26));
        }
        // fromUcs4 gives one UTF-16 unit, or two for code points above U+FFFF.
        s += QString::fromUcs4(&c, 1);
    }
    return s;
}

} // namespace

// Each private slot is one test; the _data slots fill the rows their namesakes run.
class TestChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotsAndTemplatesAreTheWindows();
    void composerStateRoundTrip_data();
    void composerStateRoundTrip();
    void beatsChooseTheTemplate_data();
    void beatsChooseTheTemplate();
    void barsAndMarginBecomeSigns_data();
    void barsAndMarginBecomeSigns();
    void signsLieOnTheTemplateApart_data();
    void signsLieOnTheTemplateApart();
    void autumnLeaves();
    void measuresFlowEightToALine();
    void readsTheFirstGridSection();
    void fileEncodings_data();
    void fileEncodings();
    void refusesBadInput_data();
    void refusesBadInput();
    void refusesHugeInputQuickly();
    void oneMeasure_data();
    void oneMeasure();
    void roundTrip_data();
    void roundTrip();
    void captionsAndLabelsReadBack_data();
    void captionsAndLabelsReadBack();
    void randomTextsReadBack();
    void exportKeepsTheLines_data();
    void exportKeepsTheLines();
    void mouseMadeSheetsWriteWhatTheGridSays();
    void transposesEveryRoot_data();
    void transposesEveryRoot();
    void transposesKeepingTheRest_data();
    void transposesKeepingTheRest();
    void paletteFamiliesGoUpAndBack();
    void keys_data();
    void keys();
    void transposesASheetAndBack();
    void chordProAsWritten_data();
    void chordProAsWritten();
    void signsInTheMargins_data();
    void signsInTheMargins();
    void paletteAndTypedCaptionsReadBack_data();
    void paletteAndTypedCaptionsReadBack();
    void marginsAndKeyKeptInTheSavedBlock();
    void marginsWrittenAfterTheLastBar();
    void solfegeTransposes_data();
    void solfegeTransposes();
    void namings_data();
    void namings();
    void paletteInSolfegeMovesAsInLetters();
    void solfegeSheets();
    void keySpellsEveryChord_data();
    void keySpellsEveryChord();
    void slashBassesByTheirChord();
    void keyFromTheChords_data();
    void keyFromTheChords();
    void keyReadAndWritten();
};

void TestChart::slotsAndTemplatesAreTheWindows()
{
    // The fixture builds the program's form. For each template, its slot labels must be the same,
    // in the same order, as slotNames gives, and their count must be slotCount.
    testing::Fixture f;
    for (int t = 1; t <= 7; ++t) {
        QStringList names;
        for (const ui::Label* slot : f.form->templateSlots(t))
            names << slot->objectName();
        QCOMPARE(slotNames(t), names);
        QCOMPARE(slotCount(t), names.size());
        const QWidget* picture = ui::childNamed(f.form.get(), QStringLiteral("Img%1").arg(t));
        // Each template's rectangle lies where the form places its picture widget Img1 to Img7, at
        // the template's size.
        QCOMPARE(layout::templateRect(t), QRect(picture->pos(), QSize(sheet::TemplateWidth, sheet::TemplateHeight)));
    }
    QCOMPARE(slotNames(4), QStringList({"Ed4G", "Ed4H", "Ed4D"}));
    QCOMPARE(slotNames(5), QStringList({"Ed5G", "Ed5H", "Ed5D", "Ed5B"}));
    // Template numbers run from 1 to 7; 0 and 8 give empty rectangles.
    QVERIFY(layout::templateRect(0).isEmpty() && layout::templateRect(8).isEmpty());
}

void TestChart::composerStateRoundTrip_data()
{
    QTest::addColumn<int>("templ");
    QTest::addColumn<QStringList>("chords");
    QTest::newRow("1") << 1 << QStringList{"C"};
    QTest::newRow("2") << 2 << QStringList{"Dm7", "G7"};
    QTest::newRow("3") << 3 << QStringList{"C", "A7", "Dm"};
    QTest::newRow("4") << 4 << QStringList{"Em", "A7", "D"};
    QTest::newRow("5 empty captions") << 5 << QStringList{"", "", "", ""};
    QTest::newRow("6") << 6 << QStringList{};
    QTest::newRow("7") << 7 << QStringList{};
}

void TestChart::composerStateRoundTrip()
{
    QFETCH(int, templ);
    QFETCH(QStringList, chords);
    // Signs on both edges, a volta and a label, so the composer has overlays to hand back.
    const Measure m = measure(templ, chords, marks(Edge::Repeat, Edge::Double, 2, "Pont"));
    QVERIFY(isValid(m));
    const composer::ComposerState s = composerState(m);
    // The composer state built from the measure must have, as its first complete template, the
    // measure's own.
    QCOMPARE(composer::firstCompleteTemplate(s), templ);

    // Read back off the composer: the items over the template are the measure's,
    // those at home in the panel are not.
    QList<PlacedItem> placed;
    // Every palette item lies at its home position; measureFromComposer must leave these out.
    for (const sheet::Item& i : sheet::items)
        placed << PlacedItem{QString::fromLatin1(i.name), QRect(i.home, QSize(15, 15)), QStringLiteral("texte")};
    // The measure's overlays are placed over the template, each rectangle starting at the
    // template's top left plus the overlay's offset; measureFromComposer must recover them, texts
    // included.
    for (const Overlay& o : m.overlays)
        placed << PlacedItem{o.item, QRect(layout::templateRect(templ).topLeft() + o.offset, QSize(20, 12)), o.text};
    const std::optional<Measure> back = measureFromComposer(s, placed, layout::templateRect);
    QVERIFY(back);
    // The rebuilt measure must equal the original: template, chords and overlays.
    QVERIFY(*back == m);

    // With both markers off and every slot holding EmptySlot, nothing is chosen and no measure
    // comes back.
    composer::ComposerState none = s;
    none.marker6Enabled = none.marker7Enabled = false;
    for (QStringList& captions : none.slotCaptions)
        captions.fill(composer::EmptySlot);
    QVERIFY(!measureFromComposer(none, placed, layout::templateRect));
}

void TestChart::beatsChooseTheTemplate_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("templ");
    QTest::addColumn<QStringList>("chords");
    // Template choice from the beats: 1 for one chord over the measure, 2 for 2+2 or two bare
    // chords, 3 for 2+1+1 or three bare chords, 4 for 1+1+2, 5 for four chords, 6 for "%", 7 for
    // "N.C." alone. "/" counts as a beat like ".", and "~" puts two chords in one beat.
    QTest::newRow("one chord, four beats") << "| C . . . |" << 1 << QStringList{"C"};
    QTest::newRow("one chord alone") << "| C |" << 1 << QStringList{"C"};
    QTest::newRow("one chord, three beats") << "| C / / |" << 1 << QStringList{"C"};
    QTest::newRow("2+2") << "| C . G . |" << 2 << QStringList{"C", "G"};
    QTest::newRow("2+2 played again") << "| C / G / |" << 2 << QStringList{"C", "G"};
    QTest::newRow("two without beats") << "| C G |" << 2 << QStringList{"C", "G"};
    QTest::newRow("2+1+1") << "| C . G D |" << 3 << QStringList{"C", "G", "D"};
    QTest::newRow("three without beats") << "| C G D |" << 3 << QStringList{"C", "G", "D"};
    QTest::newRow("1+1+2") << "| C G D . |" << 4 << QStringList{"C", "G", "D"};
    QTest::newRow("four") << "| C G D E |" << 5 << QStringList{"C", "G", "D", "E"};
    QTest::newRow("two in a beat, 1/2+1/2+1") << "| C~G D |" << 4 << QStringList{"C", "G", "D"};
    QTest::newRow("two in a beat, 1+1/2+1/2") << "| C D~E |" << 3 << QStringList{"C", "D", "E"};
    QTest::newRow("four halves") << "| C~D E~F |" << 5 << QStringList{"C", "D", "E", "F"};
    QTest::newRow("same measure") << "| % |" << 6 << QStringList{};
    QTest::newRow("same measure, beats") << "| % . . . |" << 6 << QStringList{};
    QTest::newRow("silence") << "| N.C. |" << 7 << QStringList{};
    QTest::newRow("silence for half") << "| N.C. . G . |" << 2 << QStringList{"N.C.", "G"};
    QTest::newRow("names as typed") << u8("| E♭7♯9 . B♭/D . |") << 2 << QStringList{u8("E♭7♯9"), u8("B♭/D")};
    QTest::newRow("symbols") << u8("| C#Ø F#Δ7 Bb■ Eb79/Bb |") << 5
                             << QStringList{u8("C#Ø"), u8("F#Δ7"), u8("Bb■"), "Eb79/Bb"};
    QTest::newRow("rest") << u8("| ■ |") << 1 << QStringList{u8("■")};
}

void TestChart::beatsChooseTheTemplate()
{
    QFETCH(QString, line);
    QFETCH(int, templ);
    QFETCH(QStringList, chords);
    const Sheet s = read(line);
    QVERIFY(s.at(0, 0));
    QCOMPARE(s.at(0, 0)->templ, templ);
    QCOMPARE(s.at(0, 0)->chords, chords);
    QVERIFY(isValid(*s.at(0, 0)));
    // The line holds one measure, so the next cell stays empty.
    QVERIFY(!s.at(1, 0));
}

void TestChart::barsAndMarginBecomeSigns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("cell");
    QTest::addColumn<Marks>("expected");
    Marks intro = marks(Edge::None, Edge::None);
    intro.intro = true;
    Marks finCoda = marks(Edge::Repeat, Edge::None);
    finCoda.fin = finCoda.coda = true;
    Marks segnoLabel = marks(Edge::None, Edge::None, 0, "A");
    segnoLabel.segno = true;
    // Bars around a measure become its left and right edges: "|:" and ":|" are repeats, "||" and
    // "|." double bars. ":|:" closes one measure's repeat and opens the next, and ":|2" closes a
    // repeat and gives the next measure volta 2.
    QTest::newRow("repeat both sides") << "|: C . . . :|" << 0 << marks(Edge::Repeat, Edge::Repeat);
    QTest::newRow("double bars") << "|| C . . . |." << 0 << marks(Edge::Double, Edge::Double);
    QTest::newRow("double bar after a measure") << "| C || D |" << 0 << marks(Edge::None, Edge::Double);
    QTest::newRow(":|: ends one") << "| C | D :|: E | F |" << 1 << marks(Edge::None, Edge::Repeat);
    QTest::newRow(":|: starts the next") << "| C | D :|: E | F |" << 2 << marks(Edge::Repeat, Edge::None);
    QTest::newRow(":|2 ends one") << "|: C :|2 D |" << 0 << marks(Edge::Repeat, Edge::Repeat);
    QTest::newRow(":|2 opens the second time") << "|: C :|2 D |" << 1 << marks(Edge::None, Edge::None, 2);
    QTest::newRow("volta 1") << "|1 C | D |" << 0 << marks(Edge::None, Edge::None, 1);
    QTest::newRow("volta 4 after a repeat") << "|: |4 C | D |" << 0 << marks(Edge::Repeat, Edge::None, 4);
    // Words in the left margin: Intro, Fin, Coda and Segno, in any case, become signs on the
    // line's first measure; any other words become its label.
    QTest::newRow("Intro") << "Intro | C | D |" << 0 << intro;
    QTest::newRow("Intro only on the first") << "Intro | C | D |" << 1 << marks(Edge::None, Edge::None);
    QTest::newRow("Fine and Coda, any case") << "fine CODA |: C |" << 0 << finCoda;
    QTest::newRow("segno and a word") << "Segno A | C |" << 0 << segnoLabel;
    QTest::newRow("words") << "Pont du milieu | C |" << 0 << marks(Edge::None, Edge::None, 0, "Pont du milieu");
    // A repeat bar at the end or the start of a line belongs to the measure on the other side of
    // the line break.
    QTest::newRow("start repeat at a line's end") << "| C |:\n| D |" << 1 << marks(Edge::Repeat, Edge::None);
    QTest::newRow("end repeat at a line's start") << "| C |\n:| D |" << 0 << marks(Edge::None, Edge::Repeat);
}

void TestChart::barsAndMarginBecomeSigns()
{
    QFETCH(QString, line);
    QFETCH(int, cell);
    QFETCH(Marks, expected);
    const Sheet s = read(line);
    QVERIFY(s.cells[size_t(cell)]);
    const Marks got = marksOf(*s.cells[size_t(cell)]);
    // Fields are compared one by one first, so a failure names the field; the final equality also
    // covers intro, fin, coda and segno.
    QCOMPARE(int(got.left), int(expected.left));
    QCOMPARE(int(got.right), int(expected.right));
    QCOMPARE(got.volta, expected.volta);
    QCOMPARE(got.label, expected.label);
    QVERIFY(got == expected);
}

void TestChart::signsLieOnTheTemplateApart_data()
{
    QTest::addColumn<Marks>("m");
    // Four sets that mix every edge kind, voltas 1 to 4, all four word signs, and labels short and
    // long.
    Marks a = marks(Edge::Repeat, Edge::Repeat, 1, "A");
    Marks b = marks(Edge::Double, Edge::Double, 3, "Pont");
    b.intro = true;
    Marks c = marks(Edge::Repeat, Edge::None, 4);
    c.fin = c.coda = c.segno = true;
    Marks d = marks(Edge::None, Edge::Repeat, 2, "Refrain final");
    d.intro = d.fin = d.coda = true;
    QTest::newRow("repeats, volta, short label") << a;
    QTest::newRow("double bars, INTRO") << b;
    QTest::newRow("FIN, coda, segno, volta") << c;
    QTest::newRow("three words, long label") << d;
}

void TestChart::signsLieOnTheTemplateApart()
{
    QFETCH(Marks, m);
    for (int t = 1; t <= 7; ++t) {
        // Each template, with "C" in every one of its slots, carrying the same marks.
        Measure out = measure(t, QStringList(slotCount(t), QStringLiteral("C")), m);
        QVERIFY(marksOf(out) == m);
        QVERIFY(isValid(out));
        // Bars stand on the edges, as high as the template.
        for (const Overlay& o : out.overlays) {
            // Overlays named BarG... lie at the left edge, and BarD... 15 pixels in from the right
            // edge, both at the top.
            if (o.item.startsWith(QLatin1String("BarG")))
                QCOMPARE(o.offset, QPoint(0, 0));
            if (o.item.startsWith(QLatin1String("BarD")))
                QCOMPARE(o.offset, QPoint(sheet::TemplateWidth - 15, 0));
        }
        // Every painted pixel lies on the template, and none covers another item's;
        // the long text box alone, wider than the room between two bars, may cross
        // their thin lines.
        const QRect tpl(0, 0, sheet::TemplateWidth, sheet::TemplateHeight);
        // For each template pixel, the index of the last overlay that covered it, or -1 while it
        // is free, stored at y * width + x.
        std::vector<int> owner(size_t(tpl.width() * tpl.height()), -1);
        for (int i = 0; i < out.overlays.size(); ++i) {
            const QString& a = out.overlays[i].item;
            for (const QPoint& p : coverage(out.overlays[i])) {
                // A covered point outside the template fails at once.
                QVERIFY2(tpl.contains(p), qPrintable(a + " off template " + QString::number(t)));
                int& o = owner[size_t(p.y() * tpl.width() + p.x())];
                if (o >= 0) {
                    const QString& b = out.overlays[o].item;
                    // Only the overlay "TL" may land on a pixel already held by a "Bar..."
                    // overlay. Since `a` is the later of the two in overlays, this allowance holds
                    // only when TL comes after the bar.
                    const bool longOverBar = a == QLatin1String("TL") && b.startsWith(QLatin1String("Bar"));
                    QVERIFY2(longOverBar, qPrintable(a + " over " + b + " on template " + QString::number(t)));
                }
                o = i;
            }
        }
    }
}

void TestChart::autumnLeaves()
{
    // The sample song: its header, three sheet lines and 24 measures.
    const Result<Sheet> r = readGrid(u8(testing::autumnLeaves));
    QVERIFY2(r, qPrintable(r.error().message));
    const Sheet& s = r.value();
    QCOMPARE(s.lines, 3);
    QCOMPARE(field(s.header.title), QString("Autumn Leaves"));
    QCOMPARE(field(s.header.author), QString("J. Kosma"));
    QCOMPARE(field(s.header.tempo), QString("4/4 120"));

    const QStringList firstChords = {"Cm7", "F7",    "BbM7", "EbM7", u8("AØ"), "D7",      "Gm",   "G7",
                                     "Am7b5", "D7",  "Gm",   "",     "Cm7",    "F7",      "BbM7", u8("EbΔ"),
                                     "Am7b5", "D7",  "Gm7",  "Fm7",  u8("EbΔ"), "Am7b5", "Gm",   ""};
    // Cells 11 and 23 use templates 6 and 7 (same measure and silence), which carry no chords, so
    // their expected first chord is the empty string that value(0) gives.
    const int templates[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 7};
    for (int i = 0; i < 24; ++i) {
        QVERIFY(s.cells[size_t(i)]);
        QCOMPARE(s.cells[size_t(i)]->templ, templates[i]);
        QCOMPARE(s.cells[size_t(i)]->chords.value(0), firstChords[i]);
    }
    // Nothing is filled past the 24th cell.
    for (int i = 24; i < CellCount; ++i)
        QVERIFY(!s.cells[size_t(i)]);
    // The two-chord measures keep both names, in order.
    QCOMPARE(s.cells[18]->chords, QStringList({"Gm7", "C7"}));
    QCOMPARE(s.cells[21]->chords, QStringList({"Am7b5", "D7"}));

    // Signs of the first cells: a start repeat with label A, volta 1, an end repeat, and a double
    // bar with label B.
    QVERIFY(marksOf(*s.cells[0]) == marks(Edge::Repeat, Edge::None, 0, "A"));
    QVERIFY(marksOf(*s.cells[6]) == marks(Edge::None, Edge::None, 1));
    QVERIFY(marksOf(*s.cells[7]) == marks(Edge::None, Edge::Repeat));
    QVERIFY(marksOf(*s.cells[8]) == marks(Edge::Double, Edge::None, 0, "B"));
    QVERIFY(marksOf(*s.cells[15]) == marks(Edge::None, Edge::Double));
    Marks fin;
    fin.fin = true;
    QVERIFY(marksOf(*s.cells[16]) == fin);
    QVERIFY(marksOf(*s.cells[23]) == marks(Edge::None, Edge::Double));
    // The cells not named above carry no sign at all.
    for (int i : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22})
        QVERIFY2(s.cells[size_t(i)]->overlays.isEmpty(), qPrintable(QString::number(i)));
}

void TestChart::measuresFlowEightToALine()
{
    // Twelve measures on one text line fill a sheet line and run on; the next text
    // line goes on where they stopped; an empty line starts a new sheet line, more
    // than one changes nothing; "." keeps a cell empty.
    const Sheet s = read(QStringLiteral("| C | C | C | C | C | C | C | C | D | D | D | D |\n"
                                        "| E | . | E |\n\n\n\n"
                                        "| F |\n"));
    // Three sheet lines. Twelve measures fill the first line and four cells of the second; the
    // second text line goes on from there; the run of empty lines starts only one new line.
    QCOMPARE(s.lines, 3);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(s.at(k, 0)->chords, QStringList{"C"});
    for (int k = 0; k < 4; ++k)
        QCOMPARE(s.at(k, 1)->chords, QStringList{"D"});
    QCOMPARE(s.at(4, 1)->chords, QStringList{"E"});
    // "." leaves cell 5 of the second line empty, and nothing follows cell 6.
    QVERIFY(!s.at(5, 1));
    QCOMPARE(s.at(6, 1)->chords, QStringList{"E"});
    QVERIFY(!s.at(7, 1));
    QCOMPARE(s.at(0, 2)->chords, QStringList{"F"});

    // Exactly eight, then an empty line: no empty sheet line between.
    const Sheet full = read(QStringLiteral("| C | C | C | C | C | C | C | C |\n\n| D |"));
    // The empty line right after a full line of eight starts no further line.
    QCOMPARE(full.lines, 2);
    QCOMPARE(full.at(0, 1)->chords, QStringList{"D"});
}

void TestChart::readsTheFirstGridSection()
{
    // Only the first grid section is read, with "#" lines and {comment} skipped inside it; lyrics,
    // a second section and the text after it are ignored. Header directives count wherever they
    // stand.
    const QString song = u8("{title: Les Feuilles}\n"
                            "{subtitle: ignorée}\n"
                            "# a comment\n"
                            "[Am]Lyrics [D7]are not | read\n"
                            "{sog: 4x4}\n"
                            "| Am . . . | D7 . . . |\n"
                            "# still a comment\n"
                            "{comment: ignored}\n"
                            "| G . . . |\n"
                            "{eog}\n"
                            "{artist: Someone}\n"
                            "{start_of_grid}\n"
                            "| E . . . |\n"
                            "{end_of_grid}\n"
                            "| unreadable |x\n");
    const Result<Sheet> r = readGrid(song);
    QVERIFY2(r, qPrintable(r.error().message));
    QCOMPARE(r.value().at(0, 0)->chords, QStringList{"Am"});
    QCOMPARE(r.value().at(1, 0)->chords, QStringList{"D7"});
    QCOMPARE(r.value().at(2, 0)->chords, QStringList{"G"});
    QVERIFY(!r.value().at(3, 0));
    QCOMPARE(field(r.value().header.title), QString(u8("Les Feuilles")));
    // The artist comes from a directive placed after the first section has closed.
    QCOMPARE(field(r.value().header.author), QString("Someone"));
    // With no tempo directive there is no tempo.
    QVERIFY(!r.value().header.tempo);

    // Directives: the first of each counts; artist before composer; tempo alone.
    const Sheet h = read(QStringLiteral("{t:First}\n{title: Second}\n{composer: C}\n{artist: A}\n{tempo: Swing}\n| C |"));
    QCOMPARE(field(h.header.title), QString("First"));
    QCOMPARE(field(h.header.author), QString("A"));
    QCOMPARE(field(h.header.tempo), QString("Swing"));
}

void TestChart::fileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("note");   // what the reader tells of the encoding
    // Accented letters and a ♯ make each encoding visible. "C♯m7" here and the Latin-1 "C#m7"
    // below are both four UTF-16 units, which fileEncodings checks.
    const QString text = u8("{title: Été}\r\n| C♯m7 . . . |\r\n");
    // Writes UTF-16 little-endian with a byte-order mark in front.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-8") << text.toUtf8() << "";
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << "";
    QTest::newRow("UTF-16 with BOM") << QByteArray(utf16(text)) << "";
    // The title in Latin-1 bytes; Latin-1 has no ♯, so the chord is "C#m7".
    QTest::newRow("Latin-1") << QByteArray("{title: \xC9t\xE9}\n| C#m7 . . . |\n")
                             << u8("Le fichier n'est pas écrit en UTF-8 : il a été lu en Latin-1");
    QTest::newRow("UTF-8 with a Latin-1 byte")
        << text.toUtf8() + "{artist: Caf\xE9}\n"
        << u8("Ligne 3 : octet 0xE9 qui n'est pas de l'UTF-8, remplacé par « \uFFFD ».");
    QTest::newRow("UTF-8 with bad bytes on two lines")
        << text.toUtf8() + "{artist: Caf\xE9 \xE9}\n# \xFF\n"
        << u8("En tout, 3 octets ont été remplacés ainsi, lignes 3 et 4.");
}

void TestChart::fileEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, note);
    // Filled beforehand so the test sees whether the reader empties it when it has nothing to say.
    QString told = QStringLiteral("left over");
    const Result<Sheet> r = readGridFile(bytes, told);
    QVERIFY2(r, qPrintable(r.error().message));
    QCOMPARE(field(r.value().header.title), QString(u8("Été")));
    QVERIFY(r.value().at(0, 0)->chords.value(0).startsWith(u8("C")));
    QCOMPARE(r.value().at(0, 0)->chords.value(0).size(), 4);
    // When no note is expected, `told` must be empty; otherwise it must contain the expected note.
    QVERIFY2(note.isEmpty() ? told.isEmpty() : told.contains(note), qPrintable(told));
    // The overload without a note gives the same sheet.
    QVERIFY(readGridFile(bytes).value() == r.value());
}

void TestChart::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("asFile");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("marked");   // the text the error marks

    QByteArray sixtyFive;
    for (int j = 0; j < 8; ++j)
        sixtyFive += "| C | C | C | C | C | C | C | C |\n";
    sixtyFive += "| D . . . |\n";
    QByteArray nineLines;
    for (int j = 0; j < 9; ++j)
        nineLines += "| C . . . |\n\n";

    QTest::newRow("unknown bar symbol") << QByteArray("| C . . . | D . . . |x E |") << false << 1 << 2
                                        << u8("symbole de barre inconnu « |x »") << "|x";
    QTest::newRow("five chords") << QByteArray("{title: x}\n| C . . . |\n| C | D E F G A |") << false << 3 << 2
                                 << u8("5 accords dans une mesure") << "D E F G A";
    QTest::newRow("65 measures") << sixtyFive << false << 9 << 1 << u8("la grille compte 65 mesures")
                                 << "D . . .";
    QTest::newRow("nine lines") << nineLines << false << 17 << 1 << u8("9 lignes de mesures") << "C . . .";
    QTest::newRow("volta 5") << QByteArray("| C . . . |\n| C :|5 D |") << false << 2 << 1
                             << u8("« :|5 » n'a pas de signe") << ":|5";
    QTest::newRow("empty grid") << QByteArray("{title: x}\n{start_of_grid}\n{end_of_grid}\n") << false << 2 << 1
                                << u8("la grille ne contient aucune mesure") << "";
    QTest::newRow("empty text") << QByteArray() << false << 1 << 1 << u8("aucune mesure") << "";
    QTest::newRow("only empty cells") << QByteArray("| . | . |") << false << 1 << 1 << u8("aucune mesure") << "";
    QTest::newRow("binary file named .cho")
        << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << true << 2 << 1 << u8("caractère de contrôle U+001A")
        << "";
    // The explicit length 16 keeps the final NUL, where a bare char* would stop before it.
    QTest::newRow("NUL after a grid line") << QByteArray("| C | D |\n| E |\0", 16) << true << 2 << 2
                                           << u8("ce n'est pas un texte") << "";
    // Beat groupings that match no template are named in the message: C, G for two beats, D gives
    // 1+2+1, and C for three beats then G gives 3+1.
    QTest::newRow("1+2+1") << QByteArray("| C | C G . D |") << false << 1 << 2 << u8("ces temps (1+2+1)")
                           << "C G . D";
    QTest::newRow("3+1") << QByteArray("| C . . G |") << false << 1 << 1 << u8("(3+1)") << "C . . G";
    // A measure may not open with an empty beat.
    QTest::newRow("a measure that starts empty") << QByteArray("| . C . . |") << false << 1 << 1
                                                 << u8("commence par « . »") << ".";
    QTest::newRow("three chords in a beat") << QByteArray("| C~D~E |") << false << 1 << 1 << u8("« ~ » joint")
                                            << "C~D~E";
    QTest::newRow("a bar glued to two chords") << QByteArray("| Eb~| C |") << false << 1 << 1 << u8("« ~ » joint")
                                               << "Eb~|";
    QTest::newRow("beats run together") << QByteArray("| C .. |") << false << 1 << 1
                                        << u8("séparez les temps") << "..";
    // "%%" as a measure of its own is refused; inside a "~" pair it is kept as text, as oneMeasure
    // shows.
    QTest::newRow("two bar repeat") << QByteArray("| C | %% |") << false << 1 << 2 << u8("« %% »") << "%%";
    QTest::newRow("no bar on the line") << QByteArray("| C |\nC . . . G . . .") << false << 2 << 1
                                        << u8("pas de barre de mesure") << "C . . . G . . .";
    QTest::newRow("margin without a measure") << QByteArray("| C |\nIntro |:\n| D |") << false << 2 << 1
                                              << u8("« Intro » n'a pas de mesure") << "Intro";
    QTest::newRow("end repeat with nothing before") << QByteArray(":| C |") << false << 1 << 1
                                                    << u8("n'a pas de mesure avant") << ":|";
    QTest::newRow("start repeat with nothing after") << QByteArray("| C |\n| D |:") << false << 2 << 1
                                                     << u8("n'a pas de mesure après") << "|:";
    // "|:" before a measure holding only "." has nothing to carry it.
    QTest::newRow("sign on an empty cell") << QByteArray("| C |: . :|") << false << 1 << 2
                                           << u8("une mesure vide ne porte pas de signe") << "|:";
    QTest::newRow("two bars on one edge") << QByteArray("| C :| || D |") << false << 1 << 1
                                          << u8("deux barres sur le bord droit") << "||";
    QTest::newRow("two voltas") << QByteArray("| C |1 |2 D |") << false << 1 << 1 << u8("deux voltas") << "|2";
    QTest::newRow("FIN in the right margin of an empty measure")
        << QByteArray("| C | . | Fin") << false << 1 << 2 << u8("une mesure vide ne porte pas de signe : « Fin »")
        << "Fin";
    QTest::newRow("a label on an empty first measure")
        << QByteArray("{start_of_grid label=\"A\"}\n| | C |\n{eog}") << false << 2 << 1
        << u8("se pose sur une mesure vide") << "{start_of_grid label=\"A\"}";
    // Section properties must be name="value" with closed quotes, and a shape must be one the
    // reader can parse.
    QTest::newRow("a shape that is none") << QByteArray("{start_of_grid shape=\"4y4\"}\n| C |") << false << 1 << 1
                                          << u8("la forme « 4y4 » ne se lit pas")
                                          << "{start_of_grid shape=\"4y4\"}";
    QTest::newRow("a property without its value")
        << QByteArray("{start_of_grid shape=4x4 label}\n| C |") << false << 1 << 1 << u8("nom=\"valeur\"")
        << "{start_of_grid shape=4x4 label}";
    QTest::newRow("a property quoted and not closed")
        << QByteArray("{start_of_grid label=\"A}\n| C |") << false << 1 << 1 << u8("pas fermés")
        << "{start_of_grid label=\"A}";
    // A volta glued to its chord is still read, and 5 has no sign; randomTextsReadBack draws
    // voltas 1 to 4 only.
    QTest::newRow("a volta glued to its chord") << QByteArray("|C|5D|") << false << 1 << 1
                                                << u8("« |5 » n'a pas de signe") << "|5";
}

void TestChart::refusesBadInput()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, asFile);
    QFETCH(int, line);
    QFETCH(int, measure);
    QFETCH(QString, says);
    QFETCH(QString, marked);
    const QString text = QString::fromUtf8(input);
    const Result<Sheet> r = asFile ? readGridFile(input) : readGrid(text);
    QVERIFY(!r);
    const Error& e = r.error();
    // Each message starts with "Ligne L, mesure M : ", and the error's line and measure fields
    // carry the same numbers.
    QVERIFY2(e.message.startsWith(QStringLiteral("Ligne %1, mesure %2 : ").arg(line).arg(measure)),
             qPrintable(e.message));
    QVERIFY2(e.message.contains(says), qPrintable(e.message));
    QCOMPARE(e.line, line);
    QCOMPARE(e.measure, measure);
    // position and length mark the offending span in the typed text; for bytes read as a file, the
    // span is not checked.
    if (!asFile)
        QCOMPARE(text.mid(e.position, e.length), marked);
    // A file holding the same text is refused the same way.
    if (!asFile)
        QCOMPARE(readGridFile(input).error().message, e.message);
}

void TestChart::refusesHugeInputQuickly()
{
    QByteArray huge;
    const QByteArray line = "| C . . . |\n";
    // 10 MiB of 12-byte lines, reserved at once so the loop does not reallocate.
    huge.reserve(10 * 1024 * 1024 + line.size());
    while (huge.size() < 10 * 1024 * 1024)
        huge += line;
    // The same content as typed text, so both readers get identical input.
    const QString text = QString::fromLatin1(huge);
    QElapsedTimer clock;
    clock.start();
    const Result<Sheet> fromFile = readGridFile(huge);
    const Result<Sheet> typed = readGrid(text);
    // Both refusals together must take less than a second.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    for (const Result<Sheet>* r : {&fromFile, &typed}) {
        QVERIFY(!*r);
        // The line where the limit falls: 1 000 000 = 83 333 lines of 12 and 4 more.
        QVERIFY2(r->error().message.startsWith(u8("Ligne 83334, mesure 1 : le texte est trop long")),
                 qPrintable(r->error().message));
    }
    // The file reader states its limit in bytes, the text reader in characters.
    QVERIFY(fromFile.error().message.contains(u8("octets")));
    QVERIFY(typed.error().message.contains(u8("caractères")));
}

void TestChart::oneMeasure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("templ");
    QTest::addColumn<QStringList>("chords");
    QTest::addColumn<Marks>("expected");
    Marks coda;
    coda.coda = true;
    // "Coda" in the margin, with or without a closing bar, or as the annotation "*Coda" gives the
    // coda sign; "N.C." alone is template 7.
    QTest::newRow("beats, no bars") << "C . G7 ." << 2 << QStringList{"C", "G7"} << Marks{};
    QTest::newRow("with repeats") << "|: Dm7 G7 :|" << 2 << QStringList{"Dm7", "G7"}
                                  << marks(Edge::Repeat, Edge::Repeat);
    QTest::newRow("margin word") << "Coda | C |" << 1 << QStringList{"C"} << coda;
    QTest::newRow("margin word, no closing bar") << "Coda | C" << 1 << QStringList{"C"} << coda;
    QTest::newRow("only a closing bar") << "C . . . :|" << 1 << QStringList{"C"} << marks(Edge::None, Edge::Repeat);
    QTest::newRow("only a final bar") << "Dm7 G7 C . |." << 4 << QStringList{"Dm7", "G7", "C"}
                                      << marks(Edge::None, Edge::Double);
    QTest::newRow("silence") << "N.C." << 7 << QStringList{} << Marks{};
    // "%%" and "N.C." may stand as chords inside a "~" pair and are kept as text.
    QTest::newRow("two in a beat, the second %%") << "C~%%" << 2 << QStringList{"C", "%%"} << Marks{};
    QTest::newRow("two in a beat, the first %%") << "%%~C D" << 4 << QStringList{"%%", "C", "D"} << Marks{};
    QTest::newRow("two in a beat, a silence") << "N.C.~C D" << 4 << QStringList{"N.C.", "C", "D"} << Marks{};
    // Quotes keep a space, a "%", an escaped quote and a backslash as plain chord text.
    QTest::newRow("quoted names") << u8(R"("C G" . "%" "\"\\")") << 3 << QStringList{"C G", "%", u8(R"("\)")}
                                  << Marks{};
    QTest::newRow("annotation before the chords") << "*Coda C . . ." << 1 << QStringList{"C"} << coda;
}

void TestChart::oneMeasure()
{
    QFETCH(QString, text);
    QFETCH(int, templ);
    QFETCH(QStringList, chords);
    QFETCH(Marks, expected);
    const Result<Measure> r = readMeasure(text);
    QVERIFY2(r, qPrintable(r.error().message));
    QCOMPARE(r.value().templ, templ);
    QCOMPARE(r.value().chords, chords);
    QVERIFY(marksOf(r.value()) == expected);
    // Written back and read again, the measure must be the same.
    const Result<Measure> back = readMeasure(writeMeasure(r.value()));
    QVERIFY2(back, qPrintable(writeMeasure(r.value())));
    QVERIFY(back.value() == r.value());

    // Empty text, a measure holding only ".", and two measures are all refused.
    QVERIFY(!readMeasure(QString()));
    QVERIFY(readMeasure(QStringLiteral(" . ")).error().message.contains(u8("vide")));
    QVERIFY(readMeasure(QStringLiteral("| C | D |")).error().message.contains(u8("une seule mesure")));
}

void TestChart::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedLines");
    QTest::newRow("Autumn Leaves") << u8(testing::autumnLeaves) << 3;
    // 3/4 time, every template, every bar kind, voltas and a pair in one beat.
    QTest::newRow("every template and bar")
        << u8("{time: 3/4}\n|: C | D . E . | F . G A | B C D . | E F G A :|: % | N.C. :|2 Eb~Bb Ab |\n"
              "| Cm || Dm |1 Em :| Fm |")
        << 2;
    // Empty cells and empty lines survive, giving three sheet lines.
    QTest::newRow("empty cells and lines") << QStringLiteral("| . | . | C |\n\n| . |\n\n| D |") << 3;
    QTest::newRow("words and signs everywhere")
        << u8("Intro Fin Coda Segno libre |: C :|\n| D |\nLabel long de texte |1 E |\n|| F |.") << 1;
    QTest::newRow("header only tempo") << QStringLiteral("{tempo: 4/4 Swing}\n| C |") << 1;
    // A no-break space after the time signature must be kept.
    QTest::newRow("time then a no-break space") << u8("{time: 4/4 \u00A0Swing}\n| C |") << 1;
    QTest::newRow("empty header fields") << QStringLiteral("{title:}\n{artist:}\n{tempo:}\n| C |") << 1;
    QTest::newRow("names as typed") << u8("| E♭7♯9/G . N.C. . | % C | C~% |") << 1;
    QTest::newRow("pairs with special names") << u8("| C~%% | mg\u0086~%% D | N.C.~% G |") << 1;
}

void TestChart::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, expectedLines);
    // Read, write, read again: the same sheet, and the second writing gives the same text as the
    // first.
    const Result<Sheet> first = readGrid(text);
    QVERIFY2(first, qPrintable(first.error().message));
    QCOMPARE(first.value().lines, expectedLines);
    const QString written = writeGrid(first.value());
    const Result<Sheet> second = readGrid(written);
    QVERIFY2(second, qPrintable(written + second.error().message));
    QVERIFY2(second.value() == first.value(), qPrintable(written));
    QCOMPARE(writeGrid(second.value()), written);
}

void TestChart::captionsAndLabelsReadBack_data()
{
    QTest::addColumn<QString>("chord");
    QTest::addColumn<QString>("label");   // also the header's texts
    QTest::newRow("spaces") << "C G" << "Pont du milieu";
    QTest::newRow("bars") << "|" << "|1";
    QTest::newRow("empty beat, sign words") << "." << "Intro";
    QTest::newRow("same measure, a sign in lower case") << "%" << "fin";
    QTest::newRow("silence, coda") << "N.C." << "coda";
    QTest::newRow("two-bar repeat, segno") << "%%" << "Segno";
    QTest::newRow("played again, comment") << "/" << "# note";
    QTest::newRow("pair, end repeat") << "C~G" << ":|";
    QTest::newRow("annotations") << "*x" << "*Coda";
    QTest::newRow("quotes and backslashes") << R"("C\")" << R"(\"x" \u0041)";
    QTest::newRow("spaces around") << " C " << "  Pont  du ";
    QTest::newRow("empty and blank") << "" << " ";
    QTest::newRow("line breaks and controls") << u8("C\tG\n") << u8("a\nb\u0001\u0085");
    QTest::newRow("braces") << "{C}" << "{title: x}";
    QTest::newRow("beyond the BMP") << u8("C\U0001D11E") << u8("\U0001D122 x");
    QTest::newRow("time then spaces") << "C" << " 4/4  120 ";
    QTest::newRow("time then quotes") << "C" << "4/4 \"vite\"";
}

void TestChart::captionsAndLabelsReadBack()
{
    QFETCH(QString, chord);
    QFETCH(QString, label);
    // The label in a line's margin, and inside a line beside a sign; a full
    // measure whose first chord opens it.
    Marks labelled;
    // The caption and the label go everywhere the writer must quote or escape them: a lone chord,
    // a pair, beside the coda sign and a double bar, under repeats and volta 2, and in all three
    // header fields.
    labelled.label = label;
    Marks coda = labelled;
    coda.coda = true;
    Sheet s;
    s.lines = 2;
    s.at(0, 0) = measure(1, {chord}, labelled);
    s.at(3, 0) = measure(2, {chord, "C"}, coda);
    s.at(4, 0) = measure(4, {"C", chord, chord}, marks(Edge::Double, Edge::None));
    s.at(1, 1) = measure(5, {chord, chord, chord, chord}, marks(Edge::Repeat, Edge::Repeat, 2));
    s.header.title = label;
    s.header.author = label;
    s.header.tempo = label;
    // Cells 2 and 8 are empty and are passed as known only by their picture, which the ChordPro
    // writer must also handle.
    const QString fault = readsBack(s, {2, 8});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestChart::randomTextsReadBack()
{
    // A fixed seed makes every run draw the same sheets, and the round number in a failure finds
    // the sheet again.
    QRandomGenerator g(20240611);
    for (int round = 0; round < 1000; ++round) {
        Sheet s;
        // Between 1 and Lines sheet lines; every cell of those lines is visited.
        s.lines = 1 + int(g.bounded(Lines));
        QList<int> unknown;
        for (int i = 0; i < s.lines * Columns; ++i) {
            // Three picks in eight leave the cell empty, one of these also marking it as known
            // only by its picture; the other five fill it.
            const int pick = int(g.bounded(8));
            if (pick == 0)
                unknown << i;
            if (pick <= 2)
                continue;
            const int t = 1 + int(g.bounded(TemplateCount));
            QStringList chords;
            for (int c = 0; c < slotCount(t); ++c)
                chords << randomText(g);
            Marks m;
            // Edges are drawn from the first three Edge values.
            m.left = Edge(g.bounded(3));
            m.right = Edge(g.bounded(3));
            // No volta two times in three, otherwise volta 1 to 4.
            m.volta = g.bounded(3) ? 0 : 1 + int(g.bounded(4));
            // Each word sign appears about one time in six.
            m.intro = !g.bounded(6);
            m.fin = !g.bounded(6);
            m.coda = !g.bounded(6);
            m.segno = !g.bounded(6);
            m.label = g.bounded(2) ? randomText(g) : QString();
            s.cells[size_t(i)] = measure(t, chords, m);
        }
        // The reader refuses a sheet with no measure, so cell 0 gets one.
        if (!anyMeasure(s.cells))
            s.cells[0] = measure(1, {randomText(g)});
        // Only cells still empty stay in `unknown`: cell 0 may have been marked and then filled
        // just above.
        unknown.removeIf([&](int i) { return bool(s.cells[size_t(i)]); });
        for (int j = 0; j < s.lines; ++j)
            if (!g.bounded(4))
                s.margins[size_t(j)] = randomText(g);
        if (!g.bounded(3))
            s.key = keyOfFifths(int(g.bounded(15)) - 7, g.bounded(2) == 1);
        for (std::optional<QString>* f : {&s.header.title, &s.header.author, &s.header.tempo})
            if (g.bounded(3))
                *f = (f == &s.header.tempo && g.bounded(2) ? QStringLiteral("3/4 ") : QString()) + randomText(g);
        const QString fault = readsBack(s, unknown);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: ").arg(round) + fault));
    }
}

void TestChart::exportKeepsTheLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");          // the sheet's line count; 0: as read
    QTest::addColumn<QStringList>("grid");   // the text lines inside the grid section
    QTest::newRow("coda in the middle of a line")
        << "| C | D |\nCoda | E | F |" << 0 << QStringList{"| C . . . | D . . . | *Coda E . . . | F . . . |"};
    QTest::newRow("FIN and a label in the middle")
        << "| C | D | E | F | G |\nFin Pont | A |" << 0
        << QStringList{"| C . . . | D . . . | E . . . | F . . . | G . . . | *Fin *Pont A . . . |"};
    QTest::newRow("left double bar in the middle")
        << "| C :|\n|| D |" << 0 << QStringList{"| C . . . :| *|| D . . . |"};
    QTest::newRow("empty lines at the end") << "| C |" << 4 << QStringList{"| C . . . |"};
    QTest::newRow("empty line between") << "| C |\n\n| . |\n\n| D |" << 0
                                        << QStringList{"| C . . . |", "", "| . |", "", "| D . . . |"};
    // The sheet has one double bar sign for both.
    QTest::newRow("final bar") << "| C |." << 0 << QStringList{"| C . . . ||"};
}

void TestChart::exportKeepsTheLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(QStringList, grid);
    Sheet s = read(text);
    // A non-zero count overrides the one read, so "empty lines at the end" gets 4 lines while its
    // section holds one.
    if (lines)
        s.lines = lines;
    const QString written = writeGrid(s);
    QStringList inside = written.split(u'\n');
    // Keeps the lines between the bare "{start_of_grid}" and "{end_of_grid}". If the opening line
    // is written otherwise, indexOf gives -1 and the whole text is kept, which fails the
    // comparison.
    inside = inside.mid(inside.indexOf("{start_of_grid}") + 1);
    inside = inside.mid(0, inside.indexOf("{end_of_grid}"));
    QCOMPARE(inside, grid);
    // readsBack then requires the whole sheet back, the line count included.
    const QString fault = readsBack(s);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestChart::mouseMadeSheetsWriteWhatTheGridSays()
{
    // Signs a line's margin and bars carry on its first measure only (words, a
    // left double bar) in the middle of a sheet line; trailing empty lines kept by
    // the count; a title's outer spaces kept.
    Sheet s;
    // Four sheet lines, while measures stand on the first two only: the empty lines at the end
    // must come back.
    s.lines = 4;
    Marks intro;
    intro.intro = true;
    s.at(0, 0) = measure(1, {"C"});
    s.at(1, 0) = measure(2, {"D", "E"}, intro);
    s.at(2, 0) = measure(5, {"F", "G", "A", "B"}, marks(Edge::Double, Edge::Repeat, 3, "x"));
    s.at(3, 0) = measure(6, {}, marks(Edge::Repeat, Edge::Double));
    s.at(7, 1) = measure(7, {});
    s.header.title = QStringLiteral("  Centrée  ");
    const QString written = writeGrid(s);
    const Result<Sheet> back = readGrid(written);
    QVERIFY2(back, qPrintable(written + back.error().message));
    const Sheet& expected = s;
    QVERIFY2(back.value() == expected, qPrintable(written));

    // Where the mouse laid a sign is not the grid's business: it reads back where
    // the grid lays it.
    Sheet moved = expected;
    // A right-edge bar overlay at an arbitrary place on the first cell. Written and read back, it
    // returns as the overlays layMarks makes for a right repeat, at their usual place.
    moved.at(0, 0)->overlays << Overlay{"BarD2", QPoint(100, 3), {}};
    const Result<Sheet> laid = readGrid(writeGrid(moved));
    QVERIFY(laid.value().at(0, 0)->overlays == measure(1, {"C"}, marks(Edge::None, Edge::Repeat)).overlays);
}

void TestChart::transposesEveryRoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("pitch");
    const char* const names[] = {"C", "C#", "Db", "D", "D#", "Eb", "E", "F", "F#", "Gb", "G", "G#", "Ab", "A", "A#",
                                 "Bb", "B"};
    // Pitch classes of the 17 spellings; enharmonic pairs share a number.
    const int pitches[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
    for (int i = 0; i < 17; ++i)
        QTest::newRow(names[i]) << QString::fromLatin1(names[i]) << pitches[i];
}

void TestChart::transposesEveryRoot()
{
    QFETCH(QString, root);
    QFETCH(int, pitch);
    const QStringList sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const QStringList flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    for (int n = -11; n <= 11; ++n) {
        // Adding 24 keeps the sum positive before the modulo: C (0) down 11 gives (0 - 11 + 24) %
        // 12 = 1, which is C#.
        const int to = (pitch + n + 24) % 12;
        QCOMPARE(transposeChord(root, n, Accidentals::Sharps), sharps[to]);
        QCOMPARE(transposeChord(root, n, Accidentals::Flats), flats[to]);
        // The bass after the slash moves with the root and takes the same spelling.
        QCOMPARE(transposeChord(root + "m7/" + root, n, Accidentals::Flats), flats[to] + "m7/" + flats[to]);
        // The same with the signs a keyboard seldom has.
        QString signs = root;
        signs.replace(u'#', QChar(0x266F)).replace(u'b', QChar(0x266D));
        QString expected = sharps[to];
        expected.replace(u'#', QChar(0x266F));
        // The output follows the input's sign style: with ♯ or ♭ in the input, sharps come out as
        // ♯. One-letter roots have no sign to replace, so they are left out of this check.
        if (root.size() == 2)
            QCOMPARE(transposeChord(signs, n, Accidentals::Sharps), expected);
    }
}

void TestChart::transposesKeepingTheRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default box text up a tone") << "Eb79/Bb" << 2 << true << "F79/C";
    QTest::newRow("default box text down a semitone") << "Eb79/Bb" << -1 << true << "D79/A";
    QTest::newRow("default box text, sharps") << "Eb79/Bb" << 4 << false << "G79/D";
    QTest::newRow("half-diminished") << u8("C#Ø") << 1 << true << u8("DØ");
    QTest::newRow("delta") << u8("F#Δ7") << -1 << true << u8("FΔ7");
    QTest::newRow("rest sign kept") << u8("Bb■") << 1 << false << u8("B■");
    QTest::newRow("all three") << u8("AØΔ■") << 3 << false << u8("CØΔ■");
    QTest::newRow("6/9 is no bass") << "A6/9" << 3 << false << "C6/9";
    QTest::newRow("6/9 over a bass") << "C6/9/E" << 2 << false << "D6/9/F#";
    QTest::newRow("sharp 9 kept") << u8("E♭7♯9") << 1 << false << u8("E7♯9");
    QTest::newRow("flat 5 kept") << "Am7b5" << -2 << true << "Gm7b5";
    QTest::newRow("slash chord") << u8("B♭/D") << 2 << true << "C/E";
    QTest::newRow("bass with signs") << u8("C/B♭") << 1 << false << u8("C♯/B");
    QTest::newRow("signs in the rest only") << u8("E7♯9") << -1 << true << u8("E♭7♯9");
    // A move of 0 still rewrites the root in the chosen spelling: Cb becomes B.
    QTest::newRow("respelled in place") << "Cb" << 0 << false << "B";
    QTest::newRow("E sharp minor") << "E#m" << 0 << true << "Fm";
    QTest::newRow("whole octave") << "G7" << 12 << false << "G7";
    QTest::newRow("not a chord") << "N.C." << 5 << false << "N.C.";
    QTest::newRow("same measure") << "%" << 5 << false << "%";
    QTest::newRow("empty caption") << "" << 5 << false << "";
    QTest::newRow("lower case is no note") << "am" << 5 << false << "am";
    QTest::newRow("rest alone") << u8("■") << 5 << false << u8("■");
}

void TestChart::transposesKeepingTheRest()
{
    QFETCH(QString, name);
    QFETCH(int, semitones);
    QFETCH(bool, flats);
    QFETCH(QString, expected);
    const Accidentals spelling = flats ? Accidentals::Flats : Accidentals::Sharps;
    QCOMPARE(transposeChord(name, semitones, spelling), expected);
    // Up then down gives the name back, spelling aside (♯ and # alike).
    auto plain = [](QString s) { return s.replace(QChar(0x266F), u'#').replace(QChar(0x266D), u'b'); };
    // Moving up by n and back by -n gives the name as a move of 0 spells it, which is not always
    // the name itself: "Cb" comes back as "B".
    for (int n = -11; n <= 11; ++n)
        QCOMPARE(plain(transposeChord(transposeChord(name, n, spelling), -n, spelling)),
                 plain(transposeChord(name, 0, spelling)));
}

void TestChart::paletteFamiliesGoUpAndBack()
{
    const QStringList names = chords::table();
    // The palette holds 216 names.
    QCOMPARE(names.size(), 216);
    for (const QString& name : names) {
        // The root is the first letter plus a following '#'. The rest of the name must survive
        // every move unchanged, and the new root takes at most two characters.
        const int rootLength = name.size() > 1 && name[1] == u'#' ? 2 : 1;
        const QString suffix = name.mid(rootLength);
        for (int n = -11; n <= 11; ++n) {
            for (Accidentals a : {Accidentals::Sharps, Accidentals::Flats}) {
                const QString up = transposeChord(name, n, a);
                QVERIFY2(up.endsWith(suffix) && up.size() - suffix.size() <= 2, qPrintable(name + " " + up));
                // Moving back in sharps must give the palette name exactly, whichever spelling the
                // move used.
                const QString back = transposeChord(up, -n, Accidentals::Sharps);
                QVERIFY2(back == name, qPrintable(name + " " + up + " " + back));
            }
        }
    }
}

void TestChart::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("signature");
    // The signature counts fifths, negative for flats. A name with more than seven accidentals
    // comes back as its enharmonic key: D# as Eb, Fb as E, E#m as Fm.
    QTest::newRow("C") << "C" << "C" << 0;
    QTest::newRow("E flat") << "Eb" << "Eb" << -3;
    QTest::newRow("E flat with its sign") << u8("E♭") << "Eb" << -3;
    QTest::newRow("D sharp, nine sharps, is E flat") << "D#" << "Eb" << -3;
    QTest::newRow("F") << "F" << "F" << -1;
    QTest::newRow("F sharp") << "F#" << "F#" << 6;
    QTest::newRow("G flat") << "Gb" << "Gb" << -6;
    QTest::newRow("C sharp") << "C#" << "C#" << 7;
    QTest::newRow("C flat") << "Cb" << "Cb" << -7;
    QTest::newRow("F flat, eight flats, is E") << "Fb" << "E" << 4;
    QTest::newRow("A minor") << "Am" << "Am" << 0;
    QTest::newRow("G minor") << "Gmin" << "Gm" << -2;
    QTest::newRow("D minor") << "D-" << "Dm" << -1;
    QTest::newRow("B flat minor") << "Bbm" << "Bbm" << -5;
    QTest::newRow("A flat minor") << "Abm" << "Abm" << -7;
    QTest::newRow("A sharp minor") << "A#m" << "A#m" << 7;
    QTest::newRow("E sharp minor, eight sharps, is F minor") << "E#m" << "Fm" << -4;
}

void TestChart::keys()
{
    QFETCH(QString, key);
    QFETCH(QString, named);
    QFETCH(int, signature);
    const std::optional<Key> k = parseKey(key);
    QVERIFY(k);
    QCOMPARE(keyName(*k), named);
    QCOMPARE(fifths(*k), signature);
    // Flats for negative signatures, sharps otherwise, C and A minor included.
    QCOMPARE(accidentalsOf(*k) == Accidentals::Flats, signature < 0);
    // keyOfFifths undoes fifths for either mode.
    QVERIFY(keyOfFifths(signature, k->minor) == *k);
    QVERIFY(parseKey(keyName(*k)) == k);
    QVERIFY(!parseKey("H") && !parseKey("Cm7") && !parseKey(""));
    // The move between keys is signed: C to Bb is -2, not 10; G to C is 5, not -7; C to F# is 6.
    QCOMPARE(semitonesBetween(*parseKey("C"), *parseKey("Bb")), -2);
    QCOMPARE(semitonesBetween(*parseKey("C"), *parseKey("F#")), 6);
    QCOMPARE(semitonesBetween(*parseKey("G"), *parseKey("C")), 5);
    // G minor moved up two semitones is A minor.
    QVERIFY(transposedKey(*parseKey("Gm"), 2) == *parseKey("Am"));
    // Moved, a key takes its usual name: the fewer accidentals, F# and Ebm of six.
    QCOMPARE(keyName(transposedKey(*parseKey("C#"), 0)), QStringLiteral("Db"));
    QCOMPARE(keyName(transposedKey(*parseKey("E"), 2)), QStringLiteral("F#"));
    QCOMPARE(keyName(transposedKey(*parseKey("Fm"), -2)), QStringLiteral("Ebm"));
    QCOMPARE(keyName(transposedKey(*parseKey("A#m"), 0)), QStringLiteral("Bbm"));
}

void TestChart::transposesASheetAndBack()
{
    const Sheet s = read(u8(testing::autumnLeaves));
    QVERIFY(keyOf(s) == parseKey("Gm"));
    QVERIFY(keySpelling(s, 2) == Accidentals::Sharps);    // A minor
    QVERIFY(keySpelling(s, -2) == Accidentals::Flats);    // F minor
    // With no chords at all, a move of 3 is spelled with sharps.
    QVERIFY(keySpelling(Sheet{}, 3) == Accidentals::Sharps);

    const Sheet up = transposed(s, 2, keySpelling(s, 2));
    // Up a tone in sharps: Cm7 becomes Dm7, BbM7 becomes CM7, AØ becomes BØ, the pair Gm7 C7
    // becomes Am7 D7, and EbΔ becomes FΔ.
    QCOMPARE(up.at(0, 0)->chords, QStringList{"Dm7"});
    QCOMPARE(up.at(2, 0)->chords, QStringList{"CM7"});
    QCOMPARE(up.at(4, 0)->chords, QStringList{u8("BØ")});
    QCOMPARE(up.at(2, 2)->chords, QStringList({"Am7", "D7"}));
    QCOMPARE(up.at(7, 1)->chords, QStringList{u8("FΔ")});
    // Only chords move: which cells are filled, their templates and their overlays stay as they
    // were.
    for (int i = 0; i < CellCount; ++i) {
        QCOMPARE(bool(up.cells[size_t(i)]), bool(s.cells[size_t(i)]));
        if (s.cells[size_t(i)]) {
            QCOMPARE(up.cells[size_t(i)]->templ, s.cells[size_t(i)]->templ);
            QVERIFY(up.cells[size_t(i)]->overlays == s.cells[size_t(i)]->overlays);
        }
    }
    QVERIFY(up.header == s.header);
    const Sheet back = transposed(up, -2, keySpelling(up, -2));
    // Moving back down, with the spelling chosen for the moved sheet, gives the original.
    QVERIFY2(back == s, qPrintable(writeGrid(back)));
}

// A sheet line by line: each cell's first chord, "." for an empty cell (and for
// a line of nothing), then
// " = " and the line's right margin when it has one.
QStringList sheetLines(const Sheet& s)
{
    // `last` is the rightmost filled column, so empty cells after it are not listed, and a line
    // with no measure reads ".".
    QStringList lines;
    for (int j = 0; j < s.lines; ++j) {
        int last = -1;
        for (int k = 0; k < Columns; ++k)
            if (s.at(k, j))
                last = k;
        QStringList cells;
        for (int k = 0; k <= last; ++k) {
            const std::optional<Measure>& m = s.at(k, j);
            // Template 6 shows as "%" because it has no chord of its own.
            cells << (!m ? QStringLiteral(".") : m->templ == 6 ? QStringLiteral("%") : m->chords.value(0));
        }
        QString line = cells.isEmpty() ? QStringLiteral(".") : cells.join(u' ');
        if (!s.margins[size_t(j)].isEmpty())
            line += QStringLiteral(" = ") + s.margins[size_t(j)];
        lines << line;
    }
    return lines;
}

void TestChart::chordProAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");   // as sheetLines() tells them
    // Grids as other programs type them: bars glued to chords, empty bars, text in the right
    // margin, and sections with shapes and labels.
    QTest::newRow("bars without spaces") << "|Cm7|F7|BbM7 . Eb .|" << QStringList{"Cm7 F7 BbM7"};
    QTest::newRow("repeat bars and a volta glued")
        << "|:Cm7|F7:|2Gm|.\n" << QStringList{"Cm7 F7 Gm"};
    QTest::newRow("empty bars") << "| C | | D |  |  | E |" << QStringList{"C . D . . E"};
    QTest::newRow("right margin, a text line to a sheet line")
        << "| C | D | x4\n| E | F |\n| G |" << QStringList{"C D = x4", "E F", "G"};
    QTest::newRow("quoted right margin") << "| C | \"2 fois\"\n| D | \\\"bis\\\"" << QStringList{"C = 2 fois", "D = \\\"bis\\\""};
    QTest::newRow("a lone measure without its closing bar") << "| C . . .\n| D |" << QStringList{"C D"};
    QTest::newRow("shape with margins") << "{start_of_grid: 1+4x4+1}\n| C | D |\n| E |\n{end_of_grid}"
                                        << QStringList{"C D", "E"};
    QTest::newRow("shape and label as properties")
        << "{start_of_grid shape=\"4x4\" label=\"Intro\"}\n| C | D |\n| E |\n{end_of_grid}"
        << QStringList{"C D", "E"};
    QTest::newRow("label alone, in single quotes") << "{start_of_grid label='Pont B'}\n| C |\n| D |\n{eog}"
                                                  << QStringList{"C", "D"};
    QTest::newRow("a bare section, a text line to a sheet line")
        << "{start_of_grid}\n|| Am . . . | C . . . | D . . . | F . . . |\n| Am . . . | E . . . | Am . . . | Am . . . ||\n{end_of_grid}"
        << QStringList{"Am C D F", "Am E Am Am"};
    // Without a section, or in a section whose older shape has no margins, text lines do not start
    // sheet lines: the measures flow on.
    QTest::newRow("a grid typed without a section flows on") << "| C | D |\n| E |" << QStringList{"C D E"};
    QTest::newRow("an older shape without margins flows on") << "{sog: 4x4}\n| C | D |\n| E |\n{eog}"
                                                            << QStringList{"C D E"};
    QTest::newRow("empty lines still part lines") << "{sog}\n| C |\n\n| D |\n{eog}" << QStringList{"C", "D"};
    QTest::newRow("rows of eight run on") << "| C | C | C | C | C | C | C | C | D | x2\n| E |"
                                          << QStringList{"C C C C C C C C", "D = x2", "E"};
    QTest::newRow("an empty line with a margin") << "| C |\n| . | repeat\n| D |" << QStringList{"C", ". = repeat", "D"};
}

void TestChart::chordProAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const Result<Sheet> r = readGrid(text);
    QVERIFY2(r, qPrintable(r.error().message));
    // Compared through sheetLines: the first chord of each cell and the line's margin.
    QCOMPARE(sheetLines(r.value()), lines);
    const QString fault = readsBack(r.value());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestChart::signsInTheMargins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cell");
    QTest::addColumn<Marks>("expected");
    QTest::addColumn<QString>("margin");   // of the cell's sheet line
    Marks fin;
    fin.fin = true;
    Marks coda;
    coda.coda = true;
    Marks both = fin;
    both.coda = true;
    Marks intro = marks(Edge::None, Edge::None, 0, "Intro");
    Marks introRepeat = marks(Edge::Repeat, Edge::None, 0, "Intro");
    QTest::newRow("FIN on the right, on the last measure") << "| C | D | Fin" << 1 << fin << "";
    QTest::newRow("FIN on the left, on the first") << "Fin | C | D |" << 0 << fin << "";
    QTest::newRow("fine and coda with words") << "| C | D | x2 FINE Coda" << 1 << both << "x2";
    QTest::newRow("coda on the right") << "| C | D |\n| E | coda" << 8 << coda << "";
    QTest::newRow("a quoted Fin is words") << "| C | \"Fin\"" << 0 << Marks{} << "Fin";
    QTest::newRow("the section's label") << "{start_of_grid label=\"Intro\"}\n| C |\n{eog}" << 0 << intro << "";
    QTest::newRow("the older label") << "{start_of_grid: 4x4 Intro}\n|: C |\n{eog}" << 0 << introRepeat << "";
    QTest::newRow("the label before the margin's words")
        << "{start_of_grid: Pont}\nB Fin | C |\n{eog}" << 0
        << [] { Marks m = marks(Edge::None, Edge::None, 0, "Pont B"); m.fin = true; return m; }() << "";
}

void TestChart::signsInTheMargins()
{
    QFETCH(QString, text);
    QFETCH(int, cell);
    QFETCH(Marks, expected);
    QFETCH(QString, margin);
    const Result<Sheet> r = readGrid(text);
    QVERIFY2(r, qPrintable(r.error().message));
    QVERIFY(r.value().cells[size_t(cell)]);
    const Marks got = marksOf(*r.value().cells[size_t(cell)]);
    QVERIFY2(got == expected, qPrintable(got.label));
    // The cell's line is cell / Columns, and that line's margin is compared.
    QCOMPARE(r.value().margins[size_t(cell / Columns)], margin);
    // No other cell may carry FIN.
    for (int i = 0; i < CellCount; ++i)
        if (i != cell && r.value().cells[size_t(i)])
            QVERIFY2(!marksOf(*r.value().cells[size_t(i)]).fin, qPrintable(QString::number(i)));
    const QString fault = readsBack(r.value());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestChart::paletteAndTypedCaptionsReadBack_data()
{
    QTest::addColumn<QString>("caption");
    for (const QString& name : chords::table())
        QTest::newRow(qPrintable(name)) << name;
    const char* const typed[] = {"C G", "C~G", "~", "C|G", "|", "a|", "C:|", "{C}", "{", ".", "C.", ".C", "..",
                                 "./", "N.C.", "%", "Ré m7", "Sol#7", "Ébauche", "ß~ü", "C ~ |", "{title: x}",
                                 "\"C\"", "*C", "C*", ":", "C:", "x4 Fin", "  ", " C", "日本"};
    for (const char* t : typed)
        QTest::newRow(t) << u8(t);
}

void TestChart::paletteAndTypedCaptionsReadBack()
{
    // Every caption in every slot of every template, beside marks and margins.
    QFETCH(QString, caption);
    Sheet s;
    s.lines = 3;
    for (int t = 1; t <= 5; ++t) {
        QStringList chords;
        for (int k = 0; k < slotCount(t); ++k)
            chords << (k == t % slotCount(t) ? caption : QStringLiteral("C"));
        s.at(t - 1, 0) = measure(t, chords, t == 3 ? marks(Edge::Repeat, Edge::None, 2) : Marks{});
    }
    s.at(0, 1) = measure(1, {caption}, marks(Edge::None, Edge::Double, 0, "A"));
    s.at(1, 1) = measure(2, {caption, caption});
    s.margins[0] = QStringLiteral("x4");
    // A blank caption is replaced by "bis" for the margin.
    s.margins[1] = caption.trimmed().isEmpty() ? QStringLiteral("bis") : caption;
    const QString fault = readsBack(s, {9});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestChart::marginsAndKeyKeptInTheSavedBlock()
{
    // A white picture the size of the whole sheet, stored alongside the block.
    QImage picture(sheet::Width, sheet::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    Sheet s;
    s.lines = 3;
    s.at(0, 0) = measure(1, {"C"});
    s.at(0, 2) = measure(1, {"D"});
    // Without margins or a key the block stays as every earlier version wrote it;
    // margins, a key or both make a block of version 2.
    const QByteArray plainBlock = files::sheetBlock(s, picture);
    // The block's version is the little-endian 32-bit value at byte 8.
    QCOMPARE(qFromLittleEndian<quint32>(plainBlock.constData() + 8), files::BlockVersion);
    Sheet withKey = s;
    withKey.key = parseKey("Ebm");
    s.margins[0] = u8("x4 « bis »");
    s.margins[2] = QStringLiteral("Fin");
    Sheet both = s;
    both.key = parseKey("C#");
    Sheet plain = s;
    // With the margins cleared and no key, this sheet is the one from before any were set, so its
    // block must equal plainBlock byte for byte.
    plain.margins = {};
    const QList<Sheet> sheets{plain, s, withKey, both};
    for (const Sheet& sheet : sheets) {
        const QByteArray b = files::sheetBlock(sheet, picture);
        // Version 2 is expected whenever a key is recorded or any margin differs from the default.
        const bool extra = sheet.key || sheet.margins != Margins();
        QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 8),
                 extra ? files::BlockVersionWithMargins : files::BlockVersion);
        if (!extra)
            QCOMPARE(b, plainBlock);
        const QString path = QStringLiteral("margins.bmp");
        QByteArray file;
        // The file is the picture saved as BMP in memory, with the block appended; readSheetBlock
        // reads the block back against the same picture.
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "BMP"));
        file += b;
        const files::SavedRecords back = files::readSheetBlock(file, picture, path);
        // The block must read as valid and give back the sheet, its margins and its key.
        QCOMPARE(int(back.status), int(files::SavedRecords::Status::Valid));
        QVERIFY2(back.sheet == sheet, qPrintable(difference(back.sheet, sheet)));
        QCOMPARE(back.sheet.margins, sheet.margins);
        QVERIFY(back.sheet.key == sheet.key);
    }
}

void TestChart::marginsWrittenAfterTheLastBar()
{
    // The margin after the closing bar, in words when they read back so; the
    // shape leaves other programs room for it; a line of nothing keeps its margin.
    const Sheet s = read(u8("| C | D . E . | x4 \"Fin\"\n| F :| Coda\n| . | « bis »\n| G | \"a  b\""));
    // Quoted, "Fin" stays a word of the margin; unquoted "Coda" after ":|" becomes the coda sign
    // of F's measure.
    QCOMPARE(sheetLines(s), (QStringList{"C D = x4 Fin", "F", u8(". = « bis »"), "G = a  b"}));
    QVERIFY(marksOf(*s.at(0, 1)).coda);
    const QString written = writeGrid(s);
    const QStringList lines = written.split(u'\n');
    // A sheet with margins is written with the shape "1+8x4+1".
    const qsizetype open = lines.indexOf(QStringLiteral("{start_of_grid shape=\"1+8x4+1\"}"));
    QVERIFY2(open >= 0, qPrintable(written));
    // Seven lines: four sheet lines with empty lines between them. The coda sign moves to the left
    // margin of F's line, and the margin "x4 Fin" is quoted so that Fin stays a word.
    QCOMPARE(lines.mid(open + 1, 7),
             (QStringList{"| C . . . | D . E . | \"x4 Fin\"", "", "Coda | F . . . :|", "", u8("| . | « bis »"), "",
                          "| G . . . | \"a  b\""}));
    const QString fault = readsBack(s);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestChart::solfegeTransposes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<bool>("flats");
    QTest::addColumn<QString>("expected");
    // Solfège roots are Do, Ré, Mi, Fa, Sol, La and Si. Re without its accent keeps that spelling,
    // and names such as Faug and Fadd9 stay letter names.
    QTest::newRow("Do up a tone") << "Do7" << 2 << false << u8("Ré7");
    QTest::newRow("Re without its accent stays so") << "Re7" << 0 << false << "Re7";
    QTest::newRow("Re down a tone") << "Rem7" << -2 << true << "Dom7";
    QTest::newRow("Do to Re, written with the accent") << "Dom" << 2 << true << u8("Rém");
    QTest::newRow("an unaccented bass keeps Re") << "Si/Re" << 3 << false << "Re/Fa";
    QTest::newRow("Sib up a tone") << "Sib" << 2 << true << "Do";
    QTest::newRow("Sib up a semitone") << "Sibm7" << 1 << false << "Sim7";
    QTest::newRow("Fa# up a semitone") << "Fa#m" << 1 << false << "Solm";
    QTest::newRow("Sol up a tone") << "Sol7" << 2 << false << "La7";
    QTest::newRow("signs kept") << u8("Mi♭7♯9") << 2 << true << u8("Fa7♯9");
    QTest::newRow("La flat to sharps") << u8("La♭") << 1 << false << "La";
    QTest::newRow("Mi to flats") << "Mi" << 1 << true << "Fa";
    QTest::newRow("Mi up a semitone into flats") << "Mi" << 2 << true << "Solb";
    QTest::newRow("slash chord") << "Do/Mi" << 5 << true << "Fa/La";
    QTest::newRow("accented slash chord") << u8("Ré/Fa#") << 2 << false << u8("Mi/Sol#");
    QTest::newRow("an octave") << "Sol" << 12 << false << "Sol";
    QTest::newRow("Fa minor seventh") << "Fam7" << 2 << false << "Solm7";
    QTest::newRow("F augmented is a letter") << "Faug" << 2 << false << "Gaug";
    QTest::newRow("F add 9 is a letter") << "Fadd9" << 1 << true << "Gbadd9";
    QTest::newRow("letters as before") << "Eb7/Bb" << 2 << true << "F7/C";
    QTest::newRow("no chord") << "N.C." << 2 << true << "N.C.";
    QTest::newRow("lower case is no note") << "do7" << 2 << true << "do7";
}

void TestChart::solfegeTransposes()
{
    QFETCH(QString, name);
    QFETCH(int, semitones);
    QFETCH(bool, flats);
    QFETCH(QString, expected);
    const Accidentals a = flats ? Accidentals::Flats : Accidentals::Sharps;
    // transposeChord reads solfège roots when Reading::LettersAndSolfege is given.
    const QString moved = transposeChord(name, semitones, a, Reading::LettersAndSolfege);
    QCOMPARE(moved, expected);
    // And back to the same notes, in the naming it was written in (an accent or
    // a sign a natural note dropped aside).
    const QString back = transposeChord(moved, -semitones, a, Reading::LettersAndSolfege);
    // Moved back, the chord keeps the naming it was written in.
    QCOMPARE(namingOf(back), namingOf(name));
    // Compares pitches through letter names with plain # and b, so an accent or a sign dropped on
    // the way does not count.
    auto notes = [&](const QString& chord) {
        return named(transposeChord(chord, 0, a, Reading::LettersAndSolfege), Naming::Letters)
            .replace(QChar(0x266F), u'#')
            .replace(QChar(0x266D), u'b');
    };
    QCOMPARE(notes(back), notes(name));
}

void TestChart::namings_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("solfege");
    // Each pair names the same chord in letters and in solfège.
    QTest::newRow("flat root, bass") << "Bbm7/F" << "Sibm7/Fa";
    QTest::newRow("sharp root") << "C#dim" << "Do#dim";
    QTest::newRow("signs") << u8("D♯7♭9") << u8("Ré♯7♭9");
    QTest::newRow("every natural") << "E" << "Mi";
    QTest::newRow("G") << "G7sus4" << "Sol7sus4";
    QTest::newRow("A") << "Ab6/9" << "Lab6/9";
    QTest::newRow("F augmented") << "Faug" << "Faaug";
    QTest::newRow("a flat that is B") << "Cb" << "Dob";
    QTest::newRow("no chord") << "N.C." << "N.C.";
    QTest::newRow("empty") << "" << "";
}

void TestChart::namings()
{
    QFETCH(QString, letters);
    QFETCH(QString, solfege);
    QCOMPARE(named(letters, Naming::Solfege), solfege);
    QCOMPARE(named(solfege, Naming::Letters), letters);
    QCOMPARE(named(solfege, Naming::Solfege), solfege);
    QCOMPARE(named(letters, Naming::Letters), letters);
    // Only chords that move have a naming; "N.C." and the empty caption have none.
    if (moves(letters)) {
        QCOMPARE(namingOf(letters), std::optional<Naming>(Naming::Letters));
        QCOMPARE(namingOf(solfege), std::optional<Naming>(Naming::Solfege));
    } else {
        QVERIFY(!namingOf(letters));
    }
    // Reading "Re" without its accent, letters give the same chord.
    if (solfege.contains(u8("Ré")))
        QCOMPARE(named(QString(solfege).replace(u8("Ré"), "Re"), Naming::Letters), letters);
}

void TestChart::paletteInSolfegeMovesAsInLetters()
{
    // Every palette chord, named in solfège, moved and named back in letters, is
    // the chord moved in letters.
    for (const QString& name : chords::table()) {
        // A palette name, turned into solfège and back, is unchanged.
        const QString solfege = named(name, Naming::Solfege);
        QCOMPARE(named(solfege, Naming::Letters), name);
        QCOMPARE(namingOf(solfege), std::optional<Naming>(Naming::Solfege));
        for (int n = -11; n <= 11; ++n) {
            for (Accidentals a : {Accidentals::Sharps, Accidentals::Flats}) {
                const QString moved = transposeChord(solfege, n, a, Reading::LettersAndSolfege);
                QCOMPARE(namingOf(moved), std::optional<Naming>(Naming::Solfege));
                // The moved solfège chord, named in letters, equals the letter chord moved the
                // same way.
                QCOMPARE(named(moved, Naming::Letters), transposeChord(name, n, a));
            }
        }
    }
}

void TestChart::solfegeSheets()
{
    // A sheet typed in solfège: read, its chords moved in their naming, shown in
    // letters and back, and written as a grid that reads back the same.
    const Sheet s = read(u8("{title: Les Feuilles mortes}\n| Lam7 | Ré7 | Solmaj7 | Domaj7 |\n\n| Fa#m7b5 | Si7 | Mim | % |"));
    // Read as letters alone, "Domaj7" and "Fa#m7b5" would be D's and F's chords.
    QCOMPARE(unreadChords(s), (QStringList{"Lam7", u8("Ré7"), "Solmaj7", "Si7", "Mim"}));
    QVERIFY(unreadChords(s, Reading::LettersAndSolfege).isEmpty());
    // With letters only, just the two chords read as D and F chords move. With solfège as well, 7
    // of the 8 measures move; the "%" is the one that does not.
    QCOMPARE(movingMeasures(s), 2);
    QCOMPARE(movingMeasures(s, Reading::LettersAndSolfege), 7);
    // The key is found from solfège chords: E minor.
    QCOMPARE(keyOf(s, Reading::LettersAndSolfege), parseKey("Em"));
    QCOMPARE(keySpelling(s, 1, Reading::LettersAndSolfege), Accidentals::Flats);   // F minor

    const Sheet up = transposed(s, 2, Accidentals::Sharps, Reading::LettersAndSolfege);
    QCOMPARE(up.at(0, 0)->chords, QStringList{"Sim7"});
    QCOMPARE(up.at(1, 0)->chords, QStringList{"Mi7"});
    QCOMPARE(up.at(0, 1)->chords, QStringList{"Sol#m7b5"});
    QCOMPARE(up.at(2, 1)->chords, QStringList{"Fa#m"});
    QCOMPARE(up.header, s.header);

    const Sheet letters = named(s, Naming::Letters);
    QCOMPARE(letters.at(0, 0)->chords, QStringList{"Am7"});
    QCOMPARE(letters.at(3, 0)->chords, QStringList{"Cmaj7"});
    // Named back in solfège, the letter sheet is the original.
    QCOMPARE(named(letters, Naming::Solfege), s);
    // Moving and renaming commute: moving the letter sheet gives the moved solfège sheet named in
    // letters.
    QCOMPARE(transposed(letters, 2, Accidentals::Sharps), named(up, Naming::Letters));
    for (const Sheet* written : {&s, &up, &letters}) {
        const QString fault = readsBack(*written);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}


// ------------------------------------------------------------------ keys

namespace {

// The chords of a major key, in C: the diatonic ones, the leading-tone °7, the
// secondary dominants (V/ii, V/iii, V/IV, V/V, V/vi), the secondary leading-tone
// °7s (to ii and vi), F#7 (V/vii), and the borrowed bVII7 and bVI.
const char* const InC = "C Dm Em F G7 Am Bø B°7 A7 B7 C7 D7 E7 C#°7 G#°7 F#7 Bb7 Ab";
// A minor key's, in A minor: the diatonic ones with the harmonic minor's V7,
// the leading-tone °7, V/V, V/iv, V/VI, V/VII, the raised sixth's ø, vii°7/V
// and the Neapolitan.
const char* const InAm = "Am Bø C Dm E7 F G7 G#°7 B7 A7 C7 D7 F#ø D#°7 Bb";

// The pitch class of a written root, read here apart from the program's reader.
int rootPitch(const QString& chord)
{
    // Pitch classes of the natural letters; the chord must start with A to G.
    static const QHash<QChar, int> letters = {{u'C', 0}, {u'D', 2}, {u'E', 4}, {u'F', 5},
                                              {u'G', 7}, {u'A', 9}, {u'B', 11}};
    int p = letters.value(chord[0], -100);
    if (chord.size() > 1 && chord[1] == u'#')
        ++p;
    else if (chord.size() > 1 && chord[1] == u'b')
        --p;
    // Adding 12 keeps a flat on C in range: Cb gives (0 - 1 + 12) % 12 = 11.
    return (p + 12) % 12;
}

} // namespace

void TestChart::keySpellsEveryChord_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Each key as a musician spells its chords: no double sharp or flat (C##°7 is
    // D°7 in C#), Cb, Fb, E#, B# only where the signature holds them (E#°7 is F°7
    // in A, Fb is E in Ab).
    const char* const major[][2] = {
        {"Cb", "Cb Dbm Ebm Fb Gb7 Abm Bbø Bb°7 Ab7 Bb7 Cb7 Db7 Eb7 C°7 G°7 F7 A7 G"},
        {"Gb", "Gb Abm Bbm Cb Db7 Ebm Fø F°7 Eb7 F7 Gb7 Ab7 Bb7 G°7 D°7 C7 E7 D"},
        {"Db", "Db Ebm Fm Gb Ab7 Bbm Cø C°7 Bb7 C7 Db7 Eb7 F7 D°7 A°7 G7 B7 A"},
        {"Ab", "Ab Bbm Cm Db Eb7 Fm Gø G°7 F7 G7 Ab7 Bb7 C7 A°7 E°7 D7 Gb7 E"},
        {"Eb", "Eb Fm Gm Ab Bb7 Cm Dø D°7 C7 D7 Eb7 F7 G7 E°7 B°7 A7 Db7 B"},
        {"Bb", "Bb Cm Dm Eb F7 Gm Aø A°7 G7 A7 Bb7 C7 D7 B°7 F#°7 E7 Ab7 Gb"},
        {"F", "F Gm Am Bb C7 Dm Eø E°7 D7 E7 F7 G7 A7 F#°7 C#°7 B7 Eb7 Db"},
        {"C", "C Dm Em F G7 Am Bø B°7 A7 B7 C7 D7 E7 C#°7 G#°7 F#7 Bb7 Ab"},
        {"G", "G Am Bm C D7 Em F#ø F#°7 E7 F#7 G7 A7 B7 G#°7 D#°7 C#7 F7 Eb"},
        {"D", "D Em F#m G A7 Bm C#ø C#°7 B7 C#7 D7 E7 F#7 D#°7 A#°7 G#7 C7 Bb"},
        {"A", "A Bm C#m D E7 F#m G#ø G#°7 F#7 G#7 A7 B7 C#7 A#°7 F°7 D#7 G7 F"},
        {"E", "E F#m G#m A B7 C#m D#ø D#°7 C#7 D#7 E7 F#7 G#7 F°7 C°7 A#7 D7 C"},
        {"B", "B C#m D#m E F#7 G#m A#ø A#°7 G#7 A#7 B7 C#7 D#7 C°7 G°7 F7 A7 G"},
        {"F#", "F# G#m A#m B C#7 D#m E#ø E#°7 D#7 E#7 F#7 G#7 A#7 G°7 D°7 C7 E7 D"},
        {"C#", "C# D#m E#m F# G#7 A#m B#ø B#°7 A#7 B#7 C#7 D#7 E#7 D°7 A°7 G7 B7 A"},
    };
    const char* const minor[][2] = {
        {"Abm", "Abm Bbø Cb Dbm Eb7 Fb Gb7 G°7 Bb7 Ab7 Cb7 Db7 Fø D°7 A"},
        {"Ebm", "Ebm Fø Gb Abm Bb7 Cb Db7 D°7 F7 Eb7 Gb7 Ab7 Cø A°7 E"},
        {"Bbm", "Bbm Cø Db Ebm F7 Gb Ab7 A°7 C7 Bb7 Db7 Eb7 Gø E°7 B"},
        {"Fm", "Fm Gø Ab Bbm C7 Db Eb7 E°7 G7 F7 Ab7 Bb7 Dø B°7 Gb"},
        {"Cm", "Cm Dø Eb Fm G7 Ab Bb7 B°7 D7 C7 Eb7 F7 Aø F#°7 Db"},
        {"Gm", "Gm Aø Bb Cm D7 Eb F7 F#°7 A7 G7 Bb7 C7 Eø C#°7 Ab"},
        {"Dm", "Dm Eø F Gm A7 Bb C7 C#°7 E7 D7 F7 G7 Bø G#°7 Eb"},
        {"Am", "Am Bø C Dm E7 F G7 G#°7 B7 A7 C7 D7 F#ø D#°7 Bb"},
        {"Em", "Em F#ø G Am B7 C D7 D#°7 F#7 E7 G7 A7 C#ø A#°7 F"},
        {"Bm", "Bm C#ø D Em F#7 G A7 A#°7 C#7 B7 D7 E7 G#ø F°7 C"},
        {"F#m", "F#m G#ø A Bm C#7 D E7 F°7 G#7 F#7 A7 B7 D#ø C°7 G"},
        {"C#m", "C#m D#ø E F#m G#7 A B7 C°7 D#7 C#7 E7 F#7 A#ø G°7 D"},
        {"G#m", "G#m A#ø B C#m D#7 E F#7 G°7 A#7 G#7 B7 C#7 Fø D°7 A"},
        {"D#m", "D#m E#ø F# G#m A#7 B C#7 D°7 E#7 D#7 F#7 G#7 Cø A°7 E"},
        {"A#m", "A#m B#ø C# D#m E#7 F# G#7 A°7 B#7 A#7 C#7 D#7 Gø E°7 B"},
    };
    // Each row lists the chords of InC (or InAm, for minor keys) moved to that key, position for
    // position; the row is named after its key.
    for (const auto& row : major)
        QTest::newRow(row[0]) << row[0] << u8(row[1]);
    for (const auto& row : minor)
        QTest::newRow(row[0]) << row[0] << u8(row[1]);
}

void TestChart::keySpellsEveryChord()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // parseKey must accept every row's key.
    const Key k = *parseKey(key);
    const QStringList from = u8(k.minor ? InAm : InC).split(u' ');
    const QStringList want = expected.split(u' ');
    QCOMPARE(want.size(), from.size());
    // `up` is the move from C, or from A for a minor key, to the key's tonic, in 0..11. For Gm, (7
    // - 9 + 12) % 12 = 10, since A up ten semitones is G.
    const int up = (tonicPitch(k) - (k.minor ? 9 : 0) + 12) % 12;
    // The notes a signature holds, by key: Cb in six flats or more, Fb in seven,
    // E# in six sharps or more, B# in seven.
    const QStringList withCb{"Gb", "Cb", "Ebm", "Abm"}, withFb{"Cb", "Abm"};
    const QStringList withEs{"F#", "C#", "D#m", "A#m"}, withBs{"C#", "A#m"};
    for (qsizetype i = 0; i < from.size(); ++i) {
        const QString& w = want[i];
        // The names: the same whichever way the chord was written before and
        // whichever way it went, up or down.
        for (const QString& written : {from[i], transposeChord(from[i], 0, Accidentals::Flats),
                                       transposeChord(from[i], 0, Accidentals::Sharps)})
            for (int n : {up, up - 12})
                QVERIFY2(transposeChord(written, n, k) == w,
                         qPrintable(QStringLiteral("%1 by %2 in %3: %4, not %5")
                                        .arg(written).arg(n).arg(key, transposeChord(written, n, k), w)));
        // The pitches, counted apart from the program.
        QCOMPARE(rootPitch(w), (rootPitch(from[i]) + up) % 12);
        // No double sharps or flats, and Cb, Fb, E# and B# only in the keys listed above.
        QVERIFY2(!w.contains(QStringLiteral("##")) && !w.contains(QStringLiteral("bb")), qPrintable(w));
        QVERIFY2(!w.startsWith(QStringLiteral("Cb")) || withCb.contains(key), qPrintable(w));
        QVERIFY2(!w.startsWith(QStringLiteral("Fb")) || withFb.contains(key), qPrintable(w));
        QVERIFY2(!w.startsWith(QStringLiteral("E#")) || withEs.contains(key), qPrintable(w));
        QVERIFY2(!w.startsWith(QStringLiteral("B#")) || withBs.contains(key), qPrintable(w));
    }
    // A sheet of them, recorded in the key it starts from, records the key reached.
    Sheet s;
    s.at(0, 0) = measure(1, {from.first()});
    s.key = parseKey(k.minor ? "Am" : "C");
    // Moved by `up` in key k, a sheet recorded in C, or in A minor, records k.
    const Sheet moved = transposed(s, up, k);
    QCOMPARE(moved.at(0, 0)->chords, QStringList{want.first()});
    QVERIFY(moved.key == k);
}

void TestChart::slashBassesByTheirChord()
{
    // A slash bass is written by its place in the chord: the third of E7 is G#,
    // even in keys of flats; solfège and signs as the name wrote them.
    const struct {
        const char* chord;
        int semitones;
        const char* key;
        const char* expected;
    } cases[] = {
        {"E7/G#", 0, "C", "E7/G#"},      {"E7/G#", 3, "Eb", "G7/B"},     {"D7/F#", 3, "F", "F7/A"},
        {"Am/G", 1, "Bbm", "Bbm/Ab"},    {"C/E", 6, "F#", "F#/A#"},      {"C/E", 6, "Gb", "Gb/Bb"},
        {"G7/F", 5, "F", "C7/Bb"},       {"Fm/Ab", 4, "A", "Am/C"},      {"A7/C#", -7, "Dm", "D7/F#"},
        {"Sol7/Si", 2, "D", "La7/Do#"},  {"E♭7/G", 1, "E", "E7/G♯"},
    };
    // Each case moves chord and bass together in the key given, with solfège read.
    for (const auto& c : cases)
        QCOMPARE(transposeChord(u8(c.chord), c.semitones, *parseKey(c.key), Reading::LettersAndSolfege), u8(c.expected));
}

void TestChart::keyFromTheChords_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("expected");
    // Real tunes, some leaving the home key for a while; the expected name is what keyFromChords
    // must give.
    QTest::newRow("Autumn Leaves, relative major all through") << u8(testing::autumnLeaves) << "Gm";
    QTest::newRow("All the Things You Are, through four keys")
        << "| Fm7 | Bbm7 | Eb7 | AbM7 | DbM7 | G7 | CM7 | CM7 |\n"
           "| Cm7 | Fm7 | Bb7 | EbM7 | AbM7 | D7 | GM7 | GM7 |\n"
           "| Am7 | D7 | GM7 | GM7 | F#m7b5 | B7 | EM7 | C7+ |\n"
           "| Fm7 | Bbm7 | Eb7 | AbM7 | DbM7 | Dbm7 | Cm7 | Bdim7 |\n"
           "| Bbm7 | Eb7 | AbM7 | Gm7b5 . C7 . |" << "Ab";
    QTest::newRow("Blue Bossa, a bar in D flat")
        << "| Cm7 | Cm7 | Fm7 | Fm7 | Dm7b5 | G7 | Cm7 | Cm7 |\n"
           "| Ebm7 | Ab7 | DbM7 | DbM7 | Dm7b5 | G7 | Cm7 | Dm7b5 . G7 . |" << "Cm";
    QTest::newRow("Les feuilles mortes in E minor")
        << "| Am7 | D7 | GM7 | CM7 | F#m7b5 | B7 | Em | % |\n"
           "| Am7 | D7 | GM7 | CM7 | F#m7b5 | B7 | Em | % |\n"
           "| F#m7b5 | B7 | Em | % | Am7 | D7 | GM7 | % |\n"
           "| F#m7b5 | B7b9 | Em7 . A7 . | Dm7 . G7 . | CM7 | F#m7b5 . B7 . | Em | N.C. |" << "Em";
    QTest::newRow("Sous le ciel de Paris, a waltz in F")
        << "| F | F | Gm7 | C7 | Gm7 | C7 | F | F |\n"
           "| Cm7 | F7 | Bb | Bbm6 | F | D7 | Gm7 . C7 . | F |" << "F";
    QTest::newRow("a blues in F")
        << "| F7 | Bb7 | F7 | F7 | Bb7 | Bb7 | F7 | D7 |\n| Gm7 | C7 | F7 . D7 . | Gm7 . C7 . |" << "F";
    QTest::newRow("a minor blues")
        << "| Cm7 | Fm7 | Cm7 | Cm7 | Fm7 | Fm7 | Cm7 | Cm7 |\n| Ab7 | G7 | Cm7 | G7 |" << "Cm";
    QTest::newRow("Summertime")
        << "| Am6 . E7 . | Am6 | Am6 . E7 . | Am6 | Dm6 | Dm6 | E7 | E7 |\n"
           "| Am6 . E7 . | Am6 | C . G7 . | C . E7 . | Am6 . Dm6 . | Am6 . E7 . | Am6 | E7 |" << "Am";
    QTest::newRow("a tune ending on V7, the turnaround of rhythm changes")
        << "| BbM7 . G7 . | Cm7 . F7 . | BbM7 . G7 . | Cm7 . F7 . |\n"
           "| Fm7 . Bb7 . | EbM7 . Ab7 . | BbM7 . G7 . | Cm7 . F7 . |" << "Bb";
    QTest::newRow("a modal vamp, D Dorian a semitone up and back")
        << "| Dm7 | Dm7 | Dm7 | Dm7 | Ebm7 | Ebm7 | Dm7 | Dm7 |" << "Dm";
}

void TestChart::keyFromTheChords()
{
    QFETCH(QString, grid);
    QFETCH(QString, expected);
    const Sheet s = read(grid);
    const Key want = *parseKey(expected);
    QCOMPARE(keyName(*keyFromChords(s)), expected);
    QVERIFY(keyOf(s) == want);
    // The same tune in any other key is found in that key: nothing but the
    // chords' functions decides.
    for (int n = 1; n < 12; ++n) {
        const std::optional<Key> moved = keyFromChords(transposed(s, n, Accidentals::Flats));
        QVERIFY(moved);
        QCOMPARE(tonicPitch(*moved), (tonicPitch(want) + n) % 12);
        QCOMPARE(moved->minor, want.minor);
    }
    // A key the song records is its key, whatever the chords say.
    Sheet recorded = s;
    // A recorded key overrides whatever the chords suggest.
    recorded.key = parseKey("E");
    QVERIFY(keyOf(recorded) == parseKey("E"));
}

void TestChart::keyReadAndWritten()
{
    // {key} read, written as keyName() names it, and read back: every key.
    for (bool minor : {false, true})
        for (int f = -7; f <= 7; ++f) {
            Sheet s;
            s.at(0, 0) = measure(1, {"C"});
            s.key = keyOfFifths(f, minor);
            const QString text = writeGrid(s);
            // The {key} line uses keyName's spelling.
            QVERIFY2(text.contains(QStringLiteral("{key: %1}").arg(keyName(*s.key))), qPrintable(text));
            const QString fault = readsBack(s);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    // A {key} directive is read when present; without one, the sheet records no key.
    QVERIFY(read(QStringLiteral("{key: Bb}\n| F7 | Bb |")).key == parseKey("Bb"));
    QVERIFY(read(QStringLiteral("{key: F#m}\n| C#7 | F#m |")).key == parseKey("F#m"));
    QVERIFY(!read(QStringLiteral("| F7 | Bb |")).key);
    // No {key} is written for a key found from the chords.
    QVERIFY(!writeGrid(read(QStringLiteral("| F7 | Bb |"))).contains(QStringLiteral("{key")));
    const Result<Sheet> bad = readGrid(QStringLiteral("{key: H}\n| C |"));
    // A key that cannot be read makes the whole text refused, with {key} named in the message.
    QVERIFY(!bad);
    QVERIFY2(bad.error().message.contains(QStringLiteral("{key}")), qPrintable(bad.error().message));
}

// QTEST_MAIN creates the application object that the form in testing::Fixture needs.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
