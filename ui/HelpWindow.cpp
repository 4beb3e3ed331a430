#include "ui/HelpWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace ui {

namespace {

const char* const WindowName = "helpWindow";

// Room for the page's widest picture, within the screen's free area.
constexpr int Width = 1120, Height = 860;

// Why the page cannot be read, or an empty text.
QString unreadable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("le fichier n'existe pas");
    if (info.isDir())
        return QStringLiteral("c'est un dossier");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("le fichier ne peut pas être lu");
    if (file.size() == 0)
        return QStringLiteral("le fichier est vide");
    return QString();
}

QTextBrowser* makeWindow(QWidget* owner)
{
    auto* window = new QTextBrowser(owner);
    window->setObjectName(QLatin1String(WindowName));
    window->setWindowFlag(Qt::Window);
    // Links inside the page move in the page; a link out of it goes to the desktop.
    window->setOpenExternalLinks(true);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    close->setContext(Qt::WindowShortcut);
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
    QObject::connect(window, &QTextBrowser::sourceChanged, window, [window] {
        const QString title = window->documentTitle();
        window->setWindowTitle(title.isEmpty() ? QStringLiteral("Harmobloc - Aide") : title);
    });
    const QRect area = owner->screen()->availableGeometry();
    const QSize size(std::min(Width, area.width() * 9 / 10), std::min(Height, area.height() * 9 / 10));
    window->resize(size);
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    return window;
}

} // namespace

QTextBrowser* helpWindowOf(const QWidget* owner)
{
    return owner->findChild<QTextBrowser*>(QLatin1String(WindowName), Qt::FindDirectChildrenOnly);
}

QString showHelpWindow(QWidget* owner, const QString& path)
{
    if (const QString reason = unreadable(path); !reason.isEmpty())
        return reason;
    QTextBrowser* window = helpWindowOf(owner);
    if (!window)
        window = makeWindow(owner);
    window->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    if (window->document()->isEmpty()) {
        window->hide();
        return QStringLiteral("la page ne peut pas être affichée");
    }
    window->show();
    window->raise();
    window->activateWindow();
    return QString();
}

} // namespace ui
