/*
 * Reads ChordPro grid files into a chart sheet, turning each failure into a French ui::Error that
 * names the file. It also tells whether a saved sheet's chord block is damaged, without decoding
 * the picture. It provides the file-dialog filter and the names used for ChordPro and PDF exports,
 * and the French wording of the save, print and error dialogs. exportPicture renders the sheet at
 * the program's fixed width for saving.
 */
#include "files/Files.h"
#include "chart/Grid.h"
#include "files/SheetBlock.h"
#include "sheet/Geometry.h"
#include "ui/Guard.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <QPainter>

namespace files {

namespace {

QString number(qint64 n)
{
    // French digit grouping, so sizes in messages read as French text does.
    return QLocale(QLocale::French).toString(n);
}

} // namespace

chart::Sheet readChordProFile(const QString& fileName, QString& note)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ui::Error(QStringLiteral("Impossible d'ouvrir « %1 » : %2").arg(fileName, file.errorString()));
    // A grid is a few kilobytes: what lies past the longest text read tells only
    // that the file is too long.
    const QByteArray bytes = file.read(chart::MaxTextLength + 1);
    // The read error is checked only after the read, so a file that opens but cannot be read gets
    // its own message.
    if (file.error() != QFileDevice::NoError)
        throw ui::Error(QStringLiteral("Impossible de lire « %1 » : %2").arg(fileName, file.errorString()));
    const chart::Result<chart::Sheet> read = chart::readGridFile(bytes, note);
    if (!read) {
        const chart::Error& e = read.error();
        QString why = e.message;
        // A read of more than MaxTextLength bytes means the file is over the limit. The parser's
        // message is then replaced by one giving both sizes, after the position `where` builds.
        // The larger of the file's size and the bytes read is shown, in case the device reports
        // less than was read.
        if (bytes.size() > chart::MaxTextLength)
            why = chart::where(e.line, e.measure) + QStringLiteral("le fichier fait %1 octets ; une grille en admet %2 au plus.")
                      .arg(number(std::max<qint64>(file.size(), bytes.size())), number(chart::MaxTextLength));
        throw ui::Error(QStringLiteral("« %1 » n'a pas pu être lu comme une grille d'accords.\n%2").arg(fileName, why));
    }
    return read.value();
}

QString unreadChordsIn(const QString& fileName)
{
    // Whether the block is damaged is read from the file's headers and what
    // follows its pixels: the old picture need not be decoded. A file that is no
    // picture carries no block.
    if (!QFileInfo(fileName).isFile())
        return QString();
    const SavedRecords was = readSheetBlock(fileName, QImage());
    // Only a damaged block yields text: the message built from the note readSheetBlock returned.
    return was.status == SavedRecords::Status::Damaged ? unreadChordsReplaced(was.note) : QString();
}

bool isChordProFile(const QString& fileName)
{
    // The suffix is lowercased, so "Grille.CHO" counts whenever "cho" is among the suffixes.
    return chart::chordProSuffixes().contains(QFileInfo(fileName).suffix().toLower());
}

QString chordProFilter()
{
    QStringList patterns;
    for (const QString& suffix : chart::chordProSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    // With suffixes "cho" and "pro" this gives "Grilles ChordPro (*.cho *.pro)".
    return QStringLiteral("Grilles ChordPro (") + patterns.join(u' ') + u')';
}

QString chordProExportName(const QString& chosen)
{
    // "grille" becomes "grille.cho"; a name already ending in a ChordPro suffix is kept.
    return isChordProFile(chosen) ? chosen : chosen + QStringLiteral(".cho");
}

QString saveQuestion()
{
    const QString indent(33, u'\t');
    return QStringLiteral("ATTENTION! Si vous désirez continuer cette grille,\n") + indent
        + QStringLiteral("Choisissez l'Option '8 Lignes' afin de pouvoir la,\n") + indent
        + QStringLiteral("recharger et la continuer,\n\nCliquez NON pour annuler\n\n") + indent
        + QStringLiteral("OUI pour Sauver.");
}

QString printQuestion()
{
    const QString indent(3, u'\t');
    return QStringLiteral("Voulez-vous Imprimer la Grille,\n") + indent
        + QStringLiteral("Façon: Paysage ou Portrait ?\n\n") + indent + QStringLiteral("OUI pour Paysage\n") + indent
        + QStringLiteral("NON pour Portrait\n") + indent + QStringLiteral("ANNULER pour annuler cette opération.");
}

QString savedMessage(const QString& fileName)
{
    return QStringLiteral(" La Grille a été Enregistrée sous: ") + fileName;
}

QString printedMessage()
{
    return QStringLiteral(" La Grille a bien été Imprimée!");
}

QString pdfInsteadQuestion()
{
    return QStringLiteral("Aucune imprimante n'est installée.\n\n"
                          "Voulez-vous enregistrer la page dans un fichier PDF à la place ?");
}

QString pdfPrintedMessage(const QString& fileName)
{
    return QStringLiteral(" La Grille a bien été Imprimée dans le fichier PDF: ") + fileName;
}

QString pdfFileName(const QString& chosen)
{
    // Case-insensitive, so "Page.PDF" is kept and does not become "Page.PDF.pdf".
    return chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".pdf");
}

QString replaceQuestion(const QString& fileName)
{
    return QStringLiteral("Le fichier « %1 » existe déjà.\n\nVoulez-vous le remplacer ?").arg(fileName);
}

QString chordsTooLongQuestion(const QString& fileName)
{
    return QStringLiteral("Les accords de cette grille sont trop longs pour être gardés dans le fichier "
                          "(plus de 1 Mio) : « %1 » ne sera qu'une image, et la grille rechargée ne connaîtra "
                          "plus ses accords.\n\nEnregistrer quand même ?")
        .arg(fileName);
}

QString unreadChordsReplaced(const QString& note)
{
    return QStringLiteral("\n\n") + note
        + QStringLiteral(" Le fichier ne les garde plus : il garde ceux de cette grille.");
}

QString helpUnavailableMessage(const QString& page, const QString& browserFailed, const QString& windowFailed)
{
    return QStringLiteral("Impossible d'afficher la page d'aide « %1 » : aucun navigateur web n'a pu l'ouvrir (%2), "
                          "et la fenêtre d'aide du programme non plus (%3)")
        .arg(page, browserFailed, windowFailed);
}

QImage exportPicture(const QImage& sheetImage, int rows)
{
    const QSize full(sheet::Width, sheet::Height);
    // A picture of its own, at the program's resolution whatever the sheet was read
    // with, so that saved files do not depend on where the sheet came from.
    QImage picture(sheet::Width, rows, QImage::Format_RGB32);
    // Only rows past the sheet's height need white. The rows above are all overwritten, because
    // `drawn` is exactly the sheet's size and is drawn with Source.
    if (rows > sheet::Height)
        picture.fill(Qt::white);
    QImage drawn = sheetImage.convertToFormat(QImage::Format_RGB32);
    if (drawn.size() != full) {
        // Enlarge by repeating pixels, then shrink by AND-merging them, so that the
        // grid's one-pixel lines survive in either direction.
        const QSize atLeast = drawn.size().expandedTo(full);
        // expandedTo takes the larger of each dimension. A picture wider but shorter than the
        // sheet is first stretched in height only, by repeating rows, and andShrink then narrows
        // it.
        if (atLeast != drawn.size())
            drawn = drawn.scaled(atLeast, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        drawn = sheet::andShrink(drawn, full);
    }
    QPainter p(&picture);
    // Source copies the pixels as they are instead of blending them with the picture's unset
    // contents.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), drawn);
    return picture;
}

} // namespace files
