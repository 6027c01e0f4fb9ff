// A picture that a page or a layout shows from a file: a company's logo, a layout's image.
#pragma once

#include <QImage>
#include <QString>

namespace talvo {

/// As large as a picture on a page may be.
inline constexpr qint64 mostPictureBytes = qint64(32) << 20;

/// The picture in the plain file at `path`; a null image where there is none, the file is no plain file (a pipe, a
/// device or a folder, also through a link), it is larger than `mostPictureBytes` or it holds no picture. A missing
/// picture leaves its place empty without a word; for one that lies there and cannot be read, `refusal` gets the
/// words that say what lies at the name and that its place is left empty, which the page shows there instead.
QImage readPicture(const QString& path, QString* refusal = nullptr);

}  // namespace talvo
