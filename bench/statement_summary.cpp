// The preliminary summary of the open month, with the calculation that comes before it.
#include "base/dates.h"
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/jib/opsummry.h"
#include "books/mods/m_doi.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

void summarize(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    RecordingPrinters printers;
    // `addMonths` falls back to the last day that exists: from 31 March it gives 28 or 29
    // February, whose first and last day still span the whole month.
    const QDate month = largeBooksToday().addMonths(-1);
    const RunParameters run{.mcompnum = firstCompany,
                            .begdate = getBegMonth(month),
                            .enddate = getEndMonth(month),
                            .donetout = true,
                            .subtneg = true};
    for (auto _ : state) {
        // A new report for each pass, so that no pass adds its lines to those of the one before.
        OldPrint oprint{desk.session, printers};
        // The values are calculated within the call's arguments, so each pass repeats that work
        // and its time counts.
        opsummry(oprint, run, DOI(desk.session).calcJibValues({.comp = firstCompany, .date = largeBooksToday()}),
                 false);
        Cursor pages = oprint.textToDBF();
        // Nothing reads the pages; without this the compiler could drop work whose result goes
        // unused.
        benchmark::DoNotOptimize(pages);
    }
}

const Benchmark summary{{.name = "statement-summary", .limit = 3}, summarize};

}  // namespace
}  // namespace talvo
