/*
 * Shows a `Source` to SQLite as a virtual table that can be read but not written. SQLite calls
 * `connect` for the columns, `bestIndex` while it plans, and then `open`, `filter`, `next` and
 * `close` for each scan. `bestIndex` stores the constraints it takes as a plan, and the plan's
 * number comes back to `filter` together with the operands. Callbacks that read rows run through
 * `guarded`, so that failures reach SQLite as error codes.
 */
#include "data/query/virtual_table.h"

#include "data/sql.h"

#include <sqlite3.h>

namespace talvo {
namespace {

// SQLite holds a pointer to the base part and hands it to the callbacks, which cast it back. The
// table is a reference, so it has to outlive the connection.
struct TableHandle : sqlite3_vtab {
    VirtualTable& table;
};

struct ScanHandle : sqlite3_vtab_cursor {
    VirtualTable& table;
    // Borrowed from the source between `open` and `close`, so its reader can serve a later scan.
    Source::Scan& scan;
    bool atEnd = true;
    std::vector<Source::Scan::Operand> operands;
};

template <class Work>
int guarded(VirtualTable& table, const Work& work)
{
    // An exception must not pass through SQLite's C code. The context keeps the failure, which the
    // query throws again once SQLite has returned.
    return table.context.attempt(work) ? SQLITE_OK : SQLITE_ERROR;
}

std::string declarationOf(const Schema& schema)
{
    // The order declared here gives the column numbers that SQLite uses in `bestIndex` and
    // `column`, so it must match `Source`: the schema's fields, then `_recno`, then `_deleted`.
    std::string columns;
    int position = 0;
    // A result may have two columns of one name, or one named like a hidden column; the first keeps the name.
    const auto declare = [&](const Field& field, bool taken, const char* ending) {
        // In a result with two columns called name, in the places 0 and 1, the second becomes
        // name:1.
        const QString name = taken ? field.qname() + ':' + QString::number(position) : field.qname();
        columns += (position++ > 0 ? "," : "") + Sql::name(name).text() + ' ' + declaredType(field) + ending;
    };
    for (const Field& field : schema.fields())
        declare(field, schema.find(AnyColumn{field.name, field.type, 0, 0}) != &field, "");
    // Hidden columns can be named in a query but do not appear in "select *".
    for (const Field& field : {Field("_recno", FieldType::Integer), Field("_deleted", FieldType::Logical)})
        declare(field, schema.find(field.qname()) != nullptr, " HIDDEN");
    return "create table x(" + columns + ')';
}

int connect(sqlite3* connection, void* client, int, const char* const*, sqlite3_vtab** made, char**)
{
    auto& table = *static_cast<VirtualTable*>(client);
    const int status = sqlite3_declare_vtab(connection, declarationOf(table.source.schema()).c_str());
    if (status == SQLITE_OK) *made = new TableHandle{{}, table};
    return status;
}

int disconnect(sqlite3_vtab* handle)
{
    delete static_cast<TableHandle*>(handle);
    return SQLITE_OK;
}

std::optional<Comparison> comparisonOf(int operation)
{
    switch (operation) {
    case SQLITE_INDEX_CONSTRAINT_EQ: return Comparison::Equal;
    case SQLITE_INDEX_CONSTRAINT_NE: return Comparison::NotEqual;
    case SQLITE_INDEX_CONSTRAINT_LT: return Comparison::Less;
    case SQLITE_INDEX_CONSTRAINT_LE: return Comparison::LessOrEqual;
    case SQLITE_INDEX_CONSTRAINT_GT: return Comparison::Greater;
    case SQLITE_INDEX_CONSTRAINT_GE: return Comparison::GreaterOrEqual;
    // Other operators, such as LIKE or IS, are left to SQLite.
    default: return std::nullopt;
    }
}

int bestIndex(sqlite3_vtab* handle, sqlite3_index_info* info)
{
    std::vector<Source::Constraint> taken;
    for (int at = 0; at < info->nConstraint; ++at) {
        const auto& offered = info->aConstraint[at];
        const std::optional<Comparison> comparison = comparisonOf(offered.op);
        // A negative column means the rowid, which the source does not number among its columns.
        if (!offered.usable || !comparison || offered.iColumn < 0) continue;
        // Under a collation such as nocase, SQLite would accept rows that the source's exact
        // comparison drops.
        if (sqlite3_stricmp(sqlite3_vtab_collation(info, at), "binary") != 0) continue;
        // A list is taken whole; value by value its rows would not come in record order.
        taken.push_back({offered.iColumn, *comparison, sqlite3_vtab_in(info, at, 1) != 0});
        // Counts from 1 and makes SQLite pass this operand as argument `argvIndex` - 1, which is
        // also the constraint's place in the plan. Since `omit` stays unset, SQLite tests the
        // comparison again.
        info->aConstraintUsage[at].argvIndex = static_cast<int>(taken.size());
    }
    // These are no estimates. They make SQLite hand over every constraint that it can, index a subquery that it
    // joins, and never find two scans for an OR cheaper than one, which would also break the record order.
    constexpr int manyRows = 1 << 30;
    // Two constraints give a quarter of 2^30. The limit of 16 keeps the number at 16384 or more,
    // however many constraints there are.
    info->estimatedRows = manyRows >> std::min<size_t>(taken.size(), 16);
    info->estimatedCost = taken.empty() ? manyRows : manyRows * 0.7;
    // Has to come after the uses of `taken`, which is moved away here. SQLite may plan several
    // times, and each time adds another plan.
    info->idxNum = static_cast<TableHandle*>(handle)->table.source.addPlan(std::move(taken));
    return SQLITE_OK;
}

int open(sqlite3_vtab* handle, sqlite3_vtab_cursor** made)
{
    VirtualTable& table = static_cast<TableHandle*>(handle)->table;
    return guarded(table, [&] { *made = new ScanHandle{{}, table, table.source.takeScan()}; });
}

int close(sqlite3_vtab_cursor* cursor)
{
    const std::unique_ptr<ScanHandle> handle(static_cast<ScanHandle*>(cursor));
    // The scan goes back before the handle, which knows it, is deleted on return.
    handle->table.source.giveBack(handle->scan);
    return SQLITE_OK;
}

std::vector<Value> valuesOfList(sqlite3_value* list, const Carrier& carrier)
{
    std::vector<Value> values;
    sqlite3_value* item = nullptr;
    for (sqlite3_vtab_in_first(list, &item); item; sqlite3_vtab_in_next(list, &item)) {
        // Leaving out NULL loses no row, since equality with NULL is not true for any.
        if (sqlite3_value_type(item) != SQLITE_NULL) values.push_back(carrier.valueOf(Cell::of(item)));
    }
    return values;
}

int filter(sqlite3_vtab_cursor* cursor, int plan, const char*, int count, sqlite3_value** arguments)
{
    auto& handle = *static_cast<ScanHandle*>(cursor);
    return guarded(handle.table, [&] {
        // SQLite passes one argument for each constraint taken, in the plan's order, so operand
        // and constraint share the index.
        handle.operands.resize(count);
        for (int at = 0; at < count; ++at) {
            if (handle.table.source.constraintsOf(plan)[at].isList)
                handle.operands[at] = {.list = valuesOfList(arguments[at], handle.table.context.carrier)};
            else
                handle.operands[at] = {.cell = Cell::of(arguments[at])};
        }
        handle.scan.start(plan, handle.operands);
        // SQLite asks `atEnd` right after this, so the scan must already stand on its first row.
        handle.atEnd = !handle.scan.next();
    });
}

int next(sqlite3_vtab_cursor* cursor)
{
    auto& handle = *static_cast<ScanHandle*>(cursor);
    return guarded(handle.table, [&] { handle.atEnd = !handle.scan.next(); });
}

int atEnd(sqlite3_vtab_cursor* cursor)
{
    // SQLite reads this answer as a plain yes or no and not as an error code, so the work that may
    // fail is done in `filter` and `next`.
    return static_cast<ScanHandle*>(cursor)->atEnd;
}

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* result, int position)
{
    auto& handle = *static_cast<ScanHandle*>(cursor);
    return guarded(handle.table, [&] { handle.scan.cell(position).giveTo(result); });
}

// The record number identifies a row within its source, as SQLite expects of a rowid.
int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* id)
{
    *id = static_cast<ScanHandle*>(cursor)->scan.recno();
    return SQLITE_OK;
}

// Without xCreate a module is itself a table of its name.
constexpr sqlite3_module callbacks{
    .xConnect = connect,
    .xBestIndex = bestIndex,
    .xDisconnect = disconnect,
    .xOpen = open,
    .xClose = close,
    .xFilter = filter,
    .xNext = next,
    .xEof = atEnd,
    .xColumn = column,
    .xRowid = rowid,
};

}  // namespace

void VirtualTable::addTo(sqlite3* connection, const std::string& name)
{
    // `this` comes back as the `client` of `connect`, so the object must neither move nor go
    // before the connection is closed.
    sqlite3_create_module(connection, name.c_str(), &callbacks, this);
}

}  // namespace talvo
