// The table engine on the ledger of the large books.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "catalogue/tran.h"
#include "xbase/tables/directory.h"

#include <QHash>

namespace talvo {
namespace {

// Opening the table lies before the loop and is not timed. Each pass starts with an empty hash,
// where an account's first posting finds a total of zero.
void sumByAccount(benchmark::State& state)
{
    const Table postings = Directory(largeBooks()).open(tran::table.fileName());
    for (auto _ : state) {
        QHash<QString, Decimal> totals;
        postings.scan([&totals](const Record& posting) { totals[posting[tran::glnum]] += posting[tran::gltranamt]; });
        benchmark::DoNotOptimize(totals);
    }
}

void rebuildLedgerIndex(benchmark::State& state)
{
    // The benchmark library may call this function several times to settle its number of passes; a
    // static copy is made at the first call and reindexed again by the later ones.
    static const LargeBooksCopy books;
    Table postings = Directory(books.path()).open(tran::table.fileName(), Access::Exclusive);
    for (auto _ : state) postings.reindex(tran::table.tags());
}

const Benchmark scan{{.name = "scan", .limit = 0.4}, sumByAccount};
const Benchmark reindex{{.name = "reindex", .limit = 3}, rebuildLedgerIndex};

}  // namespace
}  // namespace talvo
