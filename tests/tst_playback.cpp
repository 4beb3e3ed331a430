// The player without a window: the order of measures the signs draw, chord names
// read as notes, the tempo and beats the header gives, and the sound itself,
// rendered offline and listened to with a Goertzel filter at every note.
#include "chart/Grid.h"
#include "chart/Transpose.h"
#include "playback/Chords.h"
#include "playback/Form.h"
#include "playback/Schedule.h"
#include "playback/Synth.h"
#include "tests/support/Songs.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace playback;

namespace {

// Shorthand for the shared test helper that turns grid text into a chart::Sheet.
chart::Sheet grid(const QString& text)
{
    return testing::gridOf(text);
}

// Indexed by pitch class, with C as 0. These are the spellings that noteName prints and that the
// tests' expected strings use.
const char* const names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

QString noteName(int key)
{
    // key is a MIDI key and must not be negative, since % keeps the sign. Key 60 gives "C" and 70
    // gives "Bb".
    return QString::fromLatin1(names[key % 12]);
}

// A note name with a sharp or a flat, as the tables below spell it.
int pitchClass(const QString& name)
{
    // The other spelling of each pitch class, at the same index: Db at 1, Cb at 11, B# at 0. D, G
    // and A have no second spelling and repeat.
    static const char* const other[] = {"B#", "Db", "D", "D#", "Fb", "E#", "Gb", "G", "G#", "A", "A#", "Cb"};
    for (int i = 0; i < 12; ++i)
        if (name == QLatin1String(names[i]) || name == QLatin1String(other[i]))
            return i;
    // An unknown name gives -1, which matches no pitch class, so the comparison that uses it
    // fails.
    return -1;
}

// What the schedule plays, measure by measure, as its bass notes: "C D C D E";
// "-" for a measure with none. The count-in is left out.
QString basses(const Schedule& s)
{
    QStringList out;
    // Span 0 is the count-in, so measures start at span 1.
    for (int i = 1; i < s.spans.size(); ++i) {
        // A measure's window is one measure's length from its span's first frame. Only note-on
        // events on the Bass channel count.
        const qint64 from = s.spans[i].frame, to = from + s.measureFrames();
        QStringList notes;
        for (const Event& e : s.events)
            if (e.on && e.channel == Bass && e.frame >= from && e.frame < to)
                notes << noteName(e.key);
        // Several bass notes in one measure are joined with commas, as in "D,G".
        out << (notes.isEmpty() ? QStringLiteral("-") : notes.join(u','));
    }
    return out.join(u' ');
}

// Energy at `hz` of `n` frames of the left channel from `from`, Hann-windowed.
double goertzel(const qint16* pcm, qint64 from, int n, double hz)
{
    // w is the target frequency in radians per frame; c is the Goertzel recurrence coefficient.
    const double w = 2 * std::numbers::pi * hz / SampleRate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
        // A Hann window that reaches zero at both ends, which needs n > 1. It limits leakage from
        // neighbouring notes into the bin.
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
        // Each frame is two interleaved 16-bit samples, and the filter is fed their sum.
        const double s0 = hann * (pcm[2 * (from + i)] + pcm[2 * (from + i) + 1]) + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude at hz, taken from the last two recurrence states.
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

double keyHz(int key)
{
    // Equal temperament with key 69 at 440 Hz. Key 60 gives about 261.6 Hz, and key 57 gives 220
    // Hz.
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

double rms(const qint16* pcm, qint64 from, int n)
{
    double sum = 0;
    // Stereo, so n frames are 2 * n samples, and both channels weigh into the root mean square.
    for (int i = 0; i < 2 * n; ++i)
        sum += double(pcm[2 * from + i]) * pcm[2 * from + i];
    return std::sqrt(sum / (2 * n));
}

// The schedule of `s` rendered with the sound font the program finds.
QByteArray rendered(const Schedule& s)
{
    QString error;
    // With no sound font, loading fails and an empty array is returned; the callers then skip.
    std::unique_ptr<Synth> synth = Synth::load(&error);
    if (!synth)
        return {};
    return renderPcm(*synth, s);
}

} // namespace

class TestPlayback : public QObject {
    Q_OBJECT

private slots:
    void form_data();
    void form();
    void startsFromTheCellGiven();
    void chords_data();
    void chords();
    void transposedChordsMoveTheirNotes();
    void voicingStaysAroundMiddleC();
    void headerTempoAndBeats_data();
    void headerTempoAndBeats();
    void beatsFollowTheTemplate();
    void fourMeasuresLastFiveMeasuresOfTwoSeconds();
    void spectrumHoldsEachChord_data();
    void spectrumHoldsEachChord();
    void wavFileReadsBackAsRendered();
};

// Each row gives grid text and the bass notes of each measure played, in order. Blank lines in the
// text are empty rows, which play nothing.
void TestPlayback::form_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("played");
    QTest::newRow("no signs: reading order, empty cells passed over")
        << "| C . . . | D . . . |\n\n| E . . . |" << "C D E";
    QTest::newRow("a repeat, once") << "| C . . . |: D . . . | E . . . :| F . . . |" << "C D E D E F";
    // After D comes an end repeat with no start, so playback goes back to the first measure: C D,
    // C D, then E.
    QTest::newRow("an end repeat alone goes back to the start")
        << "| C . . . | D . . . :| E . . . |" << "C D C D E";
    QTest::newRow("two repeats in turn")
        << "|: C . . . :| D . . . |: E . . . :|" << "C C D E E";
    // The first pass takes volta 1 (D) and repeats. The second pass skips it for volta 2 (E), then
    // goes on to F.
    QTest::newRow("two voltas") << "|: C . . . |1 D . . . :|2 E . . . | F . . . |" << "C D C E F";
    QTest::newRow("four voltas")
        << "|: C . . . |1 D . . . :|2 E . . . :|3 F . . . :|4 G . . . |" << "C D C E C F C G";
    QTest::newRow("segno and coda")
        << "| C . . . |\nSegno | D . . . | E . . . |\nCoda | F . . . |\nD.S. al Coda | G . . . |\n"
           "Coda | A . . . |"
        << "C D E F G D E F A";
    // After D.S., the repeat is not taken again: D goes straight to volta 2's F, then G.
    QTest::newRow("D.S. takes the last volta and no repeat")
        << "| C . . . |\nSegno |: D . . . |1 E . . . :|2 F . . . |\nD.S. | G . . . |"
        << "C D E D F G D F G";
    QTest::newRow("FIN without a jump ends there") << "| C . . . |\nFin | D . . . | E . . . |" << "C D";
    QTest::newRow("D.C. al Fine")
        << "| C . . . |\nFin | D . . . | E . . . |\nD.C. al Fine | F . . . |" << "C D E F C D";
    QTest::newRow("% replays the measure before")
        << "| C . . . | % | D . G . | % |" << "C C D,G D,G";
    // N.C. is a measure with no bass note, shown as "-". The % after it replays that silence.
    QTest::newRow("a silent measure and a % after it") << "| C . . . | N.C. | % | D . . . |" << "C - - D";
    // A % in a slot of a measure repeats that measure's previous chord, giving two bass notes in
    // one measure.
    QTest::newRow("a slot's % repeats its chord") << "| C . % . |" << "C,C";
}

void TestPlayback::form()
{
    QFETCH(QString, text);
    QFETCH(QString, played);
    QCOMPARE(basses(schedule(grid(text))), played);
}

void TestPlayback::startsFromTheCellGiven()
{
    // Cells 0 to 2 hold C, D and E, and cell 8 holds F. The cells between are empty.
    const chart::Sheet s = grid("|: C . . . | D . . . :| E . . . |\n\n| F . . . |");
    // From the second cell: its repeat still goes back to its start bar.
    QCOMPARE(basses(schedule(s, {.fromCell = 1, .tempo = {}})), QStringLiteral("D C D E F"));
    // From an empty cell: the next recorded one.
    QCOMPARE(basses(schedule(s, {.fromCell = 4, .tempo = {}})), QStringLiteral("F"));
    // playOrder lists cell indices. From empty cell 4 the first recorded cell is 8, and past the
    // last one (9) nothing is left.
    QCOMPARE(playOrder(s, 4), QList<int>{8});
    QCOMPARE(playOrder(s, 9), QList<int>{});
}

void TestPlayback::chords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bass");
    // The notes column must list the notes in the same rising order as the parser's intervals,
    // because got and want are compared as ordered lists.
    QTest::addColumn<QString>("notes");   // from the root up, as a musician spells them
    QTest::newRow("major") << "C" << "C" << "C E G";
    QTest::newRow("minor") << "Am" << "A" << "A C E";
    QTest::newRow("minor seventh") << "Am7" << "A" << "A C E G";
    QTest::newRow("seventh") << "G7" << "G" << "G B D F";
    QTest::newRow("major seventh, M") << "FM7" << "F" << "F A C E";
    QTest::newRow("major seventh, Δ") << "EbΔ" << "Eb" << "Eb G Bb D";
    QTest::newRow("half-diminished") << "F#Ø" << "F#" << "F# A C E";
    QTest::newRow("m7b5") << "Bm7b5" << "B" << "B D F A";
    QTest::newRow("diminished seventh") << "Cdim7" << "C" << "C Eb F# A";
    QTest::newRow("diminished") << "Bdim" << "B" << "B D F";
    QTest::newRow("augmented") << "Caug" << "C" << "C E Ab";
    QTest::newRow("sus4") << "Dsus4" << "D" << "D G A";
    QTest::newRow("7sus4") << "A7sus4" << "A" << "A D E G";
    QTest::newRow("sus2") << "Dsus2" << "D" << "D E A";
    QTest::newRow("power chord") << "E5" << "E" << "E B";
    QTest::newRow("sixth") << "C6" << "C" << "C E G A";
    // "/9" names no note, so it belongs to the chord's quality and the bass stays on the root.
    QTest::newRow("6/9 is no slash bass") << "C6/9" << "C" << "C D E G A";
    QTest::newRow("ninth") << "G9" << "G" << "G A B D F";
    QTest::newRow("minor ninth") << "Dm9" << "D" << "D E F A C";
    QTest::newRow("thirteenth") << "G13" << "G" << "G A B D E F";
    QTest::newRow("altered ninth") << "E7#9" << "E" << "E G G# B D";
    QTest::newRow("flat five") << "C7b5" << "C" << "C E F# Bb";
    QTest::newRow("slash bass") << "Dm7/F" << "F" << "D F A C";
    QTest::newRow("slash with flats") << "Eb79/Bb" << "Bb" << "Eb F G Bb Db";
    QTest::newRow("sharp sign") << "F♯m" << "F#" << "F# A C#";
    QTest::newRow("minor major seventh") << "CmM7" << "C" << "C Eb G B";
}

