// Draws the program's pictures into <outdir>/pictures/ and writes
// <outdir>/pictures.qrc listing them under the resource prefix /pictures; and
// the blank sheet that lies beside the program, <outdir>/Grille.bmp.
// Runs during the build, so it needs neither a display nor a QGuiApplication.

#include "tools/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <exception>

namespace {

QByteArray encode(const pictures::Asset& asset)
{
    const QByteArray format = asset.fileName.endsWith(".bmp") ? "BMP" : "PNG";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (asset.image.isNull() || !asset.image.save(&buffer, format.constData()))
        return {};
    return bytes;
}

// Writes only when the content changed, so an unchanged picture keeps its
// time stamp and does not make anything downstream look out of date.
bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

int run(const QString& outDir)
{
    const QDir root(outDir);
    if (!root.mkpath("pictures")) {
        std::fprintf(stderr, "gen_assets: cannot create %s/pictures\n", qPrintable(outDir));
        return 1;
    }

    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
    for (const pictures::Asset& asset : pictures::allAssets()) {
        const QByteArray bytes = encode(asset);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "gen_assets: cannot encode %s\n", qPrintable(asset.fileName));
            return 1;
        }
        const QString path = root.filePath("pictures/" + asset.fileName);
        if (!writeIfChanged(path, bytes)) {
            std::fprintf(stderr, "gen_assets: cannot write %s\n", qPrintable(path));
            return 1;
        }
        qrc += "  <file alias=\"" + asset.fileName.toUtf8() + "\">pictures/" + asset.fileName.toUtf8()
               + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";

    const QByteArray sheet = encode({QStringLiteral("Grille.bmp"), pictures::blankSheet()});
    if (sheet.isEmpty() || !writeIfChanged(root.filePath("Grille.bmp"), sheet)) {
        std::fprintf(stderr, "gen_assets: cannot write %s/Grille.bmp\n", qPrintable(outDir));
        return 1;
    }

    const QString qrcPath = root.filePath("pictures.qrc");
    if (!writeIfChanged(qrcPath, qrc)) {
        std::fprintf(stderr, "gen_assets: cannot write %s\n", qPrintable(qrcPath));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_assets <outdir>\n");
        return 2;
    }
    try {
        return run(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gen_assets: %s\n", error.what());
        return 1;
    }
}
