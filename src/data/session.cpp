#include "data/session.h"

#include "catalogue/catalogue.h"
#include "catalogue/nextkey.h"
#include "data/query/query.h"
#include "data/row_reader.h"
#include "data/tag_search.h"

#include <unordered_map>

namespace talvo {
namespace {

/// The directory is not touched until it is needed: start-up reads tables before it has a data directory.
struct OpenTables {
    QString path;
    std::optional<Directory> opened;
    std::unordered_map<std::string, Table> tables;

    const Directory& directory() { return opened ? *opened : opened.emplace(path); }
};

/// Calls `visit` at each row that meets `condition`, for as long as it answers true.
template <class Visit>
void forEachMatch(const Table& table, const Condition& condition, const Visit& visit)
{
    const ReadLock moment(table.directory());
    const RowFilter filter(condition, table.schema());
    RowReader rows(table);
    TagSearch::Plan plan = TagSearch(table).plan(condition);
    if (!plan.recnos) plan.recnos = rowsByColumnMap(table, condition);
    rows.start(std::move(plan.recnos), &filter, &plan.unmet);
    while (rows.next() && visit(rows)) {
    }
    plan.unmet.finish();
}

int typeFamily(FieldType type)
{
    switch (type) {
    case FieldType::Character:
    case FieldType::Memo: return 1;
    case FieldType::Logical: return 2;
    case FieldType::Date:
    case FieldType::DateTime: return 3;
    default: return 0;
    }
}

/// A column read under another type than it holds would give zero or nothing, without a word.
void checkStoredTypes(const Table& table, const TableDef& definition)
{
    Schema stored;
    try {
        stored = table.schema();
    } catch (const TableError&) {
        // One that is not there yet is made by the catalogue; other failures show when the table is used.
        return;
    }
    const std::vector<StoredTypeDifference> differences = storedTypeDifferences(stored, definition.schema());
    if (differences.empty()) return;
    const StoredTypeDifference& first = differences.front();
    throw TableError(
        TableFault::NotATable,
        QString("File '%1' stores the column %2 as %3, where the program needs %4. Use Tools, Expand Data Files "
                "to change it.")
            .arg(table.path(), first.column, typeName(first.stored), typeName(first.known)));
}

}  // namespace

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Character: return "text";
    case FieldType::Memo: return "memo";
    case FieldType::Logical: return "logical";
    case FieldType::Date: return "date";
    case FieldType::DateTime: return "date-time";
    default: return "numeric";
    }
}

std::vector<StoredTypeDifference> storedTypeDifferences(const Schema& stored, const Schema& known)
{
    std::vector<StoredTypeDifference> differences;
    for (const Field& field : known.fields()) {
        const Field* found = stored.find(field.qname());
        if (found && typeFamily(found->type) != typeFamily(field.type))
            differences.push_back({field.qname().toUpper(), found->type, field.type});
    }
    return differences;
}

struct DataSession::State {
    OpenTables data;
    OpenTables program;
};

DataSession::DataSession(Workplace& workplace)
    : workplace_(workplace), state_(new State{{workplace.cDataDirectory}, {workplace.cProgramDirectory}})
{
}

DataSession::~DataSession() = default;

const Directory& DataSession::dataDirectory() const
{
    return state_->data.directory();
}

const Directory& DataSession::programDirectory() const
{
    // Two users of one folder would wait for each other.
    return state_->program.path == state_->data.path ? dataDirectory() : state_->program.directory();
}

const Directory& DataSession::directoryOf(const TableDef& definition) const
{
    return definition.home == Home::DataDirectory ? dataDirectory() : programDirectory();
}

Table DataSession::table(const TableDef& definition)
{
    auto& tables = (definition.home == Home::DataDirectory ? state_->data : state_->program).tables;
    const std::string file = std::string(definition.name) + definition.extension;
    if (const auto open = tables.find(file); open != tables.end()) return open->second;
    Table opened = directoryOf(definition).open(definition.fileName());
    checkStoredTypes(opened, definition);
    return tables.emplace(file, std::move(opened)).first->second;
}

