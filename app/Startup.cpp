#include "app/Startup.h"
#include "app/BuiltInPictures.h"
#include "generated/Install.h"
#include "ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace app {

void prepareMemory()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Start-up touches memory for the first time in some 3000 page faults of 4 KB
    // (the window's 6 MB backing store, the 2.8 MB sheet, Qt's and the fonts'
    // data), which cost some 15 µs each on a virtual machine: a good part of the
    // start. Here glibc takes blocks up to 32 MB from the heap rather than from a
    // mapping of their own, grows the heap 32 MB at a time, and the kernel is asked
    // to back that stretch with 2 MB pages: the whole run then takes about 1600
    // page faults, most of them the libraries' own.
    constexpr std::size_t reserve = std::size_t(32) << 20;
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    mallopt(M_MMAP_THRESHOLD, int(reserve));
    mallopt(M_TOP_PAD, int(reserve));
    // Grows the heap by the reserve now; volatile, or the compiler drops the pair.
    void* volatile block = std::malloc(hugePage);
    const auto first = reinterpret_cast<std::uintptr_t>(static_cast<void*>(block));
    std::free(block);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only where the block came from the top of the heap, as glibc's own allocator
    // gives it (a sanitizer's allocator does not): the advice then covers the heap
    // and nothing else.
    if (first == 0 || first >= end || end - first > reserve + hugePage)
        return;
    const std::uintptr_t start = (first + hugePage - 1) & ~(hugePage - 1);
    if (start >= end)
        return;
    // Advice only: where the kernel gives no large pages, nothing changes.
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    // The stretch below the first large page (under 2 MB) is taken and kept,
    // never touched beyond its first bytes, so that what start-up allocates next
    // lands in large pages.
    [[maybe_unused]] static void* volatile kept = nullptr;
    if (start > first)
        kept = std::malloc(start - first);
#endif
}

void setUpApplication(QApplication& application)
{
    QApplication::setApplicationName(ui::applicationTitle());
    // Lets the desktop match the windows with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(HARMOBLOC_APP_ID));
    // Window decorations and task switchers show the icon small; the desktop's
    // menu reads the installed one. Decoding the large sizes here would only slow
    // the start.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(builtInPicture(QStringLiteral("icon-%1").arg(size))));
    QApplication::setWindowIcon(icon);

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* qtFrench = new QTranslator(&application);
    if (qtFrench->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtFrench);
}

QStringList dataFolders(const QString& binaryDir)
{
    return {binaryDir, QDir(binaryDir).filePath(QStringLiteral(HARMOBLOC_DATA_DIR_FROM_BINARY)),
            QStringLiteral(HARMOBLOC_INSTALLED_DATA_DIR)};
}

} // namespace app
