#include "files/DataFiles.h"
#include "files/Pictures.h"
#include "sheet/Geometry.h"
#include "sheet/Header.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFileInfo>

namespace files {

Located locate(const QString& relativePath, const QString& firstFolder, const QStringList& dataFolders,
               const std::function<bool(const QString& path)>& exists)
{
    Located result;
    QStringList seen;
    const QString first = firstFolder.isEmpty() ? QStringLiteral(".") : firstFolder;
    for (const QString& folder : QStringList{first} + dataFolders) {
        if (folder.isEmpty())
            continue;
        const QString clean = QDir::cleanPath(folder);
        if (seen.contains(clean))
            continue;
        seen << clean;
        const QString candidate = QDir::cleanPath(clean + QLatin1Char('/') + relativePath);
        result.candidates << candidate;
        if (result.path.isEmpty() && exists(candidate))
            result.path = candidate;
    }
    return result;
}

QString otherPlacesLookedAt(const Located& located)
{
    QStringList others;
    for (qsizetype i = 1; i < located.candidates.size(); ++i)
        others << QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(located.candidates[i]));
    if (others.isEmpty())
        return {};
    return QStringLiteral(" ; cherché aussi, sans succès : ") + others.join(QStringLiteral(", "));
}

QImage readBlankSheet(const QStringList& dataFolders)
{
    // The working folder of the moment comes first, then the program's own
    // folders. When it cannot be read, the error leaves the old sheet, fields and
    // signs as they are.
    const Located blank = locate(QStringLiteral("Grille.bmp"), QDir::currentPath(), dataFolders,
                                 [](const QString& path) { return QFileInfo(path).isFile(); });
    QImage picture;
    try {
        picture = readPicture(blank.path.isEmpty() ? blank.candidates.first() : blank.path);
    } catch (const ui::Error& error) {
        if (!blank.path.isEmpty())
            throw;
        // Found nowhere: why the working folder's copy failed, and where else it was looked for.
        throw ui::Error(error.message() + otherPlacesLookedAt(blank));
    }
    return sheet::withRows(picture, sheet::Height);
}

} // namespace files
