#include "xbase/tables/open_table.h"

#include "base/paths.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace talvo {
namespace {

constexpr int scanBufferSize = 128 * 1024;
/// Larger tables are not worth holding in memory as a map of a column.
constexpr qint64 mostMappedBytes = 16 * 1024 * 1024;

/// `extension` in the case of the extension of `file`: small letters only if that has them and no capitals.
QString inCaseOf(const QString& extension, const QString& file)
{
    const QString own = file.contains('.') ? file.section('.', -1) : QString();
    return own == own.toLower() && own != own.toUpper() ? extension.toLower() : extension.toUpper();
}

/// The file at `path`, without the pages that the system kept of it where `pastCache`: a client that may answer from
/// its cache then reads it anew, as the server holds it where the volume keeps no cache of its own.
File opened(const QString& path, bool pastCache)
{
    File file = File::open(path);
    if (pastCache) file.dropCachedPages();
    return file;
}

}  // namespace

QString besideTable(const QString& file, const QString& extension)
{
    return (file.contains('.') ? file.section('.', 0, -2) : file) + '.' + inCaseOf(extension, file);
}

TableNames::TableNames(const QString& table, const QString& folder) : rows(table.contains('.') ? table : table + ".DBF")
{
    if (!isPlainFileName(table)) fail(TableFault::NotFound, table);
    if (!folder.isEmpty()) {
        const QFileInfo spelled(pathIn(folder, rows));
        if (spelled.exists()) rows = spelled.fileName();
    }
    const QString stem = rows.section('.', 0, -2);
    const QString extension = rows.section('.', -1).toUpper();
    // A copy under another extension lies beside its table, and must not share that one's other files.
    const bool standsAlone = extension == "DBF" || extension == "FXP";
    memos = (standsAlone ? stem : rows) + '.' + inCaseOf("FPT", rows);
    const bool isUpdateBackup = extension == "BAC" || extension == "PAC";
    index = isUpdateBackup ? stem + '.' + inCaseOf(extension.left(2) + 'X', rows)
                           : (standsAlone ? stem : rows) + '.' + inCaseOf("CDX", rows);
}

TableFiles::TableFiles(const QString& folder, const TableNames& names, const Schema& known, bool pastCache)
    : rows(opened(pathIn(folder, names.rows), pastCache), known), folder_(folder), indexName_(names.index),
      pastCache_(pastCache), rowBytes_(rows.schema().rowSize(), ' ')
{
    if (rows.hasMemos()) memos.emplace(opened(pathIn(folder, names.memos), pastCache));
}

/// The index is opened when it is first needed, and a failure is believed only until the folder is locked anew.
bool TableFiles::hasSoundIndex()
{
    if (!rows.isIndexed() || index_) return true;
    if (indexFailure_) return false;
    const QString path = pathIn(folder_, indexName_);
    try {
        if (!existsIn(folder_, indexName_)) fail(TableFault::IndexMissing, path);
        index_.emplace(opened(path, pastCache_), rows.schema());
        checkLastRow();
    } catch (const TableError& failure) {
        if (failure.fault() != TableFault::IndexMissing && failure.fault() != TableFault::IndexDamaged) throw;
        indexFailure_ = toldHere(failure.fault());
    }
    return index_.has_value();
}

/// An index older than its table lacks the last row's key: a cheap test at every opening. No tag is filtered, and
/// deleted rows keep their keys, so every tag has an entry for every row.
void TableFiles::checkLastRow()
{
    const int last = rows.count();
    if (last == 0) return;
    Record row(rows.schema());
    if (!read(last, row)) return;
    for (const IndexTag& tag : index_->tags()) {
        const std::string key = tag.keys.keyOf(row);
        bool found = false;
        tag.tree.walk({key, static_cast<quint32>(last)}, [&](std::string_view at, quint32 recno) {
            found = at == key && std::cmp_equal(recno, last);
            return false;
        });
        if (!found) {
            index_.reset();
            throw toldHere(TableFault::IndexDamaged);
        }
    }
}

