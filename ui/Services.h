#pragma once
// What the window asks of the desktop, behind small interfaces so that tests can
// script the answers: questions and message boxes, file dialogs, the printer,
// the web browser, the mouse pointer and the box that shows an error; and where
// the program's files lie.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace ui {

enum class Answer { Yes, No, Cancel, None };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Confirmation boxes; None when the box was closed without a button.
    virtual Answer askYesNo(const QString& text) = 0;
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // A plain message box with an OK button.
    virtual void inform(const QString& text) = 0;
    // File dialogs opening in `folder`, offering files of `defaultSuffix`: PDF
    // files for "pdf", pictures for any other; an empty result means the user
    // cancelled. The open dialog also offers `otherFiles`, a filter as file
    // dialogs write them ("Grilles (*.cho *.txt)"), when it is not empty; the save
    // dialog offers `ownFilter` alone when it is not empty.
    virtual QString saveFileName(const QString& defaultSuffix, const QString& folder, const QString& ownFilter) = 0;
    virtual QString openFileName(const QString& defaultSuffix, const QString& folder, const QString& otherFiles) = 0;
};

enum class Orientation { Portrait, Landscape };

// What a print job puts on its page.
struct PrintedPage {
    QImage picture;   // its pixels, which give its proportions
    // Draws the same at the device's own resolution into a rectangle of the
    // painter's coordinates; none: the picture's pixels are drawn.
    std::function<void(QPainter& painter, const QRectF& target)> draw;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Looks the printer up again for the coming job, as printers come and go: its
    // name, or an empty text when none is installed. When the printer found for
    // the last job has gone since, throws ui::Error naming it; the next look-up
    // then finds none.
    QString findPrinter();
    // The page in device pixels, in whatever orientation the printer is in now.
    // Throws ui::Error when there is no printer to print on.
    virtual QSize pageSizePixels() = 0;
    virtual void setOrientation(Orientation) = 0;
    // One job of one page: `page` drawn inside target (device pixels), as large as
    // it fits with its proportions kept, centred. Throws ui::Error naming the
    // printer or the file when the job cannot be done or is refused.
    virtual void printPage(const PrintedPage& page, const QRect& target) = 0;
    // A printer that writes its job as one page of the PDF file `path`, replacing
    // an existing file only once the new one is complete.
    virtual std::unique_ptr<Printer> pdfFile(const QString& path) = 0;

protected:
    // The printer a job would go to now, or an empty text.
    virtual QString currentPrinter() = 0;

private:
    QString lastFound_;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Why the browser could not show a page, in French.
    using Failed = std::function<void(const QString& reason)>;
    // Asks the system's web browser to show `url`. When no browser can be started,
    // or the one started reports failure, `failed` is called with the reason: the
    // report comes from another program, so it may come after open() returned.
    virtual void open(const QUrl& url, Failed failed) = 0;
};

class Pointer {
public:
    virtual ~Pointer() = default;
    virtual QPoint pos() const = 0;           // screen coordinates
    virtual void setPos(const QPoint& screen) = 0;
};

// Where an error that escaped a handler is shown.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    // The error box: error icon, OK button, the application's title.
    virtual void showError(const QString& text) = 0;
};

struct Services {
    Dialogs* dialogs = nullptr;
    Printer* printer = nullptr;
    Browser* browser = nullptr;
    Pointer* pointer = nullptr;
    // Where the program's own files are looked for after the working folder:
    // beside the binary, then where it was installed (app/Startup.h).
    QStringList dataFolders;
    ErrorSink* errors = nullptr;   // none: errors go to the log
};

// The printer service on a given printer (a PDF file, say) rather than the
// system's default one.
std::unique_ptr<Printer> makePrinter(std::unique_ptr<QPrinter> printer);
// The printer service on the system's default printer, looked up for every job.
std::unique_ptr<Printer> makeDefaultPrinter();
// The printer service writing one page to the PDF file `path`.
std::unique_ptr<Printer> makePdfPrinter(const QString& path);

// The part of a page of `page` device pixels that a picture meant for `target`
// is stretched over: `target`, pulled in where it runs off the page so that its
// right and bottom margins are no smaller than its left and top ones.
QRect fitToPage(const QRect& target, const QSize& page);

// The real services on the desktop; boxes and dialogs open over the active window.
class DesktopServices {
public:
    DesktopServices();
    ~DesktopServices();
    Services services() const;

private:
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<ErrorSink> errors_;
};

// The application's title, shown on every box.
QString applicationTitle();

} // namespace ui
