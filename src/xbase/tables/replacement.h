// Whole files that take the place of a folder's present ones, all of them or none. They are written under names of
// their own, so nothing changes before `finish`. Other writers are shut out meanwhile.
#pragma once

#include "xbase/tables/directory.h"
#include "xbase/tables/open_table.h"

namespace talvo {

class Replacement {
public:
    explicit Replacement(const std::shared_ptr<Folder>& folder);
    Replacement(const Replacement&) = delete;
    ~Replacement();

    /// What a new table holds.
    struct Contents {
        Schema schema;
        std::vector<Tag> tags;
        /// Hands each row to its argument, which takes the values by column name. None for an empty table.
        std::function<void(const Table::Visitor&)> rows;
        bool indexIsMissing = false;  ///< The table should have an index, but its tags are not known.
    };

    void writeTable(const QString& table, const Contents& contents);
    /// A new index for the rows that `table` has.
    void writeIndex(const QString& table, const std::vector<Tag>& tags);
    /// A file of any kind, which `write` fills, in place of `fileName` in any letter case.
    void writeFile(const QString& fileName, const std::function<void(File&)>& write);
    void rename(const QString& table, const QString& newName);
    /// Answers the names of its files, which a table written in its place takes. Memos and an index of the same name
    /// in another case go with it.
    TableNames remove(const QString& table);

    void finish();

private:
    OpenTable& claim(const QString& table);
    File stage(const QString& fileName);
    /// `fileName`, and every file of the folder that differs from it only in case.
    QStringList otherSpellings(const QString& fileName) const;

    std::shared_ptr<Folder> folder_;
    Transaction transaction_;
    std::vector<std::shared_ptr<OpenTable>> claimed_;
    std::vector<Rename> renames_;
    QStringList removed_;
};

}  // namespace talvo
