// The sheet as a MusicXML score: read back measure by measure, chord by chord,
// by a reader of the test's own, by the schema's element order, and by MuseScore
// when it is installed.
#include "app/CommandLine.h"
#include "chart/Grid.h"
#include "chart/Measure.h"
#include "composer/Chords.h"
#include "files/ChordSymbol.h"
#include "files/MusicXml.h"
#include "tests/support/Scripted.h"
#include "tests/support/Songs.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>
#include <set>

using testing::Fixture;
using testing::u8;

namespace {

using testing::autumnLeaves;

// Parses a chart written as text into a sheet, reading the literal as UTF-8.
chart::Sheet grid(const char* text)
{
    return testing::gridOf(u8(text));
}

// --- A reader of what the tests look at ----------------------------------------

struct ReadHarmony {
    // The root and bass are note names: a step followed by its sharps or flats, such as "Bb" or
    // "F#".
    QString root, kind, text, bass;
    QStringList degrees;   // "9-1 add"
    int duration = 0;      // in 48ths of a quarter
};

// One measure as the tests see it, filled from the elements met between the start of one measure
// and the next.
struct ReadMeasure {
    bool newSystem = false;
    QString left, right;            // "|:", "||", ":|", or empty
    QString endingStart, endingEnd; // "1", "1 stop", "2 discontinue"
    QStringList directions;         // "rehearsal A", "words FIN", "segno", "coda", "tempo 120"
    QList<ReadHarmony> harmonies;
    int leading = 0;                // note time before the first chord
    int duration = 0;               // all the notes'
    QString repeat;                 // the measure-repeat style set here: "start", "stop"
    bool measureRest = false;
};

// The score's header values and its measures. fifths stays empty when no key element was read, and
// error holds the reader's message when the XML did not parse.
struct ReadScore {
    QString title, composer, partName;
    int beats = 0, beatType = 0;
    std::optional<int> fifths;
    QString mode;
    QList<ReadMeasure> measures;
    QString error;
};

// The alter's sign picks the sign and its size the count: ("B", "-1") gives "Bb", ("F", "1") gives
// "F#", and an empty alter reads as 0 and gives the step alone.
QString pitchText(const QString& step, const QString& alter)
{
    const int a = alter.toInt();
    return step + (a > 0 ? QString(a, u'#') : QString(-a, u'b'));
}

// Any repeat direction wins over the bar style, giving "|:" on the left and ":|" on the right.
// Otherwise only the two double-bar styles give "||", and every other style gives an empty string.
QString barText(const QString& style, const QString& repeat, bool left)
{
    if (!repeat.isEmpty())
        return left ? QStringLiteral("|:") : QStringLiteral(":|");
    if (style == QLatin1String("light-light") || style == QLatin1String("light-heavy"))
        return QStringLiteral("||");
    return QString();
}

using Elements = std::multimap<QString, QString>;

// The element `r` is at, read to its end: its text under `path` ("" for one with
// children), its attributes under "path@attribute", its children under
// "path/child".
void element(QXmlStreamReader& r, const QString& path, Elements& out)
{
    // Attributes are stored before the children, so "kind@text" sits beside "kind" in the map.
    for (const QXmlStreamAttribute& a : r.attributes())
        out.emplace(path + u'@' + a.name().toString(), a.value().toString());
    QString text;
    bool leaf = true;
    while (!r.atEnd()) {
        r.readNext();
        // Text is gathered across every character token of the element before it is trimmed.
        if (r.isCharacters())
            text += r.text();
        else if (r.isStartElement()) {
            leaf = false;
            // The recursion reads the child to its end, so on return the reader is past the child
            // and the loop goes on with the next sibling.
            element(r, path + u'/' + r.name().toString(), out);
        } else if (r.isEndElement())
            break;
    }
    // The element's own entry goes in after its children's. std::multimap keeps equal keys in
    // insertion order, so repeated children such as several degrees keep their document order.
    out.emplace(path, leaf ? text.trimmed() : QString());
}

// Everything inside the element `r` is at, by paths below it, in document order
// among the same paths.
Elements children(QXmlStreamReader& r)
{
    // Keys carry no prefix for the element itself: inside a harmony they read "kind", "kind@text"
    // or "root/root-step".
    Elements out;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            element(r, r.name().toString(), out);
        else if (r.isEndElement())
            break;
    }
    return out;
}

// Returns a value stored under the key, or an empty string when the key is absent.
QString one(const Elements& m, const QString& key)
{
    const auto it = m.find(key);
    return it == m.end() ? QString() : it->second;
}

