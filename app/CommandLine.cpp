/*
 * Converts one song file to another format from the shell, without opening a window. parse folds
 * the arguments into a Request, throwing UsageError on any wrong one. convert then works in fixed
 * steps: it picks the output format from the output's suffix, reads the input into a Song (sheet
 * picture plus chord records), transposes it when asked, renders bytes for that format and writes
 * them in a single call. runCommandLine turns UsageError into status 2, ui::Error and other
 * std::exception into 1, and success into 0. wantsCommandLine lets the caller choose between this
 * path and the window.
 */
#include "app/CommandLine.h"

#include "chart/Grid.h"
#include "chart/Key.h"
#include "chart/Transpose.h"
#include "document/Document.h"
#include "files/DataFiles.h"
#include "files/Files.h"
#include "files/Folders.h"
#include "files/MusicXml.h"
#include "files/Pictures.h"
#include "files/SheetBlock.h"
#include "files/SheetPage.h"
#include "generated/Install.h"
#include "playback/Synth.h"
#include "render/Measure.h"
#include "render/Page.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace app {

namespace {

// What the arguments ask for.
struct Request {
    // input is the single positional argument left after parsing; output comes from -o, --output
    // or --output=, and must be non-empty before a conversion is attempted.
    QString input, output;
    bool portrait = false;
    // PNG enlargement, which parse checks to lie in 1 to MaxScale.
    int scale = 1;
    int transpose = 0;                  // semitones, -11 to 11
    // Separate from transpose so that --transpose 0 still runs the transposition, respelling the
    // chords, and so that --key can be refused without it.
    bool transposing = false;
    std::optional<chart::Key> key;      // the key to reach, as named
    // Either flag makes parse return before the output and input checks, so --help alone succeeds.
    bool help = false, version = false;
};

// Thrown for wrong arguments; runCommandLine prints it with a hint to read --help and returns 2.
struct UsageError {
    QString message;
};

// Upper bound for --scale, also quoted in its error message.
constexpr int MaxScale = 8;

// Walks the arguments once, left to right. For example, "-o out.pdf in.cho" gives output "out.pdf"
// and the single input "in.cho". A second output option throws, while a repeated --scale,
// --transpose or --key keeps its last value.
Request parse(const QStringList& arguments)
{
    Request r;
    QStringList inputs;
    bool outputSeen = false, scaleSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // value() moves the loop index past the option's value, so the value is never taken as an
        // input too; at the end of the list it throws instead. It takes the next argument whatever
        // it starts with, so "--transpose -3" works.
        auto value = [&](const QString& option) {
            if (i + 1 >= arguments.size())
                throw UsageError{QStringLiteral("l'option %1 attend une valeur").arg(option)};
            return arguments[++i];
        };
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            r.help = true;
        } else if (a == QLatin1String("-v") || a == QLatin1String("--version")) {
            r.version = true;
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (outputSeen)
                throw UsageError{QStringLiteral("un seul fichier de sortie (-o) est permis")};
            r.output = value(a);
            outputSeen = true;
        } else if (a.startsWith(QLatin1String("--output="))) {
            if (outputSeen)
                throw UsageError{QStringLiteral("un seul fichier de sortie (-o) est permis")};
            r.output = a.mid(9);
            outputSeen = true;
        } else if (a == QLatin1String("--portrait")) {
            r.portrait = true;
        } else if (a == QLatin1String("--scale") || a.startsWith(QLatin1String("--scale="))) {
            // 8 is the length of "--scale=", so "--scale=3" yields "3".
            const QString text = a.startsWith(QLatin1String("--scale=")) ? a.mid(8) : value(a);
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok || n < 1 || n > MaxScale)
                throw UsageError{QStringLiteral("--scale attend un nombre entier de 1 à %1, pas « %2 »")
                                     .arg(MaxScale).arg(text)};
            r.scale = n;
            scaleSeen = true;
        } else if (a == QLatin1String("--transpose") || a.startsWith(QLatin1String("--transpose="))) {
            // 12 is the length of "--transpose=", so "--transpose=-3" yields "-3".
            const QString text = a.startsWith(QLatin1String("--transpose=")) ? a.mid(12) : value(a);
            bool ok = false;
            const int n = text.toInt(&ok);
            if (!ok || n < -11 || n > 11)
                throw UsageError{QStringLiteral("--transpose attend un nombre entier de demi-tons de -11 à 11, "
                                                "pas « %1 »").arg(text)};
            r.transpose = n;
            r.transposing = true;
        } else if (a == QLatin1String("--key") || a.startsWith(QLatin1String("--key="))) {
            const QString text = a.startsWith(QLatin1String("--key=")) ? a.mid(6) : value(a);
            // parseKey gives an empty optional for a name it does not know, which is turned into a
            // usage error; 6 is the length of "--key=".
            r.key = chart::parseKey(text);
            if (!r.key)
                throw UsageError{QStringLiteral("--key attend le nom d'une tonalité, comme « Bb », « F# » ou "
                                                "« Ebm », pas « %1 »").arg(text)};
        } else if (a == QLatin1String("--")) {
            inputs << arguments.mid(i + 1);
            break;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            throw UsageError{QStringLiteral("option inconnue « %1 »").arg(a)};
        } else {
            inputs << a;
        }
    }
    if (r.help || r.version)
        return r;
    // Checked in this order, so a missing output is reported before a missing or extra input.
    if (!outputSeen || r.output.isEmpty())
        throw UsageError{QStringLiteral("il manque le fichier de sortie : -o SORTIE")};
    if (inputs.isEmpty())
        throw UsageError{QStringLiteral("il manque le fichier à convertir")};
    if (inputs.size() > 1)
        throw UsageError{QStringLiteral("un seul fichier à convertir est permis, pas %1").arg(inputs.size())};
    r.input = inputs.first();
    // --key only names the key that --transpose reaches, so it is refused on its own, after the
    // input checks.
    if (r.key && !r.transposing)
        throw UsageError{QStringLiteral("--key donne la tonalité atteinte par --transpose N : donnez aussi "
                                        "--transpose")};
    (void)scaleSeen;
    return r;
}

