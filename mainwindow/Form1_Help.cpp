// The help page: in the system's web browser, or else in a window of the program's
// own, or else a message that says why neither could show it.
#include "mainwindow/Form1.h"
#include "files/DataFiles.h"
#include "files/Files.h"
#include "ui/Guard.h"
#include "ui/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

void TForm1::Aid2Click(QObject*)
{
    // The folder the program was started from comes first, then the program's own
    // folders. Found nowhere, the page is asked for in the first one, and what
    // shows it says it is missing.
    const files::Located found = files::locate(QStringLiteral("HTML/Harmobloc.html"),
                                               QDir::fromNativeSeparators(StartDir), services().dataFolders,
                                               [](const QString& path) { return QFileInfo::exists(path); });
    const QString page = found.path.isEmpty() ? found.candidates.first() : found.path;
    // One local-file URL: a folder with spaces reaches the browser whole, and no
    // shell sees the path. The browser's failure is told when it comes, maybe
    // after this handler, maybe once the window is gone.
    QPointer<TForm1> self(this);
    services().browser->open(QUrl::fromLocalFile(page), [self, page](const QString& browserFailed) {
        if (!self)
            return;
        ui::guarded(self.data(), [&] {
            const QString windowFailed = ui::showHelpWindow(self.data(), page);
            if (!windowFailed.isEmpty())
                throw ui::Error(files::helpUnavailableMessage(QDir::toNativeSeparators(page), browserFailed,
                                                              windowFailed));
        });
    });
}
