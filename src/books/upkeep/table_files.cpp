/*
 * Lists a folder's tables, pairs one with the tags its copy should have, and sorts out those that
 * may not be copied.
 */
#include "books/upkeep/table_files.h"

#include "catalogue/catalogue.h"
#include "xbase/tables/open_table.h"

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
    // The tags are looked up by the copy's name, not the source's; an unlisted name gets none.
    return {source.open(file), target, known && known->tags ? known->tags() : std::vector<Tag>()};
}

QStringList leaveOutRefused(const HeldFolder& books, QStringList& files)
{
    QStringList words;
    files.removeIf([&](const QString& file) {
        const TableNames names(file, books.path());
        for (const QString& name : {names.rows, names.memos}) {
            // Only links are put to the test.
            if (name.isEmpty() || books.kindOf(name) != EntryKind::Link) continue;
            try {
                // Opened just to see whether it throws. The first refusal settles the file.
                static_cast<void>(books.openWithin(name));
            } catch (const TableError& refusal) {
                words << refusal.message();
                return true;
            }
        }
        return false;
    });
    return words;
}

}  // namespace talvo