void TestPlayback::chords()
{
    QFETCH(QString, name);
    QFETCH(QString, bass);
    QFETCH(QString, notes);
    const std::optional<ChordNotes> c = parseChord(name);
    QVERIFY(c);
    QCOMPARE(c->bass, pitchClass(bass));
    QList<int> got, want;
    // Root plus each interval, reduced to a pitch class. For Cdim7, intervals 0 3 6 9 give C Eb F#
    // A.
    for (int i : c->intervals)
        got << (c->root + i) % 12;
    for (const QString& n : notes.split(u' '))
        want << pitchClass(n);
    QCOMPARE(got, want);
}

void TestPlayback::transposedChordsMoveTheirNotes()
{
    // Any chord the palette or a musician writes, moved by transposition, sounds
    // the same chord moved: the parser and the transposer read names alike.
    const QStringList roots{"C", "C#", "Db", "D", "Eb", "E", "F", "F#", "Gb", "G", "Ab", "A", "Bb", "B"};
    const QStringList qualities{"",     "m",    "7",      "m7",   "M7",  "maj7", "Δ", "Ø",  "dim",   "dim7",
                                "aug",  "sus4", "7sus4",  "sus2", "6",   "m6",   "6/9", "9",    "m9",    "11",
                                "13",   "5",    "7b9",    "7#9",  "m7b5", "7#11", "add9", "mM7", "7alt", "+"};
    // The fixed seed makes the 2000 trials the same every run, so a failure can be repeated.
    QRandomGenerator rng(27);
    for (int trial = 0; trial < 2000; ++trial) {
        QString name = roots[rng.bounded(int(roots.size()))] + qualities[rng.bounded(int(qualities.size()))];
        // About one trial in three adds a slash bass, possibly on the root itself.
        if (rng.bounded(3) == 0)
            name += u'/' + roots[rng.bounded(int(roots.size()))];
        // bounded(-6, 7) excludes the upper bound, giving shifts from -6 to +6.
        const int by = rng.bounded(-6, 7);
        const std::optional<ChordNotes> c = parseChord(name);
        const std::optional<ChordNotes> moved = parseChord(chart::transposeChord(name, by, chart::Accidentals::Flats));
        QVERIFY2(c && moved, qPrintable(name));
        QVERIFY2(!c->intervals.isEmpty() && c->intervals.first() == 0, qPrintable(name));
        QCOMPARE(moved->intervals, c->intervals);
        // Adding 12 keeps the result non-negative: the root is at least 0 and the shift at least
        // -6.
        QCOMPARE(moved->root, (c->root + by + 12) % 12);
        QCOMPARE(moved->bass, (c->bass + by + 12) % 12);
    }
    // Names that must not parse: no-chord marks, a repeat sign, an empty cell and letters that are
    // not notes.
    for (const char* none : {"N.C.", "■", "%", "", "H7", "x"})
        QVERIFY2(!parseChord(QString::fromUtf8(none)), none);
}

