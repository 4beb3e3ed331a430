// The help page: the system's browser first, through the desktop's opener; when
// that fails, the program's own help window with the same page; when that fails
// too, a message naming the page and both reasons.
#include "tests/support/Scripted.h"
#include "ui/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <optional>

using testing::Fixture;

namespace {

// A PATH whose xdg-open is a script of the test's own (none when `script` is
// empty), for the rest of a scope. The script finds its folder as `here`.
class Opener {
public:
    explicit Opener(const QByteArray& script) : path_(qgetenv("PATH"))
    {
        if (!script.isEmpty()) {
            QFile file(dir_.filePath(QStringLiteral("xdg-open")));
            if (!file.open(QIODevice::WriteOnly)
                || file.write("#!/bin/sh\nhere=$(dirname \"$0\")\n" + script + '\n') < 0)
                qFatal("cannot write the opener");
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without a script, nothing else is on the path either: no opener at all.
        qputenv("PATH", script.isEmpty() ? QFile::encodeName(dir_.path())
                                         : QFile::encodeName(dir_.path()) + ':' + path_);
    }
    ~Opener() { qputenv("PATH", path_); }
    // What the script wrote into `name` in its folder.
    QByteArray wrote(const QString& name) const { return testing::readFile(dir_.filePath(name)); }

private:
    QTemporaryDir dir_;
    QByteArray path_;
};

// The real browser service in a window with scripted dialogs.
struct RealBrowser {
    ui::DesktopServices desktop;
    Fixture f{*desktop.services().browser};
};

QString buildPage()
{
    return QDir::current().filePath(QStringLiteral("HTML/Harmobloc.html"));
}

void askForHelp(Fixture& f, bool withKey)
{
    if (withKey)
        f.key(Qt::Key_F1);
    else
        f.click(testing::centreOf(testing::parts(*f.form).Aid2));
}

QTextBrowser* shownHelp(const Fixture& f)
{
    QTextBrowser* help = ui::helpWindowOf(f.form.get());
    return help && help->isVisible() ? help : nullptr;
}

// The pictures that the page shown in `help` draws, with whether each was found.
QMap<QString, QImage> picturesOf(QTextBrowser* help)
{
    QMap<QString, QImage> pictures;
    QTextDocument* doc = help->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                pictures[name] = doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            }
        }
    return pictures;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void browserShowsIt();
    void browserFails_data();
    void browserFails();
    void ownWindowShowsThePage();
    void picturesFitTheWindow_data();
    void picturesFitTheWindow();
    void ownWindowLeavesWithTheProgram();
    void nothingCanShowIt_data();
    void nothingCanShowIt();
};

