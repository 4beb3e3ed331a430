/*
 * A dialog for typing a whole chord grid: every edit of the text is read again by chart::readGrid
 * and the outcome is kept in result_. A good reading puts a green summary under the text and a
 * scaled picture from the render callback beside it. A failed one puts the error's message in red
 * and underlines its place in the editor, while the last good picture stays shown. "Appliquer", or
 * Ctrl with Return or keypad Enter, passes the good reading to the apply callback and closes; on a
 * failed reading it only puts the cursor on the fault.
 */
#include "mainwindow/GridWindow.h"
#include "ui/Guard.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// Decodes the literals as UTF-8 so that their accented French text shows as written.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The sheet is shown at this share of its size: the whole sheet, its chords still
// legible, beside the text on a laptop's screen.
constexpr double PreviewScale = 0.6;

// Set as the editor's placeholder, so it shows only while the text is empty and is never read as
// the grid.
QString example()
{
    return u8("{title: Les feuilles mortes}\n"
              "{artist: J. Kosma}\n"
              "{time: 4/4}\n"
              "{start_of_grid}\n"
              "A |: Cm7 . . . | F7 . . . | BbM7 . . . | EbM7 . . . :|\n"
              "\n"
              "Fin | Am7b5 . D7 . | Gm . . . | N.C. | % |.\n"
              "{end_of_grid}");
}

QString syntax()
{
    return u8("Barres : |  ||  |.  |:  :|  :|:  et |1 à |4.   Temps : un accord, « . » temps vide, "
              "« / » accord rejoué, « C~G » deux accords dans un temps.   « % » même mesure qu'avant, "
              "« N.C. » mesure de silence.   Avant la première barre : Intro, Fin, Coda, Segno ou un texte.   "
              "Huit mesures par ligne ; une ligne vide commence une nouvelle ligne de la grille.");
}

// Counts the filled cells. The plural "s" is added only above one, so 0 reads "0 mesure"; 9
// measures on 2 lines read "9 mesures sur 2 lignes."
QString summary(const chart::Sheet& s)
{
    int measures = 0;
    for (const std::optional<chart::Measure>& m : s.cells)
        measures += m ? 1 : 0;
    return QStringLiteral("%1 mesure%2 sur %3 ligne%4.")
        .arg(measures)
        .arg(measures > 1 ? QStringLiteral("s") : QString())
        .arg(s.lines)
        .arg(s.lines > 1 ? QStringLiteral("s") : QString());
}

} // namespace

GridWindow::GridWindow(QWidget* parent, const QString& text, Render render, Apply apply)
    : QDialog(parent), render_(std::move(render)), onApply_(std::move(apply))
{
    setWindowTitle(QStringLiteral("Saisir la grille"));
    setObjectName(QStringLiteral("GridWindow"));

    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("GridText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(14);
    editor_->setFont(mono);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setPlaceholderText(example());
    editor_->setPlainText(text);
    editor_->setMinimumWidth(520);

    auto* help = new QLabel(syntax(), this);
    help->setWordWrap(true);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("GridMessage"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setMinimumHeight(2 * message_->fontMetrics().height());

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("GridPreview"));
    // At the 0.6 scale the preview box is 615 by 410 pixels (410.4 rounded); refresh scales each
    // picture into it, keeping its proportions.
    picture_->setFixedSize(qRound(1025 * PreviewScale), qRound(684 * PreviewScale));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Alt+A and Alt+F from the keyboard, and Ctrl+Entrée applies from the text.
    apply_ = new QPushButton(QStringLiteral("&Appliquer"), this);
    apply_->setObjectName(QStringLiteral("GridApply"));
    // Neither button becomes the dialog's default, so a plain Return stays a new line in the text
    // and only the Ctrl shortcuts below apply from it.
    apply_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("&Fermer"), this);
    close_->setAutoDefault(false);
    connect(apply_, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { applyClicked(); }); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Both the main Return key and the keypad Enter are bound, each with Ctrl.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, apply_, &QPushButton::click);

    auto* left = new QVBoxLayout;
    left->addWidget(editor_, 1);
    left->addWidget(message_);
    left->addWidget(help);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* right = new QVBoxLayout;
    right->addWidget(picture_);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);

    // The text is read again at every change; the call just after it reads the starting text, so
    // that result_, which starts as an error, matches it at once.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { ui::guarded(this, [this] { refresh(); }); });
    ui::guarded(this, [this] { refresh(); });
}

QString GridWindow::text() const
{
    return editor_->toPlainText();
}

void GridWindow::refresh()
{
    // On a failed reading, shown_ and the pixmap are left alone, so the preview keeps the last
    // grid that read well.
    result_ = chart::readGrid(text());
    if (!result_) {
        markError(result_.error());
        return;
    }
    // Removes the underline of an earlier fault, now that the text reads well.
    editor_->setExtraSelections({});
    QPalette pal = message_->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 100, 0));
    message_->setPalette(pal);
    message_->setText(summary(result_.value()));
    shown_ = render_(result_.value());
    picture_->setPixmap(QPixmap::fromImage(
        shown_.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void GridWindow::markError(const chart::Error& e)
{
    QPalette pal = message_->palette();
    pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
    message_->setPalette(pal);
    message_->setText(e.message);
    // The fault underlined where it is; one with no extent marks its whole line.
    QTextEdit::ExtraSelection mark;
    mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark.format.setUnderlineColor(Qt::red);
    mark.format.setBackground(QColor(255, 220, 220));
    mark.cursor = QTextCursor(editor_->document());
    // The document counts one separator after its last paragraph, so the last place a cursor may
    // take is the count minus one: for the text "ab" the count is 3 and end is 2. Clamping keeps
    // an error position outside the text inside it.
    const int end = editor_->document()->characterCount() - 1;
    mark.cursor.setPosition(std::clamp(e.position, 0, end));
    if (e.length > 0) {
        mark.cursor.setPosition(std::clamp(e.position + e.length, 0, end), QTextCursor::KeepAnchor);
    } else {
        // Error lines count from 1 and blocks from 0. If no such block exists, the cursor stays at
        // the clamped position.
        const QTextBlock block = editor_->document()->findBlockByNumber(e.line - 1);
        if (block.isValid())
            mark.cursor.setPosition(block.position());
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    }
    editor_->setExtraSelections({mark});
}

void GridWindow::applyClicked()
{
    // A failed reading applies nothing and the dialog stays open.
    if (!result_) {
        // Refused: the text stays to be mended, the cursor on the fault.
        QTextCursor at(editor_->document());
        at.setPosition(std::clamp(result_.error().position, 0, editor_->document()->characterCount() - 1));
        editor_->setTextCursor(at);
        editor_->setFocus();
        return;
    }
    // The sheet is handed over before the dialog closes.
    onApply_(result_.value());
    accept();
}
