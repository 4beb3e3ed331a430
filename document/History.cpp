#include "document/History.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace document {

// ------------------------------------------------------------------ pictures

namespace {
// Whether zlib shrinks a picture enough to be worth its time, judged on a band of
// rows from its middle (the header band and the margins say little).
bool packs(const QImage& picture)
{
    const int rows = std::max(1, picture.height() / 32);
    const int top = (picture.height() - rows) / 2;
    const qsizetype size = picture.bytesPerLine() * rows;
    return qCompress(picture.constScanLine(top), int(size), 1).size() * 2 < size;
}
// The picture's bytes under zlib when packing pays; none otherwise. Reads the
// picture only: it runs on a worker thread over a shared copy.
std::optional<QByteArray> packedBytes(const QImage& picture)
{
    if (!packs(picture))
        return std::nullopt;
    // Level 1: a sheet's long runs of white need no harder search.
    return qCompress(picture.constBits(), int(picture.sizeInBytes()), 1);
}
} // namespace

PackedPicture::PackedPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    held_ = std::make_shared<Held>();
    held_->raw = picture;   // shared with the picture, not copied
    held_->size = picture.size();
    held_->format = picture.format();
    held_->colors = picture.colorTable();
    held_->key = picture.cacheKey();
}

void PackedPicture::pack() const
{
    if (!held_ || held_->judged)
        return;
    held_->judged = true;
    if (std::optional<QByteArray> data = packedBytes(held_->raw)) {
        held_->data = std::move(*data);
        held_->raw = QImage();
    }
}

void PackedPicture::packInBackground(QObject* context) const
{
    if (!held_ || held_->judged || held_->packing)
        return;
    held_->packing = true;
    // The worker reads its own shared copy of the picture, which nothing writes
    // into (a change of the sheet detaches it); what it found is taken in on the
    // GUI thread, where everything else reads and writes the held state.
    const QImage raw = held_->raw;
    const std::weak_ptr<Held> target = held_;
    QtConcurrent::run([raw] { return packedBytes(raw); })
        .then(context, [target](std::optional<QByteArray> data) {
            const std::shared_ptr<Held> held = target.lock();
            if (!held)
                return;
            held->packing = false;
            if (held->judged)   // packed at once meanwhile
                return;
            held->judged = true;
            if (data) {
                held->data = std::move(*data);
                held->raw = QImage();
            }
        });
}

QImage PackedPicture::unpacked() const
{
    if (!held_)
        return QImage();
    if (!held_->raw.isNull())
        return held_->raw;
    QImage picture(held_->size, held_->format);
    picture.setColorTable(held_->colors);
    const QByteArray rows = qUncompress(held_->data);
    if (rows.size() != picture.sizeInBytes())
        return QImage();
    std::memcpy(picture.bits(), rows.constData(), size_t(rows.size()));
    return picture;
}

void PackedPicture::count(QSet<const void*>& seen, qsizetype& total) const
{
    if (!held_)
        return;
    const bool raw = !held_->raw.isNull();
    const void* data = raw ? held_->raw.constBits() : static_cast<const void*>(held_->data.constData());
    if (!data || seen.contains(data))
        return;
    seen.insert(data);
    total += raw ? held_->raw.sizeInBytes() : held_->data.size();
}

// ------------------------------------------------------------------ steps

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

// The record of one cell before and after a step, when the step changes a cell.
struct RecordChange {
    chart::Cells* records = nullptr;
    size_t index = 0;
    Record before, after;
};

// A cell, or the header band: the pixels of one area before and after, and the
// cell's record.
class AreaStep : public Step {
public:
    AreaStep(Canvas& canvas, const QRect& area, QImage before, QImage after, const QString& text,
             RecordChange record = {})
        : Step(text), canvas_(canvas), area_(area), before_(std::move(before)), after_(std::move(after)),
          record_(std::move(record))
    {
    }
    void count(QSet<const void*>&, qsizetype& total) const override
    {
        total += before_.sizeInBytes() + after_.sizeInBytes();
    }
    void forget() override
    {
        before_ = after_ = QImage();
        forgotten_ = true;
    }

protected:
    void apply(bool forward) override
    {
        if (record_.records)
            (*record_.records)[record_.index] = forward ? record_.after : record_.before;
        putPixels(canvas_.picture(), area_.topLeft(), forward ? after_ : before_);
        canvas_.repaint(area_);
    }

private:
    Canvas& canvas_;
    QRect area_;
    QImage before_, after_;
    RecordChange record_;
};

