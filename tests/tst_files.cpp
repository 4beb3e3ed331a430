// Saving and loading sheets: the rules and every answer path through the window
// with scripted dialogs.
#include "files/Files.h"
#include "files/Folders.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "sheet/Signs.h"
#include "tests/support/Scripted.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <climits>
#include <csignal>
#include <optional>
#include <sys/resource.h>

// Registers both enums as metatypes so they can serve as data-table columns and QFETCH types.
Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Orientation)

using testing::Fixture;
using testing::blankSheet;
using testing::Snapshot;
using testing::centreOf;
using testing::chooseLines;
using testing::stampTwoCells;
using testing::withStripCopied;
using testing::encoded;
using testing::gridPicture;
using testing::readFile;
using testing::writeFile;
using testing::WorkingFolder;
using ui::Answer;
using ui::Orientation;

namespace {



// Work on the sheet that a new sheet would throw away.
void work(Fixture& f)
{
    // Each of these changes is state that a load or a new sheet must discard. Snapshot comparisons
    // reveal whether any of it survives.
    stampTwoCells(f);
    chooseLines(*f.form, 3);
    testing::parts(*f.form).Edit3->setText(QStringLiteral("Ma chanson"));
    testing::parts(*f.form).BarD->move(500, 600);
}


// Files written from here on may not grow beyond `bytes`; writes past it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The current limits are kept so the destructor can restore them.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process. The handler is swapped before the limit drops, so no write ever meets the lower
        // limit unguarded.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved_;
        // Only the soft limit is lowered. The hard limit is left alone, so raising the soft limit
        // back needs no privileges.
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        // The limit is restored first, then the handler: the reverse of the constructor's order.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

// Covers pure rule functions, then saving and loading through the window with scripted dialogs,
// then where file dialogs open and which files saves must refuse. Each window test builds its own
// Fixture and temporary folders.
class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // rules
    void questionsAndMessages();
    void exportPicture_data();
    void exportPicture();

    // saving
    void saveAnswers_data();
    void saveAnswers();
    void savedFiles_data();
    void savedFiles();
    void saveCentresTheTitleFirst();
    void saveIntoAMissingFolder();
    void failedWriteKeepsTheOldFile();

    // loading
    void roundTrip();
    void loadedPictures_data();
    void loadedPictures();
    void loadCancelledChangesNothing();
    void loadFailuresChangeNothing_data();
    void loadFailuresChangeNothing();
    void loadWithoutGrille();
    void stripIsCopiedOnlyWhileTheFieldsShow();

    // where files go
    void dialogFolder_data();
    void dialogFolder();
    void dialogsOpenWhereFilesGo();
    void blankSheetIsNotOverwritten();

    // printing

    // help
};

// ------------------------------------------------------------------ rules

void TestFiles::questionsAndMessages()
{
    // The questions indent their continuation lines with runs of tabs: 33 in the save question and
    // 3 in the print question.
    const QString t33(33, u'\t'), t3(3, u'\t');
    QCOMPARE(files::saveQuestion(),
             QStringLiteral("ATTENTION! Si vous d\u00e9sirez continuer cette grille,\n") + t33
                 + QStringLiteral("Choisissez l'Option '8 Lignes' afin de pouvoir la,\n") + t33
                 + QStringLiteral("recharger et la continuer,\n\nCliquez NON pour annuler\n\n") + t33
                 + QStringLiteral("OUI pour Sauver."));
    QCOMPARE(files::printQuestion(),
             QStringLiteral("Voulez-vous Imprimer la Grille,\n") + t3 + QStringLiteral("Fa\u00e7on: Paysage ou Portrait ?\n\n")
                 + t3 + QStringLiteral("OUI pour Paysage\n") + t3 + QStringLiteral("NON pour Portrait\n") + t3
                 + QStringLiteral("ANNULER pour annuler cette op\u00e9ration."));
    // The saved message puts a fixed sentence before the path; saveAnswers checks the same
    // sentence.
    QCOMPARE(files::savedMessage(QStringLiteral("/home/a/b.bmp")),
             QStringLiteral(" La Grille a \u00e9t\u00e9 Enregistr\u00e9e sous: /home/a/b.bmp"));
    QCOMPARE(files::printedMessage(), QStringLiteral(" La Grille a bien \u00e9t\u00e9 Imprim\u00e9e!"));
}

