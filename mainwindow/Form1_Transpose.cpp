// Moving every chord of the sheet up or down: each recorded measure composed
// again with its chords transposed and stamped where it was, as one undo step.
#include "mainwindow/Form1.h"
#include "mainwindow/TransposeWindow.h"
#include "chart/Transpose.h"
#include "render/Margins.h"
#include "ui/Guard.h"

#include <QPainter>

namespace {

QString nothingToTranspose()
{
    return QString::fromUtf8("Rien à transposer : aucune mesure de cette grille ne garde ses accords.\n"
                             "Seules les mesures posées par double-clic ou saisies au clavier, dans ce programme, "
                             "se transposent ; une image chargée sans ses accords reste une image.");
}

QString leftAlone(int cells)
{
    return cells == 1
        ? QString::fromUtf8("1 case de la grille n'a que son image, sans accords enregistrés : "
                            "elle est restée telle quelle.")
        : QString::fromUtf8("%1 cases de la grille n'ont que leur image, sans accords enregistrés : "
                            "elles sont restées telles quelles.")
              .arg(cells);
}

} // namespace

TransposeWindow* TForm1::transposeWindow() const
{
    return static_cast<TransposeWindow*>(transposeWindow_.data());
}


void TForm1::TransposerClick(QObject*)
{
    cancelCellEditor();
    if (transposeWindow_) {
        transposeWindow_->raise();
        transposeWindow_->activateWindow();
        return;
    }
    const chart::Sheet recorded = document().sheet();
    if (!chart::anyMeasure(recorded.cells)) {
        services().dialogs->inform(nothingToTranspose());
        return;
    }
    auto* w = new TransposeWindow(
        this, recorded, int(pictureOnlyCells().size()),
        [this](const chart::Sheet& s) {
            // The header as the sheet will show it: the fields' texts while they
            // show, the picture's own band while they hide.
            if (document().fields().shown)
                return previewPicture(s, document().picture());
            QImage picture = stampedPicture(s, document().picture());
            QPainter p(&picture);
            render::drawMargins(p, s);
            return picture;
        },
        [this](const chart::Sheet& moved, int semitones) { transposeSheet(moved, semitones); });
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    whenClosed(w);
    transposeWindow_ = w;
    w->show();
}

void TForm1::transposeSheet(const chart::Sheet& moved, int semitones)
{
    if (!chart::anyMeasure(document().records())) {
        services().dialogs->inform(nothingToTranspose());
        return;
    }
    // The header fields stay as they are: only the cells' chords move.
    history().replaceSheet(stampedPicture(moved, document().picture()), document().fields(), document::transposeStep(semitones),
                           document::recordsOf(moved));
    if (const int untouched = int(pictureOnlyCells().size()))
        services().dialogs->inform(leftAlone(untouched));
}