void TestPlayback::voicingStaysAroundMiddleC()
{
    for (int root = 0; root < 12; ++root)
        for (const char* q : {"", "m7", "7", "M7", "9", "13", "Ø"}) {
            const QString name = noteName(root) + QString::fromUtf8(q);
            // The slash bass is a fourth above the root, so bass and root always differ.
            const ChordNotes c = *parseChord(name + u'/' + noteName(root + 5));
            const Voicing v = voice(c);
            // Keys 28 to 39 are exactly one octave, so each bass pitch class has a single key
            // there.
            QVERIFY2(v.bass >= 28 && v.bass <= 39 && v.bass % 12 == c.bass, qPrintable(name));
            // The lowest upper note lies in the octave from 54 to 65, which holds middle C, 60.
            QVERIFY2(v.keys.first() >= 54 && v.keys.first() <= 65, qPrintable(name));
            QVERIFY2(v.keys.last() - v.keys.first() < 24, qPrintable(name));
            QVERIFY2(std::is_sorted(v.keys.begin(), v.keys.end()), qPrintable(name));
            // A thirteenth has six pitch classes but at most five keys, so one is dropped. The
            // loop below allows only the fifth (interval 7) to be the one left out.
            QVERIFY2(v.keys.size() <= 5, qPrintable(name));
            // Every note sounded is the chord's, and every pitch class but perhaps
            // the fifth is sounded.
            QSet<int> sounded;
            for (int k : v.keys) {
                // Adding 120 keeps the difference positive for any key down to the root's offset,
                // so % 12 gives 0 to 11.
                QVERIFY2(c.intervals.contains((k - c.root + 120) % 12), qPrintable(name));
                sounded << (k - c.root + 120) % 12;
            }
            for (int i : c.intervals)
                QVERIFY2(sounded.contains(i) || i == 7, qPrintable(name));
        }
}

