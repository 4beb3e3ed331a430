#include "mainwindow/TransposeWindow.h"
#include "ui/Guard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QFocusEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Solfège is read as well as letters: "Sol7" moves as "G7" does.
constexpr chart::Reading Read = chart::Reading::LettersAndSolfege;

// As the grid window shows its sheet: whole, its chords still legible.
constexpr double PreviewScale = 0.6;

// An interval reads with its sign: "+2", "-3", "0".
class IntervalBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        return value > 0 ? u'+' + QString::number(value) : QString::number(value);
    }
    // Reached by the keyboard or as the window opens, the interval is selected,
    // so that "2" or "-2" typed at once replaces it; a click places the cursor.
    void focusInEvent(QFocusEvent* e) override
    {
        QSpinBox::focusInEvent(e);
        if (e->reason() != Qt::MouseFocusReason)
            selectAll();
    }
};

// Every key of a signature of seven accidentals at most, in a mode, ordered by
// tonic from C, the sharp name before the flat one (C#, Db).
QList<chart::Key> keysOf(bool minor)
{
    QList<chart::Key> keys;
    for (int f = -7; f <= 7; ++f)
        keys << chart::keyOfFifths(f, minor);
    std::sort(keys.begin(), keys.end(), [](const chart::Key& a, const chart::Key& b) {
        return std::pair(chart::tonicPitch(a), -chart::fifths(a)) < std::pair(chart::tonicPitch(b), -chart::fifths(b));
    });
    return keys;
}

// A key as a combo box item's data, and back.
int code(const chart::Key& k)
{
    return chart::fifths(k) * 2 + (k.minor ? 1 : 0);
}

chart::Key fromCode(int code)
{
    const bool minor = (code & 1) != 0;
    return chart::keyOfFifths((code - (minor ? 1 : 0)) / 2, minor);
}

QString interval(int semitones)
{
    return QStringLiteral("%1%2 demi-ton%3")
        .arg(semitones > 0 ? QStringLiteral("+") : QString())
        .arg(semitones)
        .arg(std::abs(semitones) > 1 ? QStringLiteral("s") : QString());
}

} // namespace

