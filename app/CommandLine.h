#pragma once
// The program run from a shell to convert a song, without any window:
//   harmobloc [--portrait] [--scale N] [--transpose N [--key K]] -o OUTPUT INPUT
// It reads a ChordPro file or a sheet picture and writes a PDF page, a PNG or a
// BMP picture of the sheet, a ChordPro file, a MusicXML score, or the sheet
// heard as a WAV file, by OUTPUT's suffix.
#include <QStringList>

namespace app {

// Whether the arguments (without the program's name) ask for the command line
// rather than the window.
bool wantsCommandLine(const QStringList& arguments);

// Runs the command line on `arguments` (without the program's name) and returns
// the exit status: 0 done, 1 the conversion failed, 2 the arguments are wrong.
// Needs a QGuiApplication; prints nothing on success, French messages on error.
int runCommandLine(const QStringList& arguments, const QStringList& dataFolders);

// The text of --help.
QString commandLineHelp();

} // namespace app
