#include "ui/Services.h"
#include "ui/ColourRects.h"
#include "ui/Edit.h"
#include "ui/Guard.h"
#include "ui/InputState.h"
#include "ui/MessageText.h"
#include "ui/Painting.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QWidget>

#include <cstdio>
#include <dlfcn.h>
#include <set>
#include <utility>
#include <vector>

namespace ui {

QString applicationTitle()
{
    return QStringLiteral("Harmobloc");
}

namespace {

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, applicationTitle(), text, buttons, parent);
    // Runs of up to 33 tabs in the texts are meant as indentation. QMessageBox wraps
    // a text wider than about 420 pixels (500 with the icon), which scatters
    // tab-indented lines, so such a text is shown as paragraphs indented by the
    // width its tabs take when the tab stops are narrow enough for every line to fit.
    if (text.contains(u'\t')) {
        box.setTextFormat(Qt::RichText);
        box.setText(indentedHtml(text, QFontMetrics(box.font()), 380));
    } else {
        box.setTextFormat(Qt::PlainText);
    }
    const FocusComesBack focus(parent);
    const int r = box.exec();
    return static_cast<QMessageBox::StandardButton>(r);
}

// The file types a dialog offers: a PDF file for a printed page, pictures
// otherwise, with `otherFiles` when a dialog opens more than pictures.
QString fileFilter(const QString& defaultSuffix, bool forOpening, const QString& otherFiles = QString())
{
    if (defaultSuffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("PDF (*.pdf)");
    QStringList patterns;
    const auto formats = forOpening ? QImageReader::supportedImageFormats()
                                    : QImageWriter::supportedImageFormats();
    for (const QByteArray& f : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    const QString all = QObject::tr("Images") + QStringLiteral(" (") + patterns.join(u' ') + u')';
    const QString other = otherFiles.isEmpty() ? QString() : otherFiles + QStringLiteral(";;");
    return QStringLiteral("Bitmaps (*.bmp);;") + all + QStringLiteral(";;") + other + QObject::tr("Tous les fichiers")
        + QStringLiteral(" (*)");
}

// The window a dialog belongs to: the active one, or, when none is (a dialog just
// closed and no window manager gave the keys back yet), the program's main
// window, so that the dialog still opens over it and gives it the keys back when
// it closes.
QWidget* dialogOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QDialog*>(w) && w->windowType() == Qt::Window)
            return w;
    return nullptr;
}

class QtDialogs : public Dialogs {
public:

