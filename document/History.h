#pragma once
// The history of the sheet picture, for undo and redo. Every change of the picture
// is one step that keeps no more than it needs to go back and forth: a change of a
// cell or of the header band keeps that area's pixels before and after; a new or
// loaded sheet keeps both whole pictures, packed, and the header fields' texts and
// whether they were shown. The steps live on a QUndoStack. The sheet holds work
// that was not saved when the stack is not clean, or when the header fields' texts
// differ from those of the clean point: typing makes no step, but is work too.
#include "chart/Measure.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

namespace document {

// The sheet's own terms the history speaks in.
using sheet::Cell;
using sheet::HeaderTexts;

// The header fields as a new or loaded sheet leaves them, or finds them.
struct HeaderFields {
    bool shown = true;
    HeaderTexts texts;
    // The texts came with a loaded picture, which kept them: shown again, the
    // fields show them rather than the placeholders.
    bool fromFile = false;
    bool operator==(const HeaderFields&) const = default;
};

// What the steps change: the sheet picture and the header fields.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual QImage& picture() = 0;
    virtual void setPicture(const QImage& picture) = 0;
    virtual void repaint(const QRect& area) = 0;
    virtual HeaderFields fields() const = 0;
    virtual void setFields(const HeaderFields& fields) = 0;
    // The sheet lines that saving and printing keep, 1 to 8.
    virtual int lines() const = 0;
    virtual void setLines(int lines) = 0;
};

// A whole picture held in little memory until it is needed: a drawn sheet, mostly
// white, shrinks a hundredfold under zlib; a photograph barely shrinks, and is
// kept as it is rather than packed for nothing. Packing waits for pack() or
// packInBackground(): until then the picture is held as Qt's shared image, not
// copied, so that recording a new sheet costs no more than a frame. Copies share
// the picture and its packing.
class PackedPicture {
public:
    PackedPicture() = default;
    explicit PackedPicture(const QImage& picture);
    QImage unpacked() const;
    // Packs the picture when that pays and has not been judged yet.
    void pack() const;
    // The same on a worker thread, the result taken in on `context`'s thread (the
    // GUI's) once ready, unless pack() came first; until then the picture stays
    // held as it is. Nothing is taken in once `context` is gone.
    void packInBackground(QObject* context) const;
    // Whether this holds `picture` as it is now (an image changed since differs).
    bool holds(const QImage& picture) const { return !isNull() && held_->key == picture.cacheKey(); }
    bool isNull() const { return !held_; }
    // Adds the memory held to `total`, unless `seen` shows it counted already.
    void count(QSet<const void*>& seen, qsizetype& total) const;

private:
    struct Held {
        QImage raw;         // the picture as it is, until packed
        QByteArray data;    // its bytes under zlib, once packed
        bool judged = false;
        bool packing = false;   // a worker is packing it
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        QList<QRgb> colors;
        qint64 key = 0;
    };
    std::shared_ptr<Held> held_;
};

// What a cell was stamped from: none for a cell never stamped, cleared, or whose
// pixels came from elsewhere (a plain picture loaded, a cell another program
// changed): a picture-only cell.
using Record = std::optional<chart::Measure>;

// What a sheet records beside its pixels: what each cell was stamped from, the
// words a grid writes beside its lines (each line's right margin), and the song's
// key when it says it. A new, loaded, typed or transposed sheet replaces them
// all; a cell's step changes its cell's only.
struct SheetRecords {
    chart::Cells cells;
    chart::Margins margins;
    std::optional<chart::Key> key;
    bool operator==(const SheetRecords&) const = default;
};
// The records of a sheet read or made as data.
SheetRecords recordsOf(const chart::Sheet& s);

// The sheet and its header fields at one moment, before a new or loaded sheet.
struct SheetState {
    QImage picture;
    HeaderFields fields;
    SheetRecords records;
    int lines = sheet::Lines;
};

// One step. Pushing it does its work: its redo() makes the change, its undo()
// takes it back.
class Step : public QUndoCommand {
public:
    explicit Step(const QString& text) : QUndoCommand(text) {}
    // Adds the memory the step holds to `total`, once for data that `seen` shows
    // counted already (two steps may share a picture).
    virtual void count(QSet<const void*>& seen, qsizetype& total) const = 0;
    // Lets go of what the step holds; it can no longer be undone.
    virtual void forget() = 0;
    bool forgotten() const { return forgotten_; }
    // Packs the whole pictures the step holds, if any: at once, or on a worker
    // thread taken in on `background`'s thread when it is given.
    virtual void pack(QObject* background = nullptr) { Q_UNUSED(background) }
    void redo() final { apply(true); }
    void undo() final { apply(false); }

protected:
    virtual void apply(bool forward) = 0;
    bool forgotten_ = false;
};