void TestPlayback::headerTempoAndBeats_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("beats");
    // Expected: 120 and 4 beats when the header gives no number or signature; tempo limited to the
    // range 40 to 300; 6/8 played as 4 beats.
    QTest::newRow("style and tempo") << "4/4 Swing 132" << 132 << 4;
    QTest::newRow("crotchet") << "♩=96" << 96 << 4;
    QTest::newRow("waltz") << "3/4 - 96" << 96 << 3;
    QTest::newRow("signature alone") << "4/4" << 120 << 4;
    QTest::newRow("no number") << "Bossa" << 120 << 4;
    QTest::newRow("too slow") << "12" << 40 << 4;
    QTest::newRow("too fast") << "2/4 480" << 300 << 2;
    QTest::newRow("compound time keeps four beats") << "6/8 60" << 60 << 4;
}

void TestPlayback::headerTempoAndBeats()
{
    QFETCH(QString, header);
    QFETCH(int, tempo);
    QFETCH(int, beats);
    chart::Sheet s = grid("| C . . . |");
    s.header.tempo = header;
    const Schedule sc = schedule(s);
    QCOMPARE(sc.tempo, tempo);
    QCOMPARE(sc.beats, beats);
    // The count-in clicks every beat.
    int clicks = 0;
    // Every percussion note-on is counted, and the count must equal the beats, so the count-in's
    // one click per beat is the only percussion.
    for (const Event& e : sc.events)
        clicks += e.on && e.channel == Percussion;
    QCOMPARE(clicks, beats);
    // The field beside the button wins.
    QCOMPARE(schedule(s, {.tempo = 200}).tempo, 200);
}