void TestFiles::exportPicture_data()
{
    QTest::addColumn<QSize>("sheetSize");
    QTest::addColumn<int>("rows");
    // Each row gives a sheet size and the rows wanted: 684 for 8 lines, 28 + 82 × 1 = 110 for one
    // line, and 28 + 82 × 3 = 274 for the narrow sheet's 3 lines.
    QTest::newRow("8 lines") << QSize(1025, 684) << 684;
    QTest::newRow("1 line") << QSize(1025, 684) << 110;
    QTest::newRow("taller loaded sheet") << QSize(1025, 800) << 684;
    QTest::newRow("narrower loaded sheet") << QSize(700, 684) << 274;
}

void TestFiles::exportPicture()
{
    QFETCH(QSize, sheetSize);
    QFETCH(int, rows);
    const QImage s = gridPicture(sheetSize.width(), sheetSize.height());
    // The result is 1025 wide and `rows` tall in RGB32 for each of these sizes.
    const QImage out = files::exportPicture(s, rows);
    QCOMPARE(out.size(), QSize(1025, rows));
    QCOMPARE(out.format(), QImage::Format_RGB32);
    // A sheet of the standard size is cropped without scaling, so the result is exactly its top
    // rows.
    if (sheetSize == QSize(1025, 684)) {
        QCOMPARE(out, s.copy(0, 0, 1025, rows));
        return;
    }
    // Scaled into 1025 x 684: every grid line is still a whole black line.
    const QImage full = files::exportPicture(s, 684);
    // Rounds (h − 27) / 82 up. For h = 684 that is 738 / 82 = 9; for h = 800, 854 / 82 = 10.
    const int gridRows = (sheetSize.height() - 27 + 81) / 82;
    int blackRows = 0;
    // A row counts only when all 1025 of its pixels are dark at threshold 1. A grid line that
    // scaling smeared over two partly dark rows would not be counted.
    for (int y = 0; y < 684; ++y)
        if (testing::darkPixels(full, QRect(0, y, 1025, 1), 1) == 1025)
            ++blackRows;
    QCOMPARE(blackRows, gridRows);
    QCOMPARE(out, full.copy(0, 0, 1025, rows));
}

// ------------------------------------------------------------------ saving

void TestFiles::saveAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("stripCopied");
    QTest::addColumn<bool>("written");
    // Columns: the answer to the save question, whether the file dialog returns a name, whether
    // the header strip gets copied, and whether a file appears.
    QTest::newRow("No") << Answer::No << true << false << false;
    QTest::newRow("box closed") << Answer::None << true << false << false;
    // After a Yes, the strip is copied before the file dialog opens, so cancelling the dialog
    // still leaves the copy.
    QTest::newRow("Yes, then cancel") << Answer::Yes << false << true << false;
    QTest::newRow("Yes, then save") << Answer::Yes << true << true << true;
}

void TestFiles::saveAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, chooseFile);
    QFETCH(bool, stripCopied);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("grille.bmp"));
    Fixture f;
    TForm1& w = *f.form;
    stampTwoCells(f);
    const QImage before = testing::parts(w).Vu->image().copy();
    // The sheet as it must look after the strip copy. It must differ from the current sheet, or
    // the comparison would prove nothing.
    const QImage expected = withStripCopied(w, 4);
    QVERIFY(expected != before);
    // answers feed the question boxes and fileNames feed the file dialogs; an empty name is a
    // cancelled dialog.
    f.dialogs.answers = {answer};
    f.dialogs.fileNames = {chooseFile ? name : QString()};
    f.click(centreOf(testing::parts(w).Sav, &w));

    QCOMPARE(f.dialogs.questions, QStringList{files::saveQuestion()});
    // The file dialog opens only after a Yes. For No or a closed box, the prepared name is never
    // asked for.
    QCOMPARE(f.dialogs.saveDialogs, answer == Answer::Yes ? 1 : 0);
    QCOMPARE(testing::parts(w).Vu->image(), stripCopied ? expected : before);
    QCOMPARE(QFileInfo::exists(name), written);
    QCOMPARE(f.dialogs.messages,
             written ? QStringList{QStringLiteral(" La Grille a \u00e9t\u00e9 Enregistr\u00e9e sous: ") + name}
                     : QStringList());
    QVERIFY(f.dialogs.errors.isEmpty());
    // The export picture built for the save is released once the save ends, whether or not a file
    // was written.
    QVERIFY(!testing::parts(w).ExportImage);
    // The fields stay where they were, on top of the copied header.
    QVERIFY(testing::parts(w).Edit2->isVisible() && testing::parts(w).Edit3->isVisible() && testing::parts(w).Edit4->isVisible());
}

