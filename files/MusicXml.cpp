/*
 * Turns a chord sheet into a MusicXML 4.0 partwise score: one part of slash notes under chord
 * symbols, and it also reports what that score cannot keep. writtenCells picks the cells to write.
 * Score builds one Bar per cell, and spanEndings marks where voltas begin and end. write() then
 * emits the header, the part list and one measure per bar, each with its barlines, attributes,
 * first-measure tempo, signs, chords and notes. meterOf reads the time signature, metronome number
 * and words from the tempo field. musicXmlLosses lists picture-only cells and chord names that
 * become plain text.
 */
#include "files/MusicXml.h"
#include "chart/Key.h"
#include "files/ChordSymbol.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>

namespace files {

namespace {

// Divisions of a quarter note: every template's share of a measure in any time
// signature with a beat type up to 16 is a whole number of them.
constexpr int Divisions = 48;

// A note length in divisions, where a quarter is 48: a whole note is 192 and a dotted breve is
// 576.
struct NoteValue {
    int duration;
    const char* type;
    bool dotted;
};
// Longest first: a chord's time is written with the fewest notes.
constexpr NoteValue noteValues[] = {
    {576, "breve", true}, {384, "breve", false}, {288, "whole", true}, {192, "whole", false},
    {144, "half", true},  {96, "half", false},   {72, "quarter", true}, {48, "quarter", false},
    {36, "eighth", true}, {24, "eighth", false}, {18, "16th", true},   {12, "16th", false},
    {9, "32nd", true},    {6, "32nd", false},    {3, "64th", false},
};

// Cells are numbered row by row from 0; the text shows the line and measure from 1.
QString cellName(int cell)
{
    return QStringLiteral("ligne %1 mesure %2").arg(cell / chart::Columns + 1).arg(cell % chart::Columns + 1);
}

// What the score cannot write as a chord symbol: names with no note for a root.
// Empty slots show nothing and "N.C." is silence.
bool unreadable(const QString& name)
{
    // These are the names that musicXmlLosses reports and that harmony writes as words.
    return !name.isEmpty() && !isNoChord(name) && !chordSymbol(name);
}

// `text` with what XML 1.0 cannot hold (control characters but tab and line
// breaks, unpaired surrogates, U+FFFE and U+FFFF) replaced by U+FFFD: a writer
// given one of those would stop, leaving the file cut short.
QString xmlText(const QString& text)
{
    QString out = text;
    // A valid high-low surrogate pair is stepped over as one character. A surrogate without its
    // partner fails the range test below and is replaced.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < out.size() && QChar::isLowSurrogate(out[i + 1].unicode())) {
            ++i;
            continue;
        }
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
        if (!allowed)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

QString str(int n)
{
    return QString::number(n);
}

// One per written cell, in sheet order; `measure` points into the sheet's cells, so the sheet must
// outlive the Score.
struct Bar {
    const chart::Measure* measure = nullptr;   // none for an empty or picture-only cell
    chart::Marks marks;
    bool newLine = false;                      // the first measure of a sheet line
    int endingStarts = 0;                      // the volta that starts here
    int endingEnds = 0;                        // the volta that ends here
    bool endingStops = false;                  // at a repeat bar: a closed bracket
    // Template 0 for a cell without a measure, which content writes as a whole-measure rest.
    int templ() const { return measure ? measure->templ : 0; }
};

// The voltas' spans: each from its measure to the first end repeat bar, or else
// to the measure before whatever opens another part (a volta, a start repeat, a
// double bar, a new sheet line) or ends one (a right double bar).
void spanEndings(std::vector<Bar>& bars)
{
    // Example: bar 3 has volta 1 and bar 4 has volta 2. At k = 3 the next bar opens a volta, so
    // volta 1 ends at bar 3. It stops there only if bar 3's right edge is a repeat; otherwise it
    // is left open.
    for (size_t i = 0; i < bars.size(); ++i) {
        const int v = bars[i].marks.volta;
        if (!v)
            continue;
        bars[i].endingStarts = v;
        for (size_t k = i; k < bars.size(); ++k) {
            const chart::Marks& m = bars[k].marks;
            const chart::Marks* next = k + 1 < bars.size() ? &bars[k + 1].marks : nullptr;
            const bool closes = m.right == chart::Edge::Repeat;
            // A part opens after the last bar, at a new sheet line, at the next volta, or at any
            // left edge on the next bar.
            const bool opens = !next || bars[k + 1].newLine || next->volta || next->left != chart::Edge::None;
            if (closes || m.right == chart::Edge::Double || opens) {
                bars[k].endingEnds = v;
                bars[k].endingStops = closes;
                break;
            }
        }
    }
}

class Score {
public:
    // `line` starts at -1 so that the first bar always begins a line.
    Score(const chart::Sheet& sheet, const QList<int>& pictureOnly, std::optional<KeySignature> key)
        : sheet_(sheet), key_(key), meter_(meterOf(sheet.header.tempo))
    {
        int line = -1;
        for (int cell : writtenCells(sheet, pictureOnly)) {
            Bar b;
            if (const std::optional<chart::Measure>& m = sheet.cells[size_t(cell)]) {
                b.measure = &*m;
                b.marks = chart::marksOf(*m);
            }
            b.newLine = cell / chart::Columns != line;
            line = cell / chart::Columns;
            bars_.push_back(b);
        }
        spanEndings(bars_);
        // A measure's length in divisions: 4/4 gives 192, 3/4 gives 144, 6/8 gives 48*4*6/8 = 144,
        // and 5/16 gives 60.
        length_ = Divisions * 4 * meter_.beats / meter_.beatType;
    }

