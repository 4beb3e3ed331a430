// Hostile files and broken surroundings: every load either succeeds or is refused
// with an error naming the file and the reason, leaving the window exactly as it
// was; failed saves keep what was on disk; a broken blank sheet is reported (a
// missing browser: tst_help).
#include "tests/support/Scripted.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

using testing::patched;
using testing::Fixture;
using testing::Snapshot;
using testing::encoded;
using testing::gridPicture;
using testing::WorkingFolder;
using testing::readFile;
using testing::writeFile;

namespace {


// Some work on the sheet that a refused file must not cost.
void work(Fixture& f)
{
    TForm1& w = *f.form;
    // The clicks sit at fixed window coordinates, and together with the two texts they change the
    // sheet. A refused load must then leave that changed state exactly as it was.
    f.click(QPoint(30, 280));   // template 1
    f.doubleClick(testing::parts(w).Ed1->geometry().center());
    f.doubleClick(QPoint(6 + 60, 307 + 60));
    testing::parts(w).Edit3->setText(QStringLiteral("Ma chanson"));
    testing::parts(w).Sup->setText(QStringLiteral("sus"));
}

QByteArray bmpHeader(qint32 width, qint32 height, quint16 bits, quint32 fileSize)
{
    // The 54 bytes are the 14-byte BMP file header followed by the 40-byte info header. Every
    // field not set below stays zero, so the compression field at offset 30 says uncompressed.
    QByteArray b(54, '\0');
    char* d = b.data();
    d[0] = 'B';
    d[1] = 'M';
    // The declared file size at offset 2 is whatever the caller passes, so rows can give 54 while
    // more bytes follow, and the header's claim then disagrees with the real length.
    qToLittleEndian<quint32>(fileSize, d + 2);
    // Pixel data is declared to start at 54, right after the headers, and offset 14 holds the info
    // header's own size, 40.
    qToLittleEndian<quint32>(54, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    // Offsets 18 and 22 take the signed width and height, 26 the plane count and 28 the bits per
    // pixel.
    qToLittleEndian<qint32>(width, d + 18);
    qToLittleEndian<qint32>(height, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(bits, d + 28);
    return b;
}

// Presses a button of the window with real input, so the handler runs as it does
// for a user: inside the error guard.
void press(Fixture& f, QWidget* button)
{
    // mapTo turns the button's centre into form coordinates, which f.click expects; calling the
    // handler directly would run it outside that guard.
    f.click(button->mapTo(f.form.get(), button->rect().center()));
}

// A small file system of its own: tmpfs, possible when the tests run as root.
class SmallDisk {
public:
    explicit SmallDisk(const QString& options)
    {
        // Without root, mount cannot succeed, so the constructor returns early and mounted() stays
        // false; SaveTrap reads that as a reason to skip.
        if (geteuid() != 0)
            return;
        // tmpfs is mounted over the QTemporaryDir's own folder, and options such as "size=4m" cap
        // its capacity. Only exit status 0 counts as mounted.
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {"-t", "tmpfs", "-o", options, "tmpfs", dir_.path()}) == 0;
    }
    ~SmallDisk()
    {
        // Unmounting happens in the destructor body, before dir_ is destroyed, so the temporary
        // folder is then removed from the underlying disk.
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    bool mounted() const { return mounted_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Where a save is sent to fail for one reason, with or without an earlier sheet of
// the same name in place. Root ignores permissions, so as root the protection
// comes from read-only mounts.
enum class Trap { ProtectedFile, ProtectedFolder, MissingFolder, FullDisk, NameTooLong, BusyFile };

class SaveTrap {
public:
    SaveTrap(Trap trap, bool oldFile)
    {
        // Read once, this decides between permission bits and read-only mounts for the protection
        // traps.
        const bool root = geteuid() == 0;
        folder = dir_.path();
        // A protected folder as root, and a full disk in any case, send the save to a fresh tmpfs.
        // The folder is that mount point, found as the parent of a path inside it.
        if (trap == Trap::ProtectedFolder && root) {
            disk_ = std::make_unique<SmallDisk>(QStringLiteral("size=4m"));
            folder = QFileInfo(disk_->path(QStringLiteral("x"))).path();
        } else if (trap == Trap::FullDisk) {
            disk_ = std::make_unique<SmallDisk>(QStringLiteral("size=1200k"));
            folder = QFileInfo(disk_->path(QStringLiteral("x"))).path();
        }
        // Only those two cases create disk_. If it could not be mounted, the trap is left unset
        // and skip_ says why.
        if (disk_ && !disk_->mounted()) {
            skip_ = QStringLiteral("a small file system can only be mounted when the tests run as root");
            return;
        }
        // The missing folder is a child of the temporary folder that is never created.
        if (trap == Trap::MissingFolder)
            folder += QStringLiteral("/absent");
        // The long name is 300 'g' characters plus ".bmp", beyond the 255-byte limit on a single
        // name in Linux file systems.
        target = folder + (trap == Trap::NameTooLong ? QStringLiteral("/") + QString(300, u'g') + QStringLiteral(".bmp")
                                                     : QStringLiteral("/grille.bmp"));
        // An earlier, smaller save (one line); on the full disk it fits, the whole sheet does not.
        if (oldFile) {
            // gridPicture(1025, 110) gives a sheet of full width but only one line. old keeps its
            // bytes so the test can check the file unchanged after the failed save.
            old = encoded(gridPicture(1025, 110), "bmp");
            // If the earlier file cannot be written, the trap is skipped rather than failed.
            if (!writeFile(target, old))
                skip_ = QStringLiteral("the earlier file could not be written");
        }
        // The 600 KiB filler "lest" is written after the earlier file. The earlier file is
        // therefore already on the 1200k disk, and the space left is what the whole sheet does not
        // fit in.
        if (trap == Trap::FullDisk)
            writeFile(disk_->path(QStringLiteral("lest")), QByteArray(600 * 1024, 'x'));
        switch (trap) {
        case Trap::ProtectedFile:
            // As root, permission bits are ignored, so the file is bind-mounted onto itself
            // read-only; otherwise owner read-only permission is enough.
            if (root)
                bindOnItself(QStringLiteral("ro"));
            else
                QFile::setPermissions(target, QFileDevice::ReadOwner);
            break;
        case Trap::ProtectedFolder:
            if (root) {
                // The earlier file was written before this remount, so it sits on a file system
                // that now refuses every write.
                if (QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", folder}) != 0)
                    skip_ = QStringLiteral("the small file system could not be made read-only");
            } else {
                // Without write permission on the folder, no new or temporary file can be created
                // there, while the earlier file stays readable. lockedFolder_ lets the destructor
                // give write permission back.
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                lockedFolder_ = folder;
            }
            break;
        case Trap::BusyFile:
            // A file that is a mount point cannot be replaced by another one.
            if (!root)
                skip_ = QStringLiteral("a file can only be made a mount point when the tests run as root");
            else
                bindOnItself(QStringLiteral("rw"));
            break;
        default:
            break;
        }
        // The listing is taken after every setup step, so after the failed save any leftover
        // temporary file would show up as an extra entry.
        entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    ~SaveTrap()
    {
        // The bind mount on the target comes off first. The members are destroyed afterwards in
        // reverse order of declaration, so disk_ unmounts before dir_ removes its folder.
        if (bound_)
            QProcess::execute(QStringLiteral("umount"), {target});
        // Restoring write permission lets the QTemporaryDir delete the folder's content.
        if (!lockedFolder_.isEmpty())
            QFile::setPermissions(lockedFolder_,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Empty when the trap is ready; otherwise the reason the test must be skipped.
    QString skipped() const { return skip_; }

    QString target, folder;
    QByteArray old;        // empty: no earlier file
    QStringList entries;   // the folder's content before the save

private:
    void bindOnItself(const QString& mode)
    {
        // Binding the file onto itself makes target a mount point. The read-only flag can only be
        // applied by a second remount.
        bound_ = QProcess::execute(QStringLiteral("mount"), {"--bind", target, target}) == 0;
        // If the remount fails, the comma expression unmounts the bind and yields false. bound_
        // then ends false, and the destructor does not unmount again.
        if (bound_ && mode == QStringLiteral("ro"))
            bound_ = QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro,bind", target, target}) == 0
                || (QProcess::execute(QStringLiteral("umount"), {target}), false);
        if (!bound_)
            skip_ = QStringLiteral("the file could not be bound onto itself");
    }

    QTemporaryDir dir_;
    std::unique_ptr<SmallDisk> disk_;
    QString skip_, lockedFolder_;
    bool bound_ = false;
};

} // namespace

// Registering Trap lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Trap)

class TestHostile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hostileLoads_data();
    void hostileLoads();
    void directoryAndUnreadableFile();
    void saveFailuresNameTheirReason_data();
    void saveFailuresNameTheirReason();
    void brokenBlankSheet_data();
    void brokenBlankSheet();
};

void TestHostile::hostileLoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("loadedSize");   // empty: must be refused
    QTest::addColumn<QString>("reason");     // a part of the error's reason

    // One valid full-size sheet, encoded as BMP, is the base that the truncated and patched rows
    // alter.
    const QImage sheet = gridPicture(1025, 684);
    const QByteArray bmp = encoded(sheet, "bmp");
    QByteArray noise(20000, '\0');
    // The fixed seed 7 makes the random row the same bytes on every run.
    QRandomGenerator rng(7);
    for (char& c : noise)
        c = char(rng.bounded(256));

    // Rows with an empty reason only check that the error names the file and carries some reason,
    // since "" is contained in any text.
    QTest::newRow("zero bytes") << "vide.bmp" << QByteArray() << QSize() << "le fichier est vide";
    QTest::newRow("cut in the header") << "entete.bmp" << bmp.left(30) << QSize() << "";
    QTest::newRow("cut in the pixels") << "pixels.bmp" << bmp.left(bmp.size() / 3) << QSize() << "";
    // The header's file size of 54 and the 1000 bytes of 0xFF that follow mean the header claims
    // far more pixels than the file holds.
    QTest::newRow("claims 60000 x 60000") << "geante.bmp"
                                          << bmpHeader(60000, 60000, 24, 54) + QByteArray(1000, '\xff') << QSize()
                                          << "";
    QTest::newRow("claims 8000 x 8000") << "enorme.bmp" << bmpHeader(8000, 8000, 24, 54) + QByteArray(1000, '\xff')
                                        << QSize() << "";
    QTest::newRow("claims 2147483647 x 2147483647")
        << "immense.bmp" << bmpHeader(2147483647, 2147483647, 24, 54) + QByteArray(1000, '\xff') << QSize()
        << "trop grande";
    // Offset 14 is the info header size, patched far beyond the 40 bytes the file has.
    QTest::newRow("info header of 0xFFFFFFF2 bytes")
        << "demesuree.bmp" << patched<quint32>(bmp, 14, 0xFFFFFFF2u) << QSize() << "trop grande";
    // Offset 26 is the plane count, which the BMP format fixes at 1.
    QTest::newRow("3 planes") << "plans.bmp" << patched<quint16>(bmp, 26, 3) << QSize() << "endommagé";
    // 8 bits run-length coded, 4 x 3: one row, then nothing where two more should be.
    QByteArray rle = bmpHeader(4, 3, 8, 0) + QByteArray(4 * 256, '\x40') + QByteArray::fromHex("04010000");
    // Compression 1 at offset 30 is 8-bit run-length coding. Offset 10 moves the pixels past the
    // 256 four-byte palette entries, 34 declares 4 bytes of image data and 2 the real total size.
    // The data 04 01 00 00 is a run of four pixels of colour 1 and an end of line.
    rle = patched<quint32>(rle, 30, 1);
    rle = patched<quint32>(rle, 10, 54 + 4 * 256);
    rle = patched<quint32>(rle, 34, 4);
    rle = patched<quint32>(rle, 2, quint32(rle.size()));
    QTest::newRow("run-length coded, cut after its first row") << "rle.bmp" << rle << QSize() << "endommagé";
    QTest::newRow("random bytes") << "hasard.bmp" << noise << QSize() << "";
    QTest::newRow("PNG") << "grille.png" << encoded(sheet, "png") << QSize(1025, 684) << "";
    QTest::newRow("JPEG") << "grille.jpg" << encoded(sheet, "jpeg") << QSize(1025, 684) << "";
    if (QImageReader::supportedImageFormats().contains("gif")) {
        // Qt reads GIF but does not write it: a 1 x 1 GIF spelt out.
        const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c0000000001"
                                                   "0001000002024401003b");
        QTest::newRow("GIF") << "point.gif" << gif << QSize(1, 684) << "";
    }
    // The narrow and the tall BMP must load at their own sizes, not at the sheet's 1025 x 684.
    QTest::newRow("BMP 1 pixel wide") << "fine.bmp" << encoded(gridPicture(1, 684), "bmp") << QSize(1, 684) << "";
    QTest::newRow("BMP 1025 x 5000") << "longue.bmp" << encoded(gridPicture(1025, 5000), "bmp") << QSize(1025, 5000)
                                     << "";
}

void TestHostile::hostileLoads()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, loadedSize);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The hostile bytes are written into a fresh folder, and the row fails if that write does not
    // succeed.
    QVERIFY(writeFile(path, bytes));

    Fixture f;
    work(f);
    const Snapshot before = Snapshot::of(*f.form);
    // answers and fileNames are queues the scripted dialogs take from in order. No declines saving
    // the changed sheet, and path becomes the file the open dialog returns.
    f.dialogs.answers.push_back(ui::Answer::No);   // the work on the sheet is not to be saved
    f.dialogs.fileNames.push_back(path);
    press(f, testing::parts(*f.form).SpeedButton1);
    // An empty QSize marks a row that must be refused.
    if (loadedSize.isEmpty()) {
        QCOMPARE(f.dialogs.errors.size(), 1);
        const QString error = f.dialogs.errors.first();
        // The path must appear with native separators, the form in which the error shows it.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        // The text after the closing » of the quoted path must exceed five characters, so an error
        // holding only the path fails.
        QVERIFY2(error.section(QStringLiteral("»"), 1).trimmed().size() > 5, qPrintable(error));   // a reason
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refused load must leave everything Snapshot records exactly as before.
        QVERIFY(Snapshot::of(*f.form) == before);
    } else {
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
        // On success the shown picture takes the file's size, and the title field is expected
        // hidden.
        QCOMPARE(testing::parts(*f.form).Vu->image().size(), loadedSize);
        QVERIFY(!testing::parts(*f.form).Edit3->isVisible());
    }
}

void TestHostile::directoryAndUnreadableFile()
{
    QTemporaryDir dir;
    Fixture f;
    work(f);
    const Snapshot before = Snapshot::of(*f.form);

    f.dialogs.answers.push_back(ui::Answer::No);
    // A folder given as the file to open must be refused with an error naming it.
    f.dialogs.fileNames.push_back(dir.path());
    press(f, testing::parts(*f.form).SpeedButton1);
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(QDir::toNativeSeparators(dir.path())));
    QVERIFY(Snapshot::of(*f.form) == before);

    // As root the missing read permission is ignored, so the second half could not fail the load
    // and is skipped.
    if (geteuid() == 0)
        QSKIP("running as root: a file without read permission can still be read");
    const QString locked = dir.filePath(QStringLiteral("fermee.bmp"));
    QVERIFY(writeFile(locked, encoded(gridPicture(1025, 684), "bmp")));
    // Only write permission is left, so the owner cannot read the file.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    f.dialogs.answers.push_back(ui::Answer::No);
    f.dialogs.fileNames.push_back(locked);
    press(f, testing::parts(*f.form).SpeedButton1);
    // errors accumulates across both presses in the same Fixture, so the second refusal is the
    // second entry.
    QCOMPARE(f.dialogs.errors.size(), 2);
    QVERIFY(f.dialogs.errors.last().contains(QDir::toNativeSeparators(locked)));
    QVERIFY(Snapshot::of(*f.form) == before);
}


void TestHostile::saveFailuresNameTheirReason_data()
{
    QTest::addColumn<Trap>("trap");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("reason");
    // Each row names the trap, whether an earlier file sits at the target, and the part of the
    // reason the error must carry.
    QTest::newRow("write-protected file") << Trap::ProtectedFile << true
                                          << "le fichier existant est protégé en écriture";
    QTest::newRow("read-only folder, earlier file") << Trap::ProtectedFolder << true << "est protégé en écriture";
    QTest::newRow("read-only folder, new file") << Trap::ProtectedFolder << false << "est protégé en écriture";
    QTest::newRow("missing folder") << Trap::MissingFolder << false << "n'existe pas";
    QTest::newRow("full disk") << Trap::FullDisk << true << "le disque n'a plus de place";
    QTest::newRow("name too long") << Trap::NameTooLong << false << "le fichier n'a pas pu être écrit";
    QTest::newRow("earlier file busy") << Trap::BusyFile << true << "le fichier existant n'a pas pu être remplacé";
}

void TestHostile::saveFailuresNameTheirReason()
{
    QFETCH(Trap, trap);
    QFETCH(bool, oldFile);
    QFETCH(QString, reason);
    // The trap is built before the Fixture and outlives it, so mounts and permissions are undone
    // only after the window is gone.
    const SaveTrap place(trap, oldFile);
    if (!place.skipped().isEmpty())
        QSKIP(qPrintable(place.skipped()));
    Fixture f;
    work(f);
    // The one queued answer is Yes, and the trap's target is the file name the save dialog
    // returns.
    f.dialogs.answers.push_back(ui::Answer::Yes);
    f.dialogs.fileNames.push_back(place.target);
    press(f, testing::parts(*f.form).Sav);
    // Exactly one error dialog must appear, naming both the target and the row's reason.
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors.first();
    QVERIFY2(error.contains(QDir::toNativeSeparators(place.target)) && error.contains(reason), qPrintable(error));
    // For a protected folder, the error must also name the folder between guillemets.
    if (trap == Trap::ProtectedFolder)
        QVERIFY2(error.contains(QStringLiteral("le dossier « %1 »").arg(place.folder)), qPrintable(error));
    // No other message may appear, and the form must hold no export image after the failure.
    QVERIFY(f.dialogs.messages.isEmpty());
    QVERIFY(!testing::parts(*f.form).ExportImage);
    // The earlier sheet is there byte for byte, or still nothing is; no half-written
    // temporary file is left beside it.
    if (oldFile)
        QCOMPARE(readFile(place.target), place.old);
    else
        QVERIFY(!QFileInfo::exists(place.target));
    // A missing folder has no listing to compare. For the other traps, the listing taken at setup
    // must be unchanged.
    if (trap != Trap::MissingFolder)
        QCOMPARE(QDir(place.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), place.entries);
}

void TestHostile::brokenBlankSheet_data()
{
    QTest::addColumn<QByteArray>("grille");   // empty name: no file at all
    QTest::addColumn<bool>("present");
    QTest::addColumn<QSize>("sheetSize");     // empty: refused, the old sheet stays
    // The first two rows differ only in present: no file at all, versus a file of zero bytes.
    QTest::newRow("missing") << QByteArray() << false << QSize();
    QTest::newRow("empty") << QByteArray() << true << QSize();
    // Another width, or PNG bytes under the .bmp name, are still accepted, and the sheet takes the
    // picture's size.
    QTest::newRow("another width") << encoded(gridPicture(800, 684), "bmp") << true << QSize(800, 684);
    QTest::newRow("another format") << encoded(gridPicture(1025, 684), "png") << true << QSize(1025, 684);
    // 5000 copies of one byte cannot decode as an image and must be refused.
    QTest::newRow("random bytes") << QByteArray(5000, '\x5a') << true << QSize();
}

void TestHostile::brokenBlankSheet()
{
    QFETCH(QByteArray, grille);
    QFETCH(bool, present);
    QFETCH(QSize, sheetSize);
    QTemporaryDir dir;
    // WorkingFolder makes dir the current folder, so the relative Grille.bmp written next lands
    // there.
    const WorkingFolder here(dir.path());
    if (present)
        QVERIFY(writeFile(QStringLiteral("Grille.bmp"), grille));
    {
        // The Fixture lives in an inner block so it is destroyed while the working folder is still
        // current.
        Fixture f;
        work(f);
        // copy() keeps the sheet as it was after work, independent of later changes to the view's
        // image.
        const QImage sheet = testing::parts(*f.form).Vu->image().copy();
        f.click(QPoint(160, 285));   // template 2, to see the composer reset
        f.dialogs.answers.push_back(ui::Answer::No);
        press(f, testing::parts(*f.form).Nouv);
        // Whether the blank sheet loads or not, the composer is reset: Ed2G is disabled and Ed1
        // shows "Accord" again.
        QVERIFY(!testing::parts(*f.form).Ed2G->isEnabled());
        QCOMPARE(testing::parts(*f.form).Ed1->caption(), QStringLiteral("Accord"));
        // When the blank sheet is refused, the error names Grille.bmp, and both the picture and
        // the title keep the work done before.
        if (sheetSize.isEmpty()) {
            QCOMPARE(f.dialogs.errors.size(), 1);
            QVERIFY2(f.dialogs.errors.first().contains(QStringLiteral("Grille.bmp")), qPrintable(f.dialogs.errors.first()));
            QCOMPARE(testing::parts(*f.form).Vu->image(), sheet);
            QCOMPARE(testing::parts(*f.form).Edit3->text(), QStringLiteral("Ma chanson"));
        } else {
            QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
            QCOMPARE(testing::parts(*f.form).Vu->image().size(), sheetSize);
        }
    }
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
