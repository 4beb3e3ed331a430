/*
 * Fills the chord grid and wires the form's event handlers. FormCreate records the starting folder
 * and writes the names from chords::table() into SGOr row by row, then calls RAZ. bindHandlers
 * attaches TForm1 methods to the handler slots of the grid, labels, images, the thirteen drop
 * slots and Vu. It leaves the sheet, sign and file handlers to three helpers.
 */
#include "app/Chords.h"
#include "app/Form1.h"

#include <QDir>

void TForm1::FormCreate(QObject* Sender)
{
    // The help page is looked for under the folder the program was started from.
    StartDir = QDir::toNativeSeparators(QDir::currentPath());
    // The names are read by position only, so the grid's shape alone decides which name lands in
    // which cell.
    const QStringList names = chords::table();
    RowTop = 0;
    int k = 0;
    // Cells are filled row-major, so k equals row * colCount + col. QStringList::value returns an
    // empty string past the end: a 3 x 4 grid given 10 names leaves its last two cells empty, and
    // names beyond the cell count are dropped.
    for (int row = 0; row < SGOr->rowCount(); ++row)
        for (int col = 0; col < SGOr->colCount(); ++col)
            SGOr->setCell(col, row, names.value(k++));
    RAZ(Sender);
}

void TForm1::bindHandlers()
{
    using namespace std::placeholders;
    // Each lambda returns a reference to the widget's event slot, so the assignments below set
    // that widget's handler through a plain QWidget pointer.
    auto click = [](QWidget* w) -> ui::NotifyEvent& { return dynamic_cast<ui::HasHandlers*>(w)->handlers().onClick; };
    auto dbl = [](QWidget* w) -> ui::NotifyEvent& { return dynamic_cast<ui::HasHandlers*>(w)->handlers().onDblClick; };

    // The placeholders pass the event's five arguments, in their order, on to SGOrMouseDown.
    SGOr->handlers().onMouseDown = std::bind(&TForm1::SGOrMouseDown, this, _1, _2, _3, _4, _5);
    click(Label12) = std::bind(&TForm1::Label12Click, this, _1);
    click(Label13) = std::bind(&TForm1::Label13Click, this, _1);
    click(Label14) = std::bind(&TForm1::Label14Click, this, _1);
    dbl(Edit0) = std::bind(&TForm1::Edit0DblClick, this, _1);

    click(Img1) = std::bind(&TForm1::Img1Click, this, _1);
    click(Img2) = std::bind(&TForm1::Img2Click, this, _1);
    click(Img3) = std::bind(&TForm1::Img3Click, this, _1);
    click(Img4) = std::bind(&TForm1::Img4Click, this, _1);
    click(Img5) = std::bind(&TForm1::Img5Click, this, _1);
    click(Img6) = std::bind(&TForm1::Img6Click, this, _1);
    click(Img7) = std::bind(&TForm1::Img7Click, this, _1);

    // All thirteen slots share one drag-over and one drop handler; SlotDragOver receives six event
    // arguments and SlotDragDrop four.
    for (ui::Label* slot : {Ed1, Ed2G, Ed2D, Ed3G, Ed3D, Ed3B, Ed4G, Ed4H, Ed4D, Ed5G, Ed5H, Ed5D, Ed5B}) {
        slot->handlers().onDragOver = std::bind(&TForm1::SlotDragOver, this, _1, _2, _3, _4, _5, _6);
        slot->handlers().onDragDrop = std::bind(&TForm1::SlotDragDrop, this, _1, _2, _3, _4);
        // Ed1 takes the typed chord on a double click, the others on a click.
        (slot == Ed1 ? dbl(slot) : click(slot)) = std::bind(&TForm1::SlotTypedChord, this, _1);
    }

    Vu->handlers().onMouseDown = std::bind(&TForm1::VuMouseDown, this, _1, _2, _3, _4, _5);
    dbl(Vu) = std::bind(&TForm1::VuDblClick, this, _1);

    bindSheetHandlers();
    bindSignHandlers();
    bindFileHandlers();
}
