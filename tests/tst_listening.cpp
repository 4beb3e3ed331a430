// Hearing the grid in the window, without a sound device (the player is told to
// open none): Espace plays from the current cell and the frame walks the form in
// order, Espace and Échap stop, an edit stops, the reason for the silence and the
// cells left out are said once, the tempo field wins over the header, and the
// playback is written to a WAV file.
#include "chart/Grid.h"
#include "tests/support/Scripted.h"
#include "tests/support/Songs.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testing::Fixture;
using testing::u8;

namespace {

chart::Sheet grid(const QString& text)
{
    return testing::gridOf(text);
}

// `text` made the sheet, its keys to the sheet, played at the fastest tempo: a
// measure lasts 0.8 s.
void showSheet(Fixture& f, const QString& text)
{
    f.form->stampSheet(grid(text), testing::blankSheet(), QStringLiteral("grille"), false);
    testing::parts(*f.form).TempoEcoute->setText(QStringLiteral("300"));
    f.form->focusSheet();
}

int currentIndex(const TForm1& w)
{
    const std::optional<sheet::Cell> c = w.currentCell();
    return c ? sheet::cellIndex(*c) : -1;
}

// The cells the frame stands on while the sheet plays, each once in turn, until
// the playback ends by itself.
QList<int> followed(Fixture& f)
{
    QList<int> cells{currentIndex(*f.form)};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (currentIndex(*f.form) != cells.last())
            cells << currentIndex(*f.form);
    });
    poll.start(5);
    QDeadlineTimer deadline(20000);
    while (f.form->listening() && !deadline.hasExpired())
        QTest::qWait(10);
    return cells;
}

} // namespace

class TestListening : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void spaceFollowsTheFormToItsEnd();
    void spaceAndEscapeStop();
    void editingStops();
    void silenceAndLeftOutCellsAreSaidOnce();
    void tempoFieldOrHeader();
    void nothingToHear();
    void exportWav();
};

void TestListening::initTestCase()
{
    // No sound device, whatever the machine has: the frame follows the clock.
    qputenv("HARMOBLOC_AUDIO_DRIVER", "none");
}

void TestListening::spaceFollowsTheFormToItsEnd()
{
    Fixture f;
    showSheet(f, "|: C . . . | D . . . :| E . . . |");
    auto& parts = testing::parts(*f.form);
    f.key(Qt::Key_Space);
    QVERIFY(f.form->listening());
    QCOMPARE(parts.Ecouter->caption(), u8("Arrêter"));
    // The repeat taken, the frame back on the first cell; it stays where the
    // music ended.
    QCOMPARE(followed(f), (QList<int>{0, 1, 0, 1, 2}));
    QCOMPARE(parts.Ecouter->caption(), u8("Écouter"));
    QVERIFY(parts.EcouteNote->isHidden());
    QVERIFY(f.dialogs.errors.isEmpty());

    // From the current cell: the second one, its repeat going back all the same.
    f.form->setCurrentCell({1, 0});
    f.key(Qt::Key_Space);
    QCOMPARE(followed(f), (QList<int>{1, 0, 1, 2}));
}