// Writes `pixels` into `picture` at `at`, byte for byte where their formats agree.
void putPixels(QImage& picture, const QPoint& at, const QImage& pixels);

// Texts of the steps, as the undo and redo buttons name them.
QString stampStep(const Cell& cell);
QString clearStep(const Cell& cell);
QString pasteStep(const Cell& cell);
QString headerBySaveStep();
QString newSheetStep();
QString loadStep(const QString& fileName);
QString typedGridStep();
// "transposition de +2 demi-tons".
QString transposeStep(int semitones);

// The question asked before work that was not saved would be lost.
QString modifiedQuestion();

class History {
public:
    static constexpr int DefaultSteps = 100;
    static constexpr qsizetype DefaultBudget = qsizetype(64) * 1024 * 1024;

    explicit History(Canvas& canvas, int steps = DefaultSteps, qsizetype budget = DefaultBudget);

    // Puts `pixels` into `area` of the picture as one step; pixels that change
    // nothing make no step. The cells' records stay: this is for the header band.
    void put(const QRect& area, const QImage& pixels, const QString& text);
    // Puts `pixels` into `cell` as one step, which `record` now says it holds;
    // nothing when neither the pixels nor the record would change.
    void putCell(const Cell& cell, const QImage& pixels, const Record& record, const QString& text);
    // A new or loaded sheet as one step: `picture` becomes the sheet and the header
    // fields become `fields`; nothing when neither would change. Its undo gives back
    // the picture and header fields it replaced, and its redo the fields it was
    // undone over. The whole pictures are packed once the window is idle, or at
    // once when the memory budget calls for it.
    // `records` say what its cells were stamped from and what its lines say beside
    // them. The line count stays as the
    // canvas has it; its undo gives back `linesBefore`, the count the user had
    // chosen before the step began (a new sheet resets it first), or else the
    // canvas's.
    void replaceSheet(const QImage& picture, const HeaderFields& fields, const QString& text,
                      const SheetRecords& records = {}, std::optional<int> linesBefore = std::nullopt);
    SheetState state() const;
    // What each cell was stamped from, as the picture stands now.
    const chart::Cells& records() const { return records_.cells; }
    const Record& record(const Cell& cell) const { return records_.cells[size_t(sheet::cellIndex(cell))]; }
    // Each sheet line's right margin, as the last new or loaded sheet gave it.
    const chart::Margins& margins() const { return records_.margins; }
    // The song's key, as the last new, loaded, typed or transposed sheet gave it.
    const std::optional<chart::Key>& key() const { return records_.key; }

    bool canUndo() const;
    bool canRedo() const { return stack_.canRedo(); }
    void undo();
    void redo();
    QString undoText() const { return canUndo() ? stack_.undoText() : QString(); }
    QString redoText() const { return stack_.redoText(); }

    // Whether the picture or the header texts differ from the last start, new,
    // loaded or saved sheet.
    bool modified() const;
    // The sheet as it is now is the clean point: just started, new, loaded or saved.
    void markSaved();

    // Steps that can be undone, and the memory all steps hold.
    int undoableSteps() const;
    qsizetype bytes() const;
    qsizetype budget() const { return budget_; }

    // Called after every change of what the history offers.
    std::function<void()> onChange;

private:
    void push(Step* step);
    // Packs every whole picture: at once when the memory budget calls for it,
    // else on a worker thread, the GUI thread kept free.
    void packPictures(bool now);
    void keepWithinBudget();
    Step* step(int i) const;
    int forgottenSteps() const;
    void changed();

    Canvas& canvas_;
    QUndoStack stack_;
    qsizetype budget_;
    PackedPicture lastSheet_;   // the picture the last new or loaded sheet left
    QTimer packWhenIdle_;
    HeaderTexts cleanTexts_;    // the header texts at the stack's clean point
    SheetRecords records_;      // kept in step with the picture by the steps
};

} // namespace document