enum class Format { Pdf, Png, Bmp, ChordPro, MusicXml, Wav };

// Matches .pdf, .png, .bmp and .wav on the lowercased suffix; ChordPro and MusicXML are left to
// the files:: predicates on the whole path. Any other name gives nullopt, which convert turns into
// a usage error.
std::optional<Format> formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("bmp"))
        return Format::Bmp;
    if (suffix == QLatin1String("wav"))
        return Format::Wav;
    if (files::isChordProFile(path))
        return Format::ChordPro;
    if (files::isMusicXmlFile(path))
        return Format::MusicXml;
    return std::nullopt;
}

// A song read: what the window would show after loading it.
struct Song {
    QImage picture;                     // the whole sheet, 684 rows
    chart::Sheet sheet;                 // records, lines, header texts
    // Set only by readSong's ChordPro path; a song read from a picture leaves it empty, so bmpOf
    // then copies no header strip.
    std::optional<sheet::HeaderTexts> fields;   // the header fields' texts when they show
};

// Every recorded measure of `cells` stamped into its cell of `picture`, a
// Format_RGB32 sheet, as the window stamps it.
void stampCells(QImage& picture, const chart::Cells& cells)
{
    // Cells without a measure, and measures whose rendered image is null, are skipped and keep
    // whatever the picture already shows there.
    for (int i = 0; i < chart::CellCount; ++i) {
        const std::optional<chart::Measure>& m = cells[size_t(i)];
        const QImage pixels = m ? render::cellImage(*m) : QImage();
        if (pixels.isNull())
            continue;
        const QRect area = sheet::stampDestination(sheet::cellOf(i));
        // Each row of the rendered cell is copied as raw 32-bit pixels to the cell's stamp
        // destination, which is why callers convert the sheet to Format_RGB32 first.
        for (int y = 0; y < pixels.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(),
                        reinterpret_cast<QRgb*>(picture.scanLine(area.top() + y)) + area.left());
    }
}

