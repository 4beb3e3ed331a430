#pragma once
// The sheet as a MusicXML 4.0 score (partwise, one part "Accords"), the format
// notation programs exchange: a chord symbol per recorded chord over slash notes
// that last its beats, the bars, voltas, signs and labels of each measure, and
// the header's title, author, time signature and tempo. A new sheet line starts
// a new system.
#include "chart/Measure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace files {

// A key signature: sharps (positive) or flats (negative), and the mode.
struct KeySignature {
    int fifths = 0;
    bool minor = false;
    friend bool operator==(const KeySignature&, const KeySignature&) = default;
};

// The signature of the song's key: the one it names, or the one its chords say;
// none when it has no chord to say one.
std::optional<KeySignature> songKeySignature(const chart::Sheet& sheet);

// The signature of the key whose tonic is the pitch class `tonic` (0 = C,
// 1 = C# or Db ... 11 = B): the one with fewer accidentals, and for six of
// them F# major and Eb minor.
KeySignature keySignature(int tonic, bool minor);

// What the header's measure and tempo field says: "4/4 120", "3/4", "120",
// "Valse lente 92". The time signature is the leading "N/D" when it makes a
// measure of whole beats (D a power of two up to 16); the tempo, the first
// number after it.
struct Meter {
    int beats = 4;
    int beatType = 4;
    std::optional<int> perMinute;  // 10 to 999
    QString words;                 // what the field says besides the time, as written
};
Meter meterOf(const std::optional<QString>& tempoField);

// How long each chord of a measure of template `t` (1 to 5) lasts, in quarters
// of the measure: 4; 2+2; 2+1+1; 1+1+2; 1+1+1+1. None for 6 and 7.
QList<int> quartersOf(int t);

// The cells that become measures, by line * 8 + column, in reading order: on
// each sheet line, from its first cell to the last one that holds a measure or
// a picture (`pictureOnly`); lines with neither are left out.
QList<int> writtenCells(const chart::Sheet& sheet, const QList<int>& pictureOnly);

// What the score cannot carry as the sheet shows it, in French, for the user to
// read before the file is written: the cells that hold only a picture (written
// as empty measures) and the names that are no chord (written as text above the
// staff). Empty when nothing is lost.
QString musicXmlLosses(const chart::Sheet& sheet, const QList<int>& pictureOnly);

// The score, UTF-8. `key` gives the key signature; without one the score has
// none (a reader takes C major).
QByteArray writeMusicXml(const chart::Sheet& sheet, const QList<int>& pictureOnly,
                         std::optional<KeySignature> key = std::nullopt);

// Whether `fileName` names a MusicXML file, by its suffix (.musicxml, .xml).
bool isMusicXmlFile(const QString& fileName);
// The save dialog's filter: "Partitions MusicXML (*.musicxml *.xml)".
QString musicXmlFilter();
// `chosen`, with ".musicxml" added unless it has a MusicXML suffix.
QString musicXmlExportName(const QString& chosen);

} // namespace files
