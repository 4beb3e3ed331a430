#pragma once
// The window that moves every chord of the sheet up or down: by semitones or to
// a key, spelled with sharps, flats or as the key reached writes each chord by
// its function, and names the notes C D E or Do Ré Mi. It shows the song's key,
// recorded or found from its chords, which the user may correct. The sheet it gives is shown at each change;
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
    // The song's key as the window takes it, and the key it reaches.
    std::optional<chart::Key> songKey() const { return key_; }
    std::optional<chart::Key> targetKey() const { return key_ ? std::optional(target_) : std::nullopt; }
    // The naming chosen; the sheet's own when the window opens.
    chart::Naming naming() const;
    // The sheet transposed as chosen.
    chart::Sheet transposedSheet() const;

    QSpinBox* semitonesBox() const { return semitones_; }
    // The keys of the song's mode to reach, C first; disabled when the sheet has no key.
    QComboBox* keyBox() const { return keys_; }
    // The song's key, major then minor, C first; disabled when the sheet has no key.
    QComboBox* songKeyBox() const { return songKeys_; }
    QLabel* songKeyNote() const { return keyNote_; }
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
    void songKeyChosen();
    // The keys to reach listed in the song's mode, the target shown.
    void listTargets();

    chart::Sheet sheet_;
    std::optional<chart::Key> key_;
    chart::Key target_;
    int pictureOnly_ = 0;
    Render render_;
    Apply onApply_;
    QSpinBox* semitones_ = nullptr;
    QComboBox* keys_ = nullptr;
    QComboBox* songKeys_ = nullptr;
    QLabel* keyNote_ = nullptr;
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