void TestFiles::savedFiles_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("8 lines") << 8 << "huit.bmp";
    QTest::newRow("1 line") << 1 << "une.bmp";
    // A .jpg name still gets bitmap data, which the "BM" check below confirms.
    QTest::newRow("3 lines named .jpg") << 3 << "trois.jpg";
}

void TestFiles::savedFiles()
{
    QFETCH(int, lines);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString name = dir.filePath(fileName);
    Fixture f;
    TForm1& w = *f.form;
    stampTwoCells(f);
    chooseLines(w, lines);
    f.dialogs.answers = {Answer::Yes};
    f.dialogs.fileNames = {name};
    f.click(centreOf(testing::parts(w).Sav, &w));
    QVERIFY(f.dialogs.errors.isEmpty());

    const QByteArray bytes = readFile(name);
    QVERIFY(bytes.startsWith("BM"));   // bitmap data whatever the extension
    // bmpDefect judges the header from its first 64 bytes and the file size; an empty result means
    // no defect was found.
    QVERIFY(files::bmpDefect(bytes.left(64), bytes.size()).isEmpty());
    const QImage saved = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    // 28 rows of header band plus 82 per line: 1 line gives 110 rows and 8 lines give 684.
    const int rows = 28 + 82 * lines;
    QCOMPARE(saved.size(), QSize(1025, rows));
    // Exactly the top of the sheet as it is after the header copy.
    QCOMPARE(saved, testing::parts(w).Vu->image().copy(0, 0, 1025, rows));
    // Header texts in the band, the grid line under the last line kept.
    QVERIFY(testing::darkPixels(saved, QRect(4, 6, 1013, 20)) > 100);
    // The file's last row is the grid line under the last line, dark across all 1025 pixels.
    QCOMPARE(testing::darkPixels(saved, QRect(0, rows - 1, 1025, 1)), 1025);
    // The stamped cell (0, 0) is in every file; cell (5, 7) only in a whole sheet.
    QVERIFY(testing::darkPixels(saved, QRect(10, 40, 108, 60)) > 20);
    // Cell (5, 7) starts at x 128 × 5 = 640 and y 27 + 82 × 7 = 601, so the probe at (650, 614)
    // lies inside it. Only an 8-line file reaches that far down.
    if (lines == 8)
        QVERIFY(testing::darkPixels(saved, QRect(650, 614, 108, 60)) > 20);
}

void TestFiles::saveCentresTheTitleFirst()
{
    Fixture f;
    TForm1& w = *f.form;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // This window point lies on the title field, Edit3, so the click gives it the focus.
    f.click(QPoint(400, 323));
    QTRY_VERIFY(testing::parts(w).Edit3->hasFocus());
    testing::parts(w).Edit3->setText(QStringLiteral("Valse"));
    // Even with No at the save question, the title ends up centred, with 26 spaces on each side of
    // "Valse".
    f.dialogs.answers = {Answer::No};
    f.click(centreOf(testing::parts(w).Sav, &w));
    QCOMPARE(testing::parts(w).Edit3->text(), QString(26, u' ') + QStringLiteral("Valse") + QString(26, u' '));
    // The keys back where they were once the save is over.
    QVERIFY(testing::parts(w).Edit3->hasFocus());
}

