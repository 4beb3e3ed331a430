// Saving, loading, printing and help.
#include "app/Form1.h"
#include "files/Files.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QDir>
#include <QUrl>

namespace {

// Holds the picture that leaves the program for exactly one save or print, so
// that nothing of it stays behind when the operation fails half-way.
class ExportScope {
public:
    ExportScope(std::unique_ptr<QImage>& slot, QImage picture) : slot_(slot)
    {
        slot_ = std::make_unique<QImage>(std::move(picture));
    }
    ~ExportScope() { slot_.reset(); }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;
    const QImage& picture() const { return *slot_; }

private:
    std::unique_ptr<QImage>& slot_;
};

// Moves the focus to the palette so that no field shows a caret in the header
// strip. Leaving the title field centres the title; Qt sends no focus events to
// a window that is not active, so the title is centred here in that case.
void focusPalette(TForm1& f)
{
    const bool inTitle = f.focusWidget() == f.Edit3;
    f.SGOr->setFocus(Qt::OtherFocusReason);
    if (inTitle && !f.isActiveWindow())
        f.Edit3Exit(f.Edit3);
}

} // namespace

void TForm1::bindFileHandlers()
{
    using namespace std::placeholders;
    Sav->handlers().onClick = std::bind(&TForm1::SavClick, this, _1);
    SpeedButton1->handlers().onClick = std::bind(&TForm1::SpeedButton1Click, this, _1);
    Impri->handlers().onClick = std::bind(&TForm1::ImpriClick, this, _1);
    Aid2->handlers().onClick = std::bind(&TForm1::Aid2Click, this, _1);
}

void TForm1::SavClick(QObject*)
{
    focusPalette(*this);
    if (services().dialogs->askYesNo(files::saveQuestion()) != ui::Answer::Yes)
        return;
    // The header enters the sheet now and stays, even if the dialog is cancelled.
    copyHeaderStrip(sheet::SaveStripLeft);
    const QString fileName = services().dialogs->saveFileName(QStringLiteral("bmp"));
    if (fileName.isEmpty())
        return;
    {
        const ExportScope picture(ExportImage, files::exportPicture(Vu->image(), SheetHeight));
        files::writeBmp(picture.picture(), fileName);
    }
    services().dialogs->inform(files::savedMessage(fileName));
}

void TForm1::SpeedButton1Click(QObject* Sender)
{
    // Nothing changes before a picture has been read: cancelling or a file that
    // cannot be read keeps the work on the sheet.
    const QString fileName = services().dialogs->openFileName(QStringLiteral("bmp"));
    if (fileName.isEmpty())
        return;
    const QImage picture = files::readPicture(fileName);
    RAZ(Sender);
    // The blank sheet would be replaced at once, so it is not read here: loading
    // works without Grille.bmp.
    startSheet(picture.height() < sheet::Height ? sheet::withRows(picture, sheet::Height) : picture);
    // The picture carries its own header.
    for (ui::Edit* field : {Edit2, Edit3, Edit4})
        field->hide();
}

void TForm1::ImpriClick(QObject*)
{
    focusPalette(*this);
    // Without a printer this throws before anything changes.
    services().printer->pageSizePixels();
    copyHeaderStrip(sheet::PrintStripLeft);
    const ui::Answer answer = services().dialogs->askYesNoCancel(files::printQuestion());
    if (answer != ui::Answer::Yes && answer != ui::Answer::No)
        return;
    const ui::Orientation orientation =
        answer == ui::Answer::Yes ? ui::Orientation::Landscape : ui::Orientation::Portrait;
    // The page size as reported now, in whatever orientation the last job left;
    // the rectangle is worked out from its portrait form.
    const QRect target = files::printRectangle(services().printer->pageSizePixels(), orientation);
    services().printer->setOrientation(orientation);
    {
        const ExportScope picture(ExportImage, files::exportPicture(Vu->image(), SheetHeight));
        services().printer->printPicture(picture.picture(), target);
    }
    services().dialogs->inform(files::printedMessage());
}

void TForm1::Aid2Click(QObject*)
{
    // One local-file URL: a folder with spaces reaches the browser whole, and no
    // shell sees the path.
    const QString page = QDir::fromNativeSeparators(StartDir) + QStringLiteral("/HTML/Harmobloc.html");
    if (!services().browser->open(QUrl::fromLocalFile(page)))
        throw ui::Error(QStringLiteral("Impossible d'ouvrir la page d'aide « %1 » : aucun navigateur web n'a pu "
                                       "être lancé")
                            .arg(QDir::toNativeSeparators(page)));
}
