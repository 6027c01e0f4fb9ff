#include "output/picture_file.h"

#include "base/paths.h"

namespace talvo {

QImage readPicture(const QString& path)
{
    const std::optional<QByteArray> bytes = readSmallFile(path, qint64(32) << 20);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

}  // namespace talvo