    Answer askYesNo(const QString& text) override
    {
        switch (runBox(owner(), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::None;
        }
    }
    Answer askYesNoCancel(const QString& text) override
    {
        switch (runBox(owner(), QMessageBox::Question, text,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::None;
        }
    }
    void inform(const QString& text) override
    {
        runBox(owner(), QMessageBox::NoIcon, text, QMessageBox::Ok);
    }
    QString saveFileName(const QString& defaultSuffix, const QString& folder, const QString& ownFilter) override
    {
        QFileDialog dlg(owner(), QString(), folder, ownFilter.isEmpty() ? fileFilter(defaultSuffix, false) : ownFilter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(defaultSuffix);
        const FocusComesBack focus(owner());
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }
    QString openFileName(const QString& defaultSuffix, const QString& folder, const QString& otherFiles) override
    {
        QFileDialog dlg(owner(), QString(), folder, fileFilter(defaultSuffix, true, otherFiles));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(defaultSuffix);
        const FocusComesBack focus(owner());
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }

private:
    static QWidget* owner() { return dialogOwner(); }
};

class QtErrorBox : public ErrorSink {
public:
    void showError(const QString& text) override
    {
        runBox(dialogOwner(), QMessageBox::Critical, text, QMessageBox::Ok);
    }
};

// Device pixels as the page rectangles count them: the same on every printer.
constexpr int PrintResolution = 600;

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void printerGone(const QString& name)
{
    throw Error(QStringLiteral("L'imprimante « %1 » n'est plus disponible : la grille n'a pas été imprimée").arg(name));
}

[[noreturn]] void cannotWritePdf(const QString& path, const QString& reason)
{
    throw Error(QStringLiteral("Impossible d'enregistrer la grille dans « %1 » : %2").arg(shownPath(path), reason));
}

// Qt hands a job to CUPS once the page is complete and drops CUPS's answer, so a
// job that the print service refused still ends well in Qt's eyes. The answer is
// still there as CUPS's last status, in the CUPS library that Qt's print plugin
// loaded: read it from there, without making the program depend on CUPS.
QString cupsRefusal()
{
    void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib)
        return QString();
    using Status = int (*)();
    using Text = const char* (*)();
    const auto status = reinterpret_cast<Status>(dlsym(lib, "cupsLastError"));
    const auto text = reinterpret_cast<Text>(dlsym(lib, "cupsLastErrorString"));
    const int code = status ? status() : 0;
    const QString said = text && text() ? QString::fromLocal8Bit(text()) : QString();
    dlclose(lib);
    if (code < 0x0400)   // IPP's successful, informational and redirection codes
        return QString();
    switch (code) {
    case 0x0401: case 0x0402: case 0x0403: return QStringLiteral("l'impression n'est pas autorisée");
    case 0x0406: return QStringLiteral("l'imprimante n'existe plus");
    case 0x0500: return QStringLiteral("le service d'impression est injoignable ou en panne (%1)").arg(said);
    case 0x0503: return QStringLiteral("le service d'impression ne répond pas");
    case 0x0506: return QStringLiteral("l'imprimante n'accepte plus de travaux");
    case 0x0507: return QStringLiteral("l'imprimante est occupée");
    default: return QStringLiteral("le service d'impression a refusé le travail (%1)").arg(said);
    }
}

// Why a PDF file cannot go to `path`, as far as can be told before writing it.
QString pdfObstacle(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    if (!info.absoluteDir().exists())
        return QStringLiteral("le dossier « %1 » n'existe pas").arg(QDir::toNativeSeparators(info.absolutePath()));
    if (info.exists() && !info.isWritable())
        return QStringLiteral("le fichier existant est protégé en écriture");
    return QString();
}

class QtPrinter : public Printer {
public:
    // The system's default printer, looked up for every job.
    QtPrinter() = default;
    // A given printer.
    explicit QtPrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)), fixed_(true)
    {
        prepare(*printer_);
    }
    // A PDF file, written through a temporary file beside it.
    explicit QtPrinter(const QString& pdfPath)
        : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), fixed_(true), pdfPath_(pdfPath)
    {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        prepare(*printer_);
    }

    QSize pageSizePixels() override
    {
        QPrinter& p = printer();
        return p.pageLayout().fullRectPixels(p.resolution()).size();
    }
    void setOrientation(Orientation o) override
    {
        printer().setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void printPage(const PrintedPage& page, const QRect& target) override
    {
        QPrinter& p = printer();
        // The page keeps the sheet's shape: as large as it fits, centred.
        const QRect onPage =
            fittedInside(QRectF(fitToPage(target, pageSizePixels())), QSizeF(page.picture.size())).toRect();
        if (!pdfPath_.isEmpty()) {
            writePdf(page, onPage);
            return;
        }
        const bool toService = p.outputFormat() == QPrinter::NativeFormat && p.outputFileName().isEmpty();
        // The printer may have gone since the job was set up.
        if (toService && QPrinterInfo::printerInfo(p.printerName()).isNull())
            printerGone(p.printerName());
        if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()) {
            if (const QString obstacle = pdfObstacle(p.outputFileName()); !obstacle.isEmpty())
                cannotWritePdf(p.outputFileName(), obstacle);
        }
        paint(p, page, onPage);
        if (toService) {
            if (const QString refusal = cupsRefusal(); !refusal.isEmpty())
                throw Error(QStringLiteral("L'impression sur « %1 » a échoué : %2").arg(name(p), refusal));
        }
    }
    std::unique_ptr<Printer> pdfFile(const QString& path) override { return std::make_unique<QtPrinter>(path); }

protected:
    QString currentPrinter() override
    {
        if (fixed_)
            return pdfPath_.isEmpty() ? name(*printer_) : shownPath(pdfPath_);
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return QString();
        // The same printer keeps its object, and with it the orientation of the
        // last job; another default printer gets a new one.
        if (!printer_ || printer_->printerName() != info.printerName()) {
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            prepare(*printer_);
        }
        return info.printerName();
    }

