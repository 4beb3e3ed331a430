// The installed program: where it looks for its own files, what an install puts
// under its prefix, the desktop's validators on the menu entry and metadata, and
// the window, started from another folder, taking its blank sheet and its help
// page from the installed tree.
#include "app/Startup.h"
#include "files/DataFiles.h"
#include "generated/Install.h"
#include "tests/support/Scripted.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testing::centreOf;
using testing::Fixture;
using testing::WorkingFolder;

namespace {

// The id comes from a build-time macro and names the menu entry, metadata and icon files.
const QString kAppId = QStringLiteral(HARMOBLOC_APP_ID);

// The blank sheet with a black box in one cell, so that a sheet tells where it came from.
QImage marked(const QImage& blank, int cell)
{
    // Converting to RGB32 gives the format the view's image is compared in.
    QImage img = blank.convertToFormat(QImage::Format_RGB32);
    // The box starts at x = 128·cell + 20 and y = 27 + 82·cell + 20 and measures 60 x 40. For cell
    // 3 that is (404, 293), for cell 5 (660, 457).
    QPainter(&img).fillRect(QRect(128 * cell + 20, 27 + 82 * cell + 20, 60, 40), Qt::black);
    return img;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void lookupOrder_data();
    void lookupOrder();

    void installedFiles_data();
    void installedFiles();
    void helpPicturesInstalled();
    void menuEntryValid();
    void metadataValid();

    void newSheetFromInstalledFiles_data();
    void newSheetFromInstalledFiles();
    void blankSheetNowhere();
    void helpFromInstalledFiles_data();
    void helpFromInstalledFiles();

private:
    // Paths are relative to the temporary install prefix. prefix_ is only set once initTestCase
    // has passed its skip check.
    QString installed(const QString& relative) const { return prefix_->filePath(relative); }
    QString dataDir() const { return installed(QStringLiteral("share/harmobloc")); }
    std::unique_ptr<QTemporaryDir> prefix_;
    QImage installedBlank_;     // Grille.bmp as installed, before a test marks it
    QTemporaryDir elsewhere_;   // a working folder that holds none of the program's files
};

void TestInstall::initTestCase()
{
    // Both variables come from the environment; without them the whole suite is skipped rather
    // than failed.
    const QString cmake = qEnvironmentVariable("CMAKE_COMMAND");
    const QString build = qEnvironmentVariable("HARMOBLOC_BUILD_DIR");
    if (cmake.isEmpty() || build.isEmpty())
        QSKIP("CMAKE_COMMAND and HARMOBLOC_BUILD_DIR are set by CTest; run this suite through ctest");
    prefix_ = std::make_unique<QTemporaryDir>();
    QVERIFY(prefix_->isValid() && elsewhere_.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // cmake --install copies the build under the temporary prefix. Output is merged so a failure
    // shows everything the install printed.
    install.start(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix_->path()});
    // The install is given two minutes to finish.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
    // Read once here, before newSheetFromInstalledFiles overwrites the installed Grille.bmp with a
    // marked copy, so later rows still see the original.
    installedBlank_ = QImage(dataDir() + QStringLiteral("/Grille.bmp"));
}

// ------------------------------------------------------------- lookup order

void TestInstall::lookupOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("dataFolders");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("candidates");

    // With the working folder first and these two data folders, three candidates are built from
    // the name F.
    const QStringList usual{QStringLiteral("/opt/h/bin"), QStringLiteral("/usr/share/harmobloc")};
    const QStringList all{QStringLiteral("/home/u/F"), QStringLiteral("/opt/h/bin/F"),
                          QStringLiteral("/usr/share/harmobloc/F")};
    // Each of the first rows drops one more leading candidate from present, so found moves down
    // the list while candidates stays the same.
    QTest::newRow("working folder first") << "/home/u" << usual << all << all[0] << all;
    QTest::newRow("beside the binary next") << "/home/u" << usual << all.mid(1) << all[1] << all;
    QTest::newRow("installed folder last") << "/home/u" << usual << all.mid(2) << all[2] << all;
    QTest::newRow("nowhere") << "/home/u" << usual << QStringList() << QString() << all;
    // "/usr/bin/" and "/usr/bin/../share/harmobloc" become "/usr/bin" and "/usr/share/harmobloc"
    // once cleaned, so only two candidates remain.
    QTest::newRow("a folder met twice is looked at once")
        << "/usr/bin" << QStringList{"/usr/bin/", "/usr/bin/../share/harmobloc", "/usr/share/harmobloc"}
        << QStringList() << QString() << QStringList{"/usr/bin/F", "/usr/share/harmobloc/F"};
    // An empty first folder yields the bare relative name "F", and the empty data folder adds
    // nothing.
    QTest::newRow("empty folders are skipped, an empty first is the current one")
        << "" << QStringList{"", "/d"} << QStringList{"/d/F"} << "/d/F" << QStringList{"F", "/d/F"};
}

