// Printing and help: the rules, every answer path through the window with a
// scripted printer, and one real job to a PDF file.
#include "files/Files.h"
#include "files/Print.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "render/Page.h"
#include "sheet/Signs.h"
#include "tests/support/Scripted.h"
#include "ui/ColourRects.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <QDeadlineTimer>

#include <climits>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Orientation)

using testing::Fixture;
using testing::centreOf;
using testing::chooseLines;
using testing::stampTwoCells;
using testing::withStripCopied;
using testing::WorkingFolder;
using ui::Answer;
using ui::Orientation;

namespace {

// The sheet as printed: the header strip put into a copy at the print's left edge,
// the columns a save's copy reaches further left covered by the fields' background.
QImage printedSheet(TForm1& w)
{
    QImage expected = withStripCopied(w, sheet::PrintStripLeft);
    const QRect print = sheet::stripDestination(sheet::PrintStripLeft);
    const QImage strip = sheet::andShrink(
        w.grabClient(QRect(testing::parts(w).Edit2->pos(), QSize(sheet::StripWidth, sheet::StripHeight))), print.size());
    for (int y = 0; y < print.height(); ++y)
        for (int x = sheet::SaveStripLeft; x < print.left(); ++x)
            expected.setPixel(x, print.top() + y, strip.pixel(0, y));
    return expected;
}

// Darkest value (of the three channels' maximum) in a row segment.
int darkest(const QImage& img, int y, int x0, int x1)
{
    int best = 255;
    for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) {
        const QRgb p = img.pixel(x, y);
        best = std::min(best, std::max({qRed(p), qGreen(p), qBlue(p)}));
    }
    return best;
}

int darkestInColumn(const QImage& img, int x, int y0, int y1)
{
    int best = 255;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y) {
        const QRgb p = img.pixel(x, y);
        best = std::min(best, std::max({qRed(p), qGreen(p), qBlue(p)}));
    }
    return best;
}

// A print service of the test's own: cupsd on a socket in a temporary folder,
// with one queue, "Bureau", that sends jobs to /dev/null, as the default printer.
// The program reaches it through CUPS_SERVER, set before any print call.
class PrintServer {
public:
    QString socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    // Why it cannot run here, or an empty text once it runs.
    QString start()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin"}).isEmpty())
            return QStringLiteral("cups-daemon and cups-client are not installed");
        if (geteuid() != 0)
            return QStringLiteral("a print service of the test's own runs only as root");
        const QString d = dir_.path();
        for (const char* sub : {"spool/tmp", "cache", "state", "log"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        testing::writeFile(dir_.filePath(QStringLiteral("cupsd.conf")),
                           QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                          "</Policy>\nDefaultPolicy default\n")
                               .arg(socket())
                               .toUtf8());
        testing::writeFile(dir_.filePath(QStringLiteral("cups-files.conf")),
                           QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                          "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                                          "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nFileDevice Yes\n")
                               .arg(d)
                               .toUtf8());
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                              QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
        if (!daemon_.waitForStarted(10000))
            return QStringLiteral("cupsd did not start");
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket()) && !deadline.hasExpired())
            QTest::qWait(20);
        if (!run(QStringLiteral("lpadmin"), {"-p", "Bureau", "-v", "file:///dev/null", "-E"})
            || !run(QStringLiteral("lpadmin"), {"-d", "Bureau"}))
            return QStringLiteral("the test's print service did not take its printer");
        return QString();
    }
    void stop()
    {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        daemon_.terminate();
        daemon_.waitForFinished(10000);
    }
    ~PrintServer() { stop(); }
    // A CUPS command for the test's service, true when it succeeded.
    static bool run(const QString& command, const QStringList& args)
    {
        const QString path = QStandardPaths::findExecutable(command, {"/usr/sbin", "/usr/bin"});
        return !path.isEmpty() && QProcess::execute(path, args) == 0;
    }
    // How many jobs the service has seen through to the end.
    static int completedJobs()
    {
        QProcess list;
        list.start(QStandardPaths::findExecutable(QStringLiteral("lpstat")),
                   {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), QStringLiteral("Bureau")});
        list.waitForFinished(10000);
        return int(QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
    }

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/cups-XXXXXX")};
    QProcess daemon_;
};

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
    PrintServer server_;

private slots:
    void initTestCase();
    void truncatedProduct_data();
    void truncatedProduct();
    void printRectangle_data();
    void printRectangle();
    void fitToPage_data();
    void fitToPage();
    void colourRects_data();
    void colourRects();
    void printAnswers_data();
    void printAnswers();
    void printAfterASave();
    void printAfterALandscapeJob();
    void printOneLine();
    void printWithoutPrinter_data();
    void printWithoutPrinter();
    void printToPdfWithoutPrinter();
    void pdfNamedAsPdf_data();
    void pdfNamedAsPdf();
    void fileDialogOffersTheFileType_data();
    void fileDialogOffersTheFileType();
    void pdfThatCannotBeWritten_data();
    void pdfThatCannotBeWritten();
    void printerLostBetweenJobs();
    void printJobFails();
    void realPrintServerRefusesOrGoes();
    void qtPrinterFailures_data();
    void qtPrinterFailures();
    void printToPdf();
    void sharpLinesAtEveryResolution_data();
    void sharpLinesAtEveryResolution();
    void helpFromAFolderWithSpaces();
};

void TestPrint::initTestCase()
{
    // Before any print call: CUPS reads where its service is only once.
    qputenv("CUPS_SERVER", QFile::encodeName(server_.socket()));
}

