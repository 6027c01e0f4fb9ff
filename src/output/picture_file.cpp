/*
 * Reads picture files for pages and turns a failure into a null image with optional words for the
 * reader. `readPicture` takes a path as it stands; `readPageFolderPicture` first holds it against
 * the folder of the pages and the choice kept in `choices`, and `showsOnceChosen` asks both in
 * turn. An empty refusal beside a null image means that no picture was there, and
 * `showsOnceChosen` relies on that difference.
 */
#include "output/picture_file.h"

#include "base/paths.h"
#include "outside/books_programs.h"
#include "xbase/file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace talvo {
namespace {

QImage leftOut(const QString& why, QString* refusal)
{
    if (refusal) *refusal = why + "  Its place is left empty.";
    return {};
}

}  // namespace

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

QImage readPageFolderPicture(const QString& path, const QString& pagesFolder, const ProgramChoices& choices,
                             QString* refusal)
{
    if (refusal) refusal->clear();
    const QFileInfo at(path);
    // `exists` follows links, so a link whose target is gone needs the second test: it goes on to
    // the folder check instead of passing as missing.
    if (!at.exists() && !at.isSymLink()) return {};  // Not there: the place stays empty, as for any other.
    const QString resolved = at.canonicalFilePath();
    // An unresolved path is empty and must not match a choice that is empty as well.
    if (!resolved.isEmpty() && resolved == choices.agreed(agreedLogo)) return readPicture(resolved, refusal);
    const QString shown = QDir::toNativeSeparators(path);
    try {
        const HeldFolder books = HeldFolder::reached(pagesFolder);
        const HeldFolder folder = HeldFolder::reached(at.absolutePath());
        const std::vector<FileIdentity> above = folder.lineage();
        // Folders are compared by identity rather than by the text of their paths, which can
        // differ for one folder.
        if (std::find(above.begin(), above.end(), books.identity()) == above.end())
            return leftOut(
                QString("The picture %1 lies outside the folder of the books, whose settings name it, and is shown "
                        "only once you choose it as the logo in File, Setup Options, Operating Statement Setup on this "
                        "workstation.")
                    .arg(shown),
                refusal);
        const std::optional<File> file = folder.openWithin(at.fileName());
        if (!file) return {};
        const Offset size = file->version().size;
        // Checked before the buffer is allocated, which thus never exceeds 33,554,432 bytes.
        if (size > mostPictureBytes)
            return leftOut(QString("The picture %1 is larger than %2 bytes.").arg(shown).arg(mostPictureBytes),
                           refusal);
        QByteArray bytes(static_cast<qsizetype>(size), '\0');
        file->read(0, {bytes.data(), static_cast<size_t>(size)});
        QImage image = QImage::fromData(bytes);
        if (image.isNull()) return leftOut(shown + " holds no picture that can be read.", refusal);
        return image;
    } catch (const Error& failure) {
        return leftOut(failure.message(), refusal);
    }
}

bool showsOnceChosen(const QString& path, const QString& pagesFolder, const ProgramChoices& choices)
{
    QString refusal;
    // A picture that shows already, or is missing without words, has nothing to gain from a
    // choice. One refused for its size gets past here but fails in `readPicture` below, which has
    // the same limit.
    if (!readPageFolderPicture(path, pagesFolder, choices, &refusal).isNull() || refusal.isEmpty()) return false;
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return !resolved.isEmpty() && !readPicture(resolved).isNull();
}

}  // namespace talvo
