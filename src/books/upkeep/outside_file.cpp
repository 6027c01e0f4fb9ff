#include "books/upkeep/outside_file.h"

#include "base/error.h"
#include "base/paths.h"
#include "books/upkeep/table_files.h"
#include "xbase/file.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {

std::optional<QString> OutsideFile::refusal(const Workplace& folders, const QString& path)
{
    return refusalOfOutsideTarget(folders, path);
}

OutsideFile::OutsideFile(const Workplace& folders, const QString& path)
    : path_(path), landing_(landingOf(path).value_or(path))
{
    if (const std::optional<QString> refused = refusal(folders, path)) throw Error(*refused);
}

std::optional<QString> OutsideFile::existing() const
{
    const QFileInfo landing(landing_);
    const QString found = pathIn(landing.path(), landing.fileName());
    if (!QFileInfo(found).exists()) return std::nullopt;
    return found;
}

void OutsideFile::write(std::string_view bytes) const
{
    try {
        replaceWhole(existing().value_or(landing_), bytes);
    } catch (const Error& error) {
        throw Error(QString("%1 could not be written, and is as it was: %2")
                        .arg(QDir::toNativeSeparators(path_), error.message()));
    }
}

}  // namespace talvo