void TestPrint::truncatedProduct_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("factor");
    QTest::addColumn<qlonglong>("product");
    // The double nearest 1.4 lies below 1.4: multiples of 5 land just under.
    QTest::newRow("4960 x 1.4") << 4960 << 1.4 << 6943LL;
    QTest::newRow("5100 x 1.4") << 5100 << 1.4 << 7139LL;
    QTest::newRow("2480 x 1.4") << 2480 << 1.4 << 3471LL;
    QTest::newRow("4961 x 1.4") << 4961 << 1.4 << 6945LL;
    QTest::newRow("9921 x 1.4") << 9921 << 1.4 << 13889LL;
    QTest::newRow("7016 x 0.75") << 7016 << 0.75 << 5262LL;
    QTest::newRow("1 x 0.75") << 1 << 0.75 << 0LL;
    QTest::newRow("0 x 1.4") << 0 << 1.4 << 0LL;
    QTest::newRow("-5 x 1.4 toward zero") << -5 << 1.4 << -6LL;
}

void TestPrint::truncatedProduct()
{
    QFETCH(int, value);
    QFETCH(double, factor);
    QFETCH(qlonglong, product);
    QCOMPARE(files::truncatedProduct(value, factor), product);
}

void TestPrint::printRectangle_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QRect>("edges");   // left, top, right, bottom (right and bottom exclusive)
    QTest::newRow("A4 landscape") << QSize(4960, 7016) << Orientation::Landscape << QRect(100, 200, 6843, 5062);
    QTest::newRow("A4 portrait") << QSize(4960, 7016) << Orientation::Portrait << QRect(100, 300, 4860, 4962);
    // A printer left in landscape reports its page turned: the portrait page counts.
    QTest::newRow("turned page, landscape") << QSize(7016, 4960) << Orientation::Landscape
                                            << QRect(100, 200, 6843, 5062);
    QTest::newRow("turned page, portrait") << QSize(7016, 4960) << Orientation::Portrait
                                           << QRect(100, 300, 4860, 4962);
    QTest::newRow("Letter landscape") << QSize(5100, 6600) << Orientation::Landscape << QRect(100, 200, 7039, 4750);
    QTest::newRow("Letter portrait") << QSize(5100, 6600) << Orientation::Portrait << QRect(100, 300, 5000, 4650);
}

void TestPrint::printRectangle()
{
    QFETCH(QSize, page);
    QFETCH(Orientation, orientation);
    QFETCH(QRect, edges);
    const QRect r = files::printRectangle(page, orientation);
    QCOMPARE(r.left(), edges.x());
    QCOMPARE(r.top(), edges.y());
    QCOMPARE(r.x() + r.width(), edges.width());
    QCOMPARE(r.y() + r.height(), edges.height());
}

void TestPrint::fitToPage_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QRect>("fitted");
    const QRect a4Landscape(100, 200, 6743, 4862), a4Portrait(100, 300, 4760, 4662);
    QTest::newRow("A4 landscape runs off the bottom")
        << a4Landscape << QSize(7016, 4960) << QRect(100, 200, 6743, 4560);
    QTest::newRow("A4 portrait fits") << a4Portrait << QSize(4960, 7016) << a4Portrait;
    QTest::newRow("Letter landscape runs off the right")
        << QRect(100, 200, 6939, 4550) << QSize(6600, 5100) << QRect(100, 200, 6400, 4550);
}

void TestPrint::fitToPage()
{
    QFETCH(QRect, target);
    QFETCH(QSize, page);
    QFETCH(QRect, fitted);
    QCOMPARE(ui::fitToPage(target, page), fitted);
}

void TestPrint::colourRects_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("grid") << testing::gridPicture(1025, 684);
    QImage text = testing::gridPicture(300, 120);
    {
        QPainter p(&text);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font;
        font.setPixelSize(30);
        p.setFont(font);
        p.setPen(QColor(200, 0, 0));
        p.drawText(QRect(0, 0, 300, 120), Qt::AlignCenter, QStringLiteral("Am7/G#"));
        p.drawEllipse(QRect(10, 10, 60, 60));
    }
    QTest::newRow("antialiased text over the grid") << text;
    QImage noise(97, 61, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245 + 12345;
            noise.setPixel(x, y, (seed >> 16) % 3 == 0 ? 0xFFFFFFFF : qRgb(0, 0, int(seed >> 24) % 2 * 255));
        }
    QTest::newRow("noise") << noise;
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    QTest::newRow("white") << white;
}

// Painted back, the rectangles give the picture, each pixel once.
void TestPrint::colourRects()
{
    QFETCH(QImage, picture);
    QImage painted(picture.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    std::vector<int> layers(size_t(picture.width()) * picture.height(), 0);
    QRgb previous = 0;
    QSet<QRgb> seen;
    for (const ui::ColourRect& r : ui::colourRects(picture)) {
        QVERIFY(!r.rect.isEmpty() && picture.rect().contains(r.rect));
        // Grouped by colour: a colour once left does not come back.
        if (r.colour != previous)
            QVERIFY(!seen.contains(r.colour));
        seen.insert(r.colour);
        previous = r.colour;
        for (int y = r.rect.top(); y <= r.rect.bottom(); ++y)
            for (int x = r.rect.left(); x <= r.rect.right(); ++x) {
                painted.setPixel(x, y, r.colour);
                ++layers[size_t(y) * picture.width() + x];
            }
    }
    QCOMPARE(painted, picture.convertToFormat(QImage::Format_RGB32));
    QVERIFY(std::all_of(layers.begin(), layers.end(), [](int n) { return n <= 1; }));
}

void TestPrint::printAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QRect>("edges");
    QTest::newRow("Yes: landscape") << Answer::Yes << true << Orientation::Landscape << QRect(100, 200, 6843, 5062);
    QTest::newRow("No: portrait") << Answer::No << true << Orientation::Portrait << QRect(100, 300, 4860, 4962);
    QTest::newRow("Cancel") << Answer::Cancel << false << Orientation::Portrait << QRect();
    QTest::newRow("box closed") << Answer::None << false << Orientation::Portrait << QRect();
}