// Takes one of two paths. A ChordPro file gives the records, which are stamped onto a blank sheet,
// and header texts built from the header or its defaults. Any other file is read as a picture
// whose saved block supplies the records. `note` carries a warning for the caller to print; here
// it is set from the block only when the block is Damaged.
Song readSong(const QString& path, const QStringList& dataFolders, QString& note)
{
    Song song;
    if (files::isChordProFile(path)) {
        song.sheet = files::readChordProFile(path, note);
        QImage picture;
        try {
            picture = files::readBlankSheet(dataFolders);
        } catch (const ui::Error&) {
            // Without the blank sheet's file the program's own drawing of it serves.
            picture = sheet::blankSheet();
        }
        // The blank sheet is brought to sheet::Height rows and to the 32-bit format that
        // stampCells writes into.
        picture = sheet::withRows(picture, sheet::Height).convertToFormat(QImage::Format_RGB32);
        stampCells(picture, song.sheet.cells);
        song.picture = picture;
        const chart::Header& h = song.sheet.header;
        // Tempo, centred title and author, each falling back to its default when the header lacks
        // it.
        song.fields = sheet::HeaderTexts{h.tempo.value_or(sheet::DefaultTempo),
                                         sheet::centredTitle(h.title.value_or(sheet::DefaultTitle)),
                                         h.author.value_or(sheet::DefaultAuthor)};
        return song;
    }
    const QImage picture = files::readPicture(path);
    const files::SavedRecords saved = files::readSheetBlock(path, picture);
    if (saved.status == files::SavedRecords::Status::Damaged)
        note = saved.note;
    // A shorter picture is padded to sheet::Height rows; a taller one is kept as read.
    song.picture = picture.height() < sheet::Height ? sheet::withRows(picture, sheet::Height) : picture;
    song.sheet = saved.sheet;
    // A picture shows as many lines as it holds.
    song.sheet.lines = std::clamp((picture.height() - sheet::heightForLines(0)) / sheet::CellHeight, 1, sheet::Lines);
    return song;
}

// The song moved by `semitones`, every chord spelled by its function in the key
// reached: `named` when given, else the usual key the song's own key moves to.
// The recorded measures are stamped again; picture-only cells stay as they are.
// The song then records the key reached.
void transpose(Song& song, int semitones, const std::optional<chart::Key>& named)
{
    chart::Sheet& s = song.sheet;
    const chart::Reading read = chart::Reading::LettersAndSolfege;
    // The song's own key, read from letters and solfege; it may be unknown.
    const std::optional<chart::Key> from = chart::keyOf(s, read);
    // --key is checked only when the song's key is known. Only the tonics' pitches are compared,
    // so two spellings of the same pitch both pass. A mismatch is a UsageError, so the exit status
    // is 2 even though this runs during the conversion.
    if (named && from && chart::tonicPitch(*named) != chart::tonicPitch(chart::transposedKey(*from, semitones)))
        throw UsageError{QStringLiteral("--key %1 n'est pas la tonalité atteinte : la grille est en %2, et %3 "
                                        "demi-ton(s) la mènent en %4")
                             .arg(chart::keyName(*named), chart::keyName(*from))
                             .arg(semitones)
                             .arg(chart::keyName(chart::transposedKey(*from, semitones)))};
    // The named key wins; otherwise the song's key moved by `semitones`; with neither known, there
    // is no target key and the chords are spelled with sharps.
    const std::optional<chart::Key> to = named ? named : from ? std::optional(chart::transposedKey(*from, semitones))
                                                              : std::nullopt;
    // The sheet carries the key found while it is transposed, and the key reached afterwards.
    s.key = from;
    s = to ? chart::transposed(s, semitones, *to, read)
           : chart::transposed(s, semitones, chart::Accidentals::Sharps, read);
    s.key = to;
    // The transposed measures are stamped over the old ones, which needs the 32-bit format that
    // stampCells writes.
    song.picture = song.picture.convertToFormat(QImage::Format_RGB32);
    stampCells(song.picture, s.cells);
}

render::SheetView viewOf(const Song& song)
{
    // Bundles the song's picture, records, line count, header texts and margins for the PDF and
    // PNG renderers.
    return {song.picture, song.sheet.cells, song.sheet.lines, song.fields, song.sheet.margins};
}

QByteArray bmpOf(const Song& song, const QString& output)
{
    QImage picture = song.picture.convertToFormat(QImage::Format_RGB32);
    // Only songs with header texts, which means ChordPro input, get the strip AND-copied into the
    // header band.
    if (song.fields) {
        // As a save does: the header fields' strip into the header band.
        const QRect to = sheet::stripDestination(sheet::SaveStripLeft);
        sheet::andCopy(picture, to, render::headerStrip(*song.fields, picture));
    }
    const QImage saved = files::exportPicture(picture, sheet::heightForLines(song.sheet.lines));
    const QByteArray block = files::sheetBlock(song.sheet, saved);
    // An empty block is refused only when some measure is recorded; throwing here means writeFile
    // is never reached and nothing is written.
    if (block.isEmpty() && chart::anyMeasure(song.sheet.cells))
        throw ui::Error(QStringLiteral("Les accords de « %1 » sont trop longs pour être gardés dans l'image : "
                                       "rien n'a été écrit.").arg(output));
    return files::bmpBytes(saved, block, output);
}