void TestFiles::saveIntoAMissingFolder()
{
    QTemporaryDir dir;
    // The folder "absent" is never created, so the write must fail with an error naming the path.
    const QString name = dir.filePath(QStringLiteral("absent/grille.bmp"));
    Fixture f;
    TForm1& w = *f.form;
    const QImage expected = withStripCopied(w, 4);
    f.dialogs.answers = {Answer::Yes};
    f.dialogs.fileNames = {name};
    f.click(centreOf(testing::parts(w).Sav, &w));
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    QVERIFY2(error.contains(name) && error.contains(QStringLiteral("n'existe pas")), qPrintable(error));
    QVERIFY(f.dialogs.messages.isEmpty());
    // The export picture is released on this failure path too.
    QVERIFY(!testing::parts(w).ExportImage);
    // The header copy came before the failure and stays.
    QCOMPARE(testing::parts(w).Vu->image(), expected);
}

void TestFiles::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("ancienne.bmp"));
    // A small 40 × 30 bitmap whose bytes must survive the failed save.
    const QByteArray old = encoded(gridPicture(40, 30), "bmp");
    QVERIFY(writeFile(name, old));
    Fixture f;
    TForm1& w = *f.form;
    f.dialogs.answers = {Answer::Yes};
    f.dialogs.fileNames = {name};
    {
        // A disk that fills up half-way through the new file.
        FileSizeLimit limit(100000);
        // The click runs inside this scope, so the normal limit is back before the checks below
        // read any files.
        f.click(centreOf(testing::parts(w).Sav, &w));
    }
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    // The error names the path and mentions the disk.
    QVERIFY2(error.contains(name) && error.contains(QStringLiteral("disque")), qPrintable(error));
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!testing::parts(w).ExportImage);
    // The old file is unchanged byte for byte, so the failed save never wrote over it.
    QCOMPARE(readFile(name), old);
    // No half-written file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ancienne.bmp")});
}

// ------------------------------------------------------------------ loading

void TestFiles::roundTrip()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("aller-retour.bmp"));
    Fixture f;
    TForm1& w = *f.form;
    stampTwoCells(f);
    // The author text is set so the round trip can show it coming back from the file.
    testing::parts(w).Edit4->setText(QStringLiteral("J. Auteur"));
    f.dialogs.answers = {Answer::Yes};
    f.dialogs.fileNames = {name};
    f.click(centreOf(testing::parts(w).Sav, &w));
    const QImage saved = testing::parts(w).Vu->image().copy();

    // Nouv starts a new sheet, which must differ from the saved picture before the load.
    f.click(centreOf(testing::parts(w).Nouv, &w));
    QVERIFY(testing::parts(w).Vu->image() != saved);
    f.dialogs.fileNames = {name};
    // SpeedButton1 loads; the scripted file dialog returns the file just saved.
    f.click(centreOf(testing::parts(w).SpeedButton1, &w));
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(testing::parts(w).Vu->image(), saved);
    // The fields are hidden and the loaded header shows through in the window.
    QVERIFY(testing::parts(w).Edit2->isHidden() && testing::parts(w).Edit3->isHidden() && testing::parts(w).Edit4->isHidden());
    // The window shows the sheet 6 pixels right and 307 down, so window rectangle (10, 313) shows
    // sheet pixels from (4, 6): the loaded header band.
    QCOMPARE(w.grabClient(QRect(10, 313, 1017, 20)), saved.copy(4, 6, 1017, 20));
    // BMTA brings them back with the texts the file kept.
    f.click(centreOf(testing::parts(w).BMTA, &w));
    // BMTA shows the fields again, filled with the texts kept from the saved file.
    QCOMPARE(testing::parts(w).Edit4->text(), QStringLiteral("J. Auteur"));
    QVERIFY(testing::parts(w).Edit4->isVisible());
}

