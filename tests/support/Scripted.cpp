/*
 * Provides scripted dialog, printer, browser and pointer services and a Fixture that builds a
 * fresh main window on them and sends it mouse input through the window-system layer. All mouse
 * input shares one clock and one held-button set. Steps queued before a press run one per
 * event-loop pass, so they reach a modal loop the press starts. The other helpers compare
 * pictures, snapshot visible state and set up files and folders.
 */
#include "tests/support/Scripted.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "sheet/Signs.h"
#include "ui/Drag.h"
#include "ui/Guard.h"
#include "ui/InputState.h"
#include "ui/ScrollHost.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStyleHints>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

// The window system entry that Qt's own test library uses to inject mouse input,
// here with a timestamp of ours.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace testing {

Form1Fields& parts(TForm1& form)
{
    return form;
}

const Form1Fields& parts(const TForm1& form)
{
    return form;
}

namespace {
// One clock and one button state for all the input a test process sends.
ulong clock = 1000000;
Qt::MouseButtons held;

void send(QWindow* w, const QPoint& at, Qt::MouseButton b, QEvent::Type type, ulong step)
{
    // The clock advances before each event, so every timestamp is later than the one before.
    clock += step;
    qt_handleMouseEvent(w, QPointF(at), QPointF(w->mapToGlobal(at)), held, b, type, QGuiApplication::keyboardModifiers(),
                        int(clock));
}

ulong apart()
{
    // A press this far after the previous event never pairs with it: with a 400 ms interval the
    // clock jumps 500 ms.
    return ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 100;
}
} // namespace