void TestInstall::lookupOrder()
{
    QFETCH(QString, first);
    QFETCH(QStringList, dataFolders);
    QFETCH(QStringList, present);
    QFETCH(QString, found);
    QFETCH(QStringList, candidates);
    // The lambda replaces the file system: a path exists only when the row lists it in present.
    const files::Located located = files::locate(QStringLiteral("F"), first, dataFolders,
                                                 [&](const QString& path) { return present.contains(path); });
    QCOMPARE(located.path, found);
    // candidates holds every path looked at, in order, whether or not one was found.
    QCOMPARE(located.candidates, candidates);
}

// ------------------------------------------------------------- installed tree

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("iconSize");   // 0: not an icon
    QTest::newRow("program") << "bin/harmobloc" << 0;
    QTest::newRow("blank sheet") << "share/harmobloc/Grille.bmp" << 0;
    QTest::newRow("help page") << "share/harmobloc/HTML/Harmobloc.html" << 0;
    QTest::newRow("menu entry") << "share/applications/" + kAppId + ".desktop" << 0;
    QTest::newRow("metadata") << "share/metainfo/" + kAppId + ".metainfo.xml" << 0;
    QTest::newRow("manual page") << "share/man/man1/harmobloc.1.gz" << 0;
    QTest::newRow("copyright") << "share/doc/harmobloc/copyright" << 0;
    QTest::newRow("changelog") << "share/doc/harmobloc/changelog.Debian.gz" << 0;
    // One PNG per hicolor size, each checked against the size of the decoded picture.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("icon %d", size) << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)
                                      << size;
}

void TestInstall::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(int, iconSize);
    const QFileInfo file(installed(path));
    // Every listed file must exist as a regular file and not be empty.
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
    if (path.startsWith(QLatin1String("bin/")))
        QVERIFY(file.isExecutable());
    if (iconSize > 0)
        QCOMPARE(QImage(file.filePath()).size(), QSize(iconSize, iconSize));
}

void TestInstall::helpPicturesInstalled()
{
    QFile page(dataDir() + QStringLiteral("/HTML/Harmobloc.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    int pictures = 0;
    // Each src value is taken as a path relative to the installed HTML folder and must decode as a
    // picture.
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).globalMatch(html)) {
        ++pictures;
        QVERIFY2(!QImage(dataDir() + QStringLiteral("/HTML/") + m.captured(1)).isNull(), qPrintable(m.captured(1)));
    }
    // A page with no pictures at all fails, so the loop cannot pass by matching nothing.
    QVERIFY(pictures > 0);
}

void TestInstall::menuEntryValid()
{
    const QString entry = installed("share/applications/" + kAppId + ".desktop");
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The menu starts the installed program by name and shows the installed icon.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("^Exec=harmobloc$"),
                                             QRegularExpression::MultilineOption)));
    // The newlines on both sides make the Icon value match a whole line.
    QVERIFY(text.contains(QStringLiteral("\nIcon=") + kAppId + QLatin1Char('\n')));
    QVERIFY(text.contains(QStringLiteral("\nCategories=AudioVideo;Music;\n")));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Without the validator, the content checks above still count and only validation is skipped.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian: desktop-file-utils); the entry was not validated");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(validator, {entry});
    QVERIFY(run.waitForFinished(30000));
    const QByteArray said = run.readAll();
    // Any output, even a warning with exit status 0, fails the check.
    QVERIFY2(run.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());
}

void TestInstall::metadataValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian: appstream); the metadata was not validated");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // --no-net keeps appstreamcli from checking anything online.
    run.start(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                          installed("share/metainfo/" + kAppId + ".metainfo.xml")});
    QVERIFY(run.waitForFinished(60000));
    // Only the exit code counts; the merged output is shown on failure.
    QVERIFY2(run.exitCode() == 0, run.readAll().constData());
}

