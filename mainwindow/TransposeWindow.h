#pragma once
// The window that moves every chord of the sheet up or down: by semitones or to
// a key, spelled with sharps, flats or as the key reached writes its notes. The
// sheet it gives is shown at each change; "Appliquer" hands the choice over.
#include "chart/Transpose.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TransposeWindow : public QDialog {
public:
    // `render` draws the sheet a transposed one gives; `apply` transposes the
    // window's sheet by `semitones` with `spelling`.
    using Render = std::function<QImage(const chart::Sheet&)>;
    using Apply = std::function<void(int semitones, chart::Accidentals spelling)>;
    // `sheet` is what the window's sheet records; `pictureOnly` counts its cells
    // that show a picture with no measure recorded, which stay as they are.
    TransposeWindow(QWidget* parent, const chart::Sheet& sheet, int pictureOnly, Render render, Apply apply);

    // The interval chosen, -11 to +11.
    int semitones() const;
    // The spelling chosen, "Selon la tonalité" read for the interval chosen.
    chart::Accidentals spelling() const;
    // The sheet transposed as chosen.
    chart::Sheet transposedSheet() const;

    QSpinBox* semitonesBox() const { return semitones_; }
    // The keys of the sheet's mode, C first; disabled when the sheet has no key.
    QComboBox* keyBox() const { return keys_; }
    QRadioButton* sharpsButton() const { return sharps_; }
    QRadioButton* flatsButton() const { return flats_; }
    QRadioButton* byKeyButton() const { return byKey_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* message() const { return message_; }
    // The sheet shown, at full size.
    const QImage& preview() const { return shown_; }

    // Shows the sheet the choice gives.
    void refresh();

private:
    void semitonesChanged();
    void keyChosen();

    chart::Sheet sheet_;
    std::optional<chart::Key> key_;
    int pictureOnly_ = 0;
    Render render_;
    Apply onApply_;
    QSpinBox* semitones_ = nullptr;
    QComboBox* keys_ = nullptr;
    QRadioButton* sharps_ = nullptr;
    QRadioButton* flats_ = nullptr;
    QRadioButton* byKey_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QImage shown_;
};
