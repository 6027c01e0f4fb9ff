/*
 * Runs one query from its text to a finished cursor, on a private in-memory SQLite connection.
 * `Query::run` registers functions, collations and cursors, prepares the text while opening tables
 * as SQLite misses them, binds the values and steps through the rows, which `Result` gathers. The
 * SQL functions, the virtual tables and `bind` share `context_`. It keeps a failure from inside a
 * callback, which `fail` throws again, since SQLite itself passes on no more than an error code.
 */
#include "data/query/query.h"

#include "data/query/result.h"
#include "data/query/virtual_table.h"

#include <sqlite3.h>

#include <cstring>
#include <map>

namespace talvo {
namespace {

/// SQLite keeps it in zeroed memory that may not be aligned for a `Decimal`.
struct Total {
    Decimal amount;
    // Counts the values other than NULL that are in the sum now, which tells a sum of 0 from a sum
    // of nothing.
    qint64 count = 0;
};

Total totalOf(sqlite3_context* call)
{
    Total total;
    // Asking for 0 bytes allocates nothing, so a group without any counted value gets null here
    // and the fresh `Total` with count 0 stands.
    if (const void* kept = sqlite3_aggregate_context(call, 0)) std::memcpy(&total, kept, sizeof total);
    return total;
}

QueryContext& contextOf(sqlite3_context* call)
{
    return *static_cast<QueryContext*>(sqlite3_user_data(call));
}

// With sign 1 this is the step, with -1 the inverse, by which a sliding window drops a row instead
// of adding up its frame again. Over 5, NULL and 7 the total reaches 12 with count 2; when the 5
// leaves, 7 with count 1 remains.
template <int sign>
void addToSum(sqlite3_context* call, int, sqlite3_value** arguments)
{
    const Cell cell = Cell::of(arguments[0]);
    if (cell.type == Cell::Type::Null) return;
    void* kept = sqlite3_aggregate_context(call, sizeof(Total));
    if (!kept) return sqlite3_result_error_nomem(call);
    Total total = totalOf(call);
    QueryContext& context = contextOf(call);
    const bool added = context.attempt([&] {
        const Decimal number = context.carrier.numberOf(cell);
        total.amount += sign > 0 ? number : -number;
    });
    if (!added) return sqlite3_result_error_code(call, SQLITE_ERROR);
    total.count += sign;
    std::memcpy(kept, &total, sizeof total);
}

// Gives both the final sum and the running value of a window, so it reads the total and must leave
// it unchanged. With count 0 it gives a default `Cell` and not 0.
void giveSum(sqlite3_context* call)
{
    const Total total = totalOf(call);
    (total.count > 0 ? contextOf(call).carrier.cellOf(total.amount) : Cell()).giveTo(call);
}

/// SQLite's own knows only A to Z.
void upper(sqlite3_context* call, int, sqlite3_value** arguments)
{
    Carrier& carrier = contextOf(call).carrier;
    const Value value = carrier.valueOf(Cell::of(arguments[0]));
    carrier.cellOf(value.isNone() ? value : value.text().toUpper()).giveTo(call);
}

int collateCodes(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    // The sizes have to be passed on, since SQLite does not promise a zero byte at the end of
    // these texts.
    return compareUtf8Codes({static_cast<const char*>(a), static_cast<size_t>(sizeA)},
                            {static_cast<const char*>(b), static_cast<size_t>(sizeB)});
}

class Query {
public:
    Query(const Sql& sql, const TableOpener& open) : statement_(sql), open_(open) {}
    Query(const Query&) = delete;
    ~Query()
    {
        // SQLite refuses to close a connection while a statement is still open, so this order
        // matters. Both calls run before the members are destroyed, so the virtual tables still
        // exist when SQLite lets go of them.
        sqlite3_finalize(running_);
        sqlite3_close(connection_);
    }

