#include "ui/Services.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QWidget>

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
    box.setTextFormat(Qt::PlainText);
    // Runs of up to 33 tabs in the texts are meant as indentation. QMessageBox wraps
    // a text wider than about 420 pixels (500 with the icon), which scatters
    // tab-indented lines, so the tab stops are set narrow enough for every line to
    // fit. Only a label laid out by a text document has tab stops to set, and a
    // selectable one is.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label && text.contains(u'\t')) {
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
        if (auto* document = label->findChild<QTextDocument*>()) {
            const QFontMetrics metrics(label->font());
            qreal stop = 8;
            for (const QString& line : text.split(u'\n')) {
                const int tabs = int(line.count(u'\t'));
                if (tabs > 0)
                    stop = std::min(stop, qreal(380 - metrics.horizontalAdvance(QString(line).remove(u'\t'))) / tabs);
            }
            QTextOption option = document->defaultTextOption();
            option.setTabStopDistance(std::max<qreal>(stop, 1));
            document->setDefaultTextOption(option);
        }
    }
    const int r = box.exec();
    return static_cast<QMessageBox::StandardButton>(r);
}

QString pictureFilter(bool forOpening)
{
    QStringList patterns;
    const auto formats = forOpening ? QImageReader::supportedImageFormats()
                                    : QImageWriter::supportedImageFormats();
    for (const QByteArray& f : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(f);
    const QString all = QObject::tr("Images") + QStringLiteral(" (") + patterns.join(u' ') + u')';
    return QStringLiteral("Bitmaps (*.bmp);;") + all + QStringLiteral(";;") + QObject::tr("Tous les fichiers")
        + QStringLiteral(" (*)");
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
    void showError(const QString& text) override
    {
        runBox(owner(), QMessageBox::Critical, text, QMessageBox::Ok);
    }
    QString saveFileName(const QString& defaultSuffix) override
    {
        QFileDialog dlg(owner(), QString(), QString(), pictureFilter(false));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(defaultSuffix);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }
    QString openFileName(const QString& defaultSuffix) override
    {
        QFileDialog dlg(owner(), QString(), QString(), pictureFilter(true));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(defaultSuffix);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }

private:
    static QWidget* owner() { return QApplication::activeWindow(); }
};

class QtPrinter : public Printer {
public:
    QtPrinter() = default;
    explicit QtPrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) { prepare(*printer_); }

    QSize pageSizePixels() override
    {
        QPrinter& p = printer();
        return p.pageLayout().fullRectPixels(p.resolution()).size();
    }
    void setOrientation(Orientation o) override
    {
        printer().setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    void printPicture(const QImage& picture, const QRect& target) override
    {
        QPrinter& p = printer();
        const QRect onPage = fitToPage(target, pageSizePixels());
        // Stretched here by repeating pixels, the sheet's one-pixel lines stay black
        // and sharp at any size; a viewer or printer would smooth them into grey.
        const QImage sharp = repeatedPixels(picture, onPage.size());
        QPainter painter;
        if (!painter.begin(&p))
            throw Error(QStringLiteral("Impossible de démarrer l'impression sur « %1 »").arg(name(p)));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Without this hint the PDF that Qt hands to the printer stores colour
        // pictures as JPEG, which blurs and stains the lines.
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        painter.drawImage(onPage, sharp);
        if (!painter.end())
            throw Error(QStringLiteral("L'impression sur « %1 » a échoué").arg(name(p)));
    }

private:
    // Device pixels as the page rectangles count them: the same on every printer.
    static constexpr int Resolution = 600;
    // The largest picture handed to the printer; beyond it the pixels are only
    // repeated a whole number of times and the printer stretches the rest.
    static constexpr qint64 MaxPixels = 64LL * 1024 * 1024;

    static void prepare(QPrinter& p)
    {
        p.setResolution(Resolution);
        p.setFullPage(true);
    }
    static QString name(const QPrinter& p)
    {
        return p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty() ? p.outputFileName()
                                                                                      : p.printerName();
    }
    static QImage repeatedPixels(const QImage& picture, const QSize& size)
    {
        if (picture.isNull() || size.isEmpty())
            return picture;
        QSize to = size;
        if (qint64(size.width()) * size.height() > MaxPixels)
            to = QSize(picture.width() * std::max(1, size.width() / picture.width()),
                       picture.height() * std::max(1, size.height() / picture.height()));
        return picture.scaled(to, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QPrinter& printer()
    {
        if (!printer_) {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull())
                throw Error(QStringLiteral("Impossible d'imprimer : aucune imprimante par défaut n'est installée"));
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            prepare(*printer_);
        }
        return *printer_;
    }
    std::unique_ptr<QPrinter> printer_;
};

class QtBrowser : public Browser {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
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

std::unique_ptr<Printer> makePrinter(std::unique_ptr<QPrinter> printer)
{
    return std::make_unique<QtPrinter>(std::move(printer));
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
      browser_(std::make_unique<QtBrowser>()), pointer_(std::make_unique<QtPointer>())
{
}

DesktopServices::~DesktopServices() = default;

Services DesktopServices::services() const
{
    return Services{dialogs_.get(), printer_.get(), browser_.get(), pointer_.get()};
}

} // namespace ui
