/*
 * Chooses the folder a file dialog opens in and recognises the program's blank sheet, so that a
 * save over it can be refused. dialogFolder tries the last folder used, then each folder from
 * usualFolders, and skips any folder that matches one from programFolders. samePath compares two
 * paths through their real targets when both exist, and by cleaned absolute paths otherwise.
 * isBlankSheet checks the file name first, then compares the path with Grille.bmp in the working
 * folder and in each data folder.
 */
#include "files/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace files {

namespace {

const QString BlankSheet = QStringLiteral("Grille.bmp");

// The same file or folder, through symbolic links where it exists.
bool samePath(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so two missing paths would
    // compare equal. That is why the canonical form is used only when both paths exist.
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool isFolder(const QString& path)
{
    // An empty path counts as no folder, so an empty lastUsed falls through to the usual folders.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString dialogFolder(const QString& lastUsed, const QStringList& usual, const QStringList& program)
{
    // A folder fits when it exists and is none of the program's own folders.
    auto fits = [&](const QString& folder) {
        if (!isFolder(folder))
            return false;
        for (const QString& own : program)
            if (samePath(folder, own))
                return false;
        return true;
    };
    if (fits(lastUsed))
        return lastUsed;
    for (const QString& folder : usual)
        if (fits(folder))
            return folder;
    return QString();
}

QStringList usualFolders()
{
    QStringList folders;
    for (const auto location :
         {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // Where a desktop has no pictures folder, Qt answers with the home folder.
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList programFolders(const QStringList& dataFolders)
{
    QStringList folders = dataFolders;
    // The working folder counts as a program folder only when it holds the blank sheet.
    if (QFileInfo::exists(QDir::current().filePath(BlankSheet)))
        folders << QDir::currentPath();
    return folders;
}

bool isBlankSheet(const QString& path, const QStringList& dataFolders)
{
    // The name test comes first and is case-sensitive: any other name is never the blank sheet,
    // whatever its folder.
    if (QFileInfo(path).fileName() != BlankSheet)
        return false;
    // The working folder is checked first, then each data folder. Empty entries are skipped
    // because QDir with an empty path means the working folder, which is already checked.
    for (const QString& folder : QStringList{QDir::currentPath()} + dataFolders)
        if (!folder.isEmpty() && samePath(path, QDir(folder).filePath(BlankSheet)))
            return true;
    return false;
}

QString blankSheetRefusal(const QString& path)
{
    return QStringLiteral("Impossible d'enregistrer sous « %1 » : c'est la grille vierge du programme, lue à "
                          "chaque nouvelle grille. Choisissez un autre nom ou un autre dossier")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace files
