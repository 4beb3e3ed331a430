// The help page, opened in the web browser.
#include "app/Form1.h"
#include "ui/Guard.h"

#include <QDir>
#include <QUrl>

void TForm1::bindHelpHandlers()
{
    Aid2->handlers().onClick = ui::handler(this, &TForm1::Aid2Click);
}

void TForm1::Aid2Click(QObject*)
{
    // One local-file URL: a folder with spaces reaches the browser whole, and no
    // shell sees the path.
    const QString page = QDir::fromNativeSeparators(StartDir) + QStringLiteral("/HTML/Harmobloc.html");
    if (!services().browser->open(QUrl::fromLocalFile(page)))
        throw ui::Error(QStringLiteral("Impossible d'ouvrir la page d'aide « %1 » : aucun navigateur web n'a pu "
                                       "être lancé")
                            .arg(QDir::toNativeSeparators(page)));
}
