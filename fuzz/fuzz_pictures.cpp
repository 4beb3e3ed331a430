// libFuzzer target for the picture-loading path: whatever bytes a file holds, the
// reader either returns a sheet bitmap or refuses them with a message, and never
// reads or writes memory it does not own.
#include "files/Pictures.h"
#include "ui/Guard.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // A lower limit than Qt's 128 MB keeps each run short; the checks against it
    // are the same.
    QImageReader::setAllocationLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer file;
    file.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    file.open(QIODevice::ReadOnly);
    try {
        const QImage picture = files::readPicture(file, QStringLiteral("essai.bmp"));
        if (picture.isNull() || picture.format() != QImage::Format_RGB32)
            std::abort();   // a picture is always a sheet bitmap
    } catch (const ui::Error& e) {
        if (e.message().isEmpty())
            std::abort();   // a refusal always says why
    }
    return 0;
}