void TestFiles::loadedPictures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("sheetSize");
    // Rows give file name, encoder, picture size and the expected sheet size. The sheet takes the
    // picture's width and a height of at least 684.
    QTest::newRow("3 lines saved") << "trois.bmp" << QByteArray("BMP") << QSize(1025, 274) << QSize(1025, 684);
    QTest::newRow("taller than a sheet") << "haute.bmp" << QByteArray("BMP") << QSize(1025, 800) << QSize(1025, 800);
    QTest::newRow("PNG") << "grille.png" << QByteArray("PNG") << QSize(1025, 684) << QSize(1025, 684);
    // This picture's lower half is made transparent below, and it must load as white.
    QTest::newRow("small PNG, transparent") << "petite.png" << QByteArray("PNG") << QSize(300, 200)
                                            << QSize(300, 684);
    QTest::newRow("JPEG") << "grille.jpg" << QByteArray("JPEG") << QSize(1025, 438) << QSize(1025, 684);
    // A PNG saved under a .bmp name must still load, its extension notwithstanding.
    QTest::newRow("PNG named .bmp") << "deguise.bmp" << QByteArray("PNG") << QSize(1025, 684) << QSize(1025, 684);
}

void TestFiles::loadedPictures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, sheetSize);
    QTemporaryDir dir;
    const QString name = dir.filePath(fileName);
    QImage picture = gridPicture(pictureSize.width(), pictureSize.height());
    const bool transparent = fileName.startsWith(QStringLiteral("petite"));
    if (transparent) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 100; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    QVERIFY(picture.save(name, format));
    // The expected pixels are read back from the file, so JPEG's lossy encoding is already part of
    // the expectation.
    QImage expected = QImage(name).convertToFormat(QImage::Format_RGB32);
    // Transparent pixels are expected as opaque white.
    if (transparent)
        for (int y = 100; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                expected.setPixel(x, y, 0xFFFFFFFF);

    Fixture f;
    TForm1& w = *f.form;
    work(f);
    // The load first asks whether to save the worked sheet, and No skips saving.
    f.dialogs.answers = {Answer::No};   // the work on the sheet is not to be saved
    f.dialogs.fileNames = {name};
    f.click(centreOf(testing::parts(w).SpeedButton1, &w));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.openDialogs, 1);
    const QImage& s = testing::parts(w).Vu->image();
    QCOMPARE(s.size(), sheetSize);
    QCOMPARE(testing::parts(w).Vu->size(), sheetSize);
    // The picture sits at the sheet's top left, pixel for pixel.
    QCOMPARE(s.copy(QRect(QPoint(), pictureSize)), expected);
    // Under a shorter picture, the filler counts no dark pixels at threshold 255.
    if (sheetSize.height() > pictureSize.height())
        QCOMPARE(testing::darkPixels(s, QRect(0, pictureSize.height(), sheetSize.width(),
                                              sheetSize.height() - pictureSize.height()), 255),
                 0);
    // A new sheet's state around the loaded picture, the fields hidden.
    QCOMPARE(w.document().sheetHeight(), 684);
    // After the load the window is in a new sheet's state: 8 lines, slots at "Accord", BarD back
    // home, and the fields hidden with their default texts.
    QCOMPARE(testing::parts(w).Choi->text(), QStringLiteral("8 lignes de mesures"));
    QCOMPARE(testing::parts(w).Ed1->caption(), QStringLiteral("Accord"));
    QCOMPARE(testing::parts(w).BarD->pos(), QPoint(1169, 344));
    for (ui::Edit* e : {testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4})
        QVERIFY(e->isHidden());
    QCOMPARE(testing::parts(w).Edit3->text(), QStringLiteral("Titre de la chanson..."));
}

