#pragma once
// The main window: every handler as a method, its controls and run-time fields
// (Form1Fields) private. The handler bodies live beside this header, one
// Form1_<Topic>.cpp a subsystem; they turn input into changes of the document and
// call the rules of composer/, sheet/, chart/, render/, files/ and document/,
// which never include this class.
#include "chart/Measure.h"
#include "chart/Transpose.h"
#include "composer/Templates.h"
#include "layout/Roster.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "document/Document.h"
#include "render/Page.h"
#include "mainwindow/Form1Fields.h"
#include "ui/Controls.h"
#include "ui/Window.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QAction;
class QDialog;
class TJControl;
class GridWindow;
class TransposeWindow;
namespace ui {
class EditKeys;
}

class TForm1;
namespace testing {
// The window's controls and fields, for tests and benchmarks (tests/support).
Form1Fields& parts(TForm1& form);
const Form1Fields& parts(const TForm1& form);
} // namespace testing

class TForm1 : public ui::Window, private Form1Fields {
    friend Form1Fields& testing::parts(TForm1& form);
    friend const Form1Fields& testing::parts(const TForm1& form);

public:
    explicit TForm1(const ui::Services& services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Moves the focus to the palette so that no field shows a caret in the header
    // strip; leaving the title field centres the title.
    void focusPalette();
    // The window's pixels in `r` of its client area, as it shows them now.
    QImage grabClient(const QRect& r);
    // mainwindow/Form1_Header.cpp: the header strip AND-copied into the sheet's header band with
    // left edge `left`, as a save does, as one step; nothing while the fields are
    // hidden, as the band then holds a loaded header that a copy would only squeeze.
    void copyHeaderStrip(int left);
    // The header strip as copyHeaderStrip(left) puts it; a null image while the
    // fields are hidden.
    QImage headerStrip(int left);
    // The sheet as a print shows it: the header strip put in at `left` of a copy,
    // the sheet itself left as it is.
    QImage sheetWithHeaderStrip(int left);
    // The sheet as a page draws it at any resolution: its picture, records, lines
    // and, while the fields show, their texts.
    render::SheetView sheetView() const;

    // The sheet the window shows and edits; the rows saving and printing keep are
    // its SheetHeight.
    document::Document& document() { return *document_; }
    const document::Document& document() const { return *document_; }
    // The document's undo history and whether it holds work that was not saved.
    document::History& history() { return document_->history(); }
    // The sheet cell of the last press on the sheet, or reached with the keys, the
    // first one before any: the one that clear, copy and paste work on. None after
    // a press outside the cells.
    std::optional<sheet::Cell> currentCell() const;
    // Before work that was not saved would be lost: asks whether to save it, and
    // saves when told to. False when the user cancelled, or the save did not happen.
    bool settleUnsavedWork();

    // --- start-up (Form1_Create.cpp) -------------------------------------------------------
    void FormCreate(QObject* Sender);

    // --- palette and chord entry box (mainwindow/Form1_Palette.cpp) ----------------------------
    void SGOrMouseDown(QObject* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void Label12Click(QObject* Sender);
    void Label13Click(QObject* Sender);
    void Label14Click(QObject* Sender);
    void Edit0DblClick(QObject* Sender);
    // The symbol button's caption appended to the chord entry box.
    void appendSymbol(const ui::Label* button);

    // --- templates and composer reset (mainwindow/Form1_Templates.cpp) ----------------------
    void RAZ(QObject* Sender);
    void Img1Click(QObject* Sender);
    void Img2Click(QObject* Sender);
    void Img3Click(QObject* Sender);
    void Img4Click(QObject* Sender);
    void Img5Click(QObject* Sender);
    void Img6Click(QObject* Sender);
    void Img7Click(QObject* Sender);
    // A click on template `n`'s picture (1 to 7): the composer reset, `n` chosen.
    void chooseTemplate(int n);

    // --- chord slots (mainwindow/Form1_Slots.cpp) ---------------------------------
    // The chord slots of template `n` (1 to 5); none for the others.
    std::vector<ui::Label*> templateSlots(int n) const;
    // Every chord slot of templates 1 to 5, template by template.
    std::vector<ui::Label*> allSlots() const;
    void SlotDragOver(QObject* Sender, QObject* Source, int X, int Y, ui::DragState State, bool& Accept);
    void SlotDragDrop(QObject* Sender, QObject* Source, int X, int Y);
    void SlotTypedChord(QObject* Sender);

    // --- sheet (Form1_Stamp, _Header, _NewSheet, _Signs) -----------------------------------------------------------
    void VuMouseDown(QObject* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void VuDblClick(QObject* Sender);
    void Edit2DblClick(QObject* Sender);
    void Edit3DblClick(QObject* Sender);
    void Edit4DblClick(QObject* Sender);
    void emptyHeaderField(ui::Edit* field);
    void Edit3Exit(QObject* Sender);
    void BMTAClick(QObject* Sender);
    void NouvClick(QObject* Sender);
    void ChoiChange(QObject* Sender);
    void ResetSignPositions(QObject* Sender);
    void CtrlMouseDown(QObject* Sender, ui::MouseButton Button, ui::ShiftState Shift, int X, int Y);
    void CtrlMouseMove(QObject* Sender, ui::ShiftState Shift, int X, int Y);
    void SignDblClick(QObject* Sender);
    void JControl1AfterMoveCtrl(QWidget* MovingCtrl, QPoint& PtPosition);

    // --- files, printing, help (Form1_Files, _Print, _Help) ----------------------------------------------
    void SavClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void ImpriClick(QObject* Sender);
    void Aid2Click(QObject* Sender);
    // mainwindow/Form1_Files.cpp: the whole save, question and dialog included; true
    // once the file is written.
    bool saveSheet();

    // --- typed measures and grids (mainwindow/Form1_Typing.cpp) ---------------------
    // What a double click stamps now: the first complete template's rectangle of
    // the window shrunk into a cell; a null image when no template is complete.
    QImage composedCell();
    // mainwindow/Form1_Stamp.cpp: the measure a double click stamps now, as data:
    // the first complete template, its chords, the signs and labels over it.
    std::optional<chart::Measure> composedMeasure() const;
    // The sheet cell `m` gives, drawn by the measure renderer: the pixels of `m`
    // composed by hand and double-clicked; null when no template would be complete.
    QImage measureCell(const chart::Measure& m);
    // `m` stamped into `cell` as though composed by hand and double-clicked there,
    // as one undo step; the composer and the signs are not touched.
    void stampMeasure(const chart::Measure& m, const sheet::Cell& cell);
    // `base` with every measure of `s` stamped into its cell as stampMeasure does.
    QImage stampedPicture(const chart::Sheet& s, QImage base);
    // A new sheet made of `s`, as one undo step named `stepText`: `blank` with every
    // measure stamped, the header fields showing the texts `s` gives (the others
    // keep theirs when `keepFields`, else show a new sheet's). The composer and the
    // line chooser stay as they are; undoing the step gives back `linesBefore`
    // when it is given.
    void stampSheet(const chart::Sheet& s, const QImage& blank, const QString& stepText, bool keepFields,
                    std::optional<int> linesBefore = std::nullopt);

    // --- the current cell and the measure editor (mainwindow/Form1_Cell.cpp) ----------
    // Makes `cell` current, as a press on it does, and shows it.
    void setCurrentCell(const sheet::Cell& cell);
    // The frame on the sheet around the current cell, or none.
    void showCurrentCell();
    // The keys to the sheet, its current cell framed at once (the first cell when
    // none is): where a keyboard user goes on after a new, loaded, typed or
    // transposed sheet.
    void focusSheet();
    // Once `w`, a window of the form's own (the grid, the transposition), closes:
    // the form is active again, the sheet taking the keys when `w` was accepted
    // (it changed the sheet), else the control that had them before it opened.
    void whenClosed(QDialog* w);
    void VuKeyDown(QObject* Sender, int Key, ui::ShiftState Shift, const QString& Text, bool& Handled);
    // Opens the one-line editor over the current cell (the first cell when none is)
    // holding `text`; the composer shows what it reads while the user types.
    void openCellEditor(const QString& text);
    bool cellEditorOpen() const;
    // The measure the editor's text reads as, with the signs where the cell's
    // record has them when the text leaves them as they were.
    chart::Measure edited(const chart::Measure& typed) const;
    // Stamps what the editor holds and makes the cell `step` cells further current
    // (1 the next, -1 the one before); a text that is no measure keeps the editor
    // open with the reason shown. False when it stayed open.
    bool commitCellEditor(int step);
    // Closes the editor with nothing changed; the composer is as before it opened.
    void cancelCellEditor();
    void SaisieChange(QObject* Sender);
    void SaisieKeyDown(QObject* Sender, int Key, ui::ShiftState Shift, const QString& Text, bool& Handled);
    void SaisieExit(QObject* Sender);

    // --- the grid as text, and ChordPro files (mainwindow/Form1_GridText.cpp) ---------------
    void SaisGrilleClick(QObject* Sender);
    // What the grid window opens with: the text typed last while the sheet is as
    // that window left it, else the sheet's own grid as the export writes it.
    QString gridTextToOpen();
    // The grid window while it is open.
    GridWindow* gridWindow() const;
    // The sheet `s` gives on `blank`, with its header texts, for the grid window.
    QImage previewPicture(const chart::Sheet& s, const QImage& blank);
    // Loads the first grid of a ChordPro file as a new sheet, with the question
    // about unsaved work already settled.
    void loadChordPro(const QString& fileName);
    // The cells whose chords are not known (document::Document::pictureOnlyCells),
    // against the blank sheet a new one starts from.
    QList<int> pictureOnlyCells();
    // Writes the sheet's recorded measures and header as a ChordPro file.
    void ExportChordPro(QObject* Sender);
    // The sheet as one A4 landscape PDF page, the page the command line writes.
    void ExportPdf(QObject* Sender);

    // --- the sheet as a score for notation programs (mainwindow/Form1_MusicXml.cpp) --------
    // Writes the sheet's recorded measures and header as a MusicXML file, after
    // saying what the score cannot carry (cells known only as a picture, names
    // that are no chords) and letting the user stop there.
    void ExportMusicXml(QObject* Sender);

    // --- transposing the sheet (mainwindow/Form1_Transpose.cpp) ---------------------------
    void TransposerClick(QObject* Sender);
    // The transposition window while it is open.
    TransposeWindow* transposeWindow() const;
    // `moved`, the sheet's records transposed by `semitones`: every measure composed
    // again and stamped in its cell as a double click does, as one undo step; the
    // header fields stay, and picture-only cells stay as they are and are counted
    // in a message. With nothing recorded, a message and no change.
    void transposeSheet(const chart::Sheet& moved, int semitones);

    // --- hearing the grid (mainwindow/Form1_Playback.cpp) ------------------------------
    // Plays the sheet from the current cell (its first recorded measure after it),
    // the current-cell frame following the measure that sounds; stops it while it
    // plays (Espace on the sheet).
    void EcouterClick(QObject* Sender);
    // Whether the sheet is being played.
    bool listening() const;
    // Frames of the playback handed to the sound device so far; 0 before it
    // starts, and without one.
    qint64 listeningPosition() const;
    // Stops the playback, if any: a press on Échap, an edit of the sheet.
    void stopListening();
    // The tempo the playback takes: the field's beside the button when it holds
    // one from 40 to 300, else the header's, else 120.
    int listeningTempo() const;
    // Writes the playback of the whole sheet into a WAV file.
    void ExportWav(QObject* Sender);

    // --- undo, redo, the current cell's commands (mainwindow/Form1_Edit.cpp) ------------------
    // Closes the window, as its title bar's button does (Ctrl+Q).
    void QuitterClick(QObject* Sender);
    void AnnulClick(QObject* Sender);
    void RetabClick(QObject* Sender);
    void ClearCell(QObject* Sender);
    void CopyCell(QObject* Sender);
    void PasteCell(QObject* Sender);

    // --- the window's commands (mainwindow/Form1_Actions.cpp) ---------------------------
    // The command named as its button is ("Annul", "Transposer") or else by its own
    // name ("Effacer", "Copier", "Coller", "Mesure", "ExportChordPro", "Quitter"): its
    // button, its menu entry and its keys all trigger it. A name that names none is
    // a fault of the program and throws.
    QAction* action(std::string_view name) const;
    // The sheet's context menu: the current cell's commands, typing, the whole sheet's.
    void VuContextPopup(QObject* Sender, int X, int Y);
    // Opens the measure editor on the current cell, with the text of the measure
    // it holds when it knows it (Entrée on the sheet).
    void TypeMeasure(QObject* Sender);

protected:
    void resizeEvent(QResizeEvent* e) override;
    // mainwindow/Form1_Window.cpp: unsaved work is settled before the window closes.
    void closeEvent(QCloseEvent* e) override;

private:
    // The composer as the user left it: the slots' captions and flags, the markers,
    // where every sign and label lies and what the labels say, the line count. The
    // cell editor keeps it while the composer shows what the editor reads.
    struct ComposerMemo {
        QStringList captions;
        QList<bool> enabled;
        QList<QPoint> places;
        QStringList labelTexts;
        QString choice;
        int lines = 0;
    };
    ComposerMemo rememberComposer() const;
    void restoreComposer(const ComposerMemo& memo);
    // Lays `m` out in the composer as a user does by hand, for the user to see: its
    // template chosen as a click on its picture chooses it, its chords in the
    // slots, its signs and labels moved over the template. Stamping never reads it.
    void composeMeasure(const chart::Measure& m);
    // The composer's slots and markers as the rules read them.
    composer::ComposerState composerState() const;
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
    void bindCellHandlers();
    void bindDocumentHandlers();
    void bindPlaybackHandlers();
    // mainwindow/Form1_Actions.cpp: every command made an action, its button, keys and
    // tooltip bound to it.
    void bindActions();
    // The one place that says which commands can run now, and what undo and redo
    // would do: after every step of the history, a change of the current cell, a copy.
    void showCommands();
    // mainwindow/Form1_Files.cpp: a file dialog opening where files go, remembering the folder.
    // A save dialog offers `saveFilter` alone when it is given.
    QString chooseFile(const QString& suffix, bool forSaving, const QString& saveFilter = QString());
    // Whether to write the file `named`, the name `chosen` in a save dialog once
    // its suffix is added: when that makes another file that exists, the dialog
    // never asked about it, so the user is asked here.
    bool mayWriteAs(const QString& chosen, const QString& named);
    // The blank sheet a new one starts from (files::readBlankSheet).
    QImage readBlankSheet();
    // Form1_NewSheet.cpp: a new or loaded sheet after its picture is read, as one
    // step named `step`: `picture` becomes the sheet, the header fields show their
    // default texts, in front, shown or not; the signs go home.
    // `linesBefore`: the line count chosen before the composer was reset for it,
    // which undoing the step gives back.
    void startSheet(const QImage& picture, bool fieldsShown, const QString& step, int linesBefore);
    // `picture` and the header fields as one step named `step`, the fields in front
    // at their row; the signs stay where they are.
    // `records` say what its cells were stamped from and its lines' margins.
    void showSheet(const QImage& picture, const document::HeaderFields& fields, const QString& step,
                   const document::SheetRecords& records = {}, std::optional<int> linesBefore = std::nullopt);
    // The document shown: Vu its picture, the header fields its texts, Choi its
    // line count. While they are being set, what they say back is not news.
    void showPicture(const QRect& area);
    void showFields();
    void showLines();
    // The header fields' texts into the document, as the user types them.
    void takeFieldTexts();
    bool showingDocument_ = false;
    document::Document* document_ = nullptr;   // owned by the window
    ui::EditKeys* editKeys_ = nullptr;   // owned by the window
    std::vector<QAction*> actions_;   // owned by the window, in the commands table's order
    // Rendered cells by the measure they show, for a sheet drawn again and again
    // as its text is typed: the same measure always gives the same pixels.
    QHash<QString, QImage> cellCache_;
    // The composer before the measure editor opened, and the cell it edits.
    std::optional<ComposerMemo> editorMemo_;
    sheet::Cell editorCell_{0, 0};
    bool editorFromRecord_ = false;   // the editor opened with the cell's measure as text
    QPointer<QWidget> gridWindow_;   // a GridWindow
    QPointer<QWidget> transposeWindow_;   // a TransposeWindow
    class Listening;
    Listening* listening_ = nullptr;   // owned by the window: the player and what follows it
};
