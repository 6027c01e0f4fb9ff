// The month's statements of the large books, and their update.
#include "base/dates.h"
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

const QDate month = getBegMonth(largeBooksToday()).addMonths(-1);

/// With the rebuilding of the owners' figures that comes before it.
void runStatements(DataSession& session)
{
    const RunParameters run{.mcompnum = firstCompany,
                            .begdate = month,
                            .enddate = getEndMonth(month),
                            .donetout = true,
                            .prodmonth = month.toString("MM/yyyy"),
                            .opmonth = month.toString("MM/yyyy")};
    const JibValues values = DOI(session).calcJibValues({.comp = firstCompany, .date = largeBooksToday()});
    if (opstmthtml(session, ReportType::Statements, run, values).owncnt == 0) throw Error("The run was empty.");
}

Benchmark::Body runOn(const LargeSizes& sizes)
{
    return [sizes](benchmark::State& state) {
        const LargeBooksCopy books(sizes);
        Workstation desk(books.path(), books.path(), 1);
        for (auto _ : state) runStatements(desk.session);
    };
}

class UnwatchedPrinters : public RecordingPrinters {
    void preview(Pages&) override {}
};

void updateStatements(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    UnwatchedPrinters printers;
    runStatements(desk.session);
    for (auto _ : state)
        if (!opupd(desk.session, printers, {.trandate = getEndMonth(month), .glcash = "10100", .mopbak = false}))
            throw Error("The update was refused.");
}

// Its runs write and copy much, which the machine's other work disturbs the most: more of them steady the median.
const Benchmark run{{.name = "statement-run", .limit = 2.7, .repetitions = 9}, runOn({})};
const Benchmark growth{{.name = "statement-growth", .limit = 2.3, .unit = "statement-run"},
                       runOn({.owners = 4'000, .interests = 12'000})};
const Benchmark update{{.name = "statement-update", .limit = 4}, updateStatements};

}  // namespace
}  // namespace talvo
