// A picture that a page or a layout shows from a file: a company's logo, a layout's image.
#pragma once

#include <QImage>
#include <QString>

namespace talvo {

/// The picture in the plain file at `path`; a null image where there is none, the file is no plain file (a pipe, a
/// device or a folder, also through a link) or it is larger than a picture on a page may be. A missing picture
/// leaves its place empty, and so does one that cannot be read.
QImage readPicture(const QString& path);

}  // namespace talvo