void TestPrint::printAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, printed);
    QFETCH(Orientation, orientation);
    QFETCH(QRect, edges);
    Fixture f;
    TForm1& w = *f.form;
    stampTwoCells(f);
    chooseLines(w, 8);
    const QImage before = testing::parts(w).Vu->image().copy();
    const QImage expected = printedSheet(w);
    const QString undo = w.history().undoText();
    f.dialogs.answers = {answer};
    f.click(centreOf(testing::parts(w).Impri, &w));

    QCOMPARE(f.dialogs.questions, QStringList{files::printQuestion()});
    // The header goes onto the page only: the sheet and its history stay, whatever
    // the answer.
    QCOMPARE(testing::parts(w).Vu->image(), before);
    QCOMPARE(w.history().undoText(), undo);
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(!testing::parts(w).ExportImage);
    if (!printed) {
        QVERIFY(f.printer.targets.isEmpty());
        QVERIFY(f.printer.orientations.isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        return;
    }
    QCOMPARE(f.printer.orientations.size(), 1);
    QVERIFY(f.printer.orientations.first() == orientation);
    QCOMPARE(f.printer.targets.size(), 1);
    const QRect r = f.printer.targets.first();
    QCOMPARE(QRect(r.left(), r.top(), r.x() + r.width(), r.y() + r.height()), edges);
    QCOMPARE(f.printer.pictures.first(), expected);
    QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral(" La Grille a bien \u00e9t\u00e9 Imprim\u00e9e!")});
}

// A print right after a save: the sheet is still saved, and the page shows the
// header as the window does, without what the save's copy left further left.
void TestPrint::printAfterASave()
{
    QTemporaryDir dir;
    Fixture f;
    TForm1& w = *f.form;
    stampTwoCells(f);
    testing::parts(w).Edit2->setText(QStringLiteral("4/4 Swing"));
    f.dialogs.answers = {Answer::Yes, Answer::Yes};
    f.dialogs.fileNames = {dir.filePath(QStringLiteral("grille.bmp"))};
    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.history().modified());
    f.click(centreOf(testing::parts(w).Impri, &w));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.printer.pictures.size(), 1);
    QVERIFY(!w.history().modified());
    const QImage page = f.printer.pictures.first();
    for (int y = sheet::StripTop; y < sheet::StripTop + sheet::StripHeight; ++y)
        for (int x = sheet::SaveStripLeft; x < sheet::PrintStripLeft; ++x) {
            const QRgb p = page.pixel(x, y);
            QVERIFY2(!(qRed(p) > 128 && qGreen(p) < 128 && qBlue(p) < 128), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    // The text itself is on the page, red.
    int red = 0;
    for (int y = sheet::StripTop; y < sheet::StripTop + sheet::StripHeight; ++y)
        for (int x = sheet::PrintStripLeft; x < 140; ++x)
            red += qRed(page.pixel(x, y)) > 128 && qGreen(page.pixel(x, y)) < 128;
    QVERIFY(red > 20);
    // Quitting now asks nothing.
    f.dialogs.questions.clear();
    QVERIFY(w.settleUnsavedWork());
    QVERIFY(f.dialogs.questions.isEmpty());
}

void TestPrint::printAfterALandscapeJob()
{
    Fixture f;
    f.printer.page = QSize(7016, 4960);   // as a printer left in landscape reports it
    f.dialogs.answers = {Answer::No};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.printer.targets.size(), 1);
    const QRect r = f.printer.targets.first();
    QCOMPARE(QRect(r.left(), r.top(), r.x() + r.width(), r.y() + r.height()), QRect(100, 300, 4860, 4962));
}

void TestPrint::printOneLine()
{
    Fixture f;
    chooseLines(*f.form, 1);
    f.dialogs.answers = {Answer::Yes};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.printer.pictures.size(), 1);
    QCOMPARE(f.printer.pictures.first(), printedSheet(*f.form).copy(0, 0, 1025, 110));
    // Stretched over the whole rectangle all the same.
    QCOMPARE(f.printer.targets.first().size(), QSize(6743, 4862));
}

void TestPrint::printWithoutPrinter_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("saveDialogs");
    QTest::newRow("Non") << Answer::No << QString() << 0;
    QTest::newRow("box closed") << Answer::None << QString() << 0;
    QTest::newRow("Oui, file dialog cancelled") << Answer::Yes << QString() << 1;
}