ui::Answer ScriptedDialogs::next(const QString& text)
{
    // Each question is recorded even when no answer is left, and then the answer is
    // ui::Answer::None.
    questions << text;
    if (answers.empty())
        return ui::Answer::None;
    const ui::Answer a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedDialogs::nextFile()
{
    if (fileNames.empty())
        return QString();
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

QSize ScriptedPrinter::pageSizePixels()
{
    if (!present)
        throw ui::Error(QStringLiteral("Aucune imprimante n'est installée"));
    return page;
}

void ScriptedPrinter::printPage(const ui::PrintedPage& page, const QRect& target)
{
    // A failing job throws before recording anything, so the lists hold only pages that printed.
    if (failJob)
        throw ui::Error(QStringLiteral("L'impression a échoué"));
    pictures << page.picture;
    pages << page;
    targets << target;
}

std::unique_ptr<ui::Printer> ScriptedPrinter::pdfFile(const QString& path)
{
    pdfFiles << path;
    return ui::makePdfPrinter(path);
}

void ScriptedBrowser::open(const QUrl& url, Failed failed)
{
    opened << url;
    // The failure is reported on a later pass of the event loop, after open() has returned;
    // context_ drops it if the browser is destroyed first.
    if (!failure.isEmpty())
        QTimer::singleShot(0, &context_, [failed, reason = failure] { failed(reason); });
}

Fixture::Fixture(const QStringList& folders)
    : dataFolders(folders)
{
    showPlain();
}

Fixture::Fixture(ui::Printer& printerService) : otherPrinter(&printerService)
{
    showPlain();
}

Fixture::Fixture(ui::Browser& browserService) : otherBrowser(&browserService)
{
    showPlain();
}

void Fixture::showPlain()
{
    // With this variable set, every plain fixture is hosted on the primary screen instead.
    if (qEnvironmentVariableIsSet("HARMOBLOC_TEST_IN_WINDOW"))
        return showHosted(QGuiApplication::primaryScreen());
    // Input state and held buttons are reset so buttons held by an earlier fixture do not carry
    // over.
    ui::InputState::instance().reset();
    held = {};
    form = std::make_unique<TForm1>(services());
    form->move(0, 0);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("the test window was not exposed");
}

Fixture::Fixture(QScreen* screen)
{
    showHosted(screen);
}

void Fixture::showHosted(QScreen* screen)
{
    ui::InputState::instance().reset();
    held = {};
    form = std::make_unique<TForm1>(services());
    host = std::make_unique<ui::ScrollHost>(form.get());
    host->showFitted(screen);
    if (!QTest::qWaitForWindowExposed(host.get()))
        qWarning("the test window was not exposed");
}

Fixture::~Fixture()
{
    ui::DragController::instance().cancel();
    // The form is taken back out of the host and destroyed through its own pointer before the host
    // is.
    if (host)
        host->takeWidget();
    form.reset();
    host.reset();
}

QWindow* Fixture::window() const
{
    return form->window()->windowHandle();
}

QPoint Fixture::onWindow(const QPoint& formPoint) const
{
    return form->mapTo(form->window(), formPoint);
}


void Fixture::press(const QPoint& at, Qt::MouseButton b)
{
    held |= b;
    send(window(), at, b, QEvent::MouseButtonPress, apart());
}

void Fixture::secondPress(const QPoint& at)
{
    held |= Qt::LeftButton;
    // Only 20 ms after the previous event, so in doubleClick the second press comes 30 ms after
    // the first.
    send(window(), at, Qt::LeftButton, QEvent::MouseButtonPress, 20);
}

void Fixture::release(const QPoint& at, Qt::MouseButton b)
{
    held &= ~b;
    send(window(), at, b, QEvent::MouseButtonRelease, 10);
}

void Fixture::move(const QPoint& at)
{
    send(window(), at, Qt::NoButton, QEvent::MouseMove, 10);
}

void Fixture::clickOn(QWidget* w, const QPoint& at, Qt::MouseButton b)
{
    QWindow* win = w->window()->windowHandle();
    const QPoint p = w->mapTo(w->window(), at);
    send(win, p, Qt::NoButton, QEvent::MouseMove, 10);
    held |= b;
    send(win, p, b, QEvent::MouseButtonPress, apart());
    held &= ~b;
    send(win, p, b, QEvent::MouseButtonRelease, 10);
}

void Fixture::click(const QPoint& at, Qt::MouseButton b)
{
    press(at, b);
    release(at, b);
}

void Fixture::doubleClick(const QPoint& at)
{
    press(at);
    release(at);
    secondPress(at);
    release(at);
}

void Fixture::key(Qt::Key k, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(window(), k, mods);
}

void Fixture::queue(std::function<void()> step, int afterMs)
{
    steps_.push_back({std::move(step), afterMs});
    // Only one timer is pending at a time; a step added meanwhile waits its turn.
    if (!scheduled_)
        scheduleNext();
}

// The next step is scheduled before the current one runs, so that a step that
// presses and so enters a loop does not hold up the ones after it; a timer started
// during a pass of the event loop fires on a later pass, never on the same one.
void Fixture::scheduleNext()
{
    scheduled_ = true;
    // The timer belongs to context_, so steps still pending when the fixture is destroyed never
    // run.
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    timer->setInterval(steps_.front().afterMs);
    QObject::connect(timer, &QTimer::timeout, &context_, [this, timer] {
        timer->deleteLater();
        scheduled_ = false;
        // The step leaves the queue before it runs, so it can queue more steps, and the queue
        // state stays right even if it blocks in a loop.
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        if (!steps_.empty())
            scheduleNext();
        step.run();
    });
    timer->start();
}

bool Fixture::waitForQueue()
{
    return QTest::qWaitFor([this] { return steps_.empty() && !scheduled_; }, 5000);
}

void Fixture::drag(const QPoint& from, const QList<QPoint>& path)
{
    // Moves and the release are queued before the press, because the press may enter a loop that
    // only the queued release ends; with an empty path the release comes at the press point.
    for (const QPoint& p : path)
        queue([this, p] { move(p); });
    const QPoint to = path.isEmpty() ? from : path.last();
    queue([this, to] { release(to); });
    press(from);
    if (!waitForQueue())
        qWarning("the drag's input was not all delivered");
}

void Fixture::flick(const QPoint& from, const QList<QPoint>& path)
{
    // Every point but the last is its own step; the last move and the release share one step.
    for (qsizetype i = 0; i + 1 < path.size(); ++i)
        queue([this, p = path[i]] { move(p); });
    const QPoint to = path.isEmpty() ? from : path.last();
    queue([this, to, moves = !path.isEmpty()] {
        if (moves)
            move(to);
        release(to);
    });
    press(from);
    if (!waitForQueue())
        qWarning("the flick's input was not all delivered");
}

QPoint centreOf(const QWidget* w)
{
    return w->mapTo(w->window(), w->rect().center());
}

QRect cellArea(int column, int line)
{
    return sheet::stampDestination({column, line});
}

QByteArray bytesOf(const QImage& img)
{
    // The whole buffer, scanline padding included, so equal bytes mean equal format, size and
    // pixels.
    return QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
}

void activate(Fixture& f)
{
    f.form->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form->window()));
}

QStringList tabRound(qsizetype presses)
{
    QStringList chain;
    // presses + 1 names are collected: with 2 presses, the start and the two stops after it; no
    // key is sent while nothing has focus.
    for (qsizetype i = 0; i <= presses; ++i) {
        QWidget* focused = QApplication::focusWidget();
        chain << (focused ? focused->objectName() : QStringLiteral("(none)"));
        if (focused)
            QTest::keyClick(focused, Qt::Key_Tab);
    }
    return chain;
}

