#pragma once
// The help page in a window of the program's own, for when no web browser can
// show it: Qt's HTML viewer with the page's pictures, each shrunk to the text's
// width where it is wider, and its links inside the page, closed with Escape (and
// kept for the next time). A window of the main window's, it goes with it.
#include <QString>

class QTextBrowser;
class QWidget;

namespace ui {

// Shows the local HTML page `path` in the help window of `owner`, made on first
// use and brought to the front after. Returns an empty text when the page is
// shown, or why it cannot be (in French).
QString showHelpWindow(QWidget* owner, const QString& path);

// The help window of `owner`, or none.
QTextBrowser* helpWindowOf(const QWidget* owner);

} // namespace ui