Table DataSession::tableAsStored(const TableDef& definition)
{
    return directoryOf(definition).open(definition.fileName());
}

Table DataSession::table(const QString& name)
{
    const TableDef* definition = findTable(name);
    return definition ? table(*definition) : dataDirectory().open(name);
}

void DataSession::closeTables()
{
    state_->data.tables.clear();
    state_->program.tables.clear();
}

Cursor DataSession::select(const TableDef& definition, const Condition& condition, const std::vector<SortKey>& order)
{
    Cursor found;
    {
        const ReadLock moment(directoryOf(definition));
        found = Cursor(table(definition).schema());
        forEachMatch(table(definition), condition, [&](RowReader& rows) {
            found.append(rows.record());
            return true;
        });
    }
    found.sortBy(order);
    return found;
}

void DataSession::scan(const TableDef& definition, const Condition& condition, const Table::Visitor& visit)
{
    // Nothing is read ahead here, since the visitor may write rows that are still to come.
    const Table source = table(definition);
    const ReadLock moment(source.directory());
    const RowFilter filter(condition, source.schema());
    const auto visitMatch = [&](const Record& row) {
        if (filter.matches(row)) visit(row);
    };
    TagSearch::Plan plan = TagSearch(source).plan(condition);
    // Inside a transaction the visitor may write rows still to come, which may then rightly have other keys than the
    // walks found: their rows are held against the entries before the pass.
    if (source.directory().inTransaction()) plan.unmet.finish();
    if (!plan.recnos) {
        source.scan([&](const Record& row) {
            plan.unmet.meet(row.recno(), row.bytes());
            visitMatch(row);
        });
        return plan.unmet.finish();
    }
    for (const int recno : *plan.recnos) visitMatch(source.read(recno));
}

std::optional<Record> DataSession::locate(const TableDef& definition, const Condition& condition)
{
    std::optional<Record> found;
    forEachMatch(table(definition), condition, [&](RowReader& rows) {
        found = rows.record();
        return false;
    });
    return found;
}

int DataSession::count(const TableDef& definition, const Condition& condition)
{
    if (condition.isEmpty()) return table(definition).count();
    int found = 0;
    forEachMatch(table(definition), condition, [&](RowReader&) { return ++found > 0; });
    return found;
}

int DataSession::update(const TableDef& definition, const Condition& condition,
                        const std::function<void(Record&)>& change)
{
    Table target = table(definition);
    Transaction updating(target.directory());
    // The rows are chosen first, since a change may alter the very key by which they are found.
    std::vector<int> chosen;
    forEachMatch(target, condition, [&](RowReader& rows) {
        chosen.push_back(rows.recno());
        return true;
    });
    for (const int recno : chosen) {
        Record row = target.read(recno);
        change(row);
        target.update(row);
    }
    updating.commit();
    return static_cast<int>(chosen.size());
}

Cursor DataSession::query(const Sql& sql)
{
    return runQuery(sql, [this](const QString& name) { return table(name); });
}

Value DataSession::queryValue(const Sql& sql)
{
    const Cursor rows = query(sql);
    return rows.empty() ? Value() : rows[0].value(rows.schema().fields().front());
}

int getKey(DataSession& session, const QString& table)
{
    const QString name = table.trimmed().toUpper();
    if (name.isEmpty() || name.size() > nextkey::tablename.width)
        throw Error(QString("Keys cannot be counted for a table named '%1'.").arg(name));

    // One lock covers looking for the counter, adding it and raising it.
    Transaction taking{session};
    Table counters = session.table(nextkey::table);
    std::optional<Record> counter;
    counters.scan([&](const Record& row) {
        if (!counter && row[nextkey::tablename].trimmed() == name) counter = row;
    });
    if (!counter) counter = counters.append(counters.blank().set(nextkey::tablename, name).set(nextkey::nextkey, 1));
    const int key = (*counter)[nextkey::nextkey];
    counters.update(counter->set(nextkey::nextkey, key + 1));
    taking.commit();
    return key;
}

}  // namespace talvo