// A new or loaded sheet: both pictures whole, and the header fields on either
// side. The fields change without steps (the user types into them, BMTA shows
// them): each way, the fields it leaves are taken as they are then, so that an
// undo and a redo lose nothing typed in between.
class SheetStep : public Step {
public:
    SheetStep(Canvas& canvas, PackedPicture before, const HeaderFields& fieldsBefore, PackedPicture after,
              const HeaderFields& fieldsAfter, const QString& text, SheetRecords& records,
              const SheetRecords& recordsAfter, int linesBefore)
        : Step(text), canvas_(canvas), before_(std::move(before)), after_(std::move(after)),
          fieldsBefore_(fieldsBefore), fieldsAfter_(fieldsAfter), records_(records), recordsBefore_(records),
          recordsAfter_(recordsAfter), linesBefore_(linesBefore), linesAfter_(canvas.lines())
    {
    }
    void count(QSet<const void*>& seen, qsizetype& total) const override
    {
        before_.count(seen, total);
        after_.count(seen, total);
    }
    void forget() override
    {
        before_ = after_ = PackedPicture();
        forgotten_ = true;
    }
    void pack(QObject* background) override
    {
        for (const PackedPicture* p : {&before_, &after_}) {
            if (background)
                p->packInBackground(background);
            else
                p->pack();
        }
    }

protected:
    void apply(bool forward) override
    {
        (forward ? fieldsBefore_ : fieldsAfter_) = canvas_.fields();
        // The line count, too, is taken as the user leaves it; but when the step
        // is first done the count before was the caller's to say.
        if (applied_)
            (forward ? linesBefore_ : linesAfter_) = canvas_.lines();
        applied_ = true;
        records_ = forward ? recordsAfter_ : recordsBefore_;
        canvas_.setPicture((forward ? after_ : before_).unpacked());
        canvas_.setFields(forward ? fieldsAfter_ : fieldsBefore_);
        canvas_.setLines(forward ? linesAfter_ : linesBefore_);
    }

private:
    Canvas& canvas_;
    PackedPicture before_, after_;
    HeaderFields fieldsBefore_, fieldsAfter_;
    SheetRecords& records_;
    SheetRecords recordsBefore_, recordsAfter_;
    int linesBefore_, linesAfter_;
    bool applied_ = false;
};

QString inCell(const QString& what, const Cell& cell)
{
    return what + QStringLiteral(" en ligne %1, colonne %2").arg(cell.line + 1).arg(cell.column + 1);
}

} // namespace

SheetRecords recordsOf(const chart::Sheet& s)
{
    return {s.cells, s.margins, s.key};
}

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

QString newSheetStep()
{
    return QStringLiteral("nouvelle grille");
}

QString loadStep(const QString& fileName)
{
    return QStringLiteral("chargement de « %1 »").arg(fileName);
}

QString typedGridStep()
{
    return QStringLiteral("grille saisie au clavier");
}

QString transposeStep(int semitones)
{
    return QStringLiteral("transposition de %1%2 demi-ton%3")
        .arg(semitones > 0 ? QStringLiteral("+") : QString())
        .arg(semitones)
        .arg(std::abs(semitones) > 1 ? QStringLiteral("s") : QString());
}

QString modifiedQuestion()
{
    return QStringLiteral("La grille a été modifiée. Voulez-vous l'enregistrer ?");
}

// ------------------------------------------------------------------ history