void TestListening::spaceAndEscapeStop()
{
    Fixture f;
    showSheet(f, "| C . . . | D . . . | E . . . | F . . . |");
    for (Qt::Key stop : {Qt::Key_Space, Qt::Key_Escape}) {
        f.form->setCurrentCell({0, 0});
        f.key(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(currentIndex(*f.form), 1, 5000);
        f.key(stop);
        QVERIFY(!f.form->listening());
        QTest::qWait(1000);
        QCOMPARE(currentIndex(*f.form), 1);
    }
    // The button and the sheet's menu run the same command.
    f.form->action("Ecouter")->trigger();
    QVERIFY(f.form->listening());
    f.click(testing::centreOf(testing::parts(*f.form).Ecouter, f.form.get()));
    QVERIFY(!f.form->listening());
}

void TestListening::editingStops()
{
    Fixture f;
    showSheet(f, "| C . . . | D . . . | E . . . | F . . . |");
    // Clearing a cell, typing a measure, typing in the header: each stops first.
    f.key(Qt::Key_Space);
    QVERIFY(f.form->listening());
    f.key(Qt::Key_Delete);
    QVERIFY(!f.form->listening());

    f.key(Qt::Key_Space);
    QVERIFY(f.form->listening());
    f.key(Qt::Key_G);
    QVERIFY(!f.form->listening());
    QVERIFY(f.form->cellEditorOpen());
    f.key(Qt::Key_Escape);

    f.form->focusSheet();
    f.key(Qt::Key_Space);
    QVERIFY(f.form->listening());
    f.form->action("Annul")->trigger();
    QVERIFY(!f.form->listening());
}

void TestListening::silenceAndLeftOutCellsAreSaidOnce()
{
    Fixture f;
    showSheet(f, "| C . . . | D . . . |");
    auto& parts = testing::parts(*f.form);
    QImage dark(sheet::CellWidth, sheet::CellHeight, QImage::Format_RGB32);
    dark.fill(qRgb(9, 9, 9));
    f.form->history().putCell({3, 0}, dark, std::nullopt, QStringLiteral("image"));
    f.form->setCurrentCell({0, 0});
    f.key(Qt::Key_Space);
    QTRY_VERIFY(parts.EcouteNote->isVisible());
    QTRY_VERIFY(parts.EcouteNote->caption().contains(u8("Aucune sortie son")));
    QVERIFY(parts.EcouteNote->caption().contains(u8("1 mesure(s)")));
    f.key(Qt::Key_Space);
    QVERIFY(parts.EcouteNote->isHidden());
    // Again: the cells left out once more, the silence no more.
    f.form->setCurrentCell({0, 0});
    f.key(Qt::Key_Space);
    QVERIFY(parts.EcouteNote->isVisible());
    QTest::qWait(300);
    QVERIFY(!parts.EcouteNote->caption().contains(u8("Aucune sortie son")));
    QVERIFY(parts.EcouteNote->caption().contains(u8("1 mesure(s)")));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void TestListening::tempoFieldOrHeader()
{
    Fixture f;
    auto& parts = testing::parts(*f.form);
    chart::Sheet s = grid("| C . . . |");
    s.header.tempo = QStringLiteral("4/4 Swing 132");
    f.form->stampSheet(s, testing::blankSheet(), QStringLiteral("grille"), false);
    // The field, empty, shows the header's tempo and leaves it be.
    QCOMPARE(parts.TempoEcoute->placeholderText(), QStringLiteral("132"));
    QCOMPARE(f.form->listeningTempo(), 132);
    parts.TempoEcoute->setText(QStringLiteral("96"));
    QCOMPARE(f.form->listeningTempo(), 96);
    // Out of its bounds: the header's again.
    parts.TempoEcoute->setText(QStringLiteral("30"));
    QCOMPARE(f.form->listeningTempo(), 132);
    QVERIFY(!parts.TempoEcoute->hasAcceptableInput());
    // The header's tempo is not changed by it: the sheet saves what it says.
    QCOMPARE(f.form->document().sheet().header.tempo, std::optional<QString>(QStringLiteral("4/4 Swing 132")));
}

void TestListening::nothingToHear()
{
    Fixture f;
    f.form->focusSheet();
    f.key(Qt::Key_Space);
    QVERIFY(!f.form->listening());
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(u8("rien à écouter")));
}

void TestListening::exportWav()
{
    Fixture f;
    QTemporaryDir dir;
    showSheet(f, "| C . . . | D . . . |");
    f.dialogs.fileNames.push_back(dir.filePath(QStringLiteral("chanson")));
    f.form->action("ExportWav")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.messages.size() + f.dialogs.errors.size(), 1, 20000);
    if (!f.dialogs.errors.isEmpty() && f.dialogs.errors.first().contains(u8("banque de sons")))
        QSKIP("no General MIDI sound font installed");
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join(u'\n')));
    QCOMPARE(f.dialogs.saveSuffixes, QStringList{QStringLiteral("wav")});
    QFile wav(dir.filePath(QStringLiteral("chanson.wav")));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    const QByteArray head = wav.read(44);
    QCOMPARE(head.left(4), QByteArray("RIFF"));
    // The tempo of the field: three measures of 0.8 s, and the release.
    const double seconds = double(wav.size() - 44) / 4 / 44100;
    QVERIFY2(std::abs(seconds - 2.4) < 0.5, qPrintable(QString::number(seconds)));
    QVERIFY(f.dialogs.messages.first().contains(QStringLiteral("chanson.wav")));
}

QTEST_MAIN(TestListening)
#include "tst_listening.moc"
