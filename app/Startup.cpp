#include "app/Startup.h"
#include "render/BuiltInPictures.h"
#include "generated/Install.h"
#include "ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

namespace app {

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
        icon.addPixmap(QPixmap::fromImage(render::builtInPicture(QStringLiteral("icon-%1").arg(size))));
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