// The cells of the song that show a measure whose chords are not known.
QList<int> pictureOnlyCells(const Song& song, const QStringList& dataFolders)
{
    // The blank sheet is passed as a callable, with the same fallback to the built-in drawing as
    // readSong.
    return document::pictureOnlyCells(song.picture, song.sheet.cells, [&] {
        try {
            return files::readBlankSheet(dataFolders);
        } catch (const ui::Error&) {
            return sheet::blankSheet();
        }
    });
}

// The sheet heard, at its header's tempo; the measures it cannot play are said.
QByteArray wavOf(const Song& song, const QString& input, const QStringList& dataFolders, QTextStream& err)
{
    // Refused up front when no cell holds a recorded measure. Playback failures come back through
    // `error`. Picture-only cells are reported on the error stream but do not stop the output.
    if (!chart::anyMeasure(song.sheet.cells))
        throw ui::Error(QStringLiteral("Aucune mesure de « %1 » n'a d'accords connus : il n'y a rien à écouter.")
                            .arg(input));
    QString error;
    const QByteArray wav = playback::wavOf(song.sheet, {}, &error);
    if (wav.isEmpty())
        throw ui::Error(error);
    if (const qsizetype unknown = pictureOnlyCells(song, dataFolders).size())
        err << QStringLiteral("%1 mesure(s) dont les accords ne sont pas connus (une image seulement) ne sont "
                              "pas jouées.").arg(unknown)
            << Qt::endl;
    return wav;
}

// Every output check comes before the input is read: format, the BMP refusal, then input and
// output being the same file. The read's warning is printed but does not stop the conversion.
// Transposition happens before any format is rendered, so every output shows it, and the file is
// written only after its bytes are complete.
void convert(const Request& r, const QStringList& dataFolders, QTextStream& err)
{
    const std::optional<Format> format = formatOf(r.output);
    if (!format)
        throw UsageError{QStringLiteral("« %1 » : format de sortie inconnu ; le nom doit finir par .pdf, .png, "
                                        ".bmp, .cho, .musicxml, .xml ou .wav")
                             .arg(r.output)};
    if (*format == Format::Bmp && files::isBlankSheet(r.output, dataFolders))
        throw ui::Error(files::blankSheetRefusal(r.output));
    // Compares absolute paths so that "a.bmp" and "./a.bmp" count as the same file.
    if (QFileInfo(r.input).absoluteFilePath() == QFileInfo(r.output).absoluteFilePath())
        throw UsageError{QStringLiteral("« %1 » ne peut pas être à la fois lu et écrit").arg(r.output)};
    QString note;
    Song song = readSong(r.input, dataFolders, note);
    if (!note.isEmpty())
        err << note << Qt::endl;
    if (r.transposing)
        transpose(song, r.transpose, r.key);
    QByteArray bytes;
    switch (*format) {
    case Format::Pdf: {
        const chart::Header& h = song.sheet.header;
        // The PDF's title is the header's title, or the input's name without its suffixes when
        // there is none.
        bytes = files::sheetPdf(viewOf(song), r.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                h.title.value_or(QFileInfo(r.input).completeBaseName()));
        break;
    }
    case Format::Png:
        bytes = files::sheetPng(viewOf(song), r.scale);
        break;
    case Format::Bmp:
        bytes = bmpOf(song, r.output);
        break;
    case Format::ChordPro:
        // ChordPro and MusicXML both need at least one recorded measure; cells showing only a
        // picture are passed along so the writers can account for them.
        if (!chart::anyMeasure(song.sheet.cells))
            throw ui::Error(QStringLiteral("Aucune mesure de « %1 » n'a d'accords connus : il n'y a rien à écrire "
                                           "en ChordPro.").arg(r.input));
        bytes = chart::writeChordPro(song.sheet, pictureOnlyCells(song, dataFolders)).toUtf8();
        break;
    case Format::MusicXml: {
        if (!chart::anyMeasure(song.sheet.cells))
            throw ui::Error(QStringLiteral("Aucune mesure de « %1 » n'a d'accords connus : il n'y a rien à écrire "
                                           "en MusicXML.").arg(r.input));
        // What the score cannot carry is said, and the score written all the same.
        const QList<int> unknown = pictureOnlyCells(song, dataFolders);
        if (const QString losses = files::musicXmlLosses(song.sheet, unknown); !losses.isEmpty())
            err << losses << Qt::endl;
        bytes = files::writeMusicXml(song.sheet, unknown, files::songKeySignature(song.sheet));
        break;
    }
    case Format::Wav:
        bytes = wavOf(song, r.input, dataFolders, err);
        break;
    }
    files::writeFile(bytes, r.output);
}

} // namespace