// A single pass over start elements. Each handled element that has children is read whole by
// children(), so the scan resumes after its end.
ReadScore readScore(const QByteArray& xml)
{
    ReadScore s;
    QXmlStreamReader r(xml);
    // divisions starts at 1 and keeps the last value given by an attributes element, across
    // measures.
    int divisions = 1;
    ReadMeasure* m = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringView name = r.name();
        // Title, composer and part name are taken wherever they appear, before any measure is
        // open.
        if (name == u"work-title")
            s.title = r.readElementText();
        else if (name == u"creator" && r.attributes().value(QLatin1String("type")) == u"composer")
            s.composer = r.readElementText();
        else if (name == u"part-name")
            s.partName = r.readElementText();
        else if (name == u"measure") {
            // m is reset after every append because appending can move the list's elements, which
            // would leave an older pointer dangling. Until the first measure, m is null and every
            // other element is skipped.
            s.measures.append(ReadMeasure{});
            m = &s.measures.last();
        } else if (!m)
            continue;
        else if (name == u"print")
            m->newSystem = m->newSystem || r.attributes().value(QLatin1String("new-system")) == u"yes";
        else if (name == u"barline") {
            // A barline with no location, or with any location but left, counts as the right one.
            const bool left = r.attributes().value(QLatin1String("location")) == u"left";
            const auto c = children(r);
            (left ? m->left : m->right) = barText(one(c, "bar-style"), one(c, "repeat@direction"), left);
            // An ending of type start records its number alone; stop and discontinue record the
            // number and the type, such as "1 stop".
            if (c.count("ending@number")) {
                const QString type = one(c, "ending@type");
                if (type == u"start")
                    m->endingStart = one(c, "ending@number");
                else
                    m->endingEnd = one(c, "ending@number") + u' ' + type;
            }
        } else if (name == u"attributes") {
            const auto c = children(r);
            // The durations that follow are scaled by this value, so it must come before the notes
            // of its measure.
            if (c.count("divisions"))
                divisions = one(c, "divisions").toInt();
            if (c.count("key/fifths")) {
                s.fifths = one(c, "key/fifths").toInt();
                s.mode = one(c, "key/mode");
            }
            if (c.count("time/beats")) {
                s.beats = one(c, "time/beats").toInt();
                s.beatType = one(c, "time/beat-type").toInt();
            }
            // The measure-repeat type goes to the measure in which the style element stands.
            if (c.count("measure-style/measure-repeat@type"))
                m->repeat = one(c, "measure-style/measure-repeat@type");
        } else if (name == u"direction") {
            const auto c = children(r);
            // The map is walked in key order, so within one direction element rehearsal comes
            // before words and the tempo comes last; separate direction elements keep document
            // order. mid(15) drops the "direction-type/" prefix.
            for (const auto& [key, value] : c) {
                if (key == u"direction-type/rehearsal" || key == u"direction-type/words")
                    m->directions << key.mid(15) + u' ' + value;
                else if (key == u"direction-type/segno" || key == u"direction-type/coda")
                    m->directions << key.mid(15);
                else if (key == u"sound@tempo")
                    m->directions << QStringLiteral("tempo ") + value;
            }
        } else if (name == u"harmony") {
            const auto c = children(r);
            ReadHarmony h;
            h.root = pitchText(one(c, "root/root-step"), one(c, "root/root-alter"));
            h.kind = one(c, "kind");
            h.text = one(c, "kind@text");
            if (c.count("bass/bass-step"))
                h.bass = pitchText(one(c, "bass/bass-step"), one(c, "bass/bass-alter"));
            // Degrees in their order: each one's three values come in a row.
            QStringList values, alters, types;
            for (const auto& [key, value] : c) {
                if (key == u"degree/degree-value")
                    values << value;
                else if (key == u"degree/degree-alter")
                    alters << value;
                else if (key == u"degree/degree-type")
                    types << value;
            }
            // A degree with no alter or type gets an empty string for it, through value().
            for (qsizetype k = 0; k < values.size(); ++k)
                h.degrees << values[k] + alters.value(k) + u' ' + types.value(k);
            m->harmonies << h;
        } else if (name == u"note") {
            const auto c = children(r);
            // Chord notes after the first, and grace notes, are skipped, so each point in time is
            // counted once.
            if (c.count("chord") || c.count("grace"))
                continue;
            // Durations become 48ths of a quarter: with divisions 4, a quarter written as 4 gives
            // 4 * 48 / 4 = 48, and a half gives 96.
            const int d = one(c, "duration").toInt() * 48 / divisions;
            m->duration += d;
            m->measureRest = m->measureRest || one(c, "rest@measure") == u"yes";
            // Note time before the first harmony is leading time. After that it goes to the latest
            // harmony, so a harmony lasts until the next one starts.
            if (m->harmonies.isEmpty())
                m->leading += d;
            else
                m->harmonies.last().duration += d;
        }
    }
    // A parse error is kept along with whatever was read before it.
    if (r.hasError())
        s.error = r.errorString();
    return s;
}

// Gives "root[/bass] kind[(degrees)] quarters": a harmony lasting 96 reads "2", and one lasting 72
// reads "1.5".
QString describe(const ReadHarmony& h)
{
    QString s = h.root + (h.bass.isEmpty() ? QString() : u'/' + h.bass) + u' ' + h.kind;
    if (!h.degrees.isEmpty())
        s += u'(' + h.degrees.join(u',') + u')';
    return s + u' ' + QString::number(h.duration / 48.0);
}

// The chords of one measure, in their order, joined by " | ".
QString describeChords(const ReadMeasure& m)
{
    QStringList chords;
    for (const ReadHarmony& h : m.harmonies)
        chords << describe(h);
    return chords.join(QStringLiteral(" | "));
}

// The bars, voltas and signs of a measure: "|: [1 ... 1 stop] :| rehearsal A".
QString describeMarks(const ReadMeasure& m)
{
    // The words come in a fixed order: "/" for a new system, the left bar, "[1" for an ending's
    // start, the directions, "%" with the measure-repeat type, "1 stop]" for an ending's end, then
    // the right bar.
    QStringList words;
    if (m.newSystem)
        words << QStringLiteral("/");
    if (!m.left.isEmpty())
        words << m.left;
    if (!m.endingStart.isEmpty())
        words << u'[' + m.endingStart;
    words << m.directions;
    if (!m.repeat.isEmpty())
        words << QStringLiteral("%") + m.repeat;
    if (!m.endingEnd.isEmpty())
        words << m.endingEnd + u']';
    if (!m.right.isEmpty())
        words << m.right;
    return words.join(u' ');
}

// --- The schema's order of elements, for what the writer writes ----------------

struct Sequence {
    // A parent element and the children it may hold, in the order the schema requires.
    const char* parent;
    std::vector<const char*> children;   // in the order the schema asks for
};
// Only the parents listed here have their children's names and order checked; the children of any
// other element are let through.
const Sequence sequences[] = {
    {"score-partwise", {"work", "movement-number", "movement-title", "identification", "defaults", "credit",
                        "part-list", "part"}},
    {"work", {"work-number", "work-title", "opus"}},
    {"identification", {"creator", "rights", "encoding", "source", "relation", "miscellaneous"}},
    {"score-part", {"identification", "part-link", "part-name", "part-name-display", "part-abbreviation"}},
    {"attributes", {"footnote", "level", "divisions", "key", "time", "staves", "part-symbol", "instruments", "clef",
                    "staff-details", "transpose", "for-part", "directive", "measure-style"}},
    {"key", {"cancel", "fifths", "mode", "key-octave"}},
    {"time", {"beats", "beat-type", "interchangeable"}},
    {"clef", {"sign", "line", "clef-octave-change"}},
    {"barline", {"bar-style", "footnote", "level", "wavy-line", "segno", "coda", "fermata", "ending", "repeat"}},
    {"direction", {"direction-type", "offset", "footnote", "level", "voice", "staff", "sound", "listening"}},
    {"metronome", {"beat-unit", "beat-unit-dot", "per-minute"}},
    {"harmony", {"root", "kind", "inversion", "bass", "degree", "frame", "offset", "footnote", "level", "staff"}},
    {"root", {"root-step", "root-alter"}},
    {"bass", {"bass-separator", "bass-step", "bass-alter"}},
    {"degree", {"degree-value", "degree-alter", "degree-type"}},
    {"note", {"grace", "cue", "chord", "pitch", "unpitched", "rest", "duration", "tie", "instrument", "footnote", "level",
              "voice", "type", "dot", "accidental", "time-modification", "stem", "notehead", "notehead-text", "staff",
              "beam", "notations", "lyric", "play", "listen"}},
    {"pitch", {"step", "alter", "octave"}},
    {"notations", {"footnote", "level", "tied", "slur", "tuplet", "glissando", "slide", "ornaments", "technical",
                   "articulations", "dynamics", "fermata", "arpeggiate", "non-arpeggiate", "accidental-mark", "other-notation"}},
};
// The only elements a measure may hold directly.
const std::set<QString> measureChildren = {"note", "backup", "forward", "direction", "attributes", "harmony",
                                           "figured-bass", "print", "sound", "listening", "barline", "grouping",
                                           "link", "bookmark"};
