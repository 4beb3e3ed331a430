#pragma once
// The main window: every control as a member named as on screen, every handler as
// a method. The handler bodies live with their subsystem (composer/, sheet/,
// files/, app/Form1_Palette.cpp); this class only owns and wires.
#include "app/Roster.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>
#include <vector>

class TJControl;

class TForm1 : public ui::Window {
public:
    explicit TForm1(const ui::Services& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- controls, in creation order (app/Roster.h) ----------------------------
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
    int SheetHeight = 0;

    // The window's pixels in `r` of its client area, as it shows them now.
    QImage grabClient(const QRect& r);
    // sheet/Form1_Header.cpp: the header strip AND-copied into the sheet's header band with
    // left edge `left`; nothing while the fields are hidden, as the band then holds a
    // loaded header that a copy would only squeeze.
    void copyHeaderStrip(int left);

    // --- start-up (app/) -------------------------------------------------------
    void FormCreate(QObject* Sender);

    // --- palette and chord entry box (app/Form1_Palette.cpp) ----------------------------
    void SGOrMouseDown(QObject* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void Label12Click(QObject* Sender);
    void Label13Click(QObject* Sender);
    void Label14Click(QObject* Sender);
    void Edit0DblClick(QObject* Sender);

    // --- templates and composer reset (composer/Form1_Templates.cpp) ----------------------
    void RAZ(QObject* Sender);
    void Img1Click(QObject* Sender);
    void Img2Click(QObject* Sender);
    void Img3Click(QObject* Sender);
    void Img4Click(QObject* Sender);
    void Img5Click(QObject* Sender);
    void Img6Click(QObject* Sender);
    void Img7Click(QObject* Sender);

    // --- chord slots (composer/Form1_Slots.cpp) ---------------------------------
    // The chord slots of template `n` (1 to 5); none for the others.
    std::vector<ui::Label*> templateSlots(int n) const;
    // Every chord slot of templates 1 to 5, template by template.
    std::vector<ui::Label*> allSlots() const;
    void SlotDragOver(QObject* Sender, QObject* Source, int X, int Y, ui::DragState State, bool& Accept);
    void SlotDragDrop(QObject* Sender, QObject* Source, int X, int Y);
    void SlotTypedChord(QObject* Sender);

    // --- sheet (sheet/) -----------------------------------------------------------
    void VuMouseDown(QObject* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void VuDblClick(QObject* Sender);
    void Edit2DblClick(QObject* Sender);
    void Edit3DblClick(QObject* Sender);
    void Edit4DblClick(QObject* Sender);
    void Edit3Exit(QObject* Sender);
    void BMTAClick(QObject* Sender);
    void NouvClick(QObject* Sender);
    void ChoiChange(QObject* Sender);
    void ResetSignPositions(QObject* Sender);
    void CtrlMouseDown(QObject* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void CtrlMouseMove(QObject* Sender, ui::ShiftState Shift, int X, int Y);
    void SignDblClick(QObject* Sender);
    void JControl1AfterMoveCtrl(QWidget* MovingCtrl, QPoint& PtPosition);

    // --- files, printing, help (files/) ----------------------------------------------
    void SavClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void ImpriClick(QObject* Sender);
    void Aid2Click(QObject* Sender);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void bindHandlers();
    // Each subsystem wires its own handlers, in its own Form1_<Topic>.cpp.
    void bindPaletteHandlers();
    void bindTemplateHandlers();
    void bindSlotHandlers();
    void bindStampHandlers();
    void bindHeaderHandlers();
    void bindNewSheetHandlers();
    void bindSignHandlers();
    void bindFileHandlers();
    void bindPrintHandlers();
    void bindHelpHandlers();
    // sheet/Form1_NewSheet.cpp: the steps of a new sheet after its picture is read: `picture`
    // becomes the sheet, the header fields show their default texts in front, the
    // signs go home.
    void startSheet(const QImage& picture);
};