private:
    static void prepare(QPrinter& p)
    {
        p.setResolution(PrintResolution);
        p.setFullPage(true);
    }
    static QString name(const QPrinter& p)
    {
        return p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty() ? shownPath(p.outputFileName())
                                                                                      : p.printerName();
    }
    // One page with the page drawn over onPage; throws when the job does not
    // start or does not end well.
    static void paint(QPrinter& p, const PrintedPage& page, const QRect& onPage)
    {
        QPainter painter;
        if (!painter.begin(&p) || p.printerState() == QPrinter::Error)
            throw Error(QStringLiteral("Impossible de démarrer l'impression sur « %1 »").arg(name(p)));
        if (page.draw)
            page.draw(painter, QRectF(onPage));
        else
            drawAsRects(painter, page.picture, onPage);
        if (!painter.end() || p.printerState() == QPrinter::Error || p.printerState() == QPrinter::Aborted)
            throw Error(QStringLiteral("L'impression sur « %1 » a échoué").arg(name(p)));
    }
    // The picture's pixels as filled rectangles on whole device pixels. A picture
    // stretched by the PDF renderer is smoothed into grey; stretched here into a
    // picture of the page's size it is sharp but costs a second and a half; as
    // rectangles it is exact at every resolution, small and quick.
    static void drawAsRects(QPainter& painter, const QImage& picture, const QRect& onPage)
    {
        if (picture.isNull() || onPage.isEmpty())
            return;
        const qint64 w = picture.width(), h = picture.height();
        // Pixel i covers device pixels edge(i) to edge(i + 1), at least one.
        auto edgeX = [&](int x) { return onPage.left() + int(x * qint64(onPage.width()) / w); };
        auto edgeY = [&](int y) { return onPage.top() + int(y * qint64(onPage.height()) / h); };
        painter.setPen(Qt::NoPen);
        QRgb colour = 0;
        bool first = true;
        for (const ColourRect& r : colourRects(picture)) {
            if (first || r.colour != colour) {
                painter.setBrush(QColor::fromRgb(r.colour));
                colour = r.colour;
                first = false;
            }
            const int left = edgeX(r.rect.left()), top = edgeY(r.rect.top());
            const int right = std::max(edgeX(r.rect.right() + 1), left + 1);
            const int bottom = std::max(edgeY(r.rect.bottom() + 1), top + 1);
            // One rectangle a path: renderers snap a lone rectangle's edges to pixels.
            painter.drawRect(QRect(left, top, right - left, bottom - top));
        }
    }
    // The page goes to a temporary file beside the PDF, which replaces the PDF
    // only once it is complete: a failed job leaves an existing file as it was.
    void writePdf(const PrintedPage& page, const QRect& onPage)
    {
        if (const QString obstacle = pdfObstacle(pdfPath_); !obstacle.isEmpty())
            cannotWritePdf(pdfPath_, obstacle);
        const QFileInfo info(pdfPath_);
        QTemporaryFile part(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
        if (!part.open())
            cannotWritePdf(pdfPath_, QFileInfo(info.absolutePath()).isWritable()
                                         ? QStringLiteral("le fichier ne peut pas être créé dans ce dossier")
                                         : QStringLiteral("le dossier est protégé en écriture"));
        part.close();
        printer_->setOutputFileName(part.fileName());
        bool painted = true;
        try {
            paint(*printer_, page, onPage);
        } catch (const Error&) {
            painted = false;
        }
        printer_->setOutputFileName(QString());
        // Qt does not report every failed write: a complete PDF ends with its end mark.
        const bool complete = painted && part.open() && part.size() >= 6 && part.seek(part.size() - 6)
            && part.read(6).contains("%%EOF");
        if (!complete)
            cannotWritePdf(pdfPath_, QStringLiteral("l'écriture des données a échoué, le disque est peut-être plein"));
        part.close();
        const QFile::Permissions keep = info.exists()
            ? QFile::permissions(pdfPath_)
            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(part.fileName(), keep);
        if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(pdfPath_).constData()) != 0)
            cannotWritePdf(pdfPath_, QStringLiteral("le fichier existant n'a pas pu être remplacé"));
        part.setAutoRemove(false);
    }
    QPrinter& printer()
    {
        if (!printer_ && currentPrinter().isEmpty())
            throw Error(QStringLiteral("Impossible d'imprimer : aucune imprimante par défaut n'est installée"));
        return *printer_;
    }
    std::unique_ptr<QPrinter> printer_;
    bool fixed_ = false;
    QString pdfPath_;
};

