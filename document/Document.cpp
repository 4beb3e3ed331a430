#include "document/Document.h"

#include "sheet/Geometry.h"
#include "sheet/Header.h"

#include <algorithm>
#include <functional>

namespace document {

// What the history's steps change: the document's own state, each change said.
class Document::Canvas : public document::Canvas {
public:
    explicit Canvas(Document& d) : d_(d) {}
    QImage& picture() override { return d_.picture_; }
    void setPicture(const QImage& picture) override
    {
        d_.picture_ = picture;
        emit d_.pictureChanged(QRect());
    }
    void repaint(const QRect& area) override { emit d_.pictureChanged(area); }
    HeaderFields fields() const override { return d_.fields_; }
    void setFields(const HeaderFields& fields) override { d_.setFields(fields); }
    int lines() const override { return d_.lines_; }
    void setLines(int lines) override { d_.setLines(lines); }

private:
    Document& d_;
};

Document::Document(const QImage& picture, QObject* parent)
    : QObject(parent), picture_(picture),
      fields_{true, {sheet::DefaultTempo, sheet::DefaultTitle, sheet::DefaultAuthor}, false},
      canvas_(std::make_unique<Canvas>(*this)), history_(std::make_unique<History>(*canvas_))
{
    history_->onChange = [this] { emit historyChanged(); };
}

Document::~Document()
{
    // The history's steps speak to the canvas until they go.
    history_.reset();
}

void Document::setTexts(const HeaderTexts& texts)
{
    if (texts == fields_.texts)
        return;
    fields_.texts = texts;
    emit fieldsChanged();
}

void Document::setFields(const HeaderFields& fields)
{
    if (fields == fields_)
        return;
    fields_ = fields;
    emit fieldsChanged();
}

void Document::setLines(int lines)
{
    lines = std::clamp(lines, 1, sheet::Lines);
    if (lines == lines_)
        return;
    lines_ = lines;
    emit linesChanged();
}

int Document::sheetHeight() const
{
    return sheet::heightForLines(lines_);
}

void Document::setFileName(const QString& fileName)
{
    if (fileName == fileName_)
        return;
    fileName_ = fileName;
    emit fileNameChanged();
}

chart::Sheet Document::sheet() const
{
    chart::Sheet s;
    s.cells = records();
    s.margins = history_->margins();
    s.key = history_->key();
    s.lines = lines_;
    const HeaderTexts& t = fields_.texts;
    auto text = [](const QString& typed, const QString& placeholder) -> std::optional<QString> {
        if (typed != placeholder)
            return typed;
        return std::nullopt;
    };
    std::optional<QString> title = text(t.title, sheet::DefaultTitle);
    if (title && sheet::uncentredTitle(*title) != sheet::DefaultTitle)
        title = sheet::uncentredTitle(*title);
    else
        title.reset();
    s.header = {title, text(t.author, sheet::DefaultAuthor), text(t.tempo, sheet::DefaultTempo)};
    return s;
}

HeaderTexts Document::headerFor(const chart::Sheet& s, bool keepFields) const
{
    const bool keep = keepFields && fields_.shown;
    auto pick = [&](const std::optional<QString>& given, const QString& own, const QString& byDefault) {
        return given ? *given : keep ? own : byDefault;
    };
    return {pick(s.header.tempo, fields_.texts.tempo, sheet::DefaultTempo),
            s.header.title ? sheet::centredTitle(*s.header.title) : pick({}, fields_.texts.title, sheet::DefaultTitle),
            pick(s.header.author, fields_.texts.author, sheet::DefaultAuthor)};
}

QList<int> Document::pictureOnlyCells(const std::function<QImage()>& blankSheet) const
{
    return document::pictureOnlyCells(picture_, records(), blankSheet);
}

QList<int> pictureOnlyCells(const QImage& sheetPicture, const chart::Cells& cells,
                            const std::function<QImage()>& blankSheet)
{
    // A cell holds chords nobody recorded when, inside its grid lines, its pixels
    // are not those of the blank sheet (the file's, as clearing a cell uses it).
    // A white cell holds nothing either: below a loaded sheet of fewer lines the
    // cells are white, the last line saved giving their top grid line.
    const QImage picture = sheetPicture.convertToFormat(QImage::Format_RGB32);
    QImage white(sheet::CellWidth - 1, sheet::CellHeight - 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage blank;   // read once a cell calls for it: a sheet recorded throughout does not
    QList<int> unknown;
    for (int i = 0; i < chart::CellCount; ++i) {
        const QRect inside = sheet::stampDestination(sheet::cellOf(i)).adjusted(1, 1, 0, 0);
        if (cells[size_t(i)] || !picture.rect().contains(inside))
            continue;
        const QImage pixels = picture.copy(inside);
        if (pixels == white)
            continue;
        if (blank.isNull())
            blank = blankSheet().convertToFormat(QImage::Format_RGB32);
        if (pixels != blank.copy(inside))
            unknown << i;
    }
    return unknown;
}

} // namespace document