void TestFiles::loadCancelledChangesNothing()
{
    Fixture f;
    work(f);
    // Snapshot captures the window state, so any change made by the cancelled load shows up in one
    // comparison.
    const Snapshot before = Snapshot::of(*f.form);
    f.dialogs.answers = {Answer::No};
    // An empty name from the open dialog cancels the load.
    f.dialogs.fileNames = {QString()};
    f.click(centreOf(testing::parts(*f.form).SpeedButton1, f.form.get()));
    // The dialog still opened once; the cancel came from the dialog itself.
    QCOMPARE(f.dialogs.openDialogs, 1);
    QVERIFY(Snapshot::of(*f.form) == before);
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestFiles::loadFailuresChangeNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");   // empty: no such file
    QTest::addColumn<int>("limitMB");          // QImageReader's allocation limit; 0: as it is
    QTest::addColumn<QString>("reason");
    // An 8-bit indexed BMP of a full sheet is the base for the damaged-BMP rows.
    const QByteArray sheetBmp = encoded(gridPicture(1025, 684).convertToFormat(QImage::Format_Indexed8), "bmp");
    QByteArray badOffset = sheetBmp;
    // Bytes 10 to 13 of a BMP hold the offset of its pixel data. Setting it one byte past the
    // file's end puts the pixel data outside the file.
    qToLittleEndian<quint32>(quint32(sheetBmp.size() + 1), badOffset.data() + 10);
    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        gridPicture(1025, 684).save(&buf, "PNG");
    }
    // Each row's reason is a fragment the error text must contain.
    QTest::newRow("missing") << "absente.bmp" << QByteArray() << 0 << "n'existe pas";
    QTest::newRow("not a picture") << "texte.bmp" << QByteArray("Do Re Mi\n") << 0 << "type connu";
    // Cuts the last 3000 bytes, and the error must give that count.
    QTest::newRow("truncated BMP") << "coupee.bmp" << sheetBmp.left(sheetBmp.size() - 3000) << 0
                                   << "il manque 3000 octets";
    QTest::newRow("BMP pointing past its end") << "faussee.bmp" << badOffset << 0 << "hors du fichier";
    QTest::newRow("damaged PNG") << "abimee.png" << png.left(png.size() / 2) << 0 << "invalides";
    // The 1 MB allocation limit applies only to this row, so decoding the 1025 × 684 picture is
    // refused and the error must give its size.
    QTest::newRow("too large") << "grande.png" << png << 1 << "trop grande (1025 x 684 pixels";
}

void TestFiles::loadFailuresChangeNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, limitMB);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString name = dir.filePath(fileName);
    // The "missing" row writes nothing, so no file exists under its name.
    if (!content.isEmpty())
        QVERIFY(writeFile(name, content));
    Fixture f;
    work(f);
    const Snapshot before = Snapshot::of(*f.form);
    f.dialogs.answers = {Answer::No};
    f.dialogs.fileNames = {name};
    // The global allocation limit is saved and restored right after the click, so the 1 MB row
    // does not affect later tests.
    const int limit = QImageReader::allocationLimit();
    if (limitMB)
        QImageReader::setAllocationLimit(limitMB);
    f.click(centreOf(testing::parts(*f.form).SpeedButton1, f.form.get()));
    QImageReader::setAllocationLimit(limit);

    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    // The path must appear in the error between « and ».
    QVERIFY2(error.contains(QStringLiteral("« ") + name + QStringLiteral(" »")), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A failed load must leave the worked sheet exactly as it was.
    QVERIFY(Snapshot::of(*f.form) == before);
}

void TestFiles::loadWithoutGrille()
{
    QTemporaryDir empty, files;
    const QString name = files.filePath(QStringLiteral("grille.bmp"));
    QVERIFY(gridPicture(1025, 684).save(name, "BMP"));
    Fixture f;
    // The working folder is empty, so no Grille.bmp lies there, and loading a chosen file must
    // still work.
    WorkingFolder here(empty.path());
    f.dialogs.fileNames = {name};
    f.click(centreOf(testing::parts(*f.form).SpeedButton1, f.form.get()));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    // No answer is scripted for the save question, since nothing was done to this sheet first.
    QCOMPARE(testing::parts(*f.form).Vu->image(), gridPicture(1025, 684));
}

