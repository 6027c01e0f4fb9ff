#include "output/picture_file.h"

#include "base/paths.h"

#include <QDir>

namespace talvo {

QImage readPicture(const QString& path, QString* refusal)
{
    QImage image;
    QString why;
    try {
        image = QImage::fromData(readPlainFile(path, mostPictureBytes));
        if (image.isNull()) why = QDir::toNativeSeparators(path) + " holds no picture that can be read.";
    } catch (const FileRefused& refused) {
        // A picture not there leaves its place empty, as a layout without one does.
        if (!refused.missing()) why = refused.message();
    }
    if (refusal) *refusal = why.isEmpty() ? QString() : why + "  Its place is left empty.";
    return image;
}

}  // namespace talvo