// The values a harmony's kind may take.
const std::set<QString> kinds = {
    "major", "minor", "augmented", "diminished", "dominant", "major-seventh", "minor-seventh",
    "diminished-seventh", "augmented-seventh", "half-diminished", "major-minor", "major-sixth", "minor-sixth",
    "dominant-ninth", "major-ninth", "minor-ninth", "dominant-11th", "major-11th", "minor-11th", "dominant-13th",
    "major-13th", "minor-13th", "suspended-second", "suspended-fourth", "Neapolitan", "Italian", "French",
    "German", "pedal", "power", "Tristan", "other", "none"};
// The values a note's type may take.
const std::set<QString> noteTypes = {"breve", "whole", "half", "quarter", "eighth", "16th", "32nd", "64th"};

// What breaks the schema's order or vocabulary for the elements the writer
// writes, and measures whose notes do not fill their time signature.
QStringList structureFaults(const QByteArray& xml)
{
    QStringList faults;
    QXmlStreamReader r(xml);
    // An open element, and the index in its sequence of the latest child seen, which is -1 before
    // any child.
    struct Open {
        QString name;
        int lastIndex = -1;
    };
    QList<Open> stack;
    // measureLength and filled are in divisions, the unit of the duration elements.
    int divisions = 0, measureLength = 0, filled = 0;
    bool sawDoctype = false;
    while (!r.atEnd()) {
        r.readNext();
        // Only the document type declaration's text is checked, for the partwise MusicXML 4.0
        // name.
        if (r.tokenType() == QXmlStreamReader::DTD)
            sawDoctype = r.text().contains(u"MusicXML 4.0 Partwise");
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            // Any root element other than score-partwise is a fault.
            if (stack.isEmpty() && name != u"score-partwise")
                faults << QStringLiteral("root element %1").arg(name);
            if (!stack.isEmpty()) {
                Open& parent = stack.last();
                if (parent.name == u"measure" && !measureChildren.count(name))
                    faults << QStringLiteral("measure holds %1").arg(name);
                for (const Sequence& s : sequences) {
                    if (parent.name != QLatin1String(s.parent))
                        continue;
                    const auto it = std::find_if(s.children.begin(), s.children.end(),
                                                 [&](const char* c) { return name == QLatin1String(c); });
                    // A child that is not in its parent's sequence is a fault. One whose index is
                    // below the latest child's is out of order, while an equal index lets a child
                    // repeat, as several degrees do.
                    if (it == s.children.end()) {
                        faults << QStringLiteral("%1 holds %2").arg(parent.name, name);
                    } else {
                        const int index = int(it - s.children.begin());
                        if (index < parent.lastIndex)
                            faults << QStringLiteral("%1: %2 out of order").arg(parent.name, name);
                        parent.lastIndex = index;
                    }
                }
            }
            // Each measure must carry a number attribute, and its filled time starts again from
            // zero.
            if (name == u"measure") {
                if (r.attributes().value(QLatin1String("number")).isEmpty())
                    faults << QStringLiteral("a measure without a number");
                filled = 0;
            }
            // The element is pushed with lastIndex -1, since none of its own children has been
            // seen yet.
            stack.append({name});
            // These leaf elements are read with readElementText, which consumes their end tag. So
            // they are popped at once and never reach the end-element branch.
            if (name == u"kind" || name == u"type" || name == u"divisions" || name == u"beats" || name == u"beat-type"
                || name == u"duration") {
                const QString text = r.readElementText();
                stack.removeLast();
                if (name == u"kind" && !kinds.count(text))
                    faults << QStringLiteral("kind %1").arg(text);
                if (name == u"type" && !noteTypes.count(text))
                    faults << QStringLiteral("note type %1").arg(text);
                if (name == u"divisions")
                    divisions = text.toInt();
                if (name == u"beats")
                    measureLength = text.toInt();
                // The time signature becomes a length in divisions: beats * 4 * divisions /
                // beat-type, so 3/4 with divisions 4 gives 3 * 4 * 4 / 4 = 12. divisions must come
                // first, which the attributes sequence also requires.
                if (name == u"beat-type" && text.toInt() > 0)
                    measureLength = measureLength * 4 * divisions / text.toInt();
                // After the pop, the top of the stack is the duration's parent, so only note
                // durations count, not those of backup or forward.
                if (name == u"duration" && stack.last().name == u"note")
                    filled += text.toInt();
            }
        } else if (r.isEndElement()) {
            const Open closed = stack.takeLast();
            // Every measure must fill the length of the latest time signature exactly.
            if (closed.name == u"measure" && filled != measureLength)
                faults << QStringLiteral("a measure filled to %1 of %2").arg(filled).arg(measureLength);
            // kind has index 1 in the harmony sequence, so a harmony that had no child, or whose
            // last child came before kind, has no kind.
            if (closed.name == u"harmony" && closed.lastIndex < 1)
                faults << QStringLiteral("a harmony without its kind");
        }
    }
    if (r.hasError())
        faults << r.errorString();
    // A file without that doctype is faulted as well.
    if (!sawDoctype)
        faults << QStringLiteral("no MusicXML 4.0 partwise doctype");
    return faults;
}

// A sheet with one filled cell, at column 0 and row 0, holding the given template and chords.
// tempo fills the header field that gives both the time signature and the tempo text.
chart::Sheet oneMeasure(int templ, const QStringList& chords, const std::optional<QString>& tempo = {})
{
    chart::Sheet s;
    s.at(0, 0) = chart::Measure{templ, chords, {}};
    s.header.tempo = tempo;
    return s;
}

// The path of the mscore3 executable, or an empty string when it is not on the search path.
QString mscore()
{
    return QStandardPaths::findExecutable(QStringLiteral("mscore3"));
}

} // namespace

// The tests write sheets with files::writeMusicXml and read the bytes back with the reader above.
class TestMusicXml : public QObject {
    Q_OBJECT
private slots:
    void autumnLeavesReadsBackMeasureByMeasure();
    void chordKinds_data();
    void chordKinds();
    void everyPaletteChordHasItsKind();
    void timeSignatureAndTempo_data();
    void timeSignatureAndTempo();
    void keySignatures_data();
    void keySignatures();
    void voltasEndWhereTheirPartEnds();
    void lossesAreNamed();
    void textsXmlCannotHoldAreReplaced();
    void randomSheetsReadBack();
    void exportFromTheWindow();
    void commandLineWritesTheScore();
    void museScoreReadsTheSameChords();
};

