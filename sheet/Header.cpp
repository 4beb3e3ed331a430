#include "sheet/Header.h"
#include "sheet/Geometry.h"

#include <QPainter>

namespace sheet {

QRect stripDestination(int left)
{
    return QRect(left, StripTop, StripWidth - left, StripHeight);
}

std::optional<int> heightForChoice(const QString& text)
{
    static const struct {
        const char16_t* text;
        int rows;
    } table[] = {
        {u"1 ligne de mesures", heightForLines(1)},  {u"2 lignes de mesures", heightForLines(2)},
        {u"3 lignes de mesures", heightForLines(3)}, {u"4 lignes de mesures", heightForLines(4)},
        {u"5 lignes de mesures", heightForLines(5)}, {u"6 lignes de mesures", heightForLines(6)},
        {u"7 lignes de mesures", heightForLines(7)}, {u"8 lignes de mesures", heightForLines(8)},
    };
    for (const auto& row : table)
        if (text == QStringView(row.text))
            return row.rows;
    return std::nullopt;
}

QString centredTitle(const QString& title)
{
    // Characters, not UTF-16 units: a letter outside the BMP is one character.
    const qsizetype n = title.toUcs4().size();
    if (n > 56)
        return title;
    const QString pad(static_cast<int>((57 - n) / 2), u' ');
    return pad + title + pad;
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
