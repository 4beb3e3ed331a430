#include "sheet/History.h"

#include <QPainter>
#include <cstring>

namespace sheet {

// ------------------------------------------------------------------ pictures

PackedPicture::PackedPicture(const QImage& picture)
    : size_(picture.size()), format_(picture.format()), colors_(picture.colorTable())
{
    // Level 1: a sheet is mostly long runs of white, which even the fastest level
    // shrinks a hundredfold; a photograph barely shrinks at any level.
    data_ = qCompress(picture.constBits(), int(picture.sizeInBytes()), 1);
}

QImage PackedPicture::unpacked() const
{
    if (format_ == QImage::Format_Invalid)
        return QImage();
    QImage picture(size_, format_);
    picture.setColorTable(colors_);
    const QByteArray rows = qUncompress(data_);
    if (rows.size() != picture.sizeInBytes())
        return QImage();
    std::memcpy(picture.bits(), rows.constData(), size_t(rows.size()));
    return picture;
}

qsizetype PackedPicture::bytes() const
{
    return data_.size() + colors_.size() * qsizetype(sizeof(QRgb));
}

// ------------------------------------------------------------------ steps

void Step::redo()
{
    // The change was made before the step was recorded.
    if (done_)
        return;
    done_ = true;
    apply(true);
}

void Step::undo()
{
    done_ = false;
    apply(false);
}

void putPixels(QImage& picture, const QPoint& at, const QImage& pixels)
{
    if (picture.format() == pixels.format() && picture.depth() >= 8) {
        const int bytesPerPixel = picture.depth() / 8;
        const QRect area = QRect(at, pixels.size()).intersected(picture.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(picture.scanLine(y) + area.left() * bytesPerPixel,
                        pixels.constScanLine(y - at.y()) + (area.left() - at.x()) * bytesPerPixel,
                        size_t(area.width() * bytesPerPixel));
        return;
    }
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(at, pixels);
}

namespace {

// A cell, or the header band: the pixels of one area before and after.
class AreaStep : public Step {
public:
    AreaStep(Canvas& canvas, const QRect& area, QImage before, QImage after, const QString& text)
        : Step(text), canvas_(canvas), area_(area), before_(std::move(before)), after_(std::move(after))
    {
    }
    qsizetype bytes() const override { return before_.sizeInBytes() + after_.sizeInBytes(); }
    void forget() override
    {
        before_ = after_ = QImage();
        forgotten_ = true;
    }

protected:
    void apply(bool forward) override
    {
        putPixels(canvas_.picture(), area_.topLeft(), forward ? after_ : before_);
        canvas_.repaint(area_);
    }

private:
    Canvas& canvas_;
    QRect area_;
    QImage before_, after_;
};

// A new or loaded sheet: both pictures whole, and the header fields' visibility.
class SheetStep : public Step {
public:
    SheetStep(Canvas& canvas, const SheetState& before, const SheetState& after, const QString& text)
        : Step(text), canvas_(canvas), before_(before.picture), after_(after.picture),
          shownBefore_(before.fieldsShown), shownAfter_(after.fieldsShown)
    {
    }
    qsizetype bytes() const override { return before_.bytes() + after_.bytes(); }
    void forget() override
    {
        before_ = after_ = PackedPicture();
        forgotten_ = true;
    }

protected:
    void apply(bool forward) override
    {
        canvas_.setPicture((forward ? after_ : before_).unpacked());
        canvas_.showFields(forward ? shownAfter_ : shownBefore_);
    }

private:
    Canvas& canvas_;
    PackedPicture before_, after_;
    bool shownBefore_, shownAfter_;
};

QString inCell(const QString& what, const Cell& cell)
{
    return what + QStringLiteral(" en ligne %1, colonne %2").arg(cell.line + 1).arg(cell.column + 1);
}

} // namespace

QString stampStep(const Cell& cell)
{
    return inCell(QStringLiteral("mesure tamponnée"), cell);
}

QString clearStep(const Cell& cell)
{
    return inCell(QStringLiteral("mesure effacée"), cell);
}

QString pasteStep(const Cell& cell)
{
    return inCell(QStringLiteral("mesure collée"), cell);
}

QString headerBySaveStep()
{
    return QStringLiteral("en-tête copié dans la grille à l'enregistrement");
}

QString headerByPrintStep()
{
    return QStringLiteral("en-tête copié dans la grille à l'impression");
}

QString newSheetStep()
{
    return QStringLiteral("nouvelle grille");
}

QString loadStep(const QString& fileName)
{
    return QStringLiteral("chargement de « %1 »").arg(fileName);
}

QString modifiedQuestion()
{
    return QStringLiteral("La grille a été modifiée. Voulez-vous l'enregistrer ?");
}

// ------------------------------------------------------------------ history

History::History(Canvas& canvas, int steps, qsizetype budget) : canvas_(canvas), budget_(budget)
{
    stack_.setUndoLimit(steps);
}

void History::put(const QRect& area, const QImage& pixels, const QString& text)
{
    QImage before = canvas_.picture().copy(area);
    putPixels(canvas_.picture(), area.topLeft(), pixels);
    // Read back rather than taken from `pixels`: the same bytes whatever their format.
    QImage after = canvas_.picture().copy(area);
    if (after == before)
        return;
    canvas_.repaint(area);
    push(new AreaStep(canvas_, area, std::move(before), std::move(after), text));
}

SheetState History::state() const
{
    return {canvas_.picture(), canvas_.fieldsShown()};
}

void History::recordSheet(const SheetState& before, const QString& text)
{
    push(new SheetStep(canvas_, before, state(), text));
}

void History::push(Step* step)
{
    stack_.push(step);   // beyond the step limit, the oldest step goes
    keepWithinBudget();
    changed();
}

Step* History::step(int i) const
{
    // Only this class puts steps on the stack.
    return static_cast<Step*>(const_cast<QUndoCommand*>(stack_.command(i)));
}

void History::keepWithinBudget()
{
    // Qt's stack can drop its oldest commands only by their number. Past the
    // memory budget the oldest steps let go of their pixels instead, and undo
    // stops above them; the step limit removes them in time.
    qsizetype total = bytes();
    for (int i = 0; i < stack_.count() && total > budget_; ++i) {
        Step* s = step(i);
        if (s->forgotten())
            continue;
        total -= s->bytes();
        s->forget();
    }
}

int History::forgottenSteps() const
{
    int n = 0;
    while (n < stack_.count() && step(n)->forgotten())
        ++n;
    return n;
}

bool History::canUndo() const
{
    return stack_.index() > forgottenSteps();
}

int History::undoableSteps() const
{
    return std::max(0, stack_.index() - forgottenSteps());
}

qsizetype History::bytes() const
{
    qsizetype total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += step(i)->bytes();
    return total;
}

void History::undo()
{
    if (!canUndo())
        return;
    stack_.undo();
    changed();
}

void History::redo()
{
    if (!canRedo())
        return;
    stack_.redo();
    changed();
}

void History::markSaved()
{
    stack_.setClean();
    changed();
}

void History::changed()
{
    if (onChange)
        onChange();
}

} // namespace sheet