// Every chord, bar, volta and sign of a whole song, read back where the sheet has them.
void TestMusicXml::autumnLeavesReadsBackMeasureByMeasure()
{
    const chart::Sheet sheet = grid(autumnLeaves);
    const QByteArray xml = files::writeMusicXml(sheet, {});
    // Every written score is first checked against the element order and vocabulary, and the list
    // of faults is printed on failure.
    QVERIFY2(structureFaults(xml).isEmpty(), qPrintable(structureFaults(xml).join(u'\n')));
    const ReadScore s = readScore(xml);
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(s.title, QStringLiteral("Autumn Leaves"));
    QCOMPARE(s.composer, QStringLiteral("J. Kosma"));
    QCOMPARE(s.partName, QStringLiteral("Accords"));
    // Beats and beat type are compared as a pair through a QPoint.
    QCOMPARE(QPoint(s.beats, s.beatType), QPoint(4, 4));
    // Written without a key signature argument, the score has no key element.
    QVERIFY(!s.fifths);

    // Each row gives one measure's chords as describe() puts them and its marks as describeMarks()
    // puts them. The twelfth measure holds a repeat sign and no chord.
    const char* const expected[][2] = {
        {"C minor-seventh 4", "|: tempo 120 rehearsal A"},
        {"F dominant 4", ""},
        {"Bb major-seventh 4", ""},
        {"Eb major-seventh 4", ""},
        {"A half-diminished 4", ""},
        {"D dominant 4", ""},
        {"G minor 4", "[1"},
        {"G dominant 4", "1 stop] :|"},
        {"A half-diminished 4", "/ || rehearsal B"},
        {"D dominant 4", ""},
        {"G minor 4", ""},
        {"", "%start"},
        {"C minor-seventh 4", "%stop"},
        {"F dominant 4", ""},
        {"Bb major-seventh 4", ""},
        {"Eb major-seventh 4", "||"},
        {"A half-diminished 4", "/ words FIN"},
        {"D dominant 4", ""},
        {"G minor-seventh 2 | C dominant 2", ""},
        {"F minor-seventh 2 | Bb dominant 2", ""},
        {"Eb major-seventh 4", ""},
        {"A half-diminished 2 | D dominant 2", ""},
        {"G minor 4", ""},
        {"C none 4", "||"},
    };
    QCOMPARE(s.measures.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < s.measures.size(); ++i) {
        const ReadMeasure& m = s.measures[i];
        const QByteArray where = "measure " + QByteArray::number(i + 1);
        QVERIFY2(describeChords(m) == QLatin1String(expected[i][0]), where + ": " + describeChords(m).toUtf8());
        QVERIFY2(describeMarks(m) == QLatin1String(expected[i][1]), where + ": " + describeMarks(m).toUtf8());
        // Every measure is in 4/4, so its notes add up to 4 * 48.
        QVERIFY2(m.duration == 4 * 48, where);
    }
    // The repeat sign stands over the repeated measure's rhythm; silence is a rest.
    QCOMPARE(s.measures[11].leading, 4 * 48);
    QVERIFY(!s.measures[11].measureRest);
    QVERIFY(s.measures[23].measureRest);
    QCOMPARE(s.measures[23].harmonies[0].text, QStringLiteral("N.C."));
    // Kinds keep their names as written.
    QCOMPARE(s.measures[4].harmonies[0].text, u8("Ø"));
    QCOMPARE(s.measures[15].harmonies[0].text, u8("Δ"));
}

void TestMusicXml::chordKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");   // as describe() says it, "" for no chord symbol
    // The name serves both as the row's tag and as its data.
    const auto row = [](const char* name, const char* expected) {
        QTest::newRow(name) << u8(name) << u8(expected);
    };
    row("C", "C major 4");
    row("F#m", "F# minor 4");
    row("Bb7", "Bb dominant 4");
    row("E♭Δ", "Eb major-seventh 4");
    row("Dmaj7", "D major-seventh 4");
    row("Am7b5", "A half-diminished 4");
    row("BØ", "B half-diminished 4");
    row("C#°7", "C# diminished-seventh 4");
    row("Ebm(maj7)", "Eb major-minor 4");
    row("G7#5", "G augmented-seventh 4");
    // A degree reads as value, alter and type: 6/9 adds a 9 with no alter, giving "90 add", b9
    // gives "9-1 add" and #11 gives "111 add".
    row("C6/9", "C major-sixth(90 add) 4");
    row("G7b9", "G dominant(9-1 add) 4");
    row("F7#11", "F dominant(111 add) 4");
    row("Cadd9", "C major(90 add) 4");
    row("Cm(add9)", "C minor(90 add) 4");
    row("Faug", "F augmented 4");
    row("Fadd9", "F major(90 add) 4");
    row("E7#9", "E dominant(91 add) 4");
    // On a dominant, a flatted fifth alters the 5 rather than adding one, and with a 13 the b9 is
    // an alteration too.
    row("A7b5", "A dominant(5-1 alter) 4");
    row("C9#11", "C dominant-ninth(111 add) 4");
    row("Bb13b9", "Bb dominant-13th(9-1 alter) 4");
    row("C7(b9,#11)", "C dominant(9-1 add,111 add) 4");
    row("Cmaj7#11", "C major-seventh(111 add) 4");
    row("E7sus4", "E suspended-fourth(70 add) 4");
    row("D9sus", "D suspended-fourth(70 add,90 add) 4");
    row("C5", "C power 4");
    row("C7no3", "C dominant(30 subtract) 4");
    row("D/F#", "D/F# major 4");
    row("Gm7/F", "G/F minor-seventh 4");
    row("C6/9/E", "C/E major-sixth(90 add) 4");
    row("Ab/Bb", "Ab/Bb major 4");
    // Latin note names map to letters: Do to C, Ré to D, Sib to Bb, and Sol/Si to G over B.
    row("Do7", "C dominant 4");
    row("Rém7", "D minor-seventh 4");
    row("Sib", "Bb major 4");
    row("Sol/Si", "G/B major 4");
    row("Fa#m", "F# minor 4");
    row("C7alt", "C other 4");
    // No chord is written as root C with kind none.
    row("N.C.", "C none 4");
    // H7 and % do not read as chords, so no harmony is written for them.
    row("H7", "");
    row("%", "");
}

// A chord symbol for each name, its kind as written kept in the kind's text.
void TestMusicXml::chordKinds()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The chord stands alone in a measure of template 1, so it lasts all four quarters.
    const QByteArray xml = files::writeMusicXml(oneMeasure(1, {name}), {});
    QVERIFY2(structureFaults(xml).isEmpty(), qPrintable(structureFaults(xml).join(u'\n')));
    const ReadScore s = readScore(xml);
    QCOMPARE(s.measures.size(), 1);
    const ReadMeasure& m = s.measures[0];
    QCOMPARE(describeChords(m), expected);
    if (expected.isEmpty()) {
        // No chord: the name as text over the notes.
        QCOMPARE(m.directions, QStringList{QStringLiteral("words ") + name});
        QCOMPARE(m.leading, 4 * 48);
        return;
    }
}

