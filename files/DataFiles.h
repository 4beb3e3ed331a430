#pragma once
// Where the program's own files (the blank sheet, the help pages) are found: the
// working folder first, so that a folder holding its own copy keeps it, then the
// folders the program was installed with.
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace files {

struct Located {
    QString path;             // the first candidate that exists; empty when none does
    QStringList candidates;   // every place looked at, in order
};

// `relativePath` looked for in `firstFolder`, then in each of `dataFolders`, in
// order; a folder met twice (after cleaning its path) is looked at once, empty
// data folders never (an empty first folder is the current one), so there is at
// least one candidate. `exists` tells whether a path is there.
Located locate(const QString& relativePath, const QString& firstFolder, const QStringList& dataFolders,
               const std::function<bool(const QString& path)>& exists);

// What follows the message of a file that exists nowhere, read from its first
// candidate: the other places looked at, in French; empty when there were none.
QString otherPlacesLookedAt(const Located& located);

// The blank sheet a new one starts from, "Grille.bmp" from the working folder or
// else `dataFolders`, brought to the sheet's 684 rows. When it cannot be read the
// error says why, and where else it was looked for when it was found nowhere.
QImage readBlankSheet(const QStringList& dataFolders);

} // namespace files