void TestPrint::printWithoutPrinter()
{
    QFETCH(Answer, answer);
    QFETCH(QString, fileName);
    QFETCH(int, saveDialogs);
    Fixture f;
    f.printer.present = false;
    const QImage before = testing::parts(*f.form).Vu->image().copy();
    f.dialogs.answers = {answer, Answer::Yes};
    f.dialogs.fileNames = {fileName};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    // Only the offer of a PDF file, which says why.
    QCOMPARE(f.dialogs.questions, QStringList{files::pdfInsteadQuestion()});
    QVERIFY(f.dialogs.questions.first().contains(QStringLiteral("imprimante")));
    QCOMPARE(f.dialogs.saveDialogs, saveDialogs);
    // Nothing else: no header copy, no job, no message.
    QCOMPARE(testing::parts(*f.form).Vu->image(), before);
    QVERIFY(f.printer.targets.isEmpty());
    QVERIFY(f.printer.pdfFiles.isEmpty());
    QVERIFY(f.dialogs.errors.isEmpty());
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!testing::parts(*f.form).ExportImage);
}

void TestPrint::printToPdfWithoutPrinter()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("poppler-utils is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grille.pdf"));
    Fixture f;
    TForm1& w = *f.form;
    stampTwoCells(f);
    chooseLines(w, 3);
    f.printer.present = false;
    const QImage before = testing::parts(w).Vu->image().copy();
    f.dialogs.answers = {Answer::Yes, Answer::No};   // a PDF file, in portrait
    f.dialogs.fileNames = {pdf};
    f.click(centreOf(testing::parts(w).Impri, &w));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.questions, (QStringList{files::pdfInsteadQuestion(), files::printQuestion()}));
    QCOMPARE(f.dialogs.saveSuffixes, QStringList{QStringLiteral("pdf")});
    QCOMPARE(f.printer.pdfFiles, QStringList{pdf});
    QVERIFY(f.printer.targets.isEmpty());
    QCOMPARE(testing::parts(w).Vu->image(), before);
    QVERIFY(!testing::parts(w).ExportImage);
    QCOMPARE(f.dialogs.messages, QStringList{files::pdfPrintedMessage(pdf)});
    QVERIFY(f.dialogs.messages.first().contains(pdf));
    // Only the PDF is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grille.pdf")});

    // An A4 portrait page, the three lines as wide as the portrait rectangle,
    // their proportions kept, centred in its height.
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("75"), QStringLiteral("-gray"),
                            QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(120000));
    const QImage page(dir.filePath(QStringLiteral("page.pgm")));
    QVERIFY2(std::abs(page.width() - 620) <= 1 && std::abs(page.height() - 877) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    const QRectF portrait(100 / 8.0, 300 / 8.0, 4760 / 8.0, 4662 / 8.0);
    const QRect inside = ui::fittedInside(portrait, QSizeF(1025, 274)).toRect();
    QCOMPARE(inside.width(), int(portrait.width()));
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(testing::darkPixels(rgb, QRect(0, 0, page.width(), inside.top() - 1), 250), 0);
    QCOMPARE(testing::darkPixels(rgb, QRect(0, inside.bottom() + 4, page.width(), page.height() - inside.bottom() - 4), 250), 0);
    // The bottom grid line of three lines lies at the rectangle's foot.
    QVERIFY(testing::darkPixels(rgb, QRect(inside.left(), inside.bottom() - 2, inside.width(), 4)) > inside.width() / 2);
}

void TestPrint::pdfNamedAsPdf_data()
{
    QTest::addColumn<QString>("chosen");      // as the file dialog returns it
    QTest::addColumn<bool>("existing");       // a file of the name with ".pdf" added exists
    QTest::addColumn<Answer>("replace");      // the answer about replacing it
    QTest::addColumn<QString>("written");     // the PDF file written; empty: none
    QTest::newRow("ends in .pdf") << "grille.pdf" << false << Answer::None << "grille.pdf";
    QTest::newRow("ends in .PDF") << "Grille.PDF" << false << Answer::None << "Grille.PDF";
    QTest::newRow("no extension") << "grille" << false << Answer::None << "grille.pdf";
    QTest::newRow("a picture's name") << "grille.bmp" << false << Answer::None << "grille.bmp.pdf";
    QTest::newRow("a picture's name, the PDF exists, Oui") << "grille.bmp" << true << Answer::Yes << "grille.bmp.pdf";
    QTest::newRow("a picture's name, the PDF exists, Non") << "grille.bmp" << true << Answer::No << "";
}

void TestPrint::pdfNamedAsPdf()
{
    QFETCH(QString, chosen);
    QFETCH(bool, existing);
    QFETCH(Answer, replace);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString target = files::pdfFileName(dir.filePath(chosen));
    const QByteArray before = "%PDF-1.4 une page d'avant\n%%EOF\n";
    if (existing)
        QVERIFY(testing::writeFile(target, before));
    Fixture f;
    f.printer.present = false;
    f.dialogs.fileNames = {dir.filePath(chosen)};
    f.dialogs.answers = {Answer::Yes};   // a PDF file instead
    if (existing)
        f.dialogs.answers.push_back(replace);
    f.dialogs.answers.push_back(Answer::Yes);   // landscape
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    // The dialog's own overwrite question covered the name it returned; the name
    // with ".pdf" added gets one of its own.
    QCOMPARE(f.dialogs.questions.contains(files::replaceQuestion(target)), existing);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QFileInfo(target).fileName()});
    if (written.isEmpty()) {
        QVERIFY(f.printer.pdfFiles.isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(testing::readFile(target), before);
        return;
    }
    QCOMPARE(f.printer.pdfFiles, QStringList{dir.filePath(written)});
    QCOMPARE(f.dialogs.messages, QStringList{files::pdfPrintedMessage(dir.filePath(written))});
    const QByteArray pdf = testing::readFile(dir.filePath(written));
    QVERIFY(pdf.startsWith("%PDF-") && pdf != before);
}