// The palette's 216 chords, each with its family's kind and its root.
void TestMusicXml::everyPaletteChordHasItsKind()
{
    // One kind per family, in the order of chords::table(); any degrees a family needs are in
    // parentheses, as describe() prints them.
    const char* const familyKinds[chords::Families] = {
        "major", "major-sixth(90 add)", "minor", "dominant-ninth", "minor-sixth", "minor-ninth", "power",
        "dominant-11th", "major-sixth", "dominant-13th", "dominant", "suspended-second", "minor-seventh",
        "suspended-fourth", "suspended-fourth(70 add)", "augmented", "major-seventh", "diminished"};
    const QStringList names = chords::table();
    chart::Sheet sheet;
    QStringList expected;
    for (int k = 0; k < names.size(); ++k) {
        // Four chords go to a cell, each cell a measure of template 5, so every chord lasts one
        // quarter and reads with duration 1.
        const int cell = k / 4;
        if (!sheet.cells[size_t(cell)])
            sheet.cells[size_t(cell)] = chart::Measure{5, {}, {}};
        sheet.cells[size_t(cell)]->chords << names[k];
        // The root is the first letter, plus a sharp when one follows it.
        const QString root = names[k].left(names[k].size() > 1 && names[k][1] == u'#' ? 2 : 1);
        // The names run family by family, so k / chords::Roots picks the family.
        expected << root + u' ' + QLatin1String(familyKinds[k / chords::Roots]) + QStringLiteral(" 1");
    }
    const QByteArray xml = files::writeMusicXml(sheet, {});
    QVERIFY2(structureFaults(xml).isEmpty(), qPrintable(structureFaults(xml).join(u'\n')));
    QStringList read;
    for (const ReadMeasure& m : readScore(xml).measures)
        for (const ReadHarmony& h : m.harmonies)
            read << describe(h);
    QCOMPARE(read, expected);
}

void TestMusicXml::timeSignatureAndTempo_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QPoint>("time");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("chords");   // a measure of template 3
    // Template 3 gives a half and two quarters in 4/4.
    QTest::newRow("none") << QString() << QPoint(4, 4) << "" << "C major 2 | F major 1 | G major 1";
    QTest::newRow("time and tempo") << "4/4 120" << QPoint(4, 4) << "tempo 120"
                                    << "C major 2 | F major 1 | G major 1";
    QTest::newRow("tempo alone") << "96" << QPoint(4, 4) << "tempo 96" << "C major 2 | F major 1 | G major 1";
    // Chord lengths are shares of the measure: in 3/4, half of three quarters is 1.5 and a quarter
    // of it is 0.75. 6/8 is also three quarters long.
    QTest::newRow("waltz") << "3/4 Valse 180" << QPoint(3, 4) << "words Valse 180 tempo 180"
                           << "C major 1.5 | F major 0.75 | G major 0.75";
    QTest::newRow("cut time") << "2/2" << QPoint(2, 2) << "" << "C major 2 | F major 1 | G major 1";
    QTest::newRow("six eight") << "6/8 60" << QPoint(6, 8) << "tempo 30"
                               << "C major 1.5 | F major 0.75 | G major 0.75";
    QTest::newRow("words alone") << "Swing" << QPoint(4, 4) << "words Swing" << "C major 2 | F major 1 | G major 1";
    // A time signature that is not accepted leaves 4/4, and the whole field still stands as words,
    // with its tempo.
    QTest::newRow("no time") << "4/3 100" << QPoint(4, 4) << "words 4/3 100 tempo 100"
                             << "C major 2 | F major 1 | G major 1";
}

// The header's field gives the time signature, the tempo a player takes, and its
// words; each chord lasts its share of the measure.
void TestMusicXml::timeSignatureAndTempo()
{
    QFETCH(QString, field);
    QFETCH(QPoint, time);
    QFETCH(QString, marks);
    QFETCH(QString, chords);
    // Only a null field leaves the header's tempo unset.
    const std::optional<QString> tempo = field.isNull() ? std::nullopt : std::optional(field);
    const QByteArray xml = files::writeMusicXml(oneMeasure(3, {"C", "F", "G"}, tempo), {});
    QVERIFY2(structureFaults(xml).isEmpty(), qPrintable(structureFaults(xml).join(u'\n')));
    const ReadScore s = readScore(xml);
    QCOMPARE(QPoint(s.beats, s.beatType), time);
    QCOMPARE(describeMarks(s.measures[0]), marks);
    QCOMPARE(describeChords(s.measures[0]), chords);
}

void TestMusicXml::keySignatures_data()
{
    // tonic counts semitones above C, and fifths counts sharps as positive and flats as negative:
    // G (7) has 1 and Bb (10) has -2.
    QTest::addColumn<int>("tonic");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<int>("fifths");
    QTest::newRow("C") << 0 << false << 0;
    QTest::newRow("G") << 7 << false << 1;
    QTest::newRow("F") << 5 << false << -1;
    QTest::newRow("Bb") << 10 << false << -2;
    QTest::newRow("E") << 4 << false << 4;
    QTest::newRow("Db") << 1 << false << -5;
    QTest::newRow("F#") << 6 << false << 6;
    // A minor key shares its relative major's signature: A minor has 0 and C# minor has 4.
    QTest::newRow("Am") << 9 << true << 0;
    QTest::newRow("Dm") << 2 << true << -1;
    QTest::newRow("Gm") << 7 << true << -2;
    QTest::newRow("C#m") << 1 << true << 4;
    QTest::newRow("Ebm") << 3 << true << -6;
    QTest::newRow("Bbm") << 10 << true << -5;
}

void TestMusicXml::keySignatures()
{
    QFETCH(int, tonic);
    QFETCH(bool, minor);
    QFETCH(int, fifths);
    const files::KeySignature key = files::keySignature(tonic, minor);
    // The writer's third argument puts fifths and the mode word into the key element.
    QCOMPARE(key, (files::KeySignature{fifths, minor}));
    const ReadScore s = readScore(files::writeMusicXml(oneMeasure(1, {"C"}), {}, key));
    QCOMPARE(s.fifths, std::optional(fifths));
    QCOMPARE(s.mode, minor ? QStringLiteral("minor") : QStringLiteral("major"));
}

// A volta runs to its end repeat bar, or to what starts the next part.
void TestMusicXml::voltasEndWhereTheirPartEnds()
{
    // The second and third lines, set apart by blank lines, each start with a volta.
    const chart::Sheet sheet = grid("|: C . . . |1 D . . . | E . . . :|2 F . . . | G . . . |: A . . . :|\n\n"
                                    "|1 C . . . | D . . . ||\n\n|2 E . . . | F . . . |");
    const ReadScore s = readScore(files::writeMusicXml(sheet, {}));
    QStringList marks;
    for (const ReadMeasure& m : s.measures)
        marks << describeMarks(m);
    // Volta 2 from F ends at G because A opens a new repeat. A volta that ends with no end-repeat
    // bar closes as discontinue, as the two on the later lines do.
    QCOMPARE(marks, (QStringList{"|:", "[1", "1 stop] :|", "[2", "2 discontinue]", "|: :|", "/ [1", "1 discontinue] ||",
                                 "/ [2", "2 discontinue]"}));
}