// Returns true as soon as any argument is -o, --output, --output=…, --transpose, --transpose=…,
// -h, --help, -v or --version; any other arguments alone leave the window to start.
bool wantsCommandLine(const QStringList& arguments)
{
    // Qt's own options (-platform, -style...) still start the window.
    for (const QString& a : arguments)
        if (a == QLatin1String("-o") || a == QLatin1String("--output") || a.startsWith(QLatin1String("--output="))
            || a == QLatin1String("--transpose") || a.startsWith(QLatin1String("--transpose="))
            || a == QLatin1String("-h") || a == QLatin1String("--help") || a == QLatin1String("-v")
            || a == QLatin1String("--version"))
            return true;
    return false;
}

QString commandLineHelp()
{
    return QStringLiteral(
        "Usage : harmobloc [OPTIONS] -o SORTIE ENTRÉE\n"
        "        harmobloc            (sans argument : ouvre la fenêtre)\n"
        "\n"
        "Convertit une grille d'accords sans ouvrir de fenêtre.\n"
        "ENTRÉE : un fichier ChordPro (.cho, .crd, .chopro, .chordpro, .pro) ou une\n"
        "grille sauvée par le programme (.bmp), ou toute image qu'il sait charger.\n"
        "SORTIE : le format suit l'extension du nom :\n"
        "  .pdf   une page A4 en vectoriel, textes en vrai texte (paysage par défaut)\n"
        "  .png   la grille dessinée, agrandie par --scale\n"
        "  .bmp   la grille comme « 4- Sauver une grille » l'écrit, accords compris\n"
        "  .cho   la grille en ChordPro\n"
        "  .musicxml, .xml\n"
        "         la grille comme partition MusicXML, pour les logiciels de notation\n"
        "  .wav   la grille jouée (44,1 kHz, stéréo), au tempo de l'en-tête, 120 sinon\n"
        "\n"
        "Options :\n"
        "  -o, --output SORTIE  le fichier à écrire ; un fichier existant n'est remplacé\n"
        "                       que par un fichier complet\n"
        "  --portrait           page PDF en portrait\n"
        "  --scale N            agrandissement du PNG, de 1 à 8 (1 par défaut)\n"
        "  --transpose N        transpose la grille de N demi-tons, de -11 à 11 ; chaque\n"
        "                       accord est écrit dans la tonalité atteinte selon sa\n"
        "                       fonction (C#°7 en ré mineur, F#7 en do)\n"
        "  --key K              avec --transpose, le nom de la tonalité atteinte, qui\n"
        "                       choisit l'écriture : Gb ou F#, Ebm ou D#m\n"
        "  -h, --help           affiche cette aide\n"
        "  -v, --version        affiche la version\n"
        "\n"
        "Rien n'est affiché en cas de succès. En cas d'erreur, un message en français\n"
        "sur la sortie d'erreur et le code de retour 1 (2 pour des arguments faux).\n");
}

int runCommandLine(const QStringList& arguments, const QStringList& dataFolders)
{
    // r is declared outside the try so the last handler can name r.input; it is still empty if the
    // failure comes before parse returns.
    QTextStream out(stdout), err(stderr);
    Request r;
    try {
        r = parse(arguments);
        if (r.help) {
            out << commandLineHelp();
            return 0;
        }
        if (r.version) {
            out << QStringLiteral("harmobloc %1").arg(QStringLiteral(HARMOBLOC_VERSION)) << Qt::endl;
            return 0;
        }
        convert(r, dataFolders, err);
        return 0;
    } catch (const UsageError& e) {
        err << QStringLiteral("harmobloc : %1\nEssayez « harmobloc --help ».").arg(e.message) << Qt::endl;
        return 2;
    } catch (const ui::Error& e) {
        err << QStringLiteral("harmobloc : %1").arg(e.message()) << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << QStringLiteral("harmobloc : la conversion de « %1 » a échoué : %2").arg(r.input, QString::fromLocal8Bit(e.what()))
            << Qt::endl;
        return 1;
    }
}

} // namespace app
