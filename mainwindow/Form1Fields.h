#pragma once
// What the window holds besides its behaviour: every control, named as on screen,
// and the run-time fields of its handlers. TForm1 keeps all of it private; tests
// and benchmarks reach it through testing::parts() alone.
#include "chart/Measure.h"
#include "document/History.h"
#include "layout/Roster.h"
#include "ui/Controls.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class TJControl;

struct Form1Fields {
    // --- controls, in creation order (layout/Roster.h) ----------------------------
#define HARMOBLOC_DECLARE_CONTROL(type, name) type* name = nullptr;
    HARMOBLOC_CONTROLS(HARMOBLOC_DECLARE_CONTROL)
#undef HARMOBLOC_DECLARE_CONTROL
    TJControl* JControl1 = nullptr;   // owned by the window

    // --- run-time fields -----------------------------------------------------
    std::unique_ptr<QImage> ExportImage;   // only while saving or printing
    QString StartDir;
    int PaletteCol = 0;
    int PaletteRow = 0;
    int SheetX = 0;
    int SheetY = 0;
    int RowTop = 0;
    QImage CopiedCell;      // the measure last copied from the sheet, 128 x 82; null before
    document::Record CopiedRecord;   // what that cell was stamped from
    QString LastFolder;     // the folder of the last file chosen in this run
    QString GridText;   // the text typed last in the grid window, for its next opening
    // The sheet's records and header when GridText was kept: once they change, the
    // window opens with the sheet's own grid instead.
    std::optional<chart::Sheet> GridTextSheet;
};