/// Only a workstation that may change the books is told to rebuild an index: where its client may answer from its
/// cache, what seems wrong may be what it kept of the files while another workstation wrote them, and a user who may
/// not write the table cannot rebuild its index.
TableError TableFiles::toldHere(TableFault fault, const QString& tag)
{
    const QString what = tag.isEmpty() ? QString("Index file '%1'").arg(pathIn(folder_, indexName_))
                                       : QString("Index tag %1 of '%2'").arg(tag, rows.pages().path());
    const QString missing = fault == TableFault::IndexMissing ? "missing" : "damaged";
    if (pastCache_)
        return TableError(fault, QString("%1 seems %2 as this workstation's client of the network file system gives "
                                         "it. The client may answer with what it kept of the files while another "
                                         "workstation wrote them: try again in a moment, and see that the books are "
                                         "mounted here as \"Several workstations\" in the README says.")
                                     .arg(what, missing));
    if (!rows.pages().file().isWritable())
        return TableError(fault, QString("%1 is %2. A user who may change these books can rebuild it with Tools, "
                                         "Index.")
                                     .arg(what, missing));
    return TableError(fault, QString("%1 is %2. Use Tools, Index to rebuild it.").arg(what, missing));
}

void TableFiles::indexDamaged()
{
    throw toldHere(TableFault::IndexDamaged);
}

IndexFile* TableFiles::index()
{
    if (!hasSoundIndex()) throw *indexFailure_;
    return rows.isIndexed() ? &*index_ : nullptr;
}

const IndexTag& TableFiles::tag(const QString& name)
{
    if (const IndexFile* file = index()) {
        for (const IndexTag& tag : file->tags()) {
            if (tag.tag.name.compare(name, Qt::CaseInsensitive) == 0) return tag;
        }
    }
    throw toldHere(TableFault::IndexMissing, name.toUpper());
}

std::array<PagedFile*, 3> TableFiles::all()
{
    return {&rows.pages(), memos ? &memos->pages() : nullptr, index_ ? &index_->pages() : nullptr};
}

bool TableFiles::isCurrent()
{
    indexFailure_.reset();
    return std::ranges::all_of(all(), [](const PagedFile* file) { return !file || file->isCurrent(); });
}

bool TableFiles::isChanged()
{
    return std::ranges::any_of(all(), [](const PagedFile* file) { return file && file->isChanged(); });
}

void TableFiles::load(int recno, std::string_view bytes, Record& into)
{
    into.load(recno, bytes);
    if (memos) memos->load(into);
}

bool TableFiles::read(int recno, Record& into)
{
    if (rows.read(recno, rowBytes_) == 0) return false;
    load(recno, rowBytes_, into);
    return true;
}

void TableFiles::scan(const Table::Visitor& visit)
{
    Record row(rows.schema());
    const size_t rowSize = rows.schema().rowSize();
    const int count = rows.count();
    std::string buffer(std::min(scanBufferSize / rowSize + 1, static_cast<size_t>(count)) * rowSize, '\0');
    for (int recno = 1; recno <= count;) {
        const quint64 changeCount = rows.pages().changeCount();
        const int buffered = rows.read(recno, buffer);
        if (buffered == 0) return;
        for (int i = 0; i < buffered && recno <= count; ++i, ++recno) {
            // Once the visitor has written the table, the buffer may be out of date.
            if (rows.pages().changeCount() == changeCount)
                load(recno, {buffer.data() + i * rowSize, rowSize}, row);
            else if (!read(recno, row))
                return;
            visit(row);
        }
    }
}

// The map is as fresh as the files themselves: they are opened anew once another user has committed, and every
// write of this one, kept or undone, moves the change count on.
const std::vector<int>* TableFiles::rowsHolding(const Field& field, std::string_view bytes)
{
    static const std::vector<int> none;
    ColumnMap& map = columnMaps_[{field.offset, field.width}];
    if (map.changeCount != rows.pages().changeCount()) map = {rows.pages().changeCount()};
    if (!map.rows && (++map.asked < 2 || !mapColumn(field, map))) return nullptr;
    const auto found = map.rows->find(std::string(bytes));
    return found == map.rows->end() ? &none : &found->second;
}

