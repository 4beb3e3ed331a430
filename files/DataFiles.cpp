#include "files/DataFiles.h"

#include <QDir>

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

} // namespace files
