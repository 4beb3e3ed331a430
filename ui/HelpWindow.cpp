#include "ui/HelpWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>

namespace ui {

namespace {

const char* const WindowName = "helpWindow";

// Room for the page's widest picture beside its margins, within the screen's free
// area; on a smaller screen the pictures shrink to the text's width.
constexpr int Width = 1280, Height = 860;

// The page in Qt's HTML viewer. It draws a picture at the picture's own size, wider
// than the text if need be, with a horizontal scroll bar, and shrinks one only
// when told a size, then without smoothing. Here a picture wider than the text is
// given smoothly shrunk to the text's width, again whenever that width changes.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QVariant read = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource)
            return read;
        QImage picture = read.value<QImage>();
        if (picture.isNull() && read.userType() == QMetaType::QByteArray)
            picture = QImage::fromData(read.toByteArray());
        if (picture.isNull())
            return read;
        pictures_.insert(name, picture);
        return fitted(picture, room(name));
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTextBrowser::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            refit();
    }

private:
    // The width the text of the picture `name`'s paragraph has: the page's width
    // less its margins and the paragraph's margins and indents. The widest
    // paragraph's when the picture is not placed yet.
    int room(const QUrl& name) const
    {
        const QTextDocument* doc = document();
        qreal widest = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat f = block.blockFormat();
            const qreal indent = f.indent() + (block.textList() ? block.textList()->format().indent() : 0);
            const qreal width = doc->textWidth() - 2 * doc->documentMargin() - f.leftMargin() - f.rightMargin()
                                - f.textIndent() - indent * doc->indentWidth();
            widest = std::max(widest, width);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat() && doc->baseUrl().resolved(QUrl(format.toImageFormat().name())) == name)
                    return std::max(1, int(width));
            }
        }
        return std::max(1, int(widest));
    }

    static QPixmap fitted(const QImage& picture, int room)
    {
        return QPixmap::fromImage(picture.width() <= room ? picture
                                                          : picture.scaledToWidth(room, Qt::SmoothTransformation));
    }

    // Each picture shown again at the width its paragraph now has.
    void refit()
    {
        QTextDocument* doc = document();
        bool changed = false;
        for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it) {
            const QPixmap picture = fitted(it.value(), room(it.key()));
            if (doc->resource(QTextDocument::ImageResource, it.key()).value<QPixmap>().size() == picture.size())
                continue;
            doc->addResource(QTextDocument::ImageResource, it.key(), picture);
            changed = true;
        }
        if (changed)
            doc->markContentsDirty(0, doc->characterCount());
    }

    QHash<QUrl, QImage> pictures_;   // as read, by address
};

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
    auto* window = new HelpBrowser(owner);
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
