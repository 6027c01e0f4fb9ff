// The steps of Expand Data Files as data: each table's tests, with the change and the fill that each one asks for.
// A test looks at the table as the run found it; the changes that hold are made together, in one rewrite.
#pragma once

#include "catalogue/table_def.h"
#include "xbase/tables/directory.h"

#include <functional>
#include <set>

namespace talvo {

class DataSession;

namespace expansion {

/// What the whole run knows before its first step.
struct Context {
    DataSession& session;
    Directory directory;
    std::optional<Record> install;  ///< The settings row as the run found it.
    QDate today;                    ///< The working date.
    QDateTime now;
    QString versionFile;  ///< The name of the update check's version file, and where the patches lie.
    QString patchPath;
    bool ledgerWidened = false;  ///< The ledger's check numbers in descriptions have ten digits already.
    QString shownAs;             ///< The books' folder as messages name it, where that is not its path.
};

/// What a test sees.
struct Looking {
    const Table& table;
    const Schema& schema;
    const Context& context;

    const Field* field(const QString& name) const { return schema.find(name); }
    bool lacks(const QString& name) const { return !field(name); }
    bool isCharacter(const QString& name) const
    {
        const Field* found = field(name);
        return found && found->type == FieldType::Character;
    }
    /// A text column that is there and narrower than `width`.
    bool narrower(const QString& name, int width) const { return isCharacter(name) && field(name)->width < width; }

    const Field* field(const AnyColumn& column) const { return field(column.qname()); }
    bool lacks(const AnyColumn& column) const { return lacks(column.qname()); }
    bool isCharacter(const AnyColumn& column) const { return isCharacter(column.qname()); }
    bool narrower(const AnyColumn& column, int width) const { return narrower(column.qname(), width); }
};

/// The columns that the rewrite gives the table: those it has, changed in place, and new ones at the end.
class Layout {
public:
    explicit Layout(const Schema& schema) : fields_(schema.fields()) {}

    void add(const Field& field);
    /// In the place of the column `name`, which must be there.
    void replace(const QString& name, const Field& field);
    void drop(const QString& name);
    void rename(const QString& from, const QString& to);

    Schema schema() const { return {fields_}; }
    const std::vector<std::pair<QString, QString>>& renamed() const { return renamed_; }

private:
    std::vector<Field> fields_;
    std::vector<std::pair<QString, QString>> renamed_;
};

/// Gives a new row, which already holds the old row's values by name, what it must hold besides.
using Fill = std::function<void(const Record& old, Record& row)>;

struct Change {
    std::function<bool(const Looking&)> test;
    std::function<void(Layout&)> alter;  ///< None for a change of values alone.
    Fill fill;
    /// Made whenever another change of the step is, and never alone.
    bool alongside = false;
};

enum class Outcome {
    Current,  ///< Nothing was needed.
    Changed,
    Failed,  ///< Something was needed and could not be done; the table is as it was.
    Absent,  ///< A table that books may do without is not there.
};

struct Step {
    const char* name;
    const char* table;
    const char* status;         ///< Shown while the step runs; empty for none.
    const char* changing = "";  ///< Shown in its place while the table is rewritten, when that says more.
    std::vector<Change> changes;
    /// In place of the changes, for a step that makes a table or adds rows.
    std::function<Outcome(const Context&)> action;
    bool optional = false;
    Home home = Home::DataDirectory;
};

/// In the order in which they run. The settings marks come last; see `b_Expand`.
std::vector<Step> tableSteps(const Context& context);
/// The step that marks the books as expanded.
Step markExpanded(const Context& context);

/// The names of the columns that the steps of `table`, as it stands, would add to it, in lower case.
std::set<QString> columnsAdded(const std::vector<Step>& steps, const Table& table, const Context& context);

/// Reports a table that could not be had, in the table engine's words.
void reportTableFailure(const Context& context, const QString& table, const Error& error);

/// The steps of the ledger and the registers, of the master files, and of payroll; `tableSteps` puts them in order.
std::vector<Step> ledgerSteps(const Context& context);
std::vector<Step> masterSteps(const Context& context);
std::vector<Step> payrollSteps(const Context& context);

// Building blocks of the tables of steps.

/// Makes the table at the catalogue's layout, with its first rows, when it is not there.
Step createStep(const char* name, const char* table, const char* status);
/// Appends the row that `make` fills in when no row meets `isThere`. The table stays shared.
Step seedStep(const char* name, const char* table, const char* status, std::function<bool(const Record&)> isThere,
              std::function<void(Record&)> make);

/// Adds `columns` when the first of them is missing, then gives the old rows what `fill` says.
Change addColumns(std::vector<Field> columns, Fill fill = {});
/// Adds `columns` when `when` is missing.
Change addColumnsFor(const AnyColumn& when, std::vector<Field> columns, Fill fill = {});
/// Gives `column` its catalogue width when it is narrower than `below`.
Change widen(const AnyColumn& column, int below);
/// Makes each of `columns` what the catalogue declares when `when` is still stored as text.
Change retypeWhenText(const AnyColumn& when, std::vector<Field> columns);
/// Sets `column` to `value` on every row.
Fill fillWith(const AnyColumn& column, const Value& value);
/// The value of `column` as stored, with its trailing blanks.
QString stored(const Record& row, const AnyColumn& column);

}  // namespace expansion
}  // namespace talvo
