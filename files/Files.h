#pragma once
// Rules of saving, loading and printing that need no window: the questions and
// messages, and the picture that leaves the program.
#include "chart/Measure.h"

#include <QImage>
#include <QString>

namespace files {

// The sheet a ChordPro file holds. `note` tells how its text was decoded when its
// bytes were not all UTF-8. Throws ui::Error, in French, naming the file and the
// reason: it cannot be opened or read, or it does not read as a grid (with the
// line and measure at fault).
chart::Sheet readChordProFile(const QString& fileName, QString& note);


// The Yes/No question asked before saving.
QString saveQuestion();
// The Yes/No/Cancel question asked before printing: Yes landscape, No portrait.
QString printQuestion();
// Shown after a save, with the file name as the dialog gave it.
QString savedMessage(const QString& fileName);
// Shown after a print job.
QString printedMessage();
// The Yes/No question asked when no printer is installed: a PDF file instead?
QString pdfInsteadQuestion();
// Shown after the page was written to the PDF file `fileName`.
QString pdfPrintedMessage(const QString& fileName);
// The file a page goes to when the user chose `chosen`: that name with ".pdf"
// added unless it already ends so, in any letter case.
QString pdfFileName(const QString& chosen);
// The Yes/No question asked before replacing an existing `fileName` that the file
// dialog did not ask about (its name got ".pdf" added).
QString replaceQuestion(const QString& fileName);
// The Yes/No question asked before saving `fileName` as a plain picture, when the
// sheet's chords take more room than a saved file keeps for them.
QString chordsTooLongQuestion(const QString& fileName);
// Added to the confirmation of a save that replaced a file whose chords could
// not be read (`note`, what a load of it says): they are not in it any more.
QString unreadChordsReplaced(const QString& note);
// What the confirmation of a save over `fileName` adds when the chords that file
// kept could not be read (unreadChordsReplaced); empty otherwise, or when there
// is no such file.
QString unreadChordsIn(const QString& fileName);

// Whether `fileName` names a ChordPro file rather than a picture, by its suffix.
bool isChordProFile(const QString& fileName);
// The open and save dialogs' filter for ChordPro files: "Grilles ChordPro (*.cho ...)".
QString chordProFilter();
// The name an exported grid is written under: `chosen`, with ".cho" added unless
// it ends with a ChordPro suffix.
QString chordProExportName(const QString& chosen);

// Shown when neither the web browser nor the program's own window could show the
// help page `page`, with what each said.
QString helpUnavailableMessage(const QString& page, const QString& browserFailed, const QString& windowFailed);

// The picture saved or printed: 1025 x `rows`, the sheet drawn into 1025 x 684
// (pixel for pixel when it has that size, scaled to it otherwise) and cut at `rows`.
QImage exportPicture(const QImage& sheet, int rows);

} // namespace files
