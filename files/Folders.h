#pragma once
// Where the file dialogs open, and the one file a sheet may not be saved over.
#include <QString>
#include <QStringList>

namespace files {

// The folder a file dialog opens in: `lastUsed` (the folder of the last file
// chosen in this run) if it still exists, else the first of `usual` that exists;
// never one of `program`, the program's own folders. Empty when none fits.
QString dialogFolder(const QString& lastUsed, const QStringList& usual, const QStringList& program);

// The user's pictures, documents and home folders, in that order.
QStringList usualFolders();

// The program's own folders: `dataFolders` (beside the binary, where it was
// installed), and the working folder when it holds the blank sheet Grille.bmp.
QStringList programFolders(const QStringList& dataFolders);

// Whether `path` names a blank sheet that a new sheet may be read from: Grille.bmp
// in the working folder or in one of `dataFolders`.
bool isBlankSheet(const QString& path, const QStringList& dataFolders);
// Why a save to that file is refused.
QString blankSheetRefusal(const QString& path);

} // namespace files
