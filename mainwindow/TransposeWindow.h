#pragma once
// The window that moves every chord of the sheet up or down: by semitones or to
// a key, spelled with sharps, flats or as the key reached writes its notes, and
// names the notes C D E or Do Ré Mi. The sheet it gives is shown at each change;
// "Appliquer" hands it over.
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
    // `render` draws the sheet a transposed one gives; `apply` makes `moved`, the
    // window's sheet transposed by `semitones`, the sheet.
    using Render = std::function<QImage(const chart::Sheet&)>;
    using Apply = std::function<void(const chart::Sheet& moved, int semitones)>;
    // `sheet` is what the window's sheet records; `pictureOnly` counts its cells
    // that show a picture with no measure recorded, which stay as they are.
    TransposeWindow(QWidget* parent, const chart::Sheet& sheet, int pictureOnly, Render render, Apply apply);

    // The interval chosen, -11 to +11.
    int semitones() const;
    // The spelling chosen, "Selon la tonalité" read for the interval chosen.
    chart::Accidentals spelling() const;
    // The naming chosen; the sheet's own when the window opens.
    chart::Naming naming() const;
    // The sheet transposed as chosen.
    chart::Sheet transposedSheet() const;

    QSpinBox* semitonesBox() const { return semitones_; }
    // The keys of the sheet's mode, C first; disabled when the sheet has no key.
    QComboBox* keyBox() const { return keys_; }
    QRadioButton* sharpsButton() const { return sharps_; }
    QRadioButton* flatsButton() const { return flats_; }
    QRadioButton* byKeyButton() const { return byKey_; }
    QRadioButton* solfegeButton() const { return solfege_; }
    QRadioButton* lettersButton() const { return letters_; }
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
    QRadioButton* solfege_ = nullptr;
    QRadioButton* letters_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QImage shown_;
};
