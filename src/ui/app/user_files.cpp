/*
 * Hands each name, together with the application's workplace, to OutsideFile, which does the
 * judging, finding and writing.
 */
#include "ui/app/user_files.h"

#include "books/upkeep/gate/outside_file.h"
#include "ui/app/application.h"

namespace talvo {

std::optional<QString> refusalOfUserFile(const QString& path)
{
    return OutsideFile::refusal(oApp().workplace(), path);
}

std::optional<QString> existingUserFile(const QString& path)
{
    // A refused name gives the same answer as a name without a file.
    if (refusalOfUserFile(path)) return std::nullopt;
    return OutsideFile(oApp().workplace(), path).existing();
}

void writeUserFile(const QString& path, const QByteArray& bytes)
{
    OutsideFile(oApp().workplace(), path).write({bytes.constData(), static_cast<size_t>(bytes.size())});
}

}  // namespace talvo