void TestPrint::fileDialogOffersTheFileType_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<QString>("firstFilter");
    QTest::addColumn<bool>("onlyOne");
    QTest::newRow("PDF file") << "pdf" << true << "PDF (*.pdf)" << true;
    QTest::newRow("saved sheet") << "bmp" << true << "Bitmaps (*.bmp)" << false;
    QTest::newRow("loaded sheet") << "bmp" << false << "Bitmaps (*.bmp)" << false;
}

void TestPrint::fileDialogOffersTheFileType()
{
    // The program's real file dialog, read while it is open and then cancelled.
    QFETCH(QString, suffix);
    QFETCH(bool, forSaving);
    QFETCH(QString, firstFilter);
    QFETCH(bool, onlyOne);
    QTemporaryDir dir;
    ui::DesktopServices desktop;
    QStringList filters;
    QString selected;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->reject();
    });
    ui::Dialogs& dialogs = *desktop.services().dialogs;
    const QString grids = QStringLiteral("Grilles ChordPro (*.cho *.txt)");
    const QString chosen =
        forSaving ? dialogs.saveFileName(suffix, dir.path(), QString()) : dialogs.openFileName(suffix, dir.path(), grids);
    QVERIFY(chosen.isEmpty());
    QVERIFY(!filters.isEmpty());
    QCOMPARE(filters.first(), firstFilter);
    QCOMPARE(selected, firstFilter);
    QCOMPARE(filters.size() == 1, onlyOne);
    // Opening also offers the other files asked for, after the pictures.
    QCOMPARE(filters.contains(grids), !forSaving);
}

void TestPrint::pdfThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << QStringLiteral("absent/grille.pdf") << QStringLiteral("n'existe pas");
    QTest::newRow("a folder") << QStringLiteral("dossier.pdf") << QStringLiteral("c'est un dossier");
    QTest::newRow("full disk") << QStringLiteral("full:grille.pdf") << QStringLiteral("disque est peut-être plein");
    QTest::newRow("read-only disk") << QStringLiteral("ro:grille.pdf") << QStringLiteral("protégé en écriture");
}

void TestPrint::pdfThatCannotBeWritten()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dossier.pdf")));
    std::unique_ptr<testing::SmallDisk> disk;
    QString target = dir.filePath(where);
    const QByteArray old("%PDF-1.4 an earlier page");
    if (where.startsWith(QStringLiteral("full:")) || where.startsWith(QStringLiteral("ro:"))) {
        const bool full = where.startsWith(QStringLiteral("full:"));
        disk = std::make_unique<testing::SmallDisk>(full ? QStringLiteral("size=64k") : QStringLiteral("ro,size=64k"));
        if (!disk->mounted())
            QSKIP("a small file system can only be mounted when the tests run as root");
        target = disk->path(where.section(u':', 1));
        if (full) {
            // An earlier file that must survive, and ballast up to the brim.
            QVERIFY(testing::writeFile(target, old));
            QFile ballast(disk->path(QStringLiteral("lest")));
            QVERIFY(ballast.open(QIODevice::WriteOnly));
            while (ballast.write(QByteArray(1024, 'x')) == 1024 && ballast.flush()) {
            }
        }
    }
    const QStringList before = QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);
    Fixture f;
    f.printer.present = false;
    f.dialogs.answers = {Answer::Yes, Answer::Yes};
    f.dialogs.fileNames = {target};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    QVERIFY2(error.contains(QDir::toNativeSeparators(target)) && error.contains(reason), qPrintable(error));
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!testing::parts(*f.form).ExportImage);
    // Nothing left behind, and an earlier file as it was.
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), before);
    if (where.startsWith(QStringLiteral("full:")))
        QCOMPARE(testing::readFile(target), old);
}

void TestPrint::printerLostBetweenJobs()
{
    Fixture f;
    f.dialogs.answers = {Answer::Yes};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.printer.targets.size(), 1);
    QCOMPARE(f.dialogs.messages.size(), 1);

    // The printer goes away; the next job says so, naming it, and prints nothing.
    f.printer.present = false;
    f.dialogs.answers = {Answer::Yes};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("L'imprimante \u00ab Bureau \u00bb n'est plus disponible : "
                                        "la grille n'a pas \u00e9t\u00e9 imprim\u00e9e.")});
    QCOMPARE(f.dialogs.messages.size(), 1);
    QCOMPARE(f.printer.targets.size(), 1);

    // From then on there is no printer: a PDF file is offered.
    f.dialogs.answers = {Answer::No};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.dialogs.questions.last(), files::pdfInsteadQuestion());
    QCOMPARE(f.dialogs.errors.size(), 1);

    // Back again: printed as before.
    f.printer.present = true;
    f.dialogs.answers = {Answer::No};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.printer.targets.size(), 2);
    QCOMPARE(f.dialogs.messages.size(), 2);
}

void TestPrint::printJobFails()
{
    Fixture f;
    f.printer.failJob = true;
    f.dialogs.answers = {Answer::No};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("L'impression a \u00e9chou\u00e9.")});
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!testing::parts(*f.form).ExportImage);
}

