// libFuzzer target for the MusicXML writer: whatever sheet the grid reader
// makes of the bytes, its score is well-formed XML with a measure for every
// written cell, a chord symbol for every chord name with a note for a root (and
// for N.C.), and notes that fill every measure.
#include "chart/Grid.h"
#include "files/ChordSymbol.h"
#include "files/MusicXml.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* rule)
{
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

void checkScore(const chart::Sheet& sheet, const QList<int>& pictureOnly)
{
    const QByteArray xml = files::writeMusicXml(sheet, pictureOnly, files::KeySignature{-2, true});
    int harmonies = 0;
    for (int cell : files::writtenCells(sheet, pictureOnly))
        if (const std::optional<chart::Measure>& m = sheet.cells[size_t(cell)]) {
            harmonies += m->templ == 7;
            for (const QString& name : m->chords)
                harmonies += files::isNoChord(name) || files::chordSymbol(name).has_value();
        }
    const files::Meter meter = files::meterOf(sheet.header.tempo);
    const int length = 48 * 4 * meter.beats / meter.beatType;
    QXmlStreamReader r(xml);
    int measures = 0, read = 0, filled = 0;
    bool inNote = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"measure") {
                ++measures;
                filled = 0;
            } else if (r.name() == u"harmony") {
                ++read;
            } else if (r.name() == u"note") {
                inNote = true;
            } else if (r.name() == u"duration" && inNote) {
                filled += r.readElementText().toInt();
            }
        } else if (r.isEndElement()) {
            if (r.name() == u"note")
                inNote = false;
            else if (r.name() == u"measure" && filled != length)
                fail("a measure's notes fill its time signature");
        }
    }
    if (r.hasError())
        fail("the score is well-formed XML");
    if (measures != std::max<qsizetype>(files::writtenCells(sheet, pictureOnly).size(), 1))
        fail("a measure for every written cell");
    if (read != harmonies)
        fail("a chord symbol for every chord");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const chart::Result<chart::Sheet> read = chart::readGridFile(bytes);
    if (!read)
        return 0;
    const chart::Sheet& sheet = read.value();
    checkScore(sheet, {});
    // The cells a grid leaves empty, taken as known by their picture only.
    QList<int> pictureOnly;
    for (int i = 0; i < chart::CellCount; i += 3)
        if (!sheet.cells[size_t(i)])
            pictureOnly << i;
    checkScore(sheet, pictureOnly);
    return 0;
}
