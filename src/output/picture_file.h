// A picture that a page or a layout shows from a file: a company's logo, a layout's image.
#pragma once

#include <QImage>
#include <QString>

namespace talvo {

class ProgramChoices;

/// As large as a picture on a page may be.
inline constexpr qint64 mostPictureBytes = qint64(32) << 20;

/// The picture in the plain file at `path`; a null image where there is none, the file is no plain file (a pipe, a
/// device or a folder, also through a link), it is larger than `mostPictureBytes` or it holds no picture. A missing
/// picture leaves its place empty without a word; for one that lies there and cannot be read, `refusal` gets the
/// words that say what lies at the name and that its place is left empty, which the page shows there instead.
QImage readPicture(const QString& path, QString* refusal = nullptr);

/// What the user agreed to, on this workstation, as the logo of the statements (`ProgramChoices`).
inline constexpr char agreedLogo[] = "ReportPicture";

/// The picture at `path` that a page lying in `pagesFolder` names, as `readPicture` reads it. Such pages lie in the
/// books, which whoever shares them may write, and their logo is a setting of the books: a picture is read only where
/// it lies in that folder or one below it (never through a link that leads out of it), or where it is the logo that
/// this user chose on this workstation. Any other is left out, and `refusal` says why and how to choose it.
QImage readPageFolderPicture(const QString& path, const QString& pagesFolder, const ProgramChoices& choices,
                             QString* refusal);

/// Whether the picture at `path` is left out of the pages of `pagesFolder` now, and shown once this user chooses it as
/// the logo on this workstation: it lies outside that folder, or is reached through a link that leads out of it.
bool showsOnceChosen(const QString& path, const QString& pagesFolder, const ProgramChoices& choices);

}  // namespace talvo