// The program's own printer service on a real print service: a job that is
// refused and a printer that has gone are told, naming the printer, and never
// reported as printed.
void TestPrint::realPrintServerRefusesOrGoes()
{
    if (const QString why = server_.start(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const std::unique_ptr<ui::Printer> printer = ui::makeDefaultPrinter();
    Fixture f(*printer);
    const QPoint impri = centreOf(testing::parts(*f.form).Impri, f.form.get());
    f.dialogs.answers = {Answer::Yes};
    f.click(impri);
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.messages, QStringList{files::printedMessage()});
    QTRY_COMPARE_WITH_TIMEOUT(PrintServer::completedJobs(), 1, 20000);

    // The queue refuses jobs: CUPS says no after the page was made.
    QVERIFY(PrintServer::run(QStringLiteral("cupsreject"), {"Bureau"}));
    f.dialogs.answers = {Answer::No};
    f.click(impri);
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("L'impression sur \u00ab Bureau \u00bb a \u00e9chou\u00e9 : "
                                        "l'imprimante n'accepte plus de travaux.")});
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(PrintServer::run(QStringLiteral("cupsaccept"), {"Bureau"}));

    // The service stops: the printer is gone.
    server_.stop();
    f.dialogs.answers = {Answer::Yes};
    f.click(impri);
    QCOMPARE(f.dialogs.errors.size(), 2);
    QCOMPARE(f.dialogs.errors.last(), QStringLiteral("L'imprimante \u00ab Bureau \u00bb n'est plus disponible : "
                                                     "la grille n'a pas \u00e9t\u00e9 imprim\u00e9e."));
    QCOMPARE(f.dialogs.messages.size(), 1);
    // And then there is none: a PDF file is offered.
    f.dialogs.answers = {Answer::No};
    f.click(impri);
    QCOMPARE(f.dialogs.questions.last(), files::pdfInsteadQuestion());
    QCOMPARE(f.dialogs.errors.size(), 2);
}

void TestPrint::qtPrinterFailures_data()
{
    QTest::addColumn<bool>("throughPdfFile");   // the file printer, or a QPrinter given its file
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("printer, folder missing") << false << QStringLiteral("absent/page.pdf")
                                             << QStringLiteral("n'existe pas");
    QTest::newRow("printer, a folder") << false << QStringLiteral("dossier") << QStringLiteral("c'est un dossier");
    QTest::newRow("file, folder missing") << true << QStringLiteral("absent/page.pdf")
                                          << QStringLiteral("n'existe pas");
    QTest::newRow("file, a folder") << true << QStringLiteral("dossier") << QStringLiteral("c'est un dossier");
}

// The Qt printer service itself tells a job that cannot be written from one that was.
void TestPrint::qtPrinterFailures()
{
    QFETCH(bool, throughPdfFile);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dossier")));
    const QString path = dir.filePath(where);
    std::unique_ptr<ui::Printer> printer;
    if (throughPdfFile) {
        printer = ui::makePdfPrinter(path);
    } else {
        auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qprinter->setOutputFormat(QPrinter::PdfFormat);
        qprinter->setOutputFileName(path);
        printer = ui::makePrinter(std::move(qprinter));
    }
    QCOMPARE(printer->findPrinter().isEmpty(), false);
    const QRect target = files::printRectangle(printer->pageSizePixels(), Orientation::Portrait);
    printer->setOrientation(Orientation::Portrait);
    QString error;
    try {
        printer->printPage({testing::gridPicture(1025, 684), {}}, target);
    } catch (const ui::Error& e) {
        error = e.message();
    }
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains(reason), qPrintable(error));

    // The same service writes a page where it can.
    const QString good = dir.filePath(QStringLiteral("bonne.pdf"));
    if (throughPdfFile) {
        printer = ui::makePdfPrinter(good);
    } else {
        auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qprinter->setOutputFormat(QPrinter::PdfFormat);
        qprinter->setOutputFileName(good);
        printer = ui::makePrinter(std::move(qprinter));
    }
    printer->printPage({testing::gridPicture(1025, 684), {}}, target);
    QVERIFY(testing::readFile(good).trimmed().endsWith("%%EOF"));
}

