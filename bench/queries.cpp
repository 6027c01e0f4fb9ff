// SQL on the ledger of the large books.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "support/test_books.h"

namespace talvo {
namespace {

void sumByAccount(benchmark::State& state)
{
    Workstation desk(largeBooks(), largeBooks(), 1);
    for (auto _ : state) {
        Cursor totals = desk.session.query({"select glnum, sum(gltranamt) from tran group by glnum"});
        benchmark::DoNotOptimize(totals);
    }
}

const Benchmark sql{{.name = "sql", .limit = 1.5}, sumByAccount};

}  // namespace
}  // namespace talvo
