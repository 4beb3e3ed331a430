// A whole song typed as a chord grid, in its own window or from a ChordPro file.
#include "mainwindow/Form1.h"
#include "mainwindow/GridWindow.h"
#include "chart/Grid.h"
#include "files/Files.h"
#include "files/Pictures.h"
#include "layout/Layout.h"
#include "render/Margins.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

GridWindow* TForm1::gridWindow() const
{
    return static_cast<GridWindow*>(gridWindow_.data());
}

void TForm1::SaisGrilleClick(QObject*)
{
    cancelCellEditor();
    if (gridWindow_) {
        gridWindow_->raise();
        gridWindow_->activateWindow();
        return;
    }
    // The preview is drawn on the blank sheet a new one starts from; when that
    // cannot be read, on the program's own, and "Appliquer" tells why.
    QImage blank;
    try {
        blank = readBlankSheet();
    } catch (const ui::Error&) {
        blank = sheet::blankSheet();
    }
    auto* w = new GridWindow(
        this, gridTextToOpen(), [this, blank](const chart::Sheet& s) { return previewPicture(s, blank); },
        [this](const chart::Sheet& s) { stampSheet(s, readBlankSheet(), document::typedGridStep(), true); });
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    connect(w, &QDialog::finished, this, [this, w] {
        GridText = w->text();
        GridTextSheet = document().sheet();
    });
    whenClosed(w);
    gridWindow_ = w;
    w->show();
}

QString TForm1::gridTextToOpen()
{
    // The text typed last is kept while the sheet is as that window left it;
    // otherwise it would undo, once applied, every change made since (a measure
    // corrected, the sheet transposed or loaded).
    const chart::Sheet now = document().sheet();
    if (GridTextSheet && GridTextSheet->cells == now.cells && GridTextSheet->margins == now.margins
        && GridTextSheet->key == now.key
        && GridTextSheet->header == now.header)
        return GridText;
    if (!chart::anyMeasure(now.cells) && now.header == chart::Header())
        return QString();
    return chart::writeChordPro(now, pictureOnlyCells());
}

QImage TForm1::previewPicture(const chart::Sheet& s, const QImage& blank)
{
    QImage picture = stampedPicture(s, sheet::withRows(blank, sheet::Height));
    QPainter p(&picture);
    // The words beside the lines, as the window shows them over its sheet.
    render::drawMargins(p, s);
    // The header texts where the header strip puts them when the sheet is saved.
    const sheet::HeaderTexts texts = document().headerFor(s, true);
    using layout::Id;
    const std::pair<Id, QString> fields[] = {
        {Id::Edit2, texts.tempo}, {Id::Edit3, texts.title.trimmed()}, {Id::Edit4, texts.author}};
    for (const auto& [id, text] : fields) {
        const layout::ControlSpec& c = layout::control(id);
        p.setFont(ui::makeFont(c.font));
        p.setPen(QColor(c.color));
        const int align = c.flags.testFlag(layout::Flag::Centered)     ? Qt::AlignHCenter
                          : c.flags.testFlag(layout::Flag::AlignRight) ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
        p.drawText(QRect(c.x - Vu->x(), sheet::StripTop, c.w, sheet::StripHeight), align | Qt::AlignVCenter, text);
    }
    return picture;
}

void TForm1::loadChordPro(const QString& fileName)
{
    // Nothing changes before the file has been read as a grid: an error leaves the
    // sheet, its history and the composer as they were.
    QString note;   // how the text was decoded, when its bytes were not all UTF-8
    const chart::Sheet read = files::readChordProFile(fileName, note);
    const QImage blank = readBlankSheet();
    // As any load: the composer reset and the signs home, then the new sheet.
    cancelCellEditor();
    const int lines = document().lines();
    RAZ(this);
    ResetSignPositions(this);
    stampSheet(read, blank, document::loadStep(QFileInfo(fileName).fileName()), false, lines);
    document().setFileName(fileName);
    history().markSaved();
    focusSheet();
    if (!note.isEmpty())
        services().dialogs->inform(QStringLiteral("La grille « %1 » est chargée.\n%2").arg(fileName, note));
}

QList<int> TForm1::pictureOnlyCells()
{
    return document().pictureOnlyCells([this] {
        try {
            return readBlankSheet();
        } catch (const ui::Error&) {
            return sheet::blankSheet();
        }
    });
}

void TForm1::ExportChordPro(QObject*)
{
    cancelCellEditor();
    const chart::Sheet s = document().sheet();
    if (!chart::anyMeasure(s.cells))
        throw ui::Error(QStringLiteral("Aucune mesure de la grille n'a d'accords connus : il n'y a rien à exporter "
                                       "en ChordPro. Les accords sont connus des mesures tamponnées dans ce "
                                       "programme, à la souris ou au clavier."));
    const QString chosen = chooseFile(QStringLiteral("cho"), true, files::chordProFilter());
    if (chosen.isEmpty())
        return;
    const QString fileName = files::chordProExportName(chosen);
    if (!mayWriteAs(chosen, fileName))
        return;
    const QList<int> unknown = pictureOnlyCells();
    files::writeFile(chart::writeChordPro(s, unknown).toUtf8(), fileName);
    QString said = QStringLiteral("La grille a été exportée en ChordPro dans « %1 ».").arg(fileName);
    if (!unknown.isEmpty())
        said += QStringLiteral("\n\n%1 mesure(s) dont les accords ne sont pas connus (une image seulement) "
                               "y sont écrites vides.")
                    .arg(unknown.size());
    services().dialogs->inform(said);
}
