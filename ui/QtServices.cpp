#include "ui/Services.h"
#include "ui/Guard.h"
#include "ui/InputState.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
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
    // Tab runs in the texts are meant as indentation; keep them short enough that
    // the box fits a small screen.
    box.setStyleSheet(QStringLiteral("QLabel { qproperty-textFormat: PlainText; }"));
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
        p.setFullPage(true);
        QPainter painter;
        if (!painter.begin(&p))
            throw Error(QObject::tr("Impossible de démarrer l'impression sur « %1 »").arg(p.printerName()));
        painter.drawImage(target, picture);
        if (!painter.end())
            throw Error(QObject::tr("L'impression sur « %1 » a échoué").arg(p.printerName()));
    }

private:
    QPrinter& printer()
    {
        if (!printer_) {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull())
                throw Error(QObject::tr("Aucune imprimante n'est installée"));
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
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