    Cursor run()
    {
        connect();
        prepare();
        for (size_t at = 0; at < statement_.values.size(); ++at) bind(static_cast<int>(at) + 1, statement_.values[at]);
        bool more = step();
        Result result(running_, statement_, context_.carrier);
        for (; more; more = step()) result.addRow();
        return result.take();
    }

private:
    void connect()
    {
        if (sqlite3_open_v2(":memory:", &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)) fail();
        // Or else a misspelt column in double quotes would pass for a text.
        sqlite3_db_config(connection_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        // Columns have the first, which SQLite sorts by much faster than by one of another name.
        for (const char* name : {"binary", "codes"})
            sqlite3_create_collation(connection_, name, SQLITE_UTF8, nullptr, collateCodes);
        // Takes the place of SQLite's own `sum`, so that amounts add up as `Decimal` and not as
        // binary floating point.
        sqlite3_create_window_function(connection_, "sum", 1, SQLITE_UTF8, &context_, addToSum<1>, giveSum, giveSum,
                                       addToSum<-1>, nullptr);
        sqlite3_create_function(connection_, "upper", 1, SQLITE_UTF8, &context_, upper, nullptr, nullptr);
        for (size_t at = 0; at < statement_.cursors.size(); ++at)
            add(Statement::cursorName(at), *statement_.cursors[at]);
    }

    template <class Rows>
    void add(const std::string& name, const Rows& rows)
    {
        // A map's nodes stay where they are when more tables come, which is needed because the
        // connection keeps a pointer to the `VirtualTable`.
        tables_.try_emplace(name, rows, context_).first->second.addTo(connection_, name);
    }

    /// SQLite names the tables that it misses, one at a time.
    void prepare()
    {
        constexpr std::string_view missing = "no such table: ";
        // When a query joins tables a and b, the first try fails on a, the second on b, and the
        // third succeeds.
        while (sqlite3_prepare_v2(connection_, statement_.text.c_str(), -1, &running_, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(connection_);
            if (!message.starts_with(missing)) fail();
            const std::string name = message.substr(missing.size());
            // A table that is there and still missed would otherwise keep this loop going forever.
            if (tables_.contains(name)) fail();
            add(name, open_(QString::fromStdString(name)));
        }
        // A text that is empty or a mere comment prepares without an error but yields no
        // statement, hence the null test.
        if (!running_ || !sqlite3_stmt_readonly(running_))
            throw Error("A query can only select: " + QString::fromStdString(statement_.text));
    }

    void bind(int position, const Value& value)
    {
        const Cell cell = context_.carrier.cellOf(value);
        // SQLite takes an unbound parameter for NULL, so a null cell needs no call.
        if (cell.type == Cell::Type::Whole) sqlite3_bind_int64(running_, position, cell.whole);
        if (cell.type == Cell::Type::Real) sqlite3_bind_double(running_, position, cell.real);
        // SQLite has to copy the text, because `cell` is gone when this method returns.
        if (cell.type == Cell::Type::Text)
            sqlite3_bind_text(running_, position, cell.text.data(), static_cast<int>(cell.text.size()),
                              SQLITE_TRANSIENT);
    }

    bool step()
    {
        const int status = sqlite3_step(running_);
        if (status != SQLITE_ROW && status != SQLITE_DONE) fail();
        return status == SQLITE_ROW;
    }

    [[noreturn]] void fail() const
    {
        // Comes first, so that the caller gets the original exception with its own type and not
        // SQLite's general message about it.
        if (context_.failure) std::rethrow_exception(context_.failure);
        throw Error(QString("A query failed (%1): %2")
                        .arg(QString::fromUtf8(sqlite3_errmsg(connection_)), QString::fromStdString(statement_.text)));
    }

    Statement statement_;
    const TableOpener& open_;
    // Declared before `tables_`, which go on referring to it, so it is destroyed after them.
    QueryContext context_;
    std::map<std::string, VirtualTable> tables_;
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* running_ = nullptr;
};

}  // namespace

Cursor runQuery(const Sql& sql, const TableOpener& open)
{
    return Query(sql, open).run();
}

}  // namespace talvo