/// False when the table is too large, or its rows cannot all be read.
bool TableFiles::mapColumn(const Field& field, ColumnMap& map)
{
    const size_t rowSize = rows.schema().rowSize();
    const int count = rows.count();
    if (count * static_cast<qint64>(rowSize) > mostMappedBytes) return false;
    std::unordered_map<std::string, std::vector<int>> found;
    std::string buffer(std::min(scanBufferSize / rowSize + 1, static_cast<size_t>(count)) * rowSize, '\0');
    for (int recno = 1; recno <= count;) {
        const int buffered = rows.read(recno, buffer);
        if (buffered == 0) return false;
        for (int i = 0; i < buffered; ++i, ++recno)
            found[buffer.substr(i * rowSize + field.offset, field.width)].push_back(recno);
    }
    map.rows = std::move(found);
    return true;
}

std::shared_ptr<OpenTable> OpenTable::of(const std::shared_ptr<Folder>& folder, const QString& table)
{
    TableNames names(table, folder->path());
    std::weak_ptr<OpenTable>& known = folder->tables()[names.rows.toUpper()];
    std::shared_ptr<OpenTable> open = known.lock();
    if (!open) known = open = std::make_shared<OpenTable>(folder, std::move(names));
    return open;
}

OpenTable::OpenTable(std::shared_ptr<Folder> folder, TableNames names)
    : folder_(std::move(folder)), names_(std::move(names))
{
    folder_->use(names_.rows, Lock::Shared);
}

OpenTable::~OpenTable()
{
    folder_->stopUsing(names_.rows);
}

void OpenTable::addExclusiveHandle()
{
    folder_->use(names_.rows, Lock::Exclusive);
    ++exclusiveHandles_;
}

void OpenTable::dropExclusiveHandle() noexcept
{
    try {
        if (--exclusiveHandles_ == 0) folder_->use(names_.rows, Lock::Shared);
    } catch (const TableError&) {
        // The folder has gone, which the next read will say.
    }
}

std::shared_ptr<TableFiles> OpenTable::files()
{
    if (files_ && visit_ == folder_->visit()) return files_;
    // Opening anew is also what makes a network client give up what it remembers of the files.
    if (!files_ || (!files_->isChanged() && (era_ != folder_->era() || !files_->isCurrent()))) {
        files_.reset();
        files_ = std::make_shared<TableFiles>(folder_->path(), names_, schema_, folder_->clientMayCache());
        schema_ = files_->rows.schema();
    }
    visit_ = folder_->visit();
    era_ = folder_->era();
    return files_;
}

std::shared_ptr<TableFiles> OpenTable::join()
{
    std::shared_ptr<TableFiles> joining = files();
    joining->hasSoundIndex();
    for (PagedFile* file : joining->all()) {
        if (file) folder_->join({joining, file}, shared_from_this());
    }
    return joining;
}

void OpenTable::checkUnwritten() const
{
    if (files_ && files_->isChanged()) fail(TableFault::InUse, files_->rows.pages().path());
}

Table::State::State(std::shared_ptr<OpenTable> table, Access access) : table(std::move(table)), access(access)
{
    if (access == Access::Exclusive) this->table->addExclusiveHandle();
}

Table::State::~State()
{
    if (access == Access::Exclusive) table->dropExclusiveHandle();
}

Record storedForm(const Record& row, const Schema& schema, std::optional<MemoFile>& memos, int recno)
{
    Record stored = row.schema() == schema ? row : Record(schema).assign(row).setDeleted(row.isDeleted());
    stored.markStored(recno);
    if (!memos) return stored;

    std::string bytes(stored.bytes());
    for (const Field& field : schema.fields()) {
        if (field.type != FieldType::Memo) continue;
        // The row may still point into the memo file that it came from.
        memos->store(bytes, field, {});
        memos->store(bytes, field, stored.text(field));
    }
    stored.load(recno, bytes);
    return stored;
}

}  // namespace talvo
