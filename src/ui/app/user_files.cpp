#include "ui/app/user_files.h"

#include "books/upkeep/outside_file.h"
#include "books/upkeep/table_files.h"
#include "ui/app/application.h"

#include <QDir>

#include <algorithm>

#include <sys/stat.h>

namespace talvo {

std::optional<QString> refusalOfUserFile(const QString& path)
{
    return OutsideFile::refusal(oApp().workplace(), path);
}

std::optional<QString> existingUserFile(const QString& path)
{
    if (refusalOfUserFile(path)) return std::nullopt;
    return OutsideFile(oApp().workplace(), path).existing();
}

void writeUserFile(const QString& path, const QByteArray& bytes)
{
    OutsideFile(oApp().workplace(), path).write({bytes.constData(), static_cast<size_t>(bytes.size())});
}

std::optional<QString> refusalOfBooksPlace(const QString& target, const QString& what)
{
    const QString shown = QDir::toNativeSeparators(visibly(target));
    if (nameHoldsControlCharacter(target))
        return QString("The file name %1 holds a control character and cannot be used.").arg(shown);
    struct stat status {};
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0) return std::nullopt;
    if (S_ISLNK(status.st_mode)) return QString("%1 is a link, and %2 is not written through one.").arg(shown, what);
    if (!S_ISREG(status.st_mode)) return QString("%1 is not a plain file and cannot be written over.").arg(shown);
    if (status.st_nlink > 1) return QString("%1 is also another file's name and cannot be written over.").arg(shown);
    return std::nullopt;
}

}  // namespace talvo