namespace {

// What pdftotext reads on the page, or an empty text without poppler-utils.
QString pdfText(const QString& pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The rows of pdffonts for each font of the file.
QStringList pdfFonts(const QString& pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdffonts"), {pdf});
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
}

} // namespace

void TestPrint::printToPdf()
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdftoppm.isEmpty() || pdfimages.isEmpty())
        QSKIP("poppler-utils is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grille.pdf"));
    auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qprinter->setOutputFormat(QPrinter::PdfFormat);
    qprinter->setOutputFileName(pdf);
    qprinter->setPageSize(QPageSize(QPageSize::A4));
    qprinter->setPageOrientation(QPageLayout::Portrait);
    const std::unique_ptr<ui::Printer> printer = ui::makePrinter(std::move(qprinter));
    const QSize a4 = printer->pageSizePixels();   // A4 in whole points at 600 dpi
    QVERIFY(std::abs(a4.width() - 4960) < 4 && std::abs(a4.height() - 7016) < 4);

    testing::ScriptedDialogs dialogs;
    testing::ScriptedBrowser browser;
    testing::ScriptedPointer pointer;
    TForm1 form(ui::Services{&dialogs, printer.get(), &browser, &pointer, {}, &dialogs});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    dialogs.answers = {Answer::Yes};
    form.ImpriClick(testing::parts(form).Impri);
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u'\n')));
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(QFileInfo(pdf).size() > 0);

    // Nothing stored with a lossy compression: no JPEG picture on the page.
    QProcess list;
    list.start(pdfimages, {QStringLiteral("-list"), pdf});
    QVERIFY(list.waitForFinished(60000));
    const QStringList rows = QString::fromLatin1(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(rows.size() >= 2);   // two heading lines, then one line a picture
    for (const QString& row : rows.mid(2))
        QVERIFY2(!row.contains(QStringLiteral("jpeg")), qPrintable(row));

    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf,
                            dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(120000));
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    QCOMPARE(pages.size(), 1);
    const QImage page = QImage(dir.filePath(pages.first())).convertToFormat(QImage::Format_RGB32);
    // A4 landscape at 150 dpi.
    QVERIFY2(std::abs(page.width() - 1754) <= 2 && std::abs(page.height() - 1240) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    if (qEnvironmentVariableIsSet("HARMOBLOC_KEEP_PRINT"))
        page.save(qEnvironmentVariable("HARMOBLOC_KEEP_PRINT"));

    // The rectangle at 600 dpi, fitted to the landscape page, the sheet's shape
    // kept inside it, at a quarter.
    const QRect onPage = ui::fittedInside(QRectF(ui::fitToPage(files::printRectangle(a4, Orientation::Landscape),
                                                               a4.transposed())),
                                          QSizeF(1025, 684))
                             .toRect();
    const double left = onPage.left() / 4.0, top = onPage.top() / 4.0;
    const double sx = onPage.width() / 4.0 / 1025, sy = onPage.height() / 4.0 / 684;
    auto px = [&](double sheetX) { return int(left + (sheetX + 0.5) * sx); };
    auto py = [&](double sheetY) { return int(top + (sheetY + 0.5) * sy); };

    // Outside the rectangle the page is blank.
    QCOMPARE(testing::darkPixels(page, QRect(0, 0, page.width(), int(top) - 1), 250), 0);
    QCOMPARE(testing::darkPixels(page, QRect(0, py(683) + 3, page.width(), page.height() - py(683) - 3), 250), 0);
    QCOMPARE(testing::darkPixels(page, QRect(px(1024) + 3, 0, page.width() - px(1024) - 3, page.height()), 250), 0);

    // At 150 dpi a stretched one-pixel line is 1.6 pixels wide: wherever it falls it
    // shows as one or two dark pixels with white beside it, not smeared into grey.
    const int midCell = 27 + 41;
    for (int k = 0; k <= 8; ++k) {
        const int x = px(128 * k), y = py(midCell + 82 * (k % 8));
        QVERIFY2(darkest(page, y, x - 2, x + 2) < 70, qPrintable(QStringLiteral("vertical line %1").arg(k)));
        QVERIFY(darkest(page, y, x - 6, x - 3) == 255 || k == 0);
        QVERIFY(darkest(page, y, x + 3, x + 6) == 255 || k == 8);
    }
    for (int j = 0; j <= 8; ++j) {
        const int y = py(27 + 82 * j), x = px(64 + 128 * (j % 8));
        QVERIFY2(darkestInColumn(page, x, y - 2, y + 2) < 70, qPrintable(QStringLiteral("horizontal line %1").arg(j)));
        QVERIFY(darkestInColumn(page, x, y - 6, y - 3) == 255 || j == 0);
        QVERIFY(darkestInColumn(page, x, y + 3, y + 6) == 255 || j == 8);
    }

    // The page is drawn, not pictured: the header's texts are text in embedded
    // fonts, and no picture lies on a page whose every cell is known.
    QCOMPARE(rows.size(), 2);
    const QString text = pdfText(pdf);
    for (const QString& field : {QStringLiteral("MesureTempo"), QStringLiteral("Titre de la chanson..."),
                                 QStringLiteral("Auteur du Titre")})
        QVERIFY2(text.contains(field), qPrintable(text));
    const QStringList fonts = pdfFonts(pdf);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts)
        QVERIFY2(font.contains(QStringLiteral(" yes ")), qPrintable(font));
}

void TestPrint::sharpLinesAtEveryResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("150 dpi") << 150;
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("600 dpi") << 600;
}

