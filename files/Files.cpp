#include "files/Files.h"
#include "sheet/Geometry.h"

#include <QPainter>
#include <cmath>

namespace files {

QString saveQuestion()
{
    const QString indent(33, u'\t');
    return QStringLiteral("ATTENTION! Si vous désirez continuer cette grille,\n") + indent
        + QStringLiteral("Choisissez l'Option '8 Lignes' afin de pouvoir la,\n") + indent
        + QStringLiteral("recharger et la continuer,\n\nCliquez NON pour annuler\n\n") + indent
        + QStringLiteral("OUI pour Sauver.");
}

QString printQuestion()
{
    const QString indent(3, u'\t');
    return QStringLiteral("Voulez-vous Imprimer la Grille,\n") + indent
        + QStringLiteral("Façon: Paysage ou Portrait ?\n\n") + indent + QStringLiteral("OUI pour Paysage\n") + indent
        + QStringLiteral("NON pour Portrait\n") + indent + QStringLiteral("ANNULER pour annuler cette opération.");
}

QString savedMessage(const QString& fileName)
{
    return QStringLiteral(" La Grille a été Enregistrée sous: ") + fileName;
}

QString printedMessage()
{
    return QStringLiteral(" La Grille a bien été Imprimée!");
}

QImage exportPicture(const QImage& sheetImage, int rows)
{
    const QSize full(sheet::Width, sheet::Height);
    // A picture of its own, at the program's resolution whatever the sheet was read
    // with, so that saved files do not depend on where the sheet came from.
    QImage picture(sheet::Width, rows, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QImage drawn = sheetImage.convertToFormat(QImage::Format_RGB32);
    if (drawn.size() != full) {
        // Enlarge by repeating pixels, then shrink by AND-merging them, so that the
        // grid's one-pixel lines survive in either direction.
        const QSize atLeast = drawn.size().expandedTo(full);
        if (atLeast != drawn.size())
            drawn = drawn.scaled(atLeast, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        drawn = sheet::andShrink(drawn, full);
    }
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), drawn);
    return picture;
}

long long truncatedProduct(int value, double factor)
{
    // factor = mantissa * 2^exponent with an integer mantissa of 53 bits: the
    // product of two integers is exact in 128 bits, and the shift truncates.
    int exponent = 0;
    const double fraction = std::frexp(factor, &exponent);
    const auto mantissa = static_cast<long long>(std::ldexp(fraction, 53));
    exponent -= 53;
    const bool negative = (value < 0) != (mantissa < 0);
    unsigned __int128 product = static_cast<unsigned __int128>(std::llabs(value))
        * static_cast<unsigned __int128>(std::llabs(mantissa));
    if (exponent < 0)
        product = exponent <= -127 ? 0 : product >> -exponent;
    else
        product <<= exponent;
    const auto magnitude = static_cast<long long>(product);
    return negative ? -magnitude : magnitude;
}

QSize portraitPage(const QSize& page)
{
    return page.width() > page.height() ? page.transposed() : page;
}

QRect printRectangle(const QSize& page, ui::Orientation orientation)
{
    const QSize portrait = portraitPage(page);
    const int pw = portrait.width(), ph = portrait.height();
    int left, top, right, bottom;
    if (orientation == ui::Orientation::Landscape) {
        left = 100;
        top = 200;
        right = static_cast<int>(truncatedProduct(pw, 1.4) - 100);
        bottom = static_cast<int>(truncatedProduct(ph, 0.75) - 200);
    } else {
        left = 100;
        top = 300;
        right = pw - 100;
        bottom = static_cast<int>(truncatedProduct(ph, 0.75) - 300);
    }
    return QRect(left, top, right - left, bottom - top);
}

} // namespace files
