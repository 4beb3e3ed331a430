#pragma once
// What main() sets up around the window, shared with the start-up benchmark so
// that it measures the same work.
#include <QStringList>

class QApplication;

namespace app {

// The application's name, its icon for every window, and Qt's own texts
// (standard buttons, dialogs) in French.
void setUpApplication(QApplication& application);

// Where the program's own files (Grille.bmp, HTML/) are looked for after the
// working folder, for a binary in `binaryDir`: beside it, then the installed data
// folder, found from the binary's folder and as the build was configured.
QStringList dataFolders(const QString& binaryDir);

} // namespace app
