// One form's, or one run's, view of the books: its open tables, its queries and its transactions.
// Two sessions share nothing but the files, and lock each other out as two workstations do.
#pragma once

#include "catalogue/table_def.h"
#include "data/sql.h"
#include "data/workplace.h"
#include "xbase/tables/directory.h"

namespace talvo {

class DataSession {
public:
    /// Keeps to the data directory that `workplace` names at this moment.
    explicit DataSession(Workplace& workplace);
    DataSession(const DataSession&) = delete;
    ~DataSession();

    Workplace& workplace() const { return workplace_; }
    Dialogs& dialogs() const { return workplace_.dialogs; }
    Progress& progress() const { return workplace_.progress; }
    Clock& clock() const { return workplace_.clock; }
    QDate today() const { return workplace_.today; }
    /// Shows a notice that arises in the middle of an act, as soon as no transaction is open.
    void tell(const Message& notice) const
    {
        dataDirectory().afterCommit([&shown = dialogs(), notice] { shown.show(notice); });
    }

    const Directory& dataDirectory() const;
    const Directory& programDirectory() const;
    const Directory& directoryOf(const TableDef& definition) const;
    /// Lets `Transaction posting{session};` cover the data directory.
    operator const Directory&() const { return dataDirectory(); }

    /// Opens the table shared on first use and keeps it open, so asking again costs no file access. Refuses a table
    /// that stores a column of the catalogue under another type: see `storedTypeDifferences`.
    Table table(const TableDef& definition);
    /// For the work whose job is to change such columns (Expand Data Files, the conversion): opens the table as it is
    /// stored, whatever the types of its columns, and does not keep it open.
    Table tableAsStored(const TableDef& definition);
    /// A table by its name or file name. One that the catalogue lacks lies in the data directory and is not kept open.
    Table table(const QString& name);
    /// Lets go of the tables that only the session itself still holds, so that others can have them exclusively.
    void closeTables();

    /// The whole rows that meet `condition`, in record order unless `order` is given. They can be changed and handed
    /// to `Table::update`. This and the four below seek by a tag where one fits, and otherwise make one pass.
    Cursor select(const TableDef& definition, const Condition& condition = {}, const std::vector<SortKey>& order = {});
    /// Visits those rows in record order without keeping them; see `Table::scan`.
    void scan(const TableDef& definition, const Condition& condition, const Table::Visitor& visit);
    std::optional<Record> locate(const TableDef& definition, const Condition& condition);
    int count(const TableDef& definition, const Condition& condition);
    /// Applies `change` to those rows and stores the ones that it changed, in one transaction. Answers how many met
    /// the condition.
    int update(const TableDef& definition, const Condition& condition, const std::function<void(Record&)>& change);

    /// Sees all its tables as of one moment.
    Cursor query(const Sql& sql);
    /// The first column of the first row; none when there is no row.
    Value queryValue(const Sql& sql);

private:
    struct State;

    Workplace& workplace_;
    std::unique_ptr<State> state_;
};

/// A column that the catalogue knows, stored under a type that does not read as the catalogue's: text where a
/// number belongs, say. The number types read as each other, and so do text and memo, and a date and a date-time.
struct StoredTypeDifference {
    QString column;
    FieldType stored;
    FieldType known;
};
std::vector<StoredTypeDifference> storedTypeDifferences(const Schema& stored, const Schema& known);
/// The type in the words of the messages about such columns: "text", "numeric", "date".
QString typeName(FieldType type);

/// The next free key of `table`, never given to anyone else. It joins the open transaction.
int getKey(DataSession& session, const QString& table);

}  // namespace talvo
