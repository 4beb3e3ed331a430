#pragma once
// The sheet the user edits, apart from any window: its picture, what each cell
// was stamped from, the header texts and whether the header fields show, the
// lines that saving and printing keep, the file it came from or went to, and
// whether it holds work not saved. Changes of the picture, the records and a new
// or loaded sheet are steps of its history; typing in the header fields and
// choosing the line count are not, as the user sees them at once and they are
// not taken back one by one. A window shows the document through its signals and
// changes it only through these functions.
#include "chart/Measure.h"
#include "document/History.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace document {

class Document : public QObject {
    Q_OBJECT
public:
    // A document holding `picture` (a new sheet's, or none before one is read),
    // the default header texts shown, eight lines, no file.
    explicit Document(const QImage& picture = QImage(), QObject* parent = nullptr);
    ~Document() override;

    const QImage& picture() const { return picture_; }
    HeaderFields fields() const { return fields_; }
    const HeaderTexts& texts() const { return fields_.texts; }
    // The texts the user typed in the header fields: no step, as typing never was.
    void setTexts(const HeaderTexts& texts);
    // The fields shown or hidden with their texts, as "Changer Mesure,Titre,Auteur"
    // does: no step either.
    void setFields(const HeaderFields& fields);
    // The sheet lines that saving and printing keep, 1 to 8.
    int lines() const { return lines_; }
    void setLines(int lines);
    // The rows a save or a print keeps: the header band and the chosen lines.
    int sheetHeight() const;
    // The file the sheet was last loaded from or saved to; empty for a new one.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& fileName);

    History& history() { return *history_; }
    const History& history() const { return *history_; }
    const chart::Cells& records() const { return history_->records(); }
    const Record& record(const Cell& cell) const { return history_->record(cell); }
    bool modified() const { return history_->modified(); }

    // What the sheet knows of itself: each cell's record, each line's right margin,
    // the key it records, the lines chosen, and the header texts that belong to it. A field holding its
    // placeholder holds no text, shown or hidden; the title comes without the
    // spaces that centre it.
    chart::Sheet sheet() const;
    // The header texts a sheet made of `s` shows: those `s` gives (a title centred
    // as its field centres a typed one), the others this document's own when
    // `keepFields` and its fields show, else a new sheet's.
    HeaderTexts headerFor(const chart::Sheet& s, bool keepFields) const;
    // The cells that show a measure with no record, by line * 8 + column: their
    // chords are not known. Inside their grid lines they differ from `blank`'s
    // cell (the blank sheet a new one starts from) and are not all white; `blank`
    // is asked for only when a cell calls for it.
    QList<int> pictureOnlyCells(const std::function<QImage()>& blank) const;

signals:
    // Pixels of `area` changed; an empty area: the whole picture, maybe its size.
    void pictureChanged(const QRect& area);
    void fieldsChanged();
    void linesChanged();
    void fileNameChanged();
    // What the history offers changed: a step made, undone or redone, or saved.
    void historyChanged();

private:
    class Canvas;
    QImage picture_;
    HeaderFields fields_;
    int lines_ = sheet::Lines;
    QString fileName_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<History> history_;
};

// The same rule for any sheet picture and the records of its cells.
QList<int> pictureOnlyCells(const QImage& sheetPicture, const chart::Cells& cells,
                            const std::function<QImage()>& blankSheet);

} // namespace document