void TestPlayback::beatsFollowTheTemplate()
{
    // At 120 a beat is 22050 frames: where each chord of each template starts.
    const chart::Sheet s = grid("| C . . . | C . D . | C . D E | C D E . | C D E F |");
    const Schedule sc = schedule(s, {.tempo = 120});
    // Chord starts in beats, for templates 1 to 5 in turn. Template 3, for example, starts chords
    // on beats 0, 2 and 3.
    const QList<QList<qint64>> starts = {{0}, {0, 2}, {0, 2, 3}, {0, 1, 2}, {0, 1, 2, 3}};
    for (int m = 0; m < 5; ++m) {
        // The template is chosen by the slots that hold chords, so measure m must get template m +
        // 1.
        QCOMPARE(s.cells[size_t(m)]->templ, m + 1);
        QList<qint64> got;
        for (const Event& e : sc.events)
            if (e.on && e.channel == Bass && e.frame >= sc.spans[m + 1].frame
                && e.frame < sc.spans[m + 1].frame + sc.measureFrames())
                got << (e.frame - sc.spans[m + 1].frame) / 22050;
        QCOMPARE(got, starts[m]);
    }
    // Each note ends when the next chord begins, never after another starts on its key.
    QHash<int, int> sounding;
    for (const Event& e : sc.events) {
        // One count per channel and key; 128 keys keep the ids distinct.
        const int id = e.channel * 128 + e.key;
        sounding[id] += e.on ? 1 : -1;
        // The running count may only be 0 or 1, so a key is never struck again before it is
        // released.
        QVERIFY(sounding[id] == 0 || sounding[id] == 1);
    }
}

