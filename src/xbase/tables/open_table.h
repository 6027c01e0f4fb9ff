// A table's three files as one `Directory` has them open, shared by all its handles on that table.
#pragma once

#include "xbase/files/folder.h"
#include "xbase/indexes/index_file.h"
#include "xbase/records/memo_file.h"
#include "xbase/records/rows_file.h"
#include "xbase/tables/table.h"

#include <unordered_map>

namespace talvo {

/// The names of a table's files, from its name with or without ".dbf": in `folder`, the table's as its file is spelled
/// there. Its memos and index take that name, with their extensions in the case of the table's (EMP.DBF, EMP.CDX;
/// emp.dbf, emp.cdx), which is where other programs look for them on a share that tells case apart.
/// `file` with `extension` in the place of its own, in the case of its own.
QString besideTable(const QString& file, const QString& extension);

struct TableNames {
    explicit TableNames(const QString& table, const QString& folder = {});

    QString rows;
    QString memos;
    QString index;
};

/// The files as they were at one time; when another user has changed them they are opened anew.
/// They are used under a read lock or in a transaction.
class TableFiles {
public:
    /// `pastCache` where the folder's client of a network file system may answer from its cache: each file is then
    /// read past the pages that the system kept of it.
    TableFiles(const QString& folder, const TableNames& names, const Schema& known, bool pastCache = false);

    RowsFile rows;
    std::optional<MemoFile> memos;

    /// Null when the table has no tags. Throws when it should have an index and that is missing or damaged.
    IndexFile* index();
    bool hasSoundIndex();
    const IndexTag& tag(const QString& name);

    bool isCurrent();
    bool isChanged();
    /// Throws that the index does not agree with the rows, in the words of this workstation.
    [[noreturn]] void indexDamaged();
    /// Null for those that are not open.
    std::array<PagedFile*, 3> all();

    /// False when there is no such row.
    bool read(int recno, Record& into);
    void scan(const Table::Visitor& visit);
    /// The ascending numbers of the rows whose text column `field` holds `bytes`, from a map of the column made on
    /// its second asking and kept while the rows read the same. None before that, or for a table too large to map.
    const std::vector<int>* rowsHolding(const Field& field, std::string_view bytes);

private:
    /// Rows by the bytes of one column, as of one `changeCount` of the rows file.
    struct ColumnMap {
        quint64 changeCount = 0;
        int asked = 0;
        std::optional<std::unordered_map<std::string, std::vector<int>>> rows;
    };

    void load(int recno, std::string_view bytes, Record& into);
    void checkLastRow();
    /// Of the index file, or of its tag `tag`.
    TableError toldHere(TableFault fault, const QString& tag = {});
    bool mapColumn(const Field& field, ColumnMap& map);

    QString folder_;
    QString indexName_;
    bool pastCache_ = false;
    std::optional<IndexFile> index_;
    std::optional<TableError> indexFailure_;
    std::string rowBytes_;
    std::map<std::pair<int, int>, ColumnMap> columnMaps_;  // By offset and width.
};

class OpenTable : public std::enable_shared_from_this<OpenTable> {
public:
    /// The folder's one object for that table. Says that the table is in use, but opens nothing yet.
    static std::shared_ptr<OpenTable> of(const std::shared_ptr<Folder>& folder, const QString& table);
    OpenTable(std::shared_ptr<Folder> folder, TableNames names);
    OpenTable(const OpenTable&) = delete;
    ~OpenTable();

    const std::shared_ptr<Folder>& folder() const { return folder_; }
    const TableNames& names() const { return names_; }

    void addExclusiveHandle();
    void dropExclusiveHandle() noexcept;
    bool isExclusive() const { return exclusiveHandles_ > 0; }

    /// Needs a read lock or a transaction.
    std::shared_ptr<TableFiles> files();
    /// As `files`, for writing them in the open transaction.
    std::shared_ptr<TableFiles> join();
    /// Throws when the open transaction has written the table, whose files can then not be replaced.
    void checkUnwritten() const;

private:
    std::shared_ptr<Folder> folder_;
    TableNames names_;
    std::shared_ptr<TableFiles> files_;
    Schema schema_;  // The last one seen; records made for it stay quick to store.
    quint64 visit_ = 0;
    quint64 era_ = 0;
    int exclusiveHandles_ = 0;
};

/// What copies of one handle share.
struct Table::State {
    State(std::shared_ptr<OpenTable> table, Access access);
    State(const State&) = delete;
    ~State();

    std::shared_ptr<OpenTable> table;
    Access access;
};

/// A new row `recno` with the values and the mark of `row`. Its texts are stored in `memos`.
Record storedForm(const Record& row, const Schema& schema, std::optional<MemoFile>& memos, int recno);

}  // namespace talvo