void TestFiles::stripIsCopiedOnlyWhileTheFieldsShow()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("chargee.bmp"));
    QImage loaded = gridPicture(1025, 684);
    // Vertical strokes every third pixel across rows 8 to 21 give the loaded picture a header band
    // of its own.
    for (int x = 30; x < 900; x += 3)   // a header of its own, thin strokes that a squeeze would merge
        for (int y = 8; y < 22; ++y)
            loaded.setPixel(x, y, qRgb(0, 0, 128));
    QVERIFY(loaded.save(name, "BMP"));
    Fixture f;
    TForm1& w = *f.form;
    f.dialogs.fileNames = {name};
    f.click(centreOf(testing::parts(w).SpeedButton1, &w));
    // The picture equals the file exactly, so loading did not copy the fields' strip over its
    // header.
    QCOMPARE(testing::parts(w).Vu->image(), loaded);

    const QString saved = dir.filePath(QStringLiteral("sauvee.bmp"));
    // Yes answers the save question, then Cancel answers the print question.
    f.dialogs.answers = {Answer::Yes, Answer::Cancel};
    f.dialogs.fileNames = {saved};
    f.click(centreOf(testing::parts(w).Sav, &w));
    f.click(centreOf(testing::parts(w).Impri, &w));
    // With the fields hidden, neither the save nor the print copies the strip, so the picture and
    // the saved file both equal the loaded one.
    QCOMPARE(testing::parts(w).Vu->image(), loaded);
    QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32), loaded);

    // With the fields shown again, a save copies their strip as usual (the file
    // dialog cancelled); a print puts it on the page only.
    f.click(centreOf(testing::parts(w).BMTA, &w));
    // With the fields shown again by BMTA, a save copies their strip onto the picture.
    const QImage expected = withStripCopied(w, 4);
    f.dialogs.answers = {Answer::Yes};
    f.dialogs.fileNames = {QString()};
    f.click(centreOf(testing::parts(w).Sav, &w));
    // The strip is copied even though the file dialog was cancelled.
    QCOMPARE(testing::parts(w).Vu->image(), expected);
}

// ------------------------------------------------------------------ printing

// ------------------------------------------------------------------ help

// ------------------------------------------------------------------ where files go

void TestFiles::dialogFolder_data()
{
    // Folders by name under a scratch folder; "missing" does not exist.
    QTest::addColumn<QString>("lastUsed");
    // Each row names a last-used folder, the usual folders in order of preference, the program's
    // folders, and the expected folder, all under one scratch folder.
    QTest::addColumn<QStringList>("usual");
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<QString>("expected");
    // "missing" is never created; the other names are made as folders below.
    const QStringList usual{"missing", "documents", "home"};
    QTest::newRow("first use: the first usual folder that exists")
        << "" << usual << QStringList{"program"} << "documents";
    QTest::newRow("the folder last used") << "songs" << usual << QStringList{"program"} << "songs";
    QTest::newRow("the folder last used, gone since") << "missing" << usual << QStringList{"program"} << "documents";
    QTest::newRow("never the program's folder, even last used")
        << "program" << usual << QStringList{"program"} << "documents";
    QTest::newRow("nor when it is a usual one")
        << "" << QStringList{"program", "home"} << QStringList{"program"} << "home";
    QTest::newRow("nothing fits") << "" << QStringList{"missing", "program"} << QStringList{"program"} << "";
}