// Cells known only as a picture, and names that are no chords, are named before
// the file is written; the picture cells become empty measures.
void TestMusicXml::lossesAreNamed()
{
    // Template 2 holds two chords of half a measure each. H7 is no chord, while Do reads as C.
    chart::Sheet sheet = oneMeasure(2, {"H7", "C"});
    sheet.at(3, 0) = chart::Measure{1, {"Do"}, {}};
    QCOMPARE(files::musicXmlLosses(sheet, {}),
             u8("Ces noms ne se lisent pas comme des accords (ils ne commencent pas par une note) : ils seront écrits "
                "en texte au-dessus de la portée (« H7 »)."));
    const QString both = files::musicXmlLosses(sheet, {2, 9});
    QVERIFY2(both.contains(u8("(ligne 1 mesure 3, ligne 2 mesure 2)")), qPrintable(both));
    // N.C., an empty name and ordinary chords lose nothing.
    QVERIFY(files::musicXmlLosses(oneMeasure(5, {"N.C.", "", "C", "G"}), {}).isEmpty());

    const ReadScore s = readScore(files::writeMusicXml(sheet, {2, 9}));
    QCOMPARE(s.measures.size(), 6);   // four on the first line, two on the second
    // The first line is written up to cell 3; cell 1 is empty and cell 2 is a picture, and both
    // become rests with no chord.
    QVERIFY(s.measures[1].measureRest && s.measures[1].harmonies.isEmpty());
    QVERIFY(s.measures[2].measureRest && s.measures[2].harmonies.isEmpty());
    QCOMPARE(describeChords(s.measures[3]), QStringLiteral("C major 4"));
    // The second line starts at cell 8, which is empty, with a new system; cell 9 is the picture.
    QVERIFY(s.measures[4].newSystem && s.measures[4].measureRest);
    QVERIFY(s.measures[5].measureRest && !s.measures[5].newSystem);
    QCOMPARE(describeChords(s.measures[0]), QStringLiteral("C major 2"));
    // The half taken by H7 becomes leading time before the C.
    QCOMPARE(s.measures[0].leading, 2 * 48);
}

// Characters XML cannot hold, in any text of the sheet, stand replaced: the file
// is whole and reads.
void TestMusicXml::textsXmlCannotHoldAreReplaced()
{
    // The bad characters sit in chord names (a control character and a lone surrogate), in the
    // header texts (control characters and U+FFFF), in the tempo and in a label.
    chart::Sheet sheet = oneMeasure(2, {u8("C\x01"), QStringLiteral("F") + QChar(0xD800)});
    sheet.header.title = u8("Été\x02");
    sheet.header.author = QStringLiteral("Moi") + QChar(0xFFFF);
    sheet.header.tempo = u8("4/4 Lent\x1F 60");
    chart::Measure labelled{1, {u8("N.C.")}, {}};
    chart::Marks marks;
    marks.label = u8("B\x7F\x03");
    chart::layMarks(labelled, marks);
    sheet.at(1, 0) = labelled;
    const QByteArray xml = files::writeMusicXml(sheet, {});
    QVERIFY2(structureFaults(xml).isEmpty(), qPrintable(structureFaults(xml).join(u'\n')));
    const ReadScore s = readScore(xml);
    // Each such character reads back as U+FFFD.
    QCOMPARE(s.title, u8("Été\uFFFD"));
    QCOMPARE(s.composer, u8("Moi\uFFFD"));
    QCOMPARE(s.measures.size(), 2);
    // A chord name holding such a character still gets a harmony, of kind other.
    QCOMPARE(describeChords(s.measures[0]), QStringLiteral("C other 2 | F other 2"));
    QCOMPARE(s.measures[0].harmonies[0].text, u8("\uFFFD"));
    QCOMPARE(s.measures[0].directions, QStringList{u8("words Lent\uFFFD 60")} + QStringList{QStringLiteral("tempo 60")});
    // DEL is allowed in XML 1.0 and stays; only the control character after it is replaced.
    QCOMPARE(s.measures[1].directions, QStringList{u8("rehearsal B\x7F\uFFFD")});
}

