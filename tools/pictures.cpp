// Every built-in picture under the name it is stored by.
#include "tools/pictures.h"

namespace pictures {

QList<Asset> allAssets()
{
    QList<Asset> assets;
    for (int n = 1; n <= 7; ++n)
        assets.append({QStringLiteral("Img%1.png").arg(n), templatePicture(n)});
    for (const QString& name : signNames())
        assets.append({name + ".png", sign(name)});
    for (const QString& name : glyphNames())
        assets.append({name + ".png", glyph(name)});
    // The window shows the icon small; the desktop reads the large sizes from the
    // installed files.
    for (int size : iconSizes())
        assets.append({QStringLiteral("icon-%1.png").arg(size), icon(size), size <= 64});
    return assets;
}

}  // namespace pictures