History::History(Canvas& canvas, int steps, qsizetype budget)
    : canvas_(canvas), budget_(budget), cleanTexts_(canvas.fields().texts)
{
    stack_.setUndoLimit(steps);
    // A zero timer fires once the events waiting, the repaint among them, are handled.
    packWhenIdle_.setSingleShot(true);
    packWhenIdle_.setInterval(0);
    packWhenIdle_.callOnTimeout([this] { packPictures(false); });
}

namespace {
// `area` of `picture` as it is, and as it is once `pixels` are put into it: put
// into a copy of the area rather than taken from `pixels`, the same bytes as the
// picture will hold, whatever the format of `pixels`.
std::pair<QImage, QImage> beforeAndAfter(const QImage& picture, const QRect& area, const QImage& pixels)
{
    QImage before = picture.copy(area);
    QImage after = before.copy();
    putPixels(after, QPoint(0, 0), pixels);
    return {std::move(before), std::move(after)};
}
} // namespace

void History::put(const QRect& area, const QImage& pixels, const QString& text)
{
    auto [before, after] = beforeAndAfter(canvas_.picture(), area, pixels);
    if (after == before)
        return;
    push(new AreaStep(canvas_, area, std::move(before), std::move(after), text));
}

void History::putCell(const Cell& cell, const QImage& pixels, const Record& record, const QString& text)
{
    const QRect area = sheet::stampDestination(cell);
    const size_t index = size_t(sheet::cellIndex(cell));
    auto [before, after] = beforeAndAfter(canvas_.picture(), area, pixels);
    if (after == before && record == records_.cells[index])
        return;
    push(new AreaStep(canvas_, area, std::move(before), std::move(after), text,
                      {&records_.cells, index, records_.cells[index], record}));
}

SheetState History::state() const
{
    return {canvas_.picture(), canvas_.fields(), records_, canvas_.lines()};
}

void History::replaceSheet(const QImage& picture, const HeaderFields& fields, const QString& text,
                           const SheetRecords& records, std::optional<int> linesBefore)
{
    const SheetState before = state();
    if (picture == before.picture && fields.shown == before.fields.shown
        && sheet::sameHeader(fields.texts, before.fields.texts) && records == before.records) {
        // Nothing to undo, but a title centred on leaving its field reads as given.
        if (!(fields == before.fields))
            canvas_.setFields(fields);
        return;
    }
    // The picture before is often the one the last new or loaded sheet left: it
    // is then shared, not packed again.
    PackedPicture packedBefore = lastSheet_.holds(before.picture) ? lastSheet_ : PackedPicture(before.picture);
    lastSheet_ = PackedPicture(picture);
    push(new SheetStep(canvas_, std::move(packedBefore), before.fields, lastSheet_, fields, text, records_,
                       records, linesBefore.value_or(before.lines)));
    packWhenIdle_.start();
}

void History::packPictures(bool now)
{
    QObject* background = now ? nullptr : &packWhenIdle_;
    if (background)
        lastSheet_.packInBackground(background);
    else
        lastSheet_.pack();
    for (int i = 0; i < stack_.count(); ++i)
        step(i)->pack(background);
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
    // stops above them; the step limit removes them in time. Whole pictures not
    // packed yet are packed first.
    if (bytes() > budget_)
        packPictures(true);
    for (int i = 0; i < stack_.count() && bytes() > budget_; ++i)
        step(i)->forget();
    if (bytes() > budget_)
        lastSheet_ = PackedPicture();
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
    QSet<const void*> seen;
    qsizetype total = 0;
    lastSheet_.count(seen, total);
    for (int i = 0; i < stack_.count(); ++i)
        step(i)->count(seen, total);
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

bool History::modified() const
{
    // Away from the clean point there are steps not saved; at it, typing alone
    // can have changed the sheet.
    return !stack_.isClean() || !sheet::sameHeader(canvas_.fields().texts, cleanTexts_);
}

void History::markSaved()
{
    stack_.setClean();
    cleanTexts_ = canvas_.fields().texts;
    changed();
}

void History::changed()
{
    if (onChange)
        onChange();
}

} // namespace document