// ------------------------------------------------------------- the window on the installed tree

void TestInstall::newSheetFromInstalledFiles_data()
{
    QTest::addColumn<bool>("ownCopy");   // the working folder holds a Grille.bmp of its own
    QTest::newRow("from the installed tree") << false;
    QTest::newRow("a working folder's own copy wins") << true;
}

void TestInstall::newSheetFromInstalledFiles()
{
    QFETCH(bool, ownCopy);
    // What the install put there is the blank sheet the window opens with.
    const QString grille = dataDir() + QStringLiteral("/Grille.bmp");
    const QImage& blank = installedBlank_;
    {
        // This window is built and destroyed in its own block, before the installed file is
        // changed.
        Fixture f;
        QCOMPARE(blank.convertToFormat(QImage::Format_RGB32), testing::parts(*f.form).Vu->image());
    }
    // Marked, it shows which copy a new sheet was read from.
    const QImage installedSheet = marked(blank, 3);
    QVERIFY(installedSheet.save(grille, "BMP"));
    QTemporaryDir work;
    const QImage ownSheet = marked(blank, 5);
    if (ownCopy)
        QVERIFY(ownSheet.save(work.filePath(QStringLiteral("Grille.bmp")), "BMP"));

    WorkingFolder here(work.path());
    // The folders the installed binary looks in, found from its own folder.
    Fixture f(app::dataFolders(installed(QStringLiteral("bin"))));
    // Nouv is clicked at its centre, given in form coordinates.
    f.click(centreOf(testing::parts(*f.form).Nouv, f.form.get()));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    // With its own copy present, the working folder wins over the installed tree.
    QCOMPARE(testing::parts(*f.form).Vu->image(), ownCopy ? ownSheet : installedSheet);
}

void TestInstall::blankSheetNowhere()
{
    // Two empty temporary folders take the places of the binary's folder and the data folder.
    QTemporaryDir bin, data;
    WorkingFolder here(elsewhere_.path());
    // The Fixture is given only these, and the working folder is elsewhere_, so no candidate
    // exists.
    Fixture f({bin.path(), data.path()});
    // copy() freezes the picture before Nouv is clicked.
    const QImage before = testing::parts(*f.form).Vu->image().copy();
    f.click(centreOf(testing::parts(*f.form).Nouv, f.form.get()));
    // The usual error for the working folder's file, naming the other places too.
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    QVERIFY2(error.contains(QStringLiteral("n'existe pas")), qPrintable(error));
    for (const QString& folder : {elsewhere_.path(), bin.path(), data.path()})
        QVERIFY2(error.contains(QStringLiteral("« %1/Grille.bmp »").arg(QDir::cleanPath(folder))), qPrintable(error));
    // A missing blank sheet leaves the shown picture unchanged.
    QCOMPARE(testing::parts(*f.form).Vu->image(), before);
}

void TestInstall::helpFromInstalledFiles_data()
{
    QTest::addColumn<bool>("ownCopy");   // the start folder holds HTML/Harmobloc.html
    QTest::newRow("from the installed tree") << false;
    QTest::newRow("the start folder's own page wins") << true;
}

void TestInstall::helpFromInstalledFiles()
{
    QFETCH(bool, ownCopy);
    QTemporaryDir start;
    const QString ownPage = start.filePath(QStringLiteral("HTML/Harmobloc.html"));
    if (ownCopy) {
        // The start folder gets an HTML subfolder with a minimal page, so the help lookup finds
        // that page first.
        QVERIFY(QDir(start.path()).mkpath(QStringLiteral("HTML")));
        QVERIFY(testing::writeFile(ownPage, "<html></html>"));
    }
    WorkingFolder here(start.path());
    Fixture f(app::dataFolders(installed(QStringLiteral("bin"))));
    // Aid2 asks for the help page, and f.browser records each URL it is asked to open.
    f.click(centreOf(testing::parts(*f.form).Aid2, f.form.get()));
    QVERIFY(f.dialogs.errors.isEmpty());
    // Exactly one page must be opened, as a local file URL, from the start folder or else from the
    // installed data folder.
    QCOMPARE(f.browser.opened.size(), 1);
    QCOMPARE(f.browser.opened.first(),
             QUrl::fromLocalFile(ownCopy ? ownPage : dataDir() + QStringLiteral("/HTML/Harmobloc.html")));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
