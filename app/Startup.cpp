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
    // Start-up touches some 30 MB for the first time (the window's backing store,
    // the sheet, Qt's, fontconfig's and the fonts' data), in about 3000 page faults
    // of 4 KB, which cost some 15 µs each on a virtual machine: a good third of the
    // start. Taken from the heap, whose next 32 MB the kernel may back with 2 MB
    // pages, they take a few hundred. Large blocks then come from the heap too, not
    // from a mapping of their own, and the heap grows 32 MB at a time.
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
    // Advice only: where the kernel gives no large pages, nothing changes.
    if (start < end)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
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
