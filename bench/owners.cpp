// The owners' running figures, rebuilt from their history as before every statement run.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/mods/m_doi.h"
#include "support/test_books.h"

namespace talvo {
namespace {

void rebuildOwnerTotals(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    DOI interests(desk.session);
    for (auto _ : state) {
        JibValues values = interests.calcJibValues({.comp = firstCompany, .date = largeBooksToday()});
        benchmark::DoNotOptimize(values);
    }
}

const Benchmark ownerTotals{{.name = "owner-totals", .limit = 1}, rebuildOwnerTotals};

}  // namespace
}  // namespace talvo