// The desktop's opener, xdg-open, run without a shell with the URL as its one
// argument. Qt's own way of opening a URL starts it detached and calls that a
// success even when it then fails (no browser installed, none chosen); here its
// exit code is read.
class QtBrowser : public Browser {
public:
    ~QtBrowser() override
    {
        // An opener still running holds the browser it started in the foreground,
        // which is the user's now: it goes on after the program rather than being
        // killed with it, as deleting its QProcess would. The list keeps them.
        static auto* outliving = new std::vector<QProcess*>;
        for (QProcess* process : running_) {
            process->disconnect(&context_);
            outliving->push_back(process);
        }
    }
    void open(const QUrl& url, Failed failed) override
    {
        auto* process = new QProcess;
        running_.insert(process);
        process->setProgram(QStringLiteral("xdg-open"));
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);   // what it says goes to the log
        auto done = [this, process, failed](const QString& reason) {
            running_.erase(process);
            process->deleteLater();
            if (!reason.isEmpty() && failed)
                failed(reason);
        };
        QObject::connect(process, &QProcess::errorOccurred, &context_, [process, done](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                done(QStringLiteral("« %1 » est introuvable ou ne peut pas être lancé").arg(process->program()));
        });
        QObject::connect(process, &QProcess::finished, &context_,
                         [process, done](int code, QProcess::ExitStatus status) {
                             if (status == QProcess::CrashExit)
                                 done(QStringLiteral("« %1 » s'est arrêté avant la fin").arg(process->program()));
                             else if (code != 0)
                                 done(QStringLiteral("« %1 » a signalé un échec (code %2)").arg(process->program()).arg(code));
                             else
                                 done(QString());
                         });
        process->start(QIODevice::ReadOnly);
    }

private:
    std::set<QProcess*> running_;
    QObject context_;   // no report reaches a service that is gone
};

class QtPointer : public Pointer {
public:
    QPoint pos() const override { return InputState::instance().globalPos(); }
    void setPos(const QPoint& screen) override
    {
        QCursor::setPos(screen);
        InputState::instance().setGlobalPos(screen);
    }
};

} // namespace

QString Printer::findPrinter()
{
    const QString found = currentPrinter();
    if (found.isEmpty() && !lastFound_.isEmpty()) {
        const QString gone = std::exchange(lastFound_, QString());
        printerGone(gone);
    }
    lastFound_ = found;
    return found;
}

std::unique_ptr<Printer> makePrinter(std::unique_ptr<QPrinter> printer)
{
    return std::make_unique<QtPrinter>(std::move(printer));
}

std::unique_ptr<Printer> makeDefaultPrinter()
{
    return std::make_unique<QtPrinter>();
}

std::unique_ptr<Printer> makePdfPrinter(const QString& path)
{
    return std::make_unique<QtPrinter>(path);
}

QRect fitToPage(const QRect& target, const QSize& page)
{
    QRect r = target;
    const int right = page.width() - target.left(), bottom = page.height() - target.top();
    if (r.left() + r.width() > right)
        r.setWidth(std::max(0, right - r.left()));
    if (r.top() + r.height() > bottom)
        r.setHeight(std::max(0, bottom - r.top()));
    return r;
}

DesktopServices::DesktopServices()
    : dialogs_(std::make_unique<QtDialogs>()), printer_(std::make_unique<QtPrinter>()),
      browser_(std::make_unique<QtBrowser>()), pointer_(std::make_unique<QtPointer>()),
      errors_(std::make_unique<QtErrorBox>())
{
}

DesktopServices::~DesktopServices() = default;

Services DesktopServices::services() const
{
    return Services{dialogs_.get(), printer_.get(), browser_.get(), pointer_.get(), {}, errors_.get()};
}

} // namespace ui