TransposeWindow::TransposeWindow(QWidget* parent, const chart::Sheet& sheet, int pictureOnly, Render render,
                                 Apply apply)
    : QDialog(parent), sheet_(sheet), key_(chart::keyOf(sheet, Read)), pictureOnly_(pictureOnly),
      render_(std::move(render)), onApply_(std::move(apply))
{
    setWindowTitle(QStringLiteral("Transposer"));
    setObjectName(QStringLiteral("TransposeWindow"));

    semitones_ = new IntervalBox(this);
    semitones_->setObjectName(QStringLiteral("TransposeSemitones"));
    semitones_->setRange(-11, 11);
    semitones_->setValue(0);
    semitones_->setAccelerated(false);

    // The song's key: recorded, or what its chords say; the user may correct it.
    songKeys_ = new QComboBox(this);
    songKeys_->setObjectName(QStringLiteral("TransposeSongKey"));
    for (bool minor : {false, true})
        for (const chart::Key& k : keysOf(minor))
            songKeys_->addItem(chart::keyName(k), code(k));
    songKeys_->setEnabled(key_.has_value());
    if (key_)
        songKeys_->setCurrentIndex(songKeys_->findData(code(*key_)));
    keyNote_ = new QLabel(this);
    keyNote_->setObjectName(QStringLiteral("TransposeKeyNote"));
    keyNote_->setText(!key_         ? u8("la grille n'a pas d'accord qui dise sa tonalité")
                      : sheet_.key ? u8("notée dans la grille")
                                   : u8("d'après ses accords"));
    auto* songKeyRow = new QHBoxLayout;
    songKeyRow->addWidget(songKeys_);
    songKeyRow->addWidget(keyNote_, 1);

    // The keys of the song's mode to reach, from C up; the song's key is the one
    // shown while the interval is nought.
    keys_ = new QComboBox(this);
    keys_->setObjectName(QStringLiteral("TransposeKey"));
    keys_->setEnabled(key_.has_value());
    if (key_)
        target_ = *key_;
    listTargets();
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(keys_);
    keyRow->addStretch(1);

    sharps_ = new QRadioButton(u8("Dièses"), this);
    flats_ = new QRadioButton(u8("Bémols"), this);
    byKey_ = new QRadioButton(u8("Selon la tonalité"), this);
    byKey_->setToolTip(u8("Chaque accord écrit dans la tonalité atteinte, selon sa fonction : Eb et non D# dans "
                          "les tonalités à bémols, C#°7 et non Db°7 en ré mineur, F#7 et non Gb7 en do"));
    byKey_->setChecked(true);
    auto* spellings = new QButtonGroup(this);
    auto* spellingRow = new QHBoxLayout;
    for (QRadioButton* b : {sharps_, flats_, byKey_}) {
        spellings->addButton(b);
        spellingRow->addWidget(b);
    }
    spellingRow->addStretch(1);

    // The notes named as the sheet names most of them, until the user says otherwise.
    solfege_ = new QRadioButton(u8("Do Ré Mi"), this);
    solfege_->setObjectName(QStringLiteral("TransposeSolfege"));
    letters_ = new QRadioButton(QStringLiteral("C D E"), this);
    letters_->setObjectName(QStringLiteral("TransposeLetters"));
    (chart::namingOf(sheet_) == chart::Naming::Solfege ? solfege_ : letters_)->setChecked(true);
    auto* namings = new QButtonGroup(this);
    auto* namingRow = new QHBoxLayout;
    for (QRadioButton* b : {solfege_, letters_}) {
        namings->addButton(b);
        namingRow->addWidget(b);
    }
    namingRow->addStretch(1);

    auto* choices = new QFormLayout;
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* songKeyLabel = new QLabel(u8("Tonalité de la &grille :"), this);
    songKeyLabel->setBuddy(songKeys_);
    choices->addRow(songKeyLabel, songKeyRow);
    choices->addRow(QStringLiteral("&Demi-tons :"), semitones_);
    auto* keyLabel = new QLabel(u8("&Tonalité :"), this);
    keyLabel->setBuddy(keys_);
    choices->addRow(keyLabel, keyRow);
    choices->addRow(u8("Altérations :"), spellingRow);
    choices->addRow(u8("Notation :"), namingRow);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("TransposePreview"));
    picture_->setFixedSize(qRound(1025 * PreviewScale), qRound(684 * PreviewScale));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("TransposeMessage"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setMinimumHeight(2 * message_->fontMetrics().height());

    // Entrée applies, as Ctrl+Entrée does in the grid window; Échap cancels.
    apply_ = new QPushButton(QStringLiteral("&Appliquer"), this);
    apply_->setObjectName(QStringLiteral("TransposeApply"));
    apply_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Annuler"), this);
    cancel_->setAutoDefault(false);
    // The window closes first: a message about cells left alone shows over the sheet.
    connect(apply_, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            const int by = semitones();
            const chart::Sheet moved = transposedSheet();
            accept();
            onApply_(moved, by);
        });
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, apply_, &QPushButton::click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(message_, 1);
    buttons->addWidget(apply_, 0, Qt::AlignBottom);
    buttons->addWidget(cancel_, 0, Qt::AlignBottom);
    auto* all = new QVBoxLayout(this);
    all->addLayout(choices);
    all->addWidget(picture_);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(semitones_, &QSpinBox::valueChanged, this, [this] { ui::guarded(this, [this] { semitonesChanged(); }); });
    connect(keys_, &QComboBox::activated, this, [this] { ui::guarded(this, [this] { keyChosen(); }); });
    connect(songKeys_, &QComboBox::activated, this, [this] { ui::guarded(this, [this] { songKeyChosen(); }); });
    for (QButtonGroup* group : {spellings, namings})
        connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
            if (on)
                ui::guarded(this, [this] { refresh(); });
        });
    ui::guarded(this, [this] { semitonesChanged(); });
}

int TransposeWindow::semitones() const
{
    return semitones_->value();
}

