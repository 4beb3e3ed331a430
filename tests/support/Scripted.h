#pragma once
// Scripted stand-ins for the desktop services, and a window fixture for tests.
#include "mainwindow/Form1.h"
#include "ui/Services.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QtEndian>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

class QScreen;
namespace ui {
class ScrollHost;
}

namespace testing {

class ScriptedDialogs : public ui::Dialogs, public ui::ErrorSink {
public:
    std::deque<ui::Answer> answers;     // next answers to questions
    std::deque<QString> fileNames;      // next file-dialog results ("" = cancel)
    QStringList questions, messages, errors;
    int saveDialogs = 0, openDialogs = 0;
    QStringList saveSuffixes;           // default extension of each save dialog
    QStringList folders;                // the folder each file dialog opened in
    QStringList openFilters;            // what each open dialog offered beside pictures

    ui::Answer askYesNo(const QString& text) override { return next(text); }
    ui::Answer askYesNoCancel(const QString& text) override { return next(text); }
    void inform(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    QString saveFileName(const QString& suffix, const QString& folder, const QString&) override
    {
        ++saveDialogs;
        saveSuffixes << suffix;
        folders << folder;
        return nextFile();
    }
    QString openFileName(const QString&, const QString& folder, const QString& otherFiles) override
    {
        ++openDialogs;
        openFilters << otherFiles;
        folders << folder;
        return nextFile();
    }

private:
    ui::Answer next(const QString& text);
    QString nextFile();
};

class ScriptedPrinter : public ui::Printer {
public:
    QString name = QStringLiteral("Bureau");
    QSize page{4960, 7016};
    bool present = true;                // false: no printer is installed
    bool failJob = false;               // the next jobs fail after they began
    QList<ui::Orientation> orientations;
    QList<QRect> targets;
    QList<QImage> pictures;             // each page's pixels
    QList<ui::PrintedPage> pages;
    QStringList pdfFiles;               // files asked for when there was no printer

    QSize pageSizePixels() override;
    void setOrientation(ui::Orientation o) override { orientations << o; }
    void printPage(const ui::PrintedPage& page, const QRect& target) override;
    // A real PDF printer, so that the page written can be looked at.
    std::unique_ptr<ui::Printer> pdfFile(const QString& path) override;

protected:
    QString currentPrinter() override { return present ? name : QString(); }
};

class ScriptedBrowser : public ui::Browser {
public:
    QList<QUrl> opened;
    QString failure;   // when set, each page asked for fails with it, once open() has returned
    void open(const QUrl& url, Failed failed) override;

private:
    QObject context_;   // no report after the browser is gone
};

class ScriptedPointer : public ui::Pointer {
public:
    QPoint position;
    QList<QPoint> warps;
    QPoint pos() const override { return position; }
    void setPos(const QPoint& p) override { position = p; warps << p; }
};

// A fresh window with scripted services, shown off screen. Its own files are
// looked for in the working folder, then in `dataFolders`.
struct Fixture {
    ScriptedDialogs dialogs;
    ScriptedPrinter printer;
    ScriptedBrowser browser;
    ScriptedPointer pointer;
    QStringList dataFolders;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<ui::ScrollHost> host;   // only when hosted
    ui::Printer* otherPrinter = nullptr;
    ui::Browser* otherBrowser = nullptr;

    // The bare form, or, when HARMOBLOC_TEST_IN_WINDOW is set, the form inside the
    // window the program opens on the primary screen: the suites run both ways.
    explicit Fixture(const QStringList& folders = {});
    // The form inside the window the program opens, fitted to `screen`.
    explicit Fixture(QScreen* screen);
    // The plain form with another printer service in place of the scripted one.
    explicit Fixture(ui::Printer& printerService);
    // The form with another browser service in place of the scripted one.
    explicit Fixture(ui::Browser& browserService);
    ~Fixture();
    ui::Services services()
    {
        return {&dialogs, otherPrinter ? otherPrinter : &printer, otherBrowser ? otherBrowser : &browser, &pointer,
                dataFolders, &dialogs};
    }
    QWindow* window() const;
    // A point of the form as a point of the window's client area: the same point
    // unless the form is hosted, where it depends on the scrolling.
    QPoint onWindow(const QPoint& formPoint) const;