// Random sheets: every recorded chord comes back with its root, kind, bass and
// time, in its measure; every bar, volta and sign where the sheet has it.
void TestMusicXml::randomSheetsReadBack()
{
    // A fixed seed makes every round repeat exactly, and the round number is in every failure
    // message.
    QRandomGenerator random(26);
    // The suffixes include names that are no chords and names with characters XML cannot hold; the
    // roots include Latin names and H.
    const QStringList suffixes = {"",     "m",   "7",  "m7", "M7",   u8("Δ"), "m7b5", u8("ø"), "dim", "dim7", "aug",
                                  "6",    "m6",  "9",  "m9", "11",   "13",    "sus2", "sus4",  "7sus4", "6/9", "5",
                                  "7b9",  "7#11", "add9", "13b9", "mMaj7", "7#5", "M9",   "xyz",
                                  "7\x01", QString(QChar(0xDC00)), "m\t"};
    const QStringList roots = {"C", "D", "E", "F", "G", "A", "B", "Bb", "Eb", "F#", "C#", "Ab", "Sol", "Do", "Si", "H"};
    const QStringList meters = {"4/4", "3/4", "6/8", "2/2", "5/4", "12/8", "7/8"};
    for (int round = 0; round < 200; ++round) {
        chart::Sheet sheet;
        QList<int> pictures;
        const QString meter = meters[random.bounded(int(meters.size()))];
        sheet.header.tempo = meter;
        const int lines = 1 + random.bounded(3);
        for (int cell = 0; cell < lines * chart::Columns; ++cell) {
            // Out of twelve draws: 0 leaves the cell empty, 1 makes it a picture, 2 to 8 pick a
            // template from 1 to 5, 9 gives template 6, 10 template 7 and 11 template 1.
            const int what = random.bounded(12);
            if (what == 0)
                continue;
            if (what == 1) {
                pictures << cell;
                continue;
            }
            chart::Measure m;
            m.templ = what <= 8 ? 1 + random.bounded(5) : what == 9 ? 6 : what == 10 ? 7 : 1;
            // slotCount gives the number of chords the template holds.
            for (int k = 0; k < chart::slotCount(m.templ); ++k) {
                QString name = roots[random.bounded(int(roots.size()))] + suffixes[random.bounded(int(suffixes.size()))];
                if (random.bounded(4) == 0)
                    name += u'/' + roots[random.bounded(int(roots.size()))];
                m.chords << name;
            }
            chart::Marks marks;
            marks.left = chart::Edge(random.bounded(3));
            marks.right = chart::Edge(random.bounded(3));
            marks.volta = random.bounded(4) == 0 ? 1 + random.bounded(2) : 0;
            marks.segno = random.bounded(8) == 0;
            marks.coda = random.bounded(8) == 0;
            marks.fin = random.bounded(8) == 0;
            marks.intro = random.bounded(8) == 0;
            if (random.bounded(6) == 0)
                marks.label = random.bounded(2) ? QStringLiteral("A%1").arg(cell) : QStringLiteral("Solo %1").arg(cell);
            chart::layMarks(m, marks);
            sheet.cells[size_t(cell)] = m;
        }
        const files::Meter meterRead = files::meterOf(sheet.header.tempo);
        // The measure length in 48ths of a quarter: 6/8 gives 48 * 4 * 6 / 8 = 144, and 7/8 gives
        // 168.
        const int length = 48 * 4 * meterRead.beats / meterRead.beatType;
        const QByteArray xml = files::writeMusicXml(sheet, pictures);
        const QByteArray seed = "round " + QByteArray::number(round);
        const QStringList faults = structureFaults(xml);
        QVERIFY2(faults.isEmpty(), seed + ": " + faults.join(u'\n').toUtf8());
        const ReadScore s = readScore(xml);
        // writtenCells lists, in order, the cells that become measures, and the reader's measures
        // are matched to it index by index.
        const QList<int> cells = files::writtenCells(sheet, pictures);
        // At least one measure is written, even for a sheet with nothing in it.
        QVERIFY2(s.measures.size() == std::max<qsizetype>(cells.size(), 1), seed);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const ReadMeasure& read = s.measures[i];
            const std::optional<chart::Measure>& m = sheet.cells[size_t(cells[i])];
            const QByteArray where = seed + ", measure " + QByteArray::number(i + 1);
            QVERIFY2(read.duration == length, where);
            // Each written line after the first starts a new system, and a line's first cell is a
            // multiple of chart::Columns.
            QVERIFY2(read.newSystem == (i > 0 && cells[i] % chart::Columns == 0), where);
            // The chords the sheet has there; a name written as text adds its
            // time to the chord before it, or to the time before the first.
            ReadMeasure expected;
            if (m && m->templ <= 5) {
                // quartersOf gives each chord's length in quarters of a 4/4 measure. Scaled to the
                // meter, 2 quarters in 3/4 give 2 * 144 / 4 = 72.
                const QList<int> quarters = files::quartersOf(m->templ);
                auto note = [](const files::NoteName& n) {
                    return QString(QLatin1Char(n.step)) + (n.alter > 0 ? "#" : n.alter < 0 ? "b" : "");
                };
                for (qsizetype k = 0; k < m->chords.size(); ++k) {
                    const std::optional<files::ChordSymbol> c = files::chordSymbol(m->chords[k]);
                    const int d = quarters[k] * length / 4;
                    if (!c) {
                        (expected.harmonies.isEmpty() ? expected.leading : expected.harmonies.last().duration) += d;
                        continue;
                    }
                    // The expected harmony takes its root, kind, text, bass and degrees from
                    // files::chordSymbol's reading of the name.
                    ReadHarmony h{note(c->root), c->kind, c->text, c->bass ? note(*c->bass) : QString(), {}, d};
                    for (const files::Degree& g : c->degrees)
                        h.degrees << QString::number(g.value) + QString::number(g.alter) + u' '
                                + (g.type == files::Degree::Type::Add ? "add" : g.type == files::Degree::Type::Alter ? "alter" : "subtract");
                    expected.harmonies << h;
                }
            } else if (m && m->templ == 7) {
                // Template 7 is written as one no-chord symbol for the whole measure: "C none"
                // with the text N.C.
                expected.harmonies << ReadHarmony{"C", "none", "N.C.", {}, {}, length};
            } else if (!m) {
                // An empty cell is a measure of silence, all of it leading time.
                expected.leading = length;
            }
            // For template 6 the leading time is not checked.
            QVERIFY2(read.leading == expected.leading || (m && m->templ == 6), where);
            QVERIFY2(describeChords(read) == describeChords(expected),
                     where + ": " + describeChords(read).toUtf8() + " / " + describeChords(expected).toUtf8());
            // A repeat sign stands over its measure's rhythm: notes, or a rest for silence.
            qsizetype from = i;
            // A repeat sign takes its rhythm from the measure it repeats, so the loop walks back
            // over consecutive template-6 cells to the first that is not one.
            while (from > 0 && sheet.cells[size_t(cells[from])] && sheet.cells[size_t(cells[from])]->templ == 6)
                --from;
            const std::optional<chart::Measure>& source = sheet.cells[size_t(cells[from])];
            // The measure is a whole-measure rest when that source is empty or has template 6 or
            // 7.
            QVERIFY2(read.measureRest == (!source || source->templ >= 6), where);
            const chart::Marks marks = m ? chart::marksOf(*m) : chart::Marks{};
            // Repeat edges map to "|:" or ":|", Double edges to "||", and anything else to
            // nothing.
            const QString left = marks.left == chart::Edge::Repeat ? "|:" : marks.left == chart::Edge::Double ? "||" : "";
            const QString right = marks.right == chart::Edge::Repeat ? ":|" : marks.right == chart::Edge::Double ? "||" : "";
            QVERIFY2(read.left == left && read.right == right, where);
            QVERIFY2(read.endingStart == (marks.volta ? QString::number(marks.volta) : QString()), where);
            // A label with a space is written as words; any other label becomes a rehearsal mark.
            const QString label = (marks.label.contains(u' ') ? QStringLiteral("words ") : QStringLiteral("rehearsal "))
                + marks.label;
            for (auto [on, text] : {std::pair{!marks.label.isEmpty(), label},
                                    {marks.segno, QStringLiteral("segno")}, {marks.coda, QStringLiteral("coda")},
                                    {marks.fin, QStringLiteral("words FIN")}, {marks.intro, QStringLiteral("words INTRO")}})
                QVERIFY2(read.directions.contains(text) == on, where + ": " + text.toUtf8());
        }
    }
}

