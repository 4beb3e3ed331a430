#pragma once
// Message texts whose lines are indented with runs of tabs, shown by a message box
// that knows no tab stops of its own.
#include <QFontMetrics>
#include <QString>

namespace ui {

// The tab stop at which every tab-indented line of `text`, its tabs as leading
// indentation, fits within `width` pixels (at most 8, at least 1).
qreal fittingTabStop(const QString& text, const QFontMetrics& metrics, int width);

// `text` as rich text: one paragraph a line, without margins, each indented by
// its leading tabs times the fitting tab stop; other tabs become spaces.
QString indentedHtml(const QString& text, const QFontMetrics& metrics, int width);

} // namespace ui