void TestPlayback::fourMeasuresLastFiveMeasuresOfTwoSeconds()
{
    const Schedule sc = schedule(grid("| C . . . | Am7 . . . | Dm7/F . . . | G7 . . . |"));
    QCOMPARE(sc.tempo, 120);
    const QByteArray pcm = rendered(sc);
    if (pcm.isEmpty())
        QSKIP("no General MIDI sound font installed");
    // Four bytes per frame, two channels of 16 bits. Five measures of two seconds, count-in
    // included, make about 10 seconds.
    const double seconds = double(pcm.size()) / 4 / SampleRate;
    QVERIFY2(std::abs(seconds - 10.0) < 0.5, qPrintable(QString::number(seconds)));
    QCOMPARE(sc.spans.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(sc.spans[i].frame, qint64(i) * 2 * SampleRate);
}

void TestPlayback::spectrumHoldsEachChord_data()
{
    QTest::addColumn<int>("measure");     // 1 for the first after the count-in
    QTest::addColumn<QString>("bass");    // empty: silence
    QTest::addColumn<QString>("notes");
    QTest::newRow("C") << 1 << "C" << "C E G";
    QTest::newRow("Am7") << 2 << "A" << "A C E G";
    QTest::newRow("Dm7/F") << 3 << "F" << "D F A C";
    QTest::newRow("G7") << 4 << "G" << "G B D F";
    QTest::newRow("silent") << 5 << "" << "";
    QTest::newRow("C/E") << 6 << "E" << "C E G";
    QTest::newRow("Bb7/Ab") << 7 << "Ab" << "Bb D F Ab";
    QTest::newRow("F#Ø") << 8 << "F#" << "F# A C E";
}

void TestPlayback::spectrumHoldsEachChord()
{
    QFETCH(int, measure);
    QFETCH(QString, bass);
    QFETCH(QString, notes);
    // Static, so the schedule and the costly render are made once and shared by all eight data
    // rows.
    static const Schedule sc =
        schedule(grid("| C . . . | Am7 . . . | Dm7/F . . . | G7 . . . |\n| N.C. | C/E . . . | Bb7/Ab . . . | F#Ø . . . |"));
    static const QByteArray pcm = rendered(sc);
    if (pcm.isEmpty())
        QSKIP("no General MIDI sound font installed");
    // The bytes are interleaved stereo 16-bit samples, as goertzel and rms read them.
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    // Half a second around the middle of the measure.
    const int n = SampleRate / 2;
    // Centred on the measure: a span's frame plus 44100, minus 11025, starts the half second.
    const qint64 from = sc.spans[measure].frame + sc.measureFrames() / 2 - n / 2;
    if (bass.isEmpty()) {
        const qint64 before = sc.spans[measure - 1].frame + sc.measureFrames() / 2 - n / 2;
        // A silent measure must have under 2% of the previous measure's level at the same place,
        // since release tails may still ring.
        QVERIFY2(rms(samples, from, n) < 0.02 * rms(samples, before, n),
                 qPrintable(QStringLiteral("%1 against %2").arg(rms(samples, from, n)).arg(rms(samples, before, n))));
        return;
    }
    // The bass: the strongest note of the bass's octaves.
    int loudest = 0;
    double best = 0;
    // Keys 28 to 47 cover the bass octaves that voice uses, with room above.
    for (int key = 28; key < 48; ++key)
        if (const double e = goertzel(samples, from, n, keyHz(key)); e > best) {
            best = e;
            loudest = key;
        }
    // The result is compared as a note name, so the octave found does not matter.
    QCOMPARE(noteName(loudest), bass);
    // The chord: its pitch classes are the strongest around middle C.
    // The chord: its pitch classes are the strongest around middle C. The bass's
    // own partials ring there too (the third and the fifth of its harmonic series,
    // the 5th, 10th, 3rd, 6th, 12th harmonics): those are not weighed unless they
    // are the chord's.
    QList<int> want;
    for (const QString& note : notes.split(u' '))
        want << pitchClass(note);
    const int b = pitchClass(bass);
    QList<std::pair<double, int>> chroma;
    for (int pc = 0; pc < 12; ++pc) {
        // The bass's major third and fifth are skipped unless the chord holds them. For Dm7/F, A
        // and C are wanted, so they are kept.
        if (!want.contains(pc) && (pc == (b + 4) % 12 || pc == (b + 7) % 12))
            continue;
        double e = 0;
        // The first key is 52 to 63, then each octave up to 79. Pitch class 0 gives keys 60 and
        // 72; pitch class 4 gives 52, 64 and 76. The strongest octave counts.
        for (int key = 52 + (pc + 12 - 4) % 12; key < 80; key += 12)
            e = std::max(e, goertzel(samples, from, n, keyHz(key)));
        chroma << std::pair{e, pc};
    }
    // Pairs sort by energy first, so the first want.size() entries are the loudest pitch classes.
    std::sort(chroma.begin(), chroma.end(), std::greater<>());
    QList<int> strongest;
    QStringList heard;
    for (int i = 0; i < want.size(); ++i) {
        strongest << chroma[i].second;
        heard << noteName(chroma[i].second);
    }
    // Both lists are sorted so that only which pitch classes are loudest matters, not their order.
    std::sort(want.begin(), want.end());
    std::sort(strongest.begin(), strongest.end());
    QVERIFY2(strongest == want, qPrintable(heard.join(u' ')));
}

void TestPlayback::wavFileReadsBackAsRendered()
{
    QTemporaryDir dir;
    const chart::Sheet s = grid("| C . . . | Am7 . . . |");
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    const QString error = renderWav(s, path);
    // The message naming the sound bank means no sound font was found, so the test skips instead
    // of failing.
    if (error.contains(QStringLiteral("banque de sons")))
        QSKIP("no General MIDI sound font installed");
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray w = f.readAll();
    QCOMPARE(w.left(4), QByteArray("RIFF"));
    QCOMPARE(w.mid(8, 8), QByteArray("WAVEfmt "));
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(w.constData() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(w.constData() + at); };
    // The RIFF size counts everything after its own 8-byte header.
    QCOMPARE(u32(4), quint32(w.size() - 8));
    QCOMPARE(u16(20), quint16(1));      // PCM
    QCOMPARE(u16(22), quint16(2));      // stereo
    QCOMPARE(u32(24), quint32(44100));
    // Byte rate = 44100 frames × 4 bytes. The next fields are the 4-byte block and 16 bits per
    // sample.
    QCOMPARE(u32(28), quint32(44100 * 4));
    QCOMPARE(u16(32), quint16(4));
    QCOMPARE(u16(34), quint16(16));
    QCOMPARE(w.mid(36, 4), QByteArray("data"));
    // The samples are those the player renders, and the same each time.
    const QByteArray pcm = rendered(schedule(s));
    // The data chunk's size field at 40 is followed by the samples from byte 44.
    QCOMPARE(u32(40), quint32(pcm.size()));
    // The file must hold exactly the bytes of a fresh render, so rendering the same schedule twice
    // gives the same samples.
    QVERIFY(w.mid(44) == pcm);
    // A sheet with nothing to play writes nothing.
    QVERIFY(!renderWav(chart::Sheet{}, dir.filePath(QStringLiteral("none.wav"))).isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.wav"))));
}

QTEST_GUILESS_MAIN(TestPlayback)
#include "tst_playback.moc"