void TestHelp::browserShowsIt()
{
    // The opener is run without a shell, with the page's URL as its one argument,
    // whatever the folder's name holds; it succeeds, so nothing else opens.
    QTemporaryDir root;
    const QString start = root.filePath(QStringLiteral("Mes partitions à moi $HOME"));
    QVERIFY(QDir(start).mkpath(QStringLiteral("HTML")));
    QVERIFY(QFile::copy(buildPage(), start + QStringLiteral("/HTML/Harmobloc.html")));
    testing::WorkingFolder here(start);
    Opener opener(R"(printf '%s\n' "$#" "$@" >"$here/said"; exit 0)");
    RealBrowser real;
    askForHelp(real.f, true);
    const QByteArray expected = "1\n" + QUrl::fromLocalFile(start + QStringLiteral("/HTML/Harmobloc.html")).toEncoded() + '\n';
    QTRY_COMPARE(opener.wrote(QStringLiteral("said")), expected);
    QTest::qWait(200);
    QVERIFY(!shownHelp(real.f));
    QVERIFY2(real.f.dialogs.errors.isEmpty(), qPrintable(real.f.dialogs.errors.join(u'\n')));
}

void TestHelp::browserFails_data()
{
    QTest::addColumn<QByteArray>("opener");   // the script; empty: none on the path
    QTest::addColumn<bool>("scripted");       // the scripted browser fails instead
    QTest::addColumn<bool>("withKey");        // F1 rather than a click on "Aide"
    QTest::newRow("no opener on the path, F1") << QByteArray() << false << true;
    QTest::newRow("no browser to open it (code 3), Aide") << QByteArray("exit 3") << false << false;
    QTest::newRow("the browser failed (code 4), F1") << QByteArray("exit 4") << false << true;
    QTest::newRow("the opener killed, Aide") << QByteArray("kill -9 $$") << false << false;
    QTest::newRow("a failure told later, F1") << QByteArray() << true << true;
}

void TestHelp::browserFails()
{
    QFETCH(QByteArray, opener);
    QFETCH(bool, scripted);
    QFETCH(bool, withKey);
    Opener path(opener);
    std::optional<RealBrowser> real;
    std::optional<Fixture> plain;
    if (scripted) {
        plain.emplace();
        plain->browser.failure = QStringLiteral("le navigateur s'est arrêté");
    } else {
        real.emplace();
    }
    Fixture& f = scripted ? *plain : real->f;
    askForHelp(f, withKey);
    QTRY_VERIFY(shownHelp(f));
    QTextBrowser* help = shownHelp(f);
    QCOMPARE(help->source(), QUrl::fromLocalFile(buildPage()));
    QCOMPARE(help->windowTitle(), QStringLiteral("Harmobloc - Aide"));
    QVERIFY(help->isWindow());
    QVERIFY(help->toPlainText().contains(QStringLiteral("Raccourcis clavier")));
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestHelp::ownWindowShowsThePage()
{
    Fixture f;
    f.browser.failure = QStringLiteral("aucun navigateur");
    askForHelp(f, true);
    QTRY_VERIFY(shownHelp(f));
    QTextBrowser* help = shownHelp(f);
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));

    // Every picture of the page, found beside it.
    const QMap<QString, QImage> pictures = picturesOf(help);
    QCOMPARE(pictures.size(), QDir(QFileInfo(buildPage()).path()).entryList({QStringLiteral("*.jpg")}).size());
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        QVERIFY2(!it.value().isNull(), qPrintable(it.key()));

    // A link of the page's table of contents moves down the page to its section.
    QCOMPARE(help->verticalScrollBar()->value(), 0);
    const QTextCursor link = help->document()->find(QStringLiteral("Imprimer"));
    QVERIFY(!link.isNull() && link.charFormat().isAnchor());
    QTextCursor inside(link);
    inside.setPosition(link.selectionStart() + 2);
    QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, help->cursorRect(inside).center());
    QTRY_COMPARE(help->source().fragment(), QStringLiteral("imprimer"));
    QVERIFY(help->verticalScrollBar()->value() > 0);
    const QTextCursor section = help->cursorForPosition(QPoint(20, 10));
    QVERIFY2(section.block().text().startsWith(QStringLiteral("8. Imprimer")), qPrintable(section.block().text()));

    // Escape closes it; asked for again, the same window comes back.
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    askForHelp(f, false);
    QTRY_VERIFY(shownHelp(f));
    QCOMPARE(shownHelp(f), help);
    QCOMPARE(f.form->findChildren<QTextBrowser*>().size(), 1);
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestHelp::picturesFitTheWindow_data()
{
    QTest::addColumn<QSize>("size");   // the window's; empty: as it opens
    QTest::newRow("as it opens") << QSize();
    QTest::newRow("on a wide screen") << QSize(1280, 860);
    QTest::newRow("on a 1366 x 768 screen") << QSize(1229, 691);
    QTest::newRow("on a 1024 x 768 screen") << QSize(921, 691);
}