    // `w_` points at this local writer only while write runs, and every other writing method uses
    // it, so they may be called only from here.
    QByteArray write()
    {
        QByteArray out;
        QXmlStreamWriter w(&out);
        w_ = &w;
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        w.writeStartDocument();
        w.writeDTD(QStringLiteral("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                                  "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
        w.writeStartElement(QStringLiteral("score-partwise"));
        w.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
        const chart::Header& h = sheet_.header;
        // The work block appears only with a title, but identification is always written for its
        // software entry.
        if (h.title) {
            w.writeStartElement(QStringLiteral("work"));
            w.writeTextElement(QStringLiteral("work-title"), xmlText(*h.title));
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("identification"));
        if (h.author) {
            w.writeStartElement(QStringLiteral("creator"));
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("composer"));
            w.writeCharacters(xmlText(*h.author));
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("encoding"));
        w.writeTextElement(QStringLiteral("software"), QStringLiteral("Harmobloc"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("part-list"));
        w.writeStartElement(QStringLiteral("score-part"));
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
        w.writeTextElement(QStringLiteral("part-name"), QStringLiteral("Accords"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("part"));
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("P1"));
        // Measure numbers run from 1 in bar order, whatever cells were skipped.
        for (size_t i = 0; i < bars_.size(); ++i)
            measure(i);
        // A sheet with nothing on it is still a score: one empty measure.
        if (bars_.empty()) {
            // This bar has no measure and no marks, so it comes out as a plain whole-measure rest.
            bars_.push_back(Bar{});
            measure(0);
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }

private:
    // The left barline and the directions come before the notes so that they sit at the measure's
    // start. The right barline comes last. The first measure gets no new-system print, since it
    // starts the score anyway.
    void measure(size_t i)
    {
        QXmlStreamWriter& w = *w_;
        const Bar& b = bars_[i];
        w.writeStartElement(QStringLiteral("measure"));
        w.writeAttribute(QStringLiteral("number"), str(int(i) + 1));
        if (i > 0 && b.newLine) {
            w.writeEmptyElement(QStringLiteral("print"));
            w.writeAttribute(QStringLiteral("new-system"), QStringLiteral("yes"));
        }
        barline(true, b.marks.left, b.endingStarts, false);
        attributes(i);
        if (i == 0)
            tempo();
        signs(b.marks);
        content(i);
        barline(false, b.marks.right, b.endingEnds, b.endingStops);
        w.writeEndElement();
    }

    // A measure's bar on one side: its style, the volta that starts (on the
    // left) or ends (on the right) there, and the repeat sign.
    void barline(bool left, chart::Edge edge, int volta, bool voltaStops)
    {
        // A plain edge without a volta needs no barline element.
        if (edge == chart::Edge::None && !volta)
            return;
        QXmlStreamWriter& w = *w_;
        w.writeStartElement(QStringLiteral("barline"));
        w.writeAttribute(QStringLiteral("location"), left ? QStringLiteral("left") : QStringLiteral("right"));
        const char* repeat = left ? "heavy-light" : "light-heavy";
        w.writeTextElement(QStringLiteral("bar-style"), QString::fromLatin1(edge == chart::Edge::Repeat   ? repeat
                                                                            : edge == chart::Edge::Double ? "light-light"
                                                                                                          : "regular"));
        if (volta) {
            w.writeStartElement(QStringLiteral("ending"));
            w.writeAttribute(QStringLiteral("number"), str(volta));
            // On the right, a bracket closed by a repeat bar stops; any other end is left open.
            w.writeAttribute(QStringLiteral("type"), left ? QStringLiteral("start")
                                                     : voltaStops ? QStringLiteral("stop")
                                                                  : QStringLiteral("discontinue"));
            // Only the starting side shows the volta's text, such as "1.".
            if (left)
                w.writeCharacters(str(volta) + u'.');
            w.writeEndElement();
        }
        if (edge == chart::Edge::Repeat) {
            w.writeEmptyElement(QStringLiteral("repeat"));
            w.writeAttribute(QStringLiteral("direction"), left ? QStringLiteral("forward") : QStringLiteral("backward"));
        }
        w.writeEndElement();
    }

    // Attributes appear on the first measure and wherever a run of template 6 starts or ends. For
    // templates 2, 6, 6, 1 that is bars 0, 1 (start) and 3 (stop), but not bar 2.
    void attributes(size_t i)
    {
        const bool first = i == 0;
        const bool repeats = bars_[i].templ() == 6;
        const bool repeated = i > 0 && bars_[i - 1].templ() == 6;
        if (!first && repeats == repeated)
            return;
        QXmlStreamWriter& w = *w_;
        w.writeStartElement(QStringLiteral("attributes"));
        if (first) {
            w.writeTextElement(QStringLiteral("divisions"), str(Divisions));
            if (key_) {
                w.writeStartElement(QStringLiteral("key"));
                w.writeTextElement(QStringLiteral("fifths"), str(key_->fifths));
                w.writeTextElement(QStringLiteral("mode"), key_->minor ? QStringLiteral("minor") : QStringLiteral("major"));
                w.writeEndElement();
            }
            w.writeStartElement(QStringLiteral("time"));
            w.writeTextElement(QStringLiteral("beats"), str(meter_.beats));
            w.writeTextElement(QStringLiteral("beat-type"), str(meter_.beatType));
            w.writeEndElement();
            w.writeStartElement(QStringLiteral("clef"));
            w.writeTextElement(QStringLiteral("sign"), QStringLiteral("G"));
            w.writeTextElement(QStringLiteral("line"), QStringLiteral("2"));
            w.writeEndElement();
        }
        if (repeats != repeated) {
            // "%" measures show the repeat sign from the first of a run up to the
            // measure after its last.
            w.writeStartElement(QStringLiteral("measure-style"));
            w.writeStartElement(QStringLiteral("measure-repeat"));
            w.writeAttribute(QStringLiteral("type"), repeats ? QStringLiteral("start") : QStringLiteral("stop"));
            // The start's text is the number of measures repeated: one.
            if (repeats)
                w.writeCharacters(QStringLiteral("1"));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    void tempo()
    {
        // Nothing is written when there is neither a number nor words.
        if (!meter_.perMinute && meter_.words.isEmpty())
            return;
        QXmlStreamWriter& w = *w_;
        w.writeStartElement(QStringLiteral("direction"));
        w.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        if (!meter_.words.isEmpty()) {
            w.writeStartElement(QStringLiteral("direction-type"));
            w.writeTextElement(QStringLiteral("words"), xmlText(meter_.words));
            w.writeEndElement();
        }
        if (meter_.perMinute) {
            // The number counts the time signature's beats; a player's tempo, quarters.
            const int unit = meter_.beatType == 2 || meter_.beatType == 8 ? meter_.beatType : 4;
            w.writeStartElement(QStringLiteral("direction-type"));
            w.writeStartElement(QStringLiteral("metronome"));
            w.writeTextElement(QStringLiteral("beat-unit"), QString::fromLatin1(unit == 2   ? "half"
                                                                                : unit == 8 ? "eighth"
                                                                                            : "quarter"));
            w.writeTextElement(QStringLiteral("per-minute"), str(*meter_.perMinute));
            w.writeEndElement();
            w.writeEndElement();
            w.writeEmptyElement(QStringLiteral("sound"));
            w.writeAttribute(QStringLiteral("tempo"), QString::number(*meter_.perMinute * 4.0 / unit, 'g', 6));
        }
        w.writeEndElement();
    }

    // `sound` is both the attribute's name and its value, as in segno="segno".
    void direction(const std::function<void()>& type, const char* sound = nullptr)
    {
        QXmlStreamWriter& w = *w_;
        w.writeStartElement(QStringLiteral("direction"));
        w.writeAttribute(QStringLiteral("placement"), QStringLiteral("above"));
        w.writeStartElement(QStringLiteral("direction-type"));
        type();
        w.writeEndElement();
        if (sound) {
            w.writeEmptyElement(QStringLiteral("sound"));
            w.writeAttribute(QString::fromLatin1(sound), QString::fromLatin1(sound));
        }
        w.writeEndElement();
    }

    void words(const QString& text)
    {
        direction([&] { w_->writeTextElement(QStringLiteral("words"), xmlText(text)); });
    }

    // A measure's label, then its signs as the sheet shows them. A short word
    // names a part of the song ("A", "B2", "Pont"): a rehearsal mark; longer
    // texts are words above the staff.
    void signs(const chart::Marks& m)
    {
        QXmlStreamWriter& w = *w_;
        // A label of at most 4 characters with no space becomes a rehearsal mark: "Pont" is one,
        // while "Refrain" becomes words.
        if (m.label.size() <= 4 && !m.label.contains(u' ') && !m.label.isEmpty())
            direction([&] { w.writeTextElement(QStringLiteral("rehearsal"), xmlText(m.label)); });
        else if (!m.label.isEmpty())
            words(m.label);
        if (m.intro)
            words(QStringLiteral("INTRO"));
        if (m.segno)
            direction([&] { w.writeEmptyElement(QStringLiteral("segno")); }, "segno");
        if (m.coda)
            direction([&] { w.writeEmptyElement(QStringLiteral("coda")); }, "coda");
        if (m.fin)
            words(QStringLiteral("FIN"));
    }

    void content(size_t i)
    {
        const chart::Measure* m = bars_[i].measure;
        const int t = bars_[i].templ();
        // Templates 1 to 5 give one chord per share of the measure. For example, template 3 in 4/4
        // gives quarters 2, 1, 1, so notes of 96, 48 and 48. A missing chord reads as an empty
        // name, which writes no harmony.
        if (t >= 1 && t <= 5) {
            const QList<int> quarters = quartersOf(t);
            for (qsizetype k = 0; k < quarters.size(); ++k) {
                harmony(m->chords.value(k));
                notes(quarters[k] * length_ / 4);
            }
        } else if (t == 6) {
            // The music a repeat sign stands for is written out under it: the
            // rhythm of the measure repeated, without its chords again.
            size_t from = i;
            // This walks back to the first bar of the run. If the run starts at bar 0, the source
            // is template 6 itself and the measure gets a rest.
            while (from > 0 && bars_[from].templ() == 6)
                --from;
            const int source = bars_[from].templ();
            if (source >= 1 && source <= 5)
                for (int q : quartersOf(source))
                    notes(q * length_ / 4);
            else
                wholeRest();
        } else {
            // Any other template, including 0 for an empty cell, is a whole-measure rest; template
            // 7 also carries "N.C.".
            if (t == 7)
                noChord(QStringLiteral("N.C."));
            wholeRest();
        }
    }

    void noChord(const QString& text)
    {
        QXmlStreamWriter& w = *w_;
        // A harmony needs a root, so a C is written with empty display text, while the kind "none"
        // shows the given name.
        w.writeStartElement(QStringLiteral("harmony"));
        w.writeStartElement(QStringLiteral("root"));
        w.writeStartElement(QStringLiteral("root-step"));
        w.writeAttribute(QStringLiteral("text"), QString());
        w.writeCharacters(QStringLiteral("C"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("kind"));
        w.writeAttribute(QStringLiteral("text"), xmlText(text));
        w.writeCharacters(QStringLiteral("none"));
        w.writeEndElement();
        w.writeEndElement();
    }

    void harmony(const QString& name)
    {
        // No-chord names are written through noChord with their own spelling.
        if (isNoChord(name))
            return noChord(name);
        const std::optional<ChordSymbol> c = chordSymbol(name);
        if (!c) {
            // Names that are not chords show as words, as musicXmlLosses warns. Empty names show
            // nothing.
            if (!name.isEmpty())
                words(name);
            return;
        }
        QXmlStreamWriter& w = *w_;
        w.writeStartElement(QStringLiteral("harmony"));
        w.writeStartElement(QStringLiteral("root"));
        w.writeTextElement(QStringLiteral("root-step"), QString(QLatin1Char(c->root.step)));
        if (c->root.alter)
            w.writeTextElement(QStringLiteral("root-alter"), str(c->root.alter));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("kind"));
        w.writeAttribute(QStringLiteral("text"), xmlText(c->text));
        w.writeCharacters(c->kind);
        w.writeEndElement();
        if (c->bass) {
            w.writeStartElement(QStringLiteral("bass"));
            w.writeTextElement(QStringLiteral("bass-step"), QString(QLatin1Char(c->bass->step)));
            if (c->bass->alter)
                w.writeTextElement(QStringLiteral("bass-alter"), str(c->bass->alter));
            w.writeEndElement();
        }
        for (const Degree& d : c->degrees) {
            // The kind's text already shows the degree, as it was written.
            w.writeStartElement(QStringLiteral("degree"));
            w.writeAttribute(QStringLiteral("print-object"), QStringLiteral("no"));
            w.writeTextElement(QStringLiteral("degree-value"), str(d.value));
            w.writeTextElement(QStringLiteral("degree-alter"), str(d.alter));
            w.writeTextElement(QStringLiteral("degree-type"), d.type == Degree::Type::Add     ? QStringLiteral("add")
                                                              : d.type == Degree::Type::Alter ? QStringLiteral("alter")
                                                                                              : QStringLiteral("subtract"));
            w.writeEndElement();
        }
        w.writeEndElement();
    }

    // Slash notes on the middle line lasting `duration`, tied into one.
    void notes(int duration)
    {
        QXmlStreamWriter& w = *w_;
        std::vector<const NoteValue*> parts;
        // The loop takes the longest values first. In 3/4 a half-measure share is 72, a dotted
        // quarter; in 5/16 a whole measure is 60, a quarter tied to a 16th. Shares here are
        // multiples of 3, the smallest value, so nothing is left over.
        for (const NoteValue& v : noteValues)
            while (duration >= v.duration) {
                parts.push_back(&v);
                duration -= v.duration;
            }
        for (size_t k = 0; k < parts.size(); ++k) {
            const bool tiedBefore = k > 0;
            const bool tiedAfter = k + 1 < parts.size();
            w.writeStartElement(QStringLiteral("note"));
            w.writeStartElement(QStringLiteral("pitch"));
            w.writeTextElement(QStringLiteral("step"), QStringLiteral("B"));
            // The middle line's note as the key signature has it, so that no
            // accidental shows beside a slash.
            if (key_ && key_->fifths < 0)
                w.writeTextElement(QStringLiteral("alter"), QStringLiteral("-1"));
            w.writeTextElement(QStringLiteral("octave"), QStringLiteral("4"));
            w.writeEndElement();
            w.writeTextElement(QStringLiteral("duration"), str(parts[k]->duration));
            // A "stop" is written before a "start". The same lambda serves the sounding tie and
            // the drawn tied notation.
            auto ties = [&](const char* element) {
                for (auto [on, type] : {std::pair{tiedBefore, "stop"}, {tiedAfter, "start"}})
                    if (on) {
                        w.writeEmptyElement(QString::fromLatin1(element));
                        w.writeAttribute(QStringLiteral("type"), QString::fromLatin1(type));
                    }
            };
            ties("tie");
            w.writeTextElement(QStringLiteral("voice"), QStringLiteral("1"));
            w.writeTextElement(QStringLiteral("type"), QString::fromLatin1(parts[k]->type));
            if (parts[k]->dotted)
                w.writeEmptyElement(QStringLiteral("dot"));
            w.writeTextElement(QStringLiteral("notehead"), QStringLiteral("slash"));
            if (tiedBefore || tiedAfter) {
                w.writeStartElement(QStringLiteral("notations"));
                ties("tied");
                w.writeEndElement();
            }
            w.writeEndElement();
        }
    }

    void wholeRest()
    {
        // A measure rest lasting the whole measure, whatever the time signature.
        QXmlStreamWriter& w = *w_;
        w.writeStartElement(QStringLiteral("note"));
        w.writeEmptyElement(QStringLiteral("rest"));
        w.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
        w.writeTextElement(QStringLiteral("duration"), str(length_));
        w.writeTextElement(QStringLiteral("voice"), QStringLiteral("1"));
        w.writeEndElement();
    }

    const chart::Sheet& sheet_;
    std::optional<KeySignature> key_;
    Meter meter_;
    std::vector<Bar> bars_;
    // The constructor replaces this default with the meter's length.
    int length_ = 4 * Divisions;   // a measure, in divisions
    QXmlStreamWriter* w_ = nullptr;
};

} // namespace

std::optional<KeySignature> songKeySignature(const chart::Sheet& sheet)
{
    // Without a key found for the sheet, the score has no key signature.
    const std::optional<chart::Key> key = chart::keyOf(sheet);
    if (!key)
        return std::nullopt;
    return KeySignature{chart::fifths(*key), key->minor};
}

KeySignature keySignature(int tonic, bool minor)
{
    // The tonic is folded into 0 to 11 even when negative. A minor tonic is moved up 3 to its
    // relative major, and the major is counted in fifths. Tonic 5 major gives 35 % 12 = 11, so -1.
    // Tonic 9 minor gives major 0, so 0. A count of 6 stays sharp for major and becomes -6 for
    // minor.
    const int major = ((tonic % 12 + 12) % 12 + (minor ? 3 : 0)) % 12;
    int fifths = major * 7 % 12;
    if (fifths > 6 || (fifths == 6 && minor))
        fifths -= 12;
    return {fifths, minor};
}

Meter meterOf(const std::optional<QString>& tempoField)
{
    Meter m;
    if (!tempoField)
        return m;
    // Example: "6/8 Allegro 120" sets 6/8, leaving "Allegro 120". That gives 120 per minute and
    // keeps the words "Allegro 120", since the rest is not a bare number.
    QString rest = tempoField->trimmed();
    // The fraction must be followed by a space or the end. Beat types other than 1, 2, 4, 8 and
    // 16, or 0 beats, leave the text unread as a time signature.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2})\\s*/\\s*(\\d{1,2})(?=\\s|$)"));
    if (const QRegularExpressionMatch t = time.match(rest); t.hasMatch()) {
        const int beats = t.captured(1).toInt();
        const int type = t.captured(2).toInt();
        if (beats >= 1 && (type == 1 || type == 2 || type == 4 || type == 8 || type == 16)) {
            m.beats = beats;
            m.beatType = type;
            rest = rest.mid(t.capturedLength()).trimmed();
        }
    }
    // Only 2- or 3-digit numbers not touching a digit or a slash count, so a later fraction or a
    // year does not become a tempo.
    static const QRegularExpression number(QStringLiteral("(?<![\\d/])(\\d{2,3})(?![\\d/])"));
    if (const QRegularExpressionMatch n = number.match(rest); n.hasMatch())
        m.perMinute = n.captured(1).toInt();
    // A bare number, or one after a note and "=", says nothing the metronome mark
    // does not.
    static const QRegularExpression onlyNumber(QStringLiteral("^(?:\u2669\\s*=\\s*)?\\d{2,3}(?:\\s*bpm)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Words are kept whenever the rest is more than a number. When no number was found, the rest
    // is kept whole, and it may be empty.
    if (!onlyNumber.match(rest).hasMatch() || !m.perMinute)
        m.words = rest;
    return m;
}

QList<int> quartersOf(int t)
{
    // Each template's shares of the measure in quarters, summing to 4. Other templates have no
    // chord slots.
    switch (t) {
    case 1:
        return {4};
    case 2:
        return {2, 2};
    case 3:
        return {2, 1, 1};
    case 4:
        return {1, 1, 2};
    case 5:
        return {1, 1, 1, 1};
    default:
        return {};
    }
}

QList<int> writtenCells(const chart::Sheet& sheet, const QList<int>& pictureOnly)
{
    QList<int> cells;
    // Each line is written up to its last filled column, keeping empty cells before that. Lines
    // with nothing filled are left out entirely, and picture-only cells count as filled.
    for (int line = 0; line < chart::Lines; ++line) {
        int last = -1;
        for (int column = 0; column < chart::Columns; ++column) {
            const int cell = line * chart::Columns + column;
            if (sheet.cells[size_t(cell)] || pictureOnly.contains(cell))
                last = column;
        }
        for (int column = 0; column <= last; ++column)
            cells << line * chart::Columns + column;
    }
    return cells;
}

QString musicXmlLosses(const chart::Sheet& sheet, const QList<int>& pictureOnly)
{
    QStringList pictures;
    QStringList names;
    for (int cell : writtenCells(sheet, pictureOnly)) {
        const std::optional<chart::Measure>& m = sheet.cells[size_t(cell)];
        // A cell is reported as a picture only when it has no measure to read chords from.
        if (!m && pictureOnly.contains(cell))
            pictures << cellName(cell);
        if (m && m->templ <= 5)
            for (const QString& name : m->chords)
                if (unreadable(name) && !names.contains(name))
                    names << name;
    }
    QStringList said;
    if (!pictures.isEmpty())
        said << QStringLiteral("Les accords de ces mesures ne sont pas connus (une image seulement) : elles seront "
                               "des mesures vides dans la partition (%1).")
                    .arg(pictures.join(QStringLiteral(", ")));
    if (!names.isEmpty()) {
        QStringList quoted;
        for (const QString& n : names)
            quoted << QStringLiteral("« %1 »").arg(n);
        said << QStringLiteral("Ces noms ne se lisent pas comme des accords (ils ne commencent pas par une note) : ils "
                               "seront écrits en texte au-dessus de la portée (%1).")
                    .arg(quoted.join(QStringLiteral(", ")));
    }
    // There is one paragraph per kind of loss; the result is empty when nothing is lost.
    return said.join(u'\n');
}

QByteArray writeMusicXml(const chart::Sheet& sheet, const QList<int>& pictureOnly, std::optional<KeySignature> key)
{
    return Score(sheet, pictureOnly, key).write();
}

bool isMusicXmlFile(const QString& fileName)
{
    // The suffix is compared in lower case, so ".XML" counts too.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("musicxml") || suffix == QLatin1String("xml");
}

QString musicXmlFilter()
{
    return QStringLiteral("Partitions MusicXML (*.musicxml *.xml)");
}

QString musicXmlExportName(const QString& chosen)
{
    // "song" becomes "song.musicxml", while "a.xml" is kept as it is.
    return isMusicXmlFile(chosen) ? chosen : chosen + QStringLiteral(".musicxml");
}

} // namespace files
