// The unit of all benchmarks: plain SQLite sums the large books' postings by account, from a table of its own.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "catalogue/tran.h"
#include "xbase/tables/directory.h"

#include <sqlite3.h>

namespace talvo {
namespace {

// Owns one SQLite connection and turns its error codes into `Error`. A `Statement` finalizes
// itself and must go before its `Database`, since `sqlite3_close` refuses while a statement is
// still open.
class Database {
public:
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    explicit Database(const QString& path) { check(sqlite3_open(qPrintable(path), &handle_)); }
    // Two copies would close the same handle twice.
    Database(const Database&) = delete;
    ~Database() { sqlite3_close(handle_); }

    void run(const QString& sql) { check(sqlite3_exec(handle_, qPrintable(sql), nullptr, nullptr, nullptr)); }
    Statement prepare(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(handle_, qPrintable(sql), -1, &statement, nullptr));
        return {statement, sqlite3_finalize};
    }
    void check(int result) const
    {
        // `sqlite3_step` reports a finished insert as `SQLITE_DONE`, not as `SQLITE_OK`.
        if (result != SQLITE_OK && result != SQLITE_DONE) throw Error(sqlite3_errmsg(handle_));
    }

private:
    sqlite3* handle_ = nullptr;
};

void copyPostings(const QString& books, const QString& path)
{
    const Table postings = Directory(books).open(tran::table.fileName());
    const Schema schema = postings.schema();
    QStringList columns;
    // The quotes let a field carry a name that is also an SQL keyword. The columns have no type,
    // so values stay as they are bound.
    for (const Field& field : schema.fields()) columns << '"' + field.qname() + '"';

    Database database(path);
    // One transaction around all rows spares SQLite a commit for each insert.
    database.run("create table tran (" + columns.join(',') + "); begin");
    // Declared after `database`, and so finalized before the connection closes.
    const auto insert =
        database.prepare("insert into tran values (" + QStringList(columns.size(), "?").join(',') + ")");
    postings.scan([&](const Record& posting) {
        int place = 0;
        for (const Field& field : schema.fields()) {
            // SQLite numbers its parameters from 1, hence the increment before use. The UTF-8 text
            // lives no longer than its statement, so `SQLITE_TRANSIENT` has SQLite take its own
            // copy.
            if (field.isNumber())
                sqlite3_bind_double(insert.get(), ++place, posting.number(field).toDouble());
            else
                sqlite3_bind_text(insert.get(), ++place, qUtf8Printable(posting.text(field)), -1, SQLITE_TRANSIENT);
        }
        database.check(sqlite3_step(insert.get()));
        // A statement that has been stepped takes new values only after a reset.
        sqlite3_reset(insert.get());
    });
    database.run("commit");
}

void sumInPlainSqlite(benchmark::State& state)
{
    const QString books = largeBooks();
    Database database(madeOnce("yardstick.sqlite", [&books](const QString& path) { copyPostings(books, path); }));
    // `run` passes no callback, so SQLite works out each sum and drops the row.
    for (auto _ : state) database.run("select glnum, sum(gltranamt) from tran group by glnum");
}

const Benchmark unit{{.name = yardstick}, sumInPlainSqlite};

}  // namespace
}  // namespace talvo
