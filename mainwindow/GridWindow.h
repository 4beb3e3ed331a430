#pragma once
// The window where a whole song is typed as a chord grid: the text on the left,
// the sheet it gives on the right, refreshed at every key; what is wrong with the
// text is named below it and marked where it is. "Appliquer" hands the sheet over.
#include "chart/Grid.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class GridWindow : public QDialog {
public:
    // `render` draws the sheet a grid gives; `apply` makes it the window's sheet.
    using Render = std::function<QImage(const chart::Sheet&)>;
    using Apply = std::function<void(const chart::Sheet&)>;
    GridWindow(QWidget* parent, const QString& text, Render render, Apply apply);

    QString text() const;
    // What the text reads as now.
    const chart::Result<chart::Sheet>& result() const { return result_; }
    QPlainTextEdit* editor() const { return editor_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* message() const { return message_; }
    // The sheet shown, at full size, as the last text that read well gave it.
    const QImage& preview() const { return shown_; }

    // Reads the text again and shows what it gives.
    void refresh();

private:
    void applyClicked();
    void markError(const chart::Error& e);

    Render render_;
    Apply onApply_;
    QPlainTextEdit* editor_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* close_ = nullptr;
    chart::Result<chart::Sheet> result_{chart::Error{}};
    QImage shown_;
};
