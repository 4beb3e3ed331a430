/*
 * Holds the rules of the sheet's head: where the header strip lands, the line chooser's texts and
 * their line counts, title centring and its undoing, and bringing a picture to a given height.
 * heightForChoice goes through linesForChoice, which matches the text exactly against the eight
 * generated items.
 */
#include "sheet/Header.h"
#include "sheet/Geometry.h"

#include <QPainter>

#include <algorithm>

namespace sheet {

QRect stripDestination(int left)
{
    return QRect(left, StripTop, StripWidth - left, StripHeight);
}

QString choiceText(int lines)
{
    return lines == 1 ? QStringLiteral("1 ligne de mesures") : QStringLiteral("%1 lignes de mesures").arg(lines);
}

QStringList choiceItems()
{
    QStringList items;
    for (int n = 1; n <= 8; ++n)
        items << choiceText(n);
    return items;
}

std::optional<int> linesForChoice(const QString& text)
{
    for (int n = 1; n <= 8; ++n)
        if (text == choiceText(n))
            return n;
    return std::nullopt;
}

std::optional<int> heightForChoice(const QString& text)
{
    if (const std::optional<int> lines = linesForChoice(text))
        return heightForLines(*lines);
    return std::nullopt;
}

QString centredTitle(const QString& title)
{
    // Characters, not UTF-16 units: a letter outside the BMP is one character.
    const qsizetype n = title.toUcs4().size();
    if (n > 56)
        return title;
    // Example: a 3-character title gets 27 spaces on each side, 57 characters in all; a
    // 4-character one gets 26, 56 in all.
    const QString pad(static_cast<int>((57 - n) / 2), u' ');
    return pad + title + pad;
}

QString uncentredTitle(const QString& title)
{
    qsizetype lead = 0, trail = 0;
    while (lead < title.size() && title[lead] == u' ')
        ++lead;
    // Bounded by what the leading count left, so an all-space title counts its spaces only once.
    while (trail < title.size() - lead && title[title.size() - 1 - trail] == u' ')
        ++trail;
    // Widest strip first: returns the first core whose centring gives back the title exactly.
    for (qsizetype p = std::min(lead, trail); p > 0; --p) {
        const QString core = title.mid(p, title.size() - 2 * p);
        if (centredTitle(core) == title)
            return core;
    }
    return title;
}

bool sameHeader(const HeaderTexts& a, const HeaderTexts& b)
{
    return a.tempo == b.tempo && a.author == b.author && centredTitle(a.title) == centredTitle(b.title);
}

QImage withRows(const QImage& picture, int rows)
{
    QImage out(picture.width(), rows, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), picture.convertToFormat(QImage::Format_RGB32));
    return out;
}

} // namespace sheet