void TestHelp::picturesFitTheWindow()
{
    // Every picture shows whole within the window's width, without a horizontal
    // scroll bar: at its own size where the text's width allows it, else shrunk
    // to about the text's width, its proportions kept. Made narrow (as narrow as
    // the page's widest line of text), then wide again, the window shows them as
    // when it opened at that width.
    QFETCH(QSize, size);
    Fixture f;
    f.browser.failure = QStringLiteral("aucun navigateur");
    askForHelp(f, true);
    QTRY_VERIFY(shownHelp(f));
    QTextBrowser* help = shownHelp(f);
    QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
    const QList<QSize> steps = size.isEmpty() ? QList<QSize>{help->size()}
                                              : QList<QSize>{size, QSize(640, 500), size};
    for (const QSize& step : steps) {
        help->resize(step);
        QTRY_COMPARE(help->size(), step);
        QCoreApplication::processEvents();
        const int width = help->viewport()->width();
        const QString where = QStringLiteral("window %1 x %2, viewport %3: ").arg(step.width()).arg(step.height()).arg(width);
        QVERIFY2(help->document()->size().width() <= width, qPrintable(where + QString::number(help->document()->size().width())));
        QTRY_VERIFY2(!help->horizontalScrollBar()->isVisible(), qPrintable(where));
        const QMap<QString, QImage> pictures = picturesOf(help);
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            const QImage file(QFileInfo(buildPage()).dir().filePath(it.key()));
            const QSize shown = it.value().size();
            const QString what = where + it.key() + QStringLiteral(" shown %1 x %2 of %3 x %4")
                                             .arg(shown.width()).arg(shown.height()).arg(file.width()).arg(file.height());
            QVERIFY2(shown.width() < width, qPrintable(what));
            if (shown != file.size()) {
                QVERIFY2(shown.width() < file.width() && shown.width() > width * 8 / 10, qPrintable(what));
                QVERIFY2(std::abs(shown.height() - file.height() * shown.width() / file.width()) <= 1, qPrintable(what));
            }
        }
    }
    // No gap around a picture: its paragraph is hardly taller than the picture
    // (a line height meant for text, applied to a picture's line, adds half of it).
    QTextDocument* doc = help->document();
    const QMap<QString, QImage> pictures = picturesOf(help);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                const qreal height = doc->documentLayout()->blockBoundingRect(block).height();
                QVERIFY2(height <= pictures[name].height() * 1.1 + 20,
                         qPrintable(name + QStringLiteral(": %1 high for %2").arg(height).arg(pictures[name].height())));
            }
}

void TestHelp::ownWindowLeavesWithTheProgram()
{
    // The main window closed with the help window open: the program ends all the same.
    Fixture f;
    f.browser.failure = QStringLiteral("aucun navigateur");
    askForHelp(f, true);
    QTRY_VERIFY(shownHelp(f));
    QTimer::singleShot(0, f.form->window(), &QWidget::close);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });   // still running then
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestHelp::nothingCanShowIt_data()
{
    QTest::addColumn<QByteArray>("opener");
    QTest::addColumn<bool>("pageIsAFolder");   // else the page is missing
    QTest::addColumn<QString>("browserSaid");
    QTest::addColumn<QString>("windowSaid");
    QTest::newRow("no opener, no page") << QByteArray() << false << QStringLiteral("« xdg-open » est introuvable")
                                        << QStringLiteral("le fichier n'existe pas");
    QTest::newRow("opener fails, the page a folder") << QByteArray("exit 2") << true
                                                     << QStringLiteral("a signalé un échec (code 2)")
                                                     << QStringLiteral("c'est un dossier");
}

void TestHelp::nothingCanShowIt()
{
    QFETCH(QByteArray, opener);
    QFETCH(bool, pageIsAFolder);
    QFETCH(QString, browserSaid);
    QFETCH(QString, windowSaid);
    testing::TemporaryWorkingFolder here;
    if (pageIsAFolder)
        QVERIFY(QDir(here.path()).mkpath(QStringLiteral("HTML/Harmobloc.html")));
    const QString page = here.filePath(QStringLiteral("HTML/Harmobloc.html"));
    Opener path(opener);
    RealBrowser real;
    Fixture& f = real.f;
    askForHelp(f, false);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    QVERIFY2(error.contains(QStringLiteral("« ") + page + QStringLiteral(" »")), qPrintable(error));
    QVERIFY2(error.contains(browserSaid) && error.contains(windowSaid), qPrintable(error));
    QVERIFY(!shownHelp(f));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