QPoint centreOf(const QWidget* w, const QWidget* form)
{
    return w->mapTo(form, w->rect().center());
}

QImage blankSheet()
{
    // Read and sized once per process; every call returns that same picture.
    static const QImage blank = sheet::withRows(
        files::readPicture(QCoreApplication::applicationDirPath() + QStringLiteral("/Grille.bmp")), sheet::Height);
    return blank;
}

void stampTwoCells(Fixture& f)
{
    f.click(centreOf(testing::parts(*f.form).Img1, f.form.get()));
    testing::parts(*f.form).Ed1->setCaption(QStringLiteral("Am7"));
    f.doubleClick(QPoint(6 + 60, 307 + 60));     // cell (0, 0)
    f.doubleClick(QPoint(6 + 700, 307 + 650));   // cell (5, 7)
}

void chooseLines(TForm1& w, int n)
{
    testing::parts(w).Choi->setText(sheet::choiceText(n));
    w.ChoiChange(testing::parts(w).Choi);
    QCOMPARE(w.document().sheetHeight(), sheet::heightForLines(n));
}

QImage withStripCopied(TForm1& w, int left)
{
    // copy() leaves the shown sheet untouched; only the returned picture gets the strip ANDed in.
    QImage expected = testing::parts(w).Vu->image().copy();
    sheet::andCopy(expected, sheet::stripDestination(left),
                   w.grabClient(QRect(testing::parts(w).Edit2->pos(), QSize(sheet::StripWidth, sheet::StripHeight))));
    return expected;
}

Snapshot Snapshot::of(TForm1& w)
{
    Snapshot s;
    s.sheet = testing::parts(w).Vu->image().copy();
    // The lists are filled in a fixed order, so operator== compares the same controls position by
    // position.
    for (ui::Edit* e : {testing::parts(w).Edit2, testing::parts(w).Edit3, testing::parts(w).Edit4, testing::parts(w).Sup, testing::parts(w).Sup2, testing::parts(w).Sup3, testing::parts(w).TL}) {
        s.texts << e->text();
        s.shown << e->isVisible();
        s.places << e->pos();
    }
    std::vector<ui::Label*> labels = w.allSlots();
    labels.insert(labels.end(), {testing::parts(w).Ed6, testing::parts(w).Ed7});
    for (ui::Label* l : labels) {
        s.captions << l->caption();
        s.enabled << l->isEnabled();
    }
    for (const sheet::Item& item : sheet::items)
        s.places << w.findChild<QWidget*>(QString::fromLatin1(item.name))->pos();
    s.choice = testing::parts(w).Choi->text();
    s.sheetHeight = w.document().sheetHeight();
    return s;
}

int darkPixels(const QImage& img, const QRect& r, int level)
{
    int n = 0;
    // Both edges of r are included; with the default level 128, (127, 0, 0) counts and (128, 0, 0)
    // does not.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) < level && qGreen(p) < level && qBlue(p) < level)
                ++n;
        }
    return n;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter(&buf, format).write(img);
    return bytes;
}

QImage gridPicture(int width, int rows)
{
    QImage img(width, rows, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Horizontal lines every CellHeight rows from HeaderRows on; vertical lines every CellWidth
    // columns from x = 0, only below the header rows.
    for (int y = sheet::HeaderRows; y < rows; y += sheet::CellHeight)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, 0xFF000000);
    for (int x = 0; x < width; x += sheet::CellWidth)
        for (int y = sheet::HeaderRows; y < rows; ++y)
            img.setPixel(x, y, 0xFF000000);
    // The patch covers x 20 to 59 and y 40 to 59, clipped to the picture's size.
    for (int y = 40; y < std::min(rows, 60); ++y)
        for (int x = 20; x < std::min(width, 60); ++x)
            img.setPixel(x, y, qRgb(0, 111, 0));
    return img;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SmallDisk::SmallDisk(const QString& options)
{
    // Mounting is tried only as root; otherwise the folder stays a plain temporary folder and
    // mounted() is false.
    if (geteuid() != 0)
        return;
    mounted_ = QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", options, "tmpfs", dir_.path()}) == 0;
}

SmallDisk::~SmallDisk()
{
    // Unmounted here, before the QTemporaryDir member is destroyed and removes the folder.
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {dir_.path()});
}

WorkingFolder::WorkingFolder(const QString& dir) : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir);
}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(previous_);
}

// dir_ is declared before here_, so the folder exists before it becomes the working folder, and
// here_ restores the old folder before dir_ removes the new one.
TemporaryWorkingFolder::TemporaryWorkingFolder() : here_(dir_.path())
{
}

} // namespace testing