// "Exporter en MusicXML…" from the sheet's menu and its keys: the losses said
// first, then the file written where the save dialog says.
void TestMusicXml::exportFromTheWindow()
{
    // The working folder is temporary. The fixture's dialogs record errors, questions, messages
    // and save dialogs, and hand out the answers and file names set here.
    testing::TemporaryWorkingFolder folder;
    Fixture f({QCoreApplication::applicationDirPath()});
    TForm1& w = *f.form;
    testing::activate(f);
    QAction* action = w.action("ExportMusicXml");
    QCOMPARE(action->text().section(u'\t', 0, 0), u8("Exporter en MusicXML…"));
    // Nothing recorded: nothing to export, and no dialog.
    f.key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(f.dialogs.saveDialogs, 0);
    f.dialogs.errors.clear();

    const QImage blank = testing::parts(w).Vu->image().copy();
    // The song is stamped on the sheet, then cell (2, 3) gets a picture taken from another cell,
    // so that cell is known only as a picture.
    w.stampSheet(grid(autumnLeaves), blank, document::typedGridStep(), false);
    const QImage other = testing::parts(w).Vu->image().copy(testing::cellArea(0, 0));
    w.history().put(testing::cellArea(2, 3), other, QStringLiteral("ailleurs"));
    // The user stops at the question: no dialog, no file.
    f.dialogs.answers = {ui::Answer::No};
    action->trigger();
    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY2(f.dialogs.questions[0].contains(u8("ligne 4 mesure 3")), qPrintable(f.dialogs.questions[0]));
    QCOMPARE(f.dialogs.saveDialogs, 0);

    f.dialogs.answers = {ui::Answer::Yes};
    // The name has no suffix; .musicxml is added, as the message and the file checked below show.
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("feuilles"))};
    action->trigger();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.saveSuffixes.last(), QStringLiteral("musicxml"));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(QStringLiteral("feuilles.musicxml")), qPrintable(f.dialogs.messages[0]));
    QFile file(folder.filePath(QStringLiteral("feuilles.musicxml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const ReadScore s = readScore(file.readAll());
    QCOMPARE(s.measures.size(), 27);   // three lines of eight, and the picture on the fourth
    // That picture is the 27th measure, a rest with no chord.
    QVERIFY(s.measures[26].measureRest && s.measures[26].harmonies.isEmpty());
    QCOMPARE(describeChords(s.measures[0]), QStringLiteral("C minor-seventh 4"));

    // A file that cannot be written: a French error naming it, nothing half-written.
    f.dialogs.answers = {ui::Answer::Yes};
    // The folder "absent" does not exist, so the write fails.
    f.dialogs.fileNames = {folder.filePath(QStringLiteral("absent/feuilles.musicxml"))};
    action->trigger();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors[0].contains(QStringLiteral("absent/feuilles.musicxml")), qPrintable(f.dialogs.errors[0]));
}

// harmobloc -o song.musicxml song.cho (or .xml): the same score as the window's.
void TestMusicXml::commandLineWritesTheScore()
{
    // The song is written as a .cho file in a temporary folder, then the command line runs in this
    // process.
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("feuilles.cho"));
    QFile cho(song);
    QVERIFY(cho.open(QIODevice::WriteOnly));
    cho.write(autumnLeaves);
    cho.close();
    const QStringList folders = {QCoreApplication::applicationDirPath()};
    // An output name ending in .musicxml and one ending in upper-case .XML both produce the score.
    for (const char* name : {"feuilles.musicxml", "feuilles.XML"}) {
        const QString out = dir.filePath(QLatin1String(name));
        QCOMPARE(app::runCommandLine({QStringLiteral("-o"), out, song}, folders), 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With the key the song's chords say: G minor, two flats.
        const chart::Sheet sheet = grid(autumnLeaves);
        QCOMPARE(files::songKeySignature(sheet), (files::KeySignature{-2, true}));
        // The file must equal, byte for byte, what the writer gives with the key signature the
        // song's chords imply.
        QCOMPARE(file.readAll(), files::writeMusicXml(sheet, {}, files::songKeySignature(sheet)));
    }
    QVERIFY(app::commandLineHelp().contains(QStringLiteral(".musicxml")));
}

// MuseScore opens the score and writes it back as MusicXML and PDF with the same
// chords in the same measures.
void TestMusicXml::museScoreReadsTheSameChords()
{
    const QString program = mscore();
    // The test is skipped when the program is not found.
    if (program.isEmpty())
        QSKIP("MuseScore 3 (mscore3) is not installed");
    QTemporaryDir dir;
    chart::Sheet sheet = grid(autumnLeaves);
    // A fourth line with chords of every sort, slash chords and altered ones, two
    // to four a measure.
    const QStringList more = {"C7b9", "F7#11", "Cadd9", "D/F#", "Bb13", "E7sus4", "C6/9", u8("C#°7")};
    // Pairs of chords fill the first four cells of the fourth line, two to a measure in template
    // 2; the next two cells hold three and four chords.
    for (int k = 0; k < more.size(); k += 2)
        sheet.at(k / 2, 3) = chart::Measure{2, {more[k], more[k + 1]}, {}};
    sheet.at(4, 3) = chart::Measure{3, {"Dm7", "G7", "G7/F"}, {}};
    sheet.at(5, 3) = chart::Measure{5, {"C", "Am", "Dm", "G7"}, {}};
    const QString in = dir.filePath(QStringLiteral("in.musicxml"));
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The score is written in G minor, two flats, as keySignature(7, true) gives.
    file.write(files::writeMusicXml(sheet, {}, files::keySignature(7, true)));
    file.close();
    // Our own reading of the same bytes is the reference for the comparison.
    const ReadScore ours = readScore(files::writeMusicXml(sheet, {}, files::keySignature(7, true)));

    for (const char* suffix : {"musicxml", "pdf"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display, and pointing HOME at the
        // temporary folder keeps its settings there.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), dir.path());
        p.setProcessEnvironment(env);
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(suffix));
        p.start(program, {QStringLiteral("-o"), out, in});
        // Each conversion may take up to two minutes.
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY2(QFileInfo(out).size() > 0, suffix);
    }
    // The page shows the song and its chords as text.
    if (const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext")); !pdftotext.isEmpty()) {
        // This check runs only when pdftotext is found, and reads the PDF's text from standard
        // output.
        QProcess p;
        p.start(pdftotext, {dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString page = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* text : {"Autumn Leaves", "J. Kosma", "Cm7", "F7", "D7"})
            QVERIFY2(page.contains(QLatin1String(text)), text);
    }
    QFile back(dir.filePath(QStringLiteral("out.musicxml")));
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray written = back.readAll();
    // The slashes stand on the middle line as the key signature has it.
    QVERIFY(!written.contains("<accidental"));
    const ReadScore theirs = readScore(written);
    QVERIFY2(theirs.error.isEmpty(), qPrintable(theirs.error));
    QCOMPARE(theirs.title, ours.title);
    QCOMPARE(theirs.fifths, ours.fifths);
    QCOMPARE(theirs.measures.size(), ours.measures.size());
    // Measures are compared one by one by the harmonies describe() prints, durations included.
    for (qsizetype i = 0; i < ours.measures.size(); ++i) {
        const QByteArray where = "measure " + QByteArray::number(i + 1);
        QStringList a, b;
        for (const ReadHarmony& h : ours.measures[i].harmonies)
            a << describe(h);
        for (const ReadHarmony& h : theirs.measures[i].harmonies)
            b << describe(h);
        QVERIFY2(a == b, where + ": " + a.join(", ").toUtf8() + " / " + b.join(", ").toUtf8());
    }
}

QTEST_MAIN(TestMusicXml)
#include "tst_musicxml.moc"