void TestFiles::dialogFolder()
{
    QFETCH(QString, lastUsed);
    QFETCH(QStringList, usual);
    QFETCH(QStringList, program);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const char* name : {"documents", "home", "program", "songs"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
    // Empty names stay empty, so "no folder" passes through unchanged.
    auto inDir = [&](const QString& name) { return name.isEmpty() ? name : dir.filePath(name); };
    QStringList usualPaths, programPaths;
    for (const QString& u : usual)
        usualPaths << inDir(u);
    for (const QString& p : program)
        programPaths << inDir(p);
    // When nothing fits, dialogFolder returns an empty string.
    QCOMPARE(files::dialogFolder(inDir(lastUsed), usualPaths, programPaths), inDir(expected));
    // A program folder reached through another spelling of its path is still refused.
    if (lastUsed == QLatin1String("program"))
        QCOMPARE(files::dialogFolder(inDir("songs/../program"), usualPaths, programPaths), inDir(expected));
}

void TestFiles::dialogsOpenWhereFilesGo()
{
    QTemporaryDir songs, program, installed;
    // The working folder holds the blank sheet: it is the program's own, as the
    // folders its files are installed in are.
    const WorkingFolder here(program.path());
    // Grille.bmp in the working folder marks it as one of the program's folders, together with the
    // installed one passed to the Fixture.
    QVERIFY(blankSheet().save(program.filePath(QStringLiteral("Grille.bmp")), "BMP"));
    Fixture f({installed.path()});
    TForm1& w = *f.form;
    // Each call answers Yes and names the file, so it writes the sheet and opens one file dialog.
    auto save = [&](const QString& name) {
        f.dialogs.answers = {Answer::Yes};
        f.dialogs.fileNames = {name};
        f.click(centreOf(testing::parts(w).Sav, &w));
    };
    save(songs.filePath(QStringLiteral("une.bmp")));
    // folders records where each file dialog opened; no folder had been used before this first
    // save.
    const QString first = f.dialogs.folders.value(0);
    QVERIFY(files::usualFolders().contains(first));
    for (const QString& own : {program.path(), installed.path()})
        QVERIFY(QFileInfo(first).canonicalFilePath() != QFileInfo(own).canonicalFilePath());

    // Then the folder last used, for loading as for saving.
    f.dialogs.fileNames = {QString()};
    // The load's dialog, though cancelled, opens in the folder of the last save, songs.
    f.click(centreOf(testing::parts(w).SpeedButton1, &w));
    QCOMPARE(f.dialogs.folders.value(1), songs.path());
    // A file saved in one of the program's folders does not bring the dialogs there.
    for (const QTemporaryDir* own : {&program, &installed}) {
        // Saving into a program folder still works; it only must not become the folder the dialogs
        // start in.
        save(own->filePath(QStringLiteral("ici.bmp")));
        QVERIFY(QFileInfo::exists(own->filePath(QStringLiteral("ici.bmp"))));
        save(songs.filePath(QStringLiteral("deux.bmp")));
        // The last-used folder is now a program folder, which is refused. The next dialog
        // therefore falls back to the first usual folder, not to songs.
        QCOMPARE(f.dialogs.folders.last(), first);
    }
    // One dialog per save or load: 1 + 1 + 2 × 2 = 6.
    QCOMPARE(f.dialogs.folders.size(), 6);
}

// Every blank sheet a new sheet may read: in the working folder, beside the
// binary, where the program is installed (the latter two only once the working
// folder's copy is gone).
void TestFiles::blankSheetIsNotOverwritten()
{
    QTemporaryDir dir, installed;
    const WorkingFolder here(dir.path());
    const QString grille = dir.filePath(QStringLiteral("Grille.bmp"));
    const QString installedGrille = installed.filePath(QStringLiteral("Grille.bmp"));
    QVERIFY(blankSheet().save(grille, "BMP"));
    QVERIFY(blankSheet().save(installedGrille, "BMP"));
    const QByteArray blank = readFile(grille);
    Fixture f({installed.path()});
    TForm1& w = *f.form;
    stampTwoCells(f);
    // Four spellings of the two blank sheets, including "./" and "absent/../" forms, and the save
    // must refuse each of them.
    const QStringList refused{grille, dir.filePath(QStringLiteral("./Grille.bmp")), installedGrille,
                              installed.filePath(QStringLiteral("absent/../Grille.bmp"))};
    for (const QString& name : refused) {
        f.dialogs.answers = {Answer::Yes};
        f.dialogs.fileNames = {name};
        f.click(centreOf(testing::parts(w).Sav, &w));
    }
    // Each refused name gives its own error.
    QCOMPARE(f.dialogs.errors.size(), refused.size());
    const QString error = f.dialogs.errors.first();
    // The first error quotes the path as given and mentions the blank sheet.
    QVERIFY2(error.contains(QStringLiteral("« ") + grille + QStringLiteral(" »")) && error.contains("grille vierge"),
             qPrintable(error));
    QCOMPARE(readFile(grille), blank);
    QCOMPARE(readFile(installedGrille), blank);
    QVERIFY(f.dialogs.messages.isEmpty());
    // Nothing was saved, so the sheet still counts as modified.
    QVERIFY(w.history().modified());
    // Another name in the same folder is fine.
    f.dialogs.answers = {Answer::Yes};
    // A different name in the same folder as the blank sheet is accepted.
    f.dialogs.fileNames = {dir.filePath(QStringLiteral("grille-copie.bmp"))};
    f.click(centreOf(testing::parts(w).Sav, &w));
    QCOMPARE(f.dialogs.messages.size(), 1);
    // A successful save marks the history as saved.
    QVERIFY(!w.history().modified());
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
