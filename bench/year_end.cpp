// The year-end check of the owners' 1099 revenue against the ledger, for all owners of one company.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/year_end/revenue_checker.h"
#include "support/test_books.h"

namespace talvo {
namespace {

void checkOwnerRevenue(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    // The last whole year of the books.
    const RevenueCheck check{.comp = firstCompany, .revenueGl = "76330", .year = largeBooksToday().year() - 1};
    for (auto _ : state) {
        RevenueCheckResult result = sanWithSus1099(desk.session, check);
        benchmark::DoNotOptimize(result);
    }
}

const Benchmark checker{{.name = "year-end-checker", .limit = 1.5}, checkOwnerRevenue};

}  // namespace
}  // namespace talvo
