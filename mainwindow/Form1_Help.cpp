// The help page, opened in the web browser.
#include "mainwindow/Form1.h"
#include "files/DataFiles.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

void TForm1::bindHelpHandlers()
{
    Aid2->handlers().onClick = ui::handler(this, &TForm1::Aid2Click);
}

void TForm1::Aid2Click(QObject*)
{
    // The folder the program was started from comes first, then the program's own
    // folders. Found nowhere, the page is asked for in the first one, and the
    // browser says it is missing.
    const files::Located found = files::locate(QStringLiteral("HTML/Harmobloc.html"),
                                               QDir::fromNativeSeparators(StartDir), services().dataFolders,
                                               [](const QString& path) { return QFileInfo::exists(path); });
    const QString page = found.path.isEmpty() ? found.candidates.first() : found.path;
    // One local-file URL: a folder with spaces reaches the browser whole, and no
    // shell sees the path.
    if (!services().browser->open(QUrl::fromLocalFile(page)))
        throw ui::Error(QStringLiteral("Impossible d'ouvrir la page d'aide « %1 » : aucun navigateur web n'a pu "
                                       "être lancé")
                            .arg(QDir::toNativeSeparators(page)));
}