    // Mouse input at points of the window's client area, sent through the window
    // system layer as real input is. All input of a test goes through these, with
    // one clock: presses more than the double-click interval apart are single
    // clicks, and doubleClick() makes the second press a double click.
    void click(const QPoint& at, Qt::MouseButton b = Qt::LeftButton);
    void doubleClick(const QPoint& at);
    void press(const QPoint& at, Qt::MouseButton b = Qt::LeftButton);
    void secondPress(const QPoint& at);   // the second half of a double click
    void release(const QPoint& at, Qt::MouseButton b = Qt::LeftButton);
    void move(const QPoint& at);
    // A move to `at` of `w`, then a click there, sent to w's own window (a popup
    // menu, say), on the same clock.
    void clickOn(QWidget* w, const QPoint& at, Qt::MouseButton b = Qt::LeftButton);
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {});

    // Input that a modal loop started by the next press must find waiting: each
    // step runs once the program dispatches events again, after the step before
    // it, with a pass of the loop between two steps. Steps come as the window
    // system's input does, after what the program itself has posted.
    void queue(std::function<void()> step, int afterMs = 0);
    // A left-button drag from `from` along `path`, at a user's pace: a pass of the
    // loop sees every point, and the release comes on a pass of its own.
    void drag(const QPoint& from, const QList<QPoint>& path);
    // The same drag as a quick flick delivers it: the last motion and the release
    // arrive together, with no pass of the loop between them.
    void flick(const QPoint& from, const QList<QPoint>& path);
    // Whether every queued step has run, waiting a while for them.
    bool waitForQueue();

private:
    void showPlain();
    void showHosted(QScreen* screen);
    struct Step {
        std::function<void()> run;
        int afterMs;
    };
    void scheduleNext();
    std::deque<Step> steps_;
    bool scheduled_ = false;
    QObject context_;   // pending steps die with the fixture
};

// Where a click on a control lands: its centre, in its window's client area.
QPoint centreOf(const QWidget* w);
// The centre of `w` in the form's client area, wherever the form is shown.
QPoint centreOf(const QWidget* w, const QWidget* form);
// A text written in UTF-8 in the test's source.
inline QString u8(const char* s) { return QString::fromUtf8(s); }
// Sheet cell (column, line) in the sheet picture, grid lines included.
QRect cellArea(int column, int line);
// The picture's bytes, so that "the same" means byte for byte.
QByteArray bytesOf(const QImage& img);
// The window showing the form made active, as a desktop makes it after a dialog.
void activate(Fixture& f);
// `b` with the little-endian `value` written at `at`: a file's field changed.
template <class T>
QByteArray patched(QByteArray b, qint64 at, T value)
{
    qToLittleEndian<T>(value, b.data() + at);
    return b;
}

// The names of the controls the keyboard focus stops at, from where it is now,
// Tab pressed `presses` times as a user presses it; the first name is where it starts.
QStringList tabRound(qsizetype presses);

// The blank sheet beside the test programs, as a new sheet reads it.
QImage blankSheet();
// Stamps template 1 with a chord into two cells, (0, 0) and (5, 7), through the window.
void stampTwoCells(Fixture& f);
// Chooses `n` lines to keep, as the line chooser does.
void chooseLines(TForm1& w, int n);
// The sheet as it will be once the header strip, as the window shows it now, is
// copied at `left`.
QImage withStripCopied(TForm1& w, int left);

// What the user can see of the window's state: the sheet, the header fields and
// text labels, the slots and markers, every movable item's place and the line
// count. Something that must change nothing leaves it equal.
struct Snapshot {
    QImage sheet;
    QStringList texts;
    QList<bool> shown;
    QStringList captions;
    QList<bool> enabled;
    QList<QPoint> places;
    QString choice;
    int sheetHeight = 0;

    static Snapshot of(TForm1& w);
    bool operator==(const Snapshot&) const = default;
};

// Count of pixels darker than `level` (each channel) in r.
int darkPixels(const QImage& img, const QRect& r, int level = 128);

bool writeFile(const QString& path, const QByteArray& bytes);
// `img` as the bytes of a file of `format` ("bmp", "png", "jpeg", ...), as Qt writes it.
QByteArray encoded(const QImage& img, const char* format);
// A sheet-like picture: white, black grid lines at the sheet's places, a colour
// patch so that channels count.
QImage gridPicture(int width, int rows);
QByteArray readFile(const QString& path);

// A small file system of its own: tmpfs, possible when the tests run as root.
class SmallDisk {
public:
    explicit SmallDisk(const QString& options);
    ~SmallDisk();
    bool mounted() const { return mounted_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Runs the rest of a scope with `dir` as the working folder.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& dir);
    ~WorkingFolder();

private:
    QString previous_;
};

// A fresh empty folder that is the working folder for the rest of a scope, and
// is removed with everything in it afterwards.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    WorkingFolder here_;
};

} // namespace testing
