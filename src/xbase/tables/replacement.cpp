/*
 * Writes new files for a folder under names of their own and notes which present file each one
 * replaces. The writing methods gather these notes in `renames_` and `removed_`, and `finish`
 * hands both to the folder in one call, so it must come last. Tables pass through `claim`, which
 * keeps them exclusive until the destructor, while the transaction lasts as long as the object.
 */
#include "xbase/tables/replacement.h"

#include "base/paths.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

constexpr Offset mostBytesWaiting = 1 << 20;

void flushWhenDue(PagedFile& file)
{
    // Keeps the memory that a long run of memos takes bounded: once more than 1 MiB is not yet on
    // disk, it is written out.
    if (file.size() - file.sizeOnDisk() > mostBytesWaiting) file.flush();
}

void flushAndSync(PagedFile& file)
{
    file.flush();
    file.sync();
}

}  // namespace

Replacement::Replacement(const std::shared_ptr<Folder>& folder) : folder_(folder), transaction_(folder) {}

Replacement::~Replacement()
{
    // The body runs before the members are destroyed, so leftovers go and handles are dropped
    // while the transaction is still open.
    folder_->removeLeftovers();
    for (const auto& table : claimed_) table->dropExclusiveHandle();
}

OpenTable& Replacement::claim(const QString& table)
{
    const std::shared_ptr<OpenTable> open = OpenTable::of(folder_, table);
    // May throw, so it precedes the counting: the destructor drops one handle for each entry of
    // `claimed_`, and a table claimed twice is counted twice.
    open->checkUnwritten();
    open->addExclusiveHandle();
    return *claimed_.emplace_back(open);
}

File Replacement::stage(const QString& fileName)
{
    File file = folder_->stage(fileName);
    renames_.push_back({file.name(), fileName});
    return file;
}

void Replacement::writeTable(const QString& table, const Contents& contents)
{
    const TableNames names = remove(table);
    IndexBuilder index(contents.tags, contents.schema, 0, pathIn(folder_->path(), names.rows));
    RowsFile rows = RowsFile::create(stage(names.rows), contents.schema);
    // With `indexIsMissing` the rows are marked as indexed though no index is written, so opening
    // the index later reports it missing instead of finding a table without tags.
    rows.setIndexed(!contents.tags.empty() || contents.indexIsMissing);
    std::optional<MemoFile> memos;
    if (rows.hasMemos()) memos = MemoFile::create(stage(names.memos));

    if (contents.rows) {
        int recno = rows.count();
        contents.rows([&](const Record& row) {
            ++recno;
            // A row that has the table's columns and no memos is stored as it stands.
            if (!memos && row.schema() == contents.schema) {
                rows.appendInBulk(row.bytes());
                index.add(row);
                return;
            }
            const Record stored = storedForm(row, contents.schema, memos, recno);
            rows.appendInBulk(stored.bytes());
            index.add(stored);
            if (memos) flushWhenDue(memos->pages());
        });
    }
    rows.writeAppended();
    flushAndSync(rows.pages());
    if (memos) flushAndSync(memos->pages());
    if (!contents.tags.empty()) index.write(stage(names.index));
}

void Replacement::writeIndex(const QString& table, const std::vector<Tag>& tags)
{
    OpenTable& open = claim(table);
    const std::shared_ptr<TableFiles> files = open.files();
    IndexBuilder index(tags, files->rows.schema(), files->rows.count(), files->rows.pages().path());
    files->scan([&index](const Record& row) { index.add(row); });
    removed_ << otherSpellings(open.names().index);
    index.write(stage(open.names().index));
}

void Replacement::writeFile(const QString& fileName, const std::function<void(File&)>& write)
{
    removed_ << otherSpellings(fileName);
    File file = stage(fileName);
    write(file);
    file.sync();
}

void Replacement::rename(const QString& table, const QString& newName)
{
    const TableNames from = claim(table).names();
    const TableNames to(newName, folder_->path());
    if (!existsIn(folder_->path(), from.rows)) fail(TableFault::NotFound, pathIn(folder_->path(), from.rows));
    // Names that differ only in case, as emp.dbf and EMP.DBF, count as one table; going on would
    // list the table's own files for removal.
    if (from.rows.compare(to.rows, Qt::CaseInsensitive) == 0) return;
    remove(newName);
    for (const auto file : {&TableNames::rows, &TableNames::memos, &TableNames::index}) {
        const QFileInfo found(pathIn(folder_->path(), from.*file));
        if (found.exists()) renames_.push_back({found.fileName(), to.*file});
    }
}

TableNames Replacement::remove(const QString& table)
{
    const TableNames& names = claim(table).names();
    removed_ << names.rows << otherSpellings(names.memos) << otherSpellings(names.index);
    return names;
}

QStringList Replacement::otherSpellings(const QString& fileName) const
{
    // The name itself is listed whether or not such a file exists.
    QStringList spellings{fileName};
    for (const QString& entry : QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry != fileName && entry.compare(fileName, Qt::CaseInsensitive) == 0) spellings << entry;
    return spellings;
}

void Replacement::finish()
{
    folder_->replace(renames_, removed_);
}

}  // namespace talvo
