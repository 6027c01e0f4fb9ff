// The month's statements of the large books, their pages and checks as PDF, and their update.
#include "base/dates.h"
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/checks/revchk.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "catalogue/revtotal.h"
#include "output/html_pages.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

const QDate month = getBegMonth(largeBooksToday()).addMonths(-1);

/// With the rebuilding of the owners' figures that comes before it. Answers the statements' files.
QStringList runStatements(DataSession& session)
{
    const RunParameters run{.mcompnum = firstCompany,
                            .begdate = month,
                            .enddate = getEndMonth(month),
                            .donetout = true,
                            .prodmonth = month.toString("MM/yyyy"),
                            .opmonth = month.toString("MM/yyyy")};
    const JibValues values = DOI(session).calcJibValues({.comp = firstCompany, .date = largeBooksToday()});
    const StatementRun statements = opstmthtml(session, ReportType::Statements, run, values);
    if (statements.owncnt == 0) throw Error("The run was empty.");
    return statements.aprintfiles;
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

/// The statements of the month and then its checks, each printed to a PDF file as Print to PDF writes them.
void printPages(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    const QStringList files = runStatements(desk.session);
    for (auto _ : state) {
        RecordingPrinters printers;
        if (!printIt(printers, files, books.path())) throw Error("The statements were not printed.");
        // No alignment check, the count is right, no printing again, no register. These books pay no one by deposit.
        desk.dialogs.willAnswer({Answer::No, Answer::Yes, Answer::No, Answer::No});
        OldPrint oprint(desk.session, printers);
        Cursor totals = desk.session.select(revtotal::table);
        const RevenueCheckRun checks{.company = firstCompany,
                                     .checkDate = getEndMonth(month),
                                     .prodMonth = month.toString("MM/yyyy"),
                                     .getCheckNumber = [] { return 1000; }};
        if (!revchk(oprint, checks, totals).isAccepted() || printers.jobs.size() != 2)
            throw Error("The checks were not printed.");
    }
}

// Its runs write and copy much, which the machine's other work disturbs the most: more of them steady the median.
const Benchmark run{{.name = "statement-run", .limit = 2.7, .repetitions = 9}, runOn({})};
const Benchmark growth{{.name = "statement-growth", .limit = 2.3, .unit = "statement-run"},
                       runOn({.owners = 4'000, .interests = 12'000})};
const Benchmark update{{.name = "statement-update", .limit = 4}, updateStatements};
const Benchmark pages{{.name = "statement-pages", .limit = 10, .repetitions = 3}, printPages};

}  // namespace
}  // namespace talvo
