// libFuzzer target for the grid reader: whatever bytes a file holds, the reader
// either gives a sheet that writes out (as a grid, as a ChordPro file with some
// cells known by their picture only, and measure by measure) and reads back as
// itself, right margins included, or refuses them with a French message that
// places the fault; and transposing that sheet up and down gives its chords
// back, spelling aside. Shown in solfège or in letters, the sheet writes out and
// reads back the same way. The same bytes typed as one measure read back the
// same way.
#include "chart/Grid.h"
#include "chart/Transpose.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void checkRefusal(const chart::Error& e, qsizetype textSize)
{
    if (!e.message.startsWith(QLatin1String("Ligne ")) || e.line < 1 || e.measure < 1 || e.position < 0
        || e.length < 0 || (textSize >= 0 && e.position + e.length > textSize))
        std::abort();
}

// The sheet with every chord's accidentals written # and b: transposing may turn
// a name's only ♭ into a natural and so lose its way of writing them.
chart::Sheet plain(chart::Sheet s)
{
    for (std::optional<chart::Measure>& m : s.cells)
        if (m)
            for (QString& chord : m->chords)
                chord.replace(QChar(0x266F), u'#').replace(QChar(0x266D), u'b');
    return s;
}

// A name whose rest starts with an accidental ("Bbb", "C#b5") can read as another
// root once its own root is moved to a natural note.
bool readsTwoWays(const chart::Sheet& s)
{
    auto accidental = [](QChar c) { return c == u'#' || c == u'b' || c == QChar(0x266F) || c == QChar(0x266D); };
    for (const std::optional<chart::Measure>& m : s.cells)
        if (m)
            for (const QString& c : m->chords)
                if (c.size() > 2 && c[0] >= u'A' && c[0] <= u'G' && accidental(c[1]) && accidental(c[2]))
                    return true;
    return false;
}

// A measure written for the one-measure editor reads back as itself, and writes
// the same text again.
void checkMeasure(const chart::Measure& m)
{
    const QString text = chart::writeMeasure(m);
    const chart::Result<chart::Measure> back = chart::readMeasure(text);
    if (!back || !(back.value() == m) || chart::writeMeasure(back.value()) != text)
        std::abort();
}

// The grid text of `s` reads back as `s`, and writes the same text again.
void checkWritten(const chart::Sheet& s)
{
    const QString written = chart::writeGrid(s);
    const chart::Result<chart::Sheet> back = chart::readGrid(written);
    if (!back || !(back.value() == s) || chart::writeGrid(back.value()) != written)
        std::abort();
}

void checkSheet(const chart::Sheet& s)
{
    if (s.lines < 1 || s.lines > chart::Lines)
        std::abort();
    // Right margins lie on the sheet's lines, never empty words alone.
    for (int j = s.lines; j < chart::Lines; ++j)
        if (!s.margins[size_t(j)].isEmpty())
            std::abort();
    for (const std::optional<chart::Measure>& m : s.cells)
        if (m && !chart::isValid(*m))
            std::abort();
    const QString written = chart::writeGrid(s);
    const chart::Result<chart::Sheet> back = chart::readGrid(written);
    if (!back || !(back.value() == s) || chart::writeGrid(back.value()) != written)
        std::abort();
    // Empty cells named as picture only are written as empty measures; the file,
    // in UTF-8, reads back without a note.
    QList<int> pictureOnly;
    for (int i = 0; i < s.lines * chart::Columns; i += 3)
        if (!s.cells[size_t(i)])
            pictureOnly << i;
    QString note;
    const chart::Result<chart::Sheet> file = chart::readGridFile(chart::writeChordPro(s, pictureOnly).toUtf8(), note);
    if (!file || !(file.value() == s) || !note.isEmpty())
        std::abort();
    for (const std::optional<chart::Measure>& m : s.cells)
        if (m)
            checkMeasure(*m);
    for (chart::Naming naming : {chart::Naming::Solfege, chart::Naming::Letters})
        checkWritten(chart::named(s, naming));
    checkWritten(chart::transposed(s, 3, chart::Accidentals::Flats, chart::Reading::LettersAndSolfege));
    for (int n : {1, 7, -5}) {
        if (readsTwoWays(s))
            break;
        const chart::Sheet there = chart::transposed(s, n, chart::Accidentals::Flats);
        if (!(plain(chart::transposed(there, -n, chart::Accidentals::Sharps))
              == plain(chart::transposed(s, 0, chart::Accidentals::Sharps))))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString note;
    const chart::Result<chart::Sheet> sheet = chart::readGridFile(bytes, note);
    if (sheet)
        checkSheet(sheet.value());
    else
        checkRefusal(sheet.error(), -1);
    // Valid UTF-8 is read without a note.
    if (!note.isEmpty() && QString::fromUtf8(bytes).toUtf8() == bytes)
        std::abort();

    // The same bytes typed into the one-measure editor.
    const QString text = QString::fromUtf8(bytes);
    const chart::Result<chart::Measure> m = chart::readMeasure(text);
    if (m) {
        if (!chart::isValid(m.value()))
            std::abort();
        checkMeasure(m.value());
    } else {
        checkRefusal(m.error(), text.size());
    }
    return 0;
}
