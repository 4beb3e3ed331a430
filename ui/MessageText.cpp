/*
 * fittingTabStop finds the widest tab stop, up to 8 pixels, at which tab-indented lines still fit.
 * indentedHtml turns each line's leading tabs into a left margin of that many stops.
 */
#include "ui/MessageText.h"

#include <QStringList>

#include <algorithm>

namespace ui {

namespace {

qsizetype leadingTabs(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n] == u'\t')
        ++n;
    return n;
}

} // namespace

qreal fittingTabStop(const QString& text, const QFontMetrics& metrics, int width)
{
    qreal stop = 8;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype tabs = line.count(u'\t');
        if (tabs > 0)
            stop = std::min(stop, qreal(width - metrics.horizontalAdvance(QString(line).remove(u'\t'))) / qreal(tabs));
    }
    // A line wider than `width` on its own gives a negative stop, which is raised to 1 here.
    return std::max<qreal>(stop, 1);
}

QString indentedHtml(const QString& text, const QFontMetrics& metrics, int width)
{
    const qreal stop = fittingTabStop(text, metrics, width);
    QString html;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype tabs = leadingTabs(line);
        QString rest = line.mid(tabs);
        rest.replace(u'\t', u' ');
        html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:0px; margin-left:%1px; white-space:pre;\">%2</p>")
                    .arg(qRound(qreal(tabs) * stop))
                    .arg(rest.isEmpty() ? QStringLiteral("&nbsp;") : rest.toHtmlEscaped());
    }
    return html;
}

} // namespace ui
