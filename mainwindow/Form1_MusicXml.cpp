// The sheet written as a MusicXML score, for notation programs.
#include "mainwindow/Form1.h"
#include "files/MusicXml.h"
#include "files/Pictures.h"
#include "ui/Guard.h"

// Checks run before any dialog: an empty grid is refused with an error, then a losses question
// answered with anything but Yes ends the export before a file is even asked for, so a refusal at
// any step writes nothing.
void TForm1::ExportMusicXml(QObject*)
{
    cancelCellEditor();
    const chart::Sheet s = document().sheet();
    if (!chart::anyMeasure(s.cells))
        throw ui::Error(QStringLiteral("Aucune mesure de la grille n'a d'accords connus : il n'y a rien à exporter "
                                       "en MusicXML. Les accords sont connus des mesures tamponnées dans ce "
                                       "programme, à la souris ou au clavier."));
    // The picture-only cells are found once and given both to the losses text and to the score, so
    // the warning speaks of exactly the measures written empty.
    const QList<int> unknown = pictureOnlyCells();
    const QString losses = files::musicXmlLosses(s, unknown);
    if (!losses.isEmpty()
        && services().dialogs->askYesNo(losses + QStringLiteral("\n\nExporter la partition quand même ?"))
               != ui::Answer::Yes)
        return;
    const QString chosen = chooseFile(QStringLiteral("musicxml"), true, files::musicXmlFilter());
    if (chosen.isEmpty())
        return;
    // The name written may differ from the one chosen; both go to mayWriteAs, and a false answer
    // ends the export with nothing written.
    const QString fileName = files::musicXmlExportName(chosen);
    if (!mayWriteAs(chosen, fileName))
        return;
    // The key signature is the song's key, named or found from its chords.
    files::writeFile(files::writeMusicXml(s, unknown, files::songKeySignature(s)), fileName);
    services().dialogs->inform(QStringLiteral("La grille a été exportée en MusicXML dans « %1 ».").arg(fileName));
}
