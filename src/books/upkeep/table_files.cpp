#include "books/upkeep/table_files.h"

#include "catalogue/catalogue.h"

#include <QDir>

namespace talvo {

QStringList tableFilesIn(const QString& folder)
{
    return QDir(folder).entryList({"*.DBF"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

TableCopy indexedCopy(const Directory& source, const QString& file, const QString& name)
{
    const QString target = name.isEmpty() ? file : name;
    const TableDef* known = findTable(target);
    return {source.open(file), target, known && known->tags ? known->tags() : std::vector<Tag>()};
}

}  // namespace talvo