chart::Naming TransposeWindow::naming() const
{
    return solfege_->isChecked() ? chart::Naming::Solfege : chart::Naming::Letters;
}

chart::Sheet TransposeWindow::transposedSheet() const
{
    // The sheet records the key it reaches, however its notes are spelled.
    chart::Sheet from = sheet_;
    from.key = key_;
    chart::Sheet moved;
    if (sharps_->isChecked() || flats_->isChecked() || !key_) {
        const chart::Accidentals a = flats_->isChecked() ? chart::Accidentals::Flats : chart::Accidentals::Sharps;
        moved = chart::transposed(from, semitones(), a, Read);
        if (key_)
            moved.key = target_;
    } else {
        moved = chart::transposed(from, semitones(), target_, Read);
    }
    return chart::named(moved, naming());
}

void TransposeWindow::listTargets()
{
    const QSignalBlocker quiet(keys_);
    keys_->clear();
    for (const chart::Key& k : keysOf(key_ && key_->minor))
        keys_->addItem(chart::keyName(k), code(k));
    keys_->setCurrentIndex(keys_->findData(code(target_)));
}

void TransposeWindow::semitonesChanged()
{
    // Moved by semitones, the key reached is named the usual way; the list gives
    // the other names (Gb for F#).
    if (key_) {
        target_ = chart::transposedKey(*key_, semitones());
        if (semitones() == 0)
            target_ = *key_;
        const QSignalBlocker quiet(keys_);
        keys_->setCurrentIndex(keys_->findData(code(target_)));
    }
    refresh();
}

void TransposeWindow::keyChosen()
{
    if (!key_)
        return;
    // The shorter way to the key chosen, named as chosen.
    target_ = fromCode(keys_->currentData().toInt());
    const int to = chart::semitonesBetween(*key_, target_);
    if (to != semitones()) {
        const QSignalBlocker quiet(semitones_);
        semitones_->setValue(to);
    }
    refresh();
}

void TransposeWindow::songKeyChosen()
{
    key_ = fromCode(songKeys_->currentData().toInt());
    keyNote_->setText(u8("choisie"));
    target_ = semitones() == 0 ? *key_ : chart::transposedKey(*key_, semitones());
    listTargets();
    refresh();
}

void TransposeWindow::refresh()
{
    const chart::Sheet transposed = transposedSheet();
    const int moving = chart::movingMeasures(sheet_, Read);
    QString text = QStringLiteral("%1 : %2 mesure%3 transposée%3")
                       .arg(interval(semitones()))
                       .arg(moving)
                       .arg(moving > 1 ? QStringLiteral("s") : QString());
    if (key_)
        text += QStringLiteral(", de %1 en %2").arg(chart::keyName(*key_), chart::keyName(target_));
    text += u'.';
    if (pictureOnly_ > 0)
        text += QStringLiteral(" %1 case%2 sans accords enregistrés (image seule) reste%3 telle%2 quelle%2.")
                    .arg(pictureOnly_)
                    .arg(pictureOnly_ > 1 ? QStringLiteral("s") : QString())
                    .arg(pictureOnly_ > 1 ? QStringLiteral("nt") : QString());
    // Chords the transposer cannot read stay as typed: the user is told which.
    if (const QStringList unread = chart::unreadChords(sheet_, Read); !unread.isEmpty()) {
        QStringList quoted;
        for (const QString& c : unread)
            quoted << QStringLiteral("«\u00A0%1\u00A0»").arg(c);   // kept whole on a line
        text += unread.size() == 1
            ? QStringLiteral(" L'accord %1 n'est pas lu (une note, de A à G ou de Do à Si, doit le "
                             "commencer) : il reste tel quel.")
                  .arg(quoted.first())
            : QStringLiteral(" Les accords %1 ne sont pas lus (une note, de A à G ou de Do à Si, doit les "
                             "commencer) : ils restent tels quels.")
                  .arg(quoted.join(QStringLiteral(", ")));
    }
    message_->setText(text);
    shown_ = render_(transposed);
    picture_->setPixmap(QPixmap::fromImage(
        shown_.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