// A printed page rasterised as a viewer or printer would: every grid line black,
// no grey beside it, as wide as the sheet's pixel is on the page.
void TestPrint::sharpLinesAtEveryResolution()
{
    QFETCH(int, dpi);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grille.pdf"));
    Fixture f;
    stampTwoCells(f);
    testing::parts(*f.form).Edit3->setText(QStringLiteral("Les feuilles mortes"));
    f.printer.present = false;   // the page goes to a PDF file
    f.dialogs.answers = {Answer::Yes, Answer::Yes};
    f.dialogs.fileNames = {pdf};
    f.click(centreOf(testing::parts(*f.form).Impri, f.form.get()));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));

    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                            QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(120000));
    // A whole page at 600 dpi is larger than Qt reads by default.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(512);
    const QImage page(dir.filePath(QStringLiteral("page.pgm")));
    QImageReader::setAllocationLimit(limit);
    QVERIFY(!page.isNull());
    QCOMPARE(page.format(), QImage::Format_Grayscale8);
    // The sheet as the page draws it, at its own size.
    const document::Document& doc = f.form->document();
    const QImage sheetPixels =
        render::sheetImage({doc.picture(), doc.records(), doc.lines(), doc.texts()}, 1);

    // Where the sheet's pixel edges fall on this raster.
    const QSize a4 = ui::makePdfPrinter(pdf)->pageSizePixels();
    // The sheet keeps its shape: as large as the print rectangle lets it, centred.
    const QRect onPage = ui::fittedInside(QRectF(ui::fitToPage(files::printRectangle(a4, Orientation::Landscape),
                                                               a4.transposed())),
                                          QSizeF(sheet::Width, sheet::Height))
                             .toRect();
    const double scale = dpi / 600.0;
    auto edgeX = [&](int x) { return (onPage.left() + x * double(onPage.width()) / sheet::Width) * scale; };
    auto edgeY = [&](int y) { return (onPage.top() + y * double(onPage.height()) / sheet::Height) * scale; };
    QVERIFY(std::abs(page.width() - a4.height() * scale) <= 1);

    // Across a line along one row or column: black or white only, and one black
    // run as wide as the sheet's dark run there is on the page, give or take a
    // pixel. `sheetAt` reads the sheet along the same row or column, `edge` maps
    // its pixel edges onto the page, `pageAt` reads the page.
    int crossings = 0;
    auto checkCrossing = [&](auto sheetAt, auto edge, auto pageAt, int at, const QString& what) {
        int s0 = at, s1 = at;
        while (qGray(sheetAt(s0 - 1)) < 40)
            --s0;
        while (qGray(sheetAt(s1 + 1)) < 40)
            ++s1;
        if (sheetAt(s0 - 1) != 0xFFFFFFFF || sheetAt(s1 + 1) != 0xFFFFFFFF)
            return;   // something drawn against the line: not a lone line here
        ++crossings;
        const double from = edge(s0), to = edge(s1 + 1);
        int firstDark = -1, lastDark = -1, greys = 0;
        for (int i = int(from) - 3; i <= int(to) + 3; ++i) {
            const int v = pageAt(i);
            if (v < 40) {
                if (firstDark < 0)
                    firstDark = i;
                lastDark = i;
            } else if (v < 250) {
                ++greys;
            }
        }
        const int width = lastDark - firstDark + 1;
        QVERIFY2(firstDark >= 0, qPrintable(what + QStringLiteral(" is lost")));
        QVERIFY2(greys == 0, qPrintable(what + QStringLiteral(": %1 grey pixels").arg(greys)));
        QVERIFY2(std::abs(width - (to - from)) <= 1.0,
                 qPrintable(what + QStringLiteral(": %1 pixels wide for %2").arg(width).arg(to - from)));
        for (int i = firstDark; i <= lastDark; ++i)
            QVERIFY2(pageAt(i) < 40, qPrintable(what + QStringLiteral(" has a gap")));
    };
    const uchar* bits = page.constBits();
    const qsizetype stride = page.bytesPerLine();
    auto sheetPixel = [&](int x, int y) {
        return sheetPixels.rect().contains(x, y) ? sheetPixels.pixel(x, y) | 0xFF000000 : 0xFFFFFFFF;
    };
    for (int k = 0; k <= 8; ++k) {   // vertical lines, crossed at three heights in each line of cells
        const int x = std::min(128 * k, sheet::Width - 1);
        for (int j = 0; j < 8; ++j)
            for (const int dy : {10, 41, 70}) {
                const int sy = 27 + 82 * j + dy, y = int(edgeY(sy) + (edgeY(sy + 1) - edgeY(sy)) / 2);
                checkCrossing([&](int i) { return sheetPixel(i, sy); }, edgeX, [&](int i) { return int(bits[y * stride + i]); },
                              x, QStringLiteral("vertical line %1 at sheet row %2").arg(k).arg(sy));
                if (QTest::currentTestFailed())
                    return;
            }
    }
    for (int j = 0; j <= 8; ++j) {   // horizontal lines, crossed at three places in each cell
        const int y = std::min(27 + 82 * j, sheet::Height - 1);
        for (int k = 0; k < 8; ++k)
            for (const int dx : {10, 64, 117}) {
                const int sx = 128 * k + dx, x = int(edgeX(sx) + (edgeX(sx + 1) - edgeX(sx)) / 2);
                checkCrossing([&](int i) { return sheetPixel(sx, i); }, edgeY, [&](int i) { return int(bits[i * stride + x]); },
                              y, QStringLiteral("horizontal line %1 at sheet column %2").arg(j).arg(sx));
                if (QTest::currentTestFailed())
                    return;
            }
    }
    // Nearly every crossing is of a lone line; the stamped cells may hide a few.
    QVERIFY2(crossings > (9 * 8 + 9 * 8) * 3 * 9 / 10, qPrintable(QString::number(crossings)));
    // The chord and the title are there too.
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    QVERIFY(testing::darkPixels(rgb, QRectF(QPointF(edgeX(1), edgeY(28)), QPointF(edgeX(127), edgeY(108))).toRect()) > 0);
    QVERIFY(testing::darkPixels(rgb, QRectF(QPointF(edgeX(300), edgeY(0)), QPointF(edgeX(700), edgeY(27))).toRect()) > 0);
}

void TestPrint::helpFromAFolderWithSpaces()
{
    QTemporaryDir root;
    const QString start = root.filePath(QStringLiteral("Mes partitions \u00e0 moi"));
    QVERIFY(QDir().mkpath(start));
    QString startDir;
    {
        WorkingFolder here(start);
        Fixture f;
        startDir = testing::parts(*f.form).StartDir;
        QDir::setCurrent(root.path());   // a later change of folder does not count
        f.click(centreOf(testing::parts(*f.form).Aid2, f.form.get()));
        QCOMPARE(f.browser.opened.size(), 1);
        const QUrl url = f.browser.opened.first();
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), start + QStringLiteral("/HTML/Harmobloc.html"));
        QCOMPARE(url, QUrl::fromLocalFile(start + QStringLiteral("/HTML/Harmobloc.html")));
        QVERIFY(url.toString(QUrl::FullyEncoded).contains(QStringLiteral("Mes%20partitions%20%C3%A0%20moi")));
    }
    QCOMPARE(startDir, QDir::toNativeSeparators(start));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
