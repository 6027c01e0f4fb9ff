#include "books/statements/opstmthtml.h"

#include "books/statements/filter_page.h"
#include "books/statements/run_tables.h"
#include "books/statements/statement_pages.h"
#include "books/statements/suspense_dates.h"
#include "catalogue/install.h"
#include "xbase/errors.h"

#include <QFile>

namespace talvo {
namespace {

/// Moves the bar, which goes with this scope. Escape abandons the run only if the user confirms that.
class RunProgress {
public:
    explicit RunProgress(DataSession& session) : session_(session) {}
    ~RunProgress() { session_.progress().progBarRemove(); }

    void show(const Distribution& distribution, const QString& owner)
    {
        try {
            session_.progress().progBar(distribution.ownersDone(), distribution.ownerCount(),
                                        "Printing Operating statements", owner);
        } catch (const Halted&) {
            if (session_.dialogs().ask(
                    "Selecting 'YES' to Exit will delete the temporary files.  No files can be updated for the printed "
                    "Op. Stmts.  You will have to either print or display all the Op. Stmts. again to update.  To "
                    "continue printing stmts select 'NO'.  Do you really want to Exit?"))
                throw OpHalt();
        }
    }

private:
    DataSession& session_;
};

/// Answers how many were written. `tables` is null for a suspense report.
int writeOwners(DataSession& session, Distribution& distribution, StatementPages& pages, RunTables* tables)
{
    RunProgress progress(session);
    int owncnt = 0;
    while (const std::optional<OwnerStatement> owner = distribution.next()) {
        if (tables) {
            progress.show(distribution, owner->number);
            tables->add(*owner);
        }
        if (!pages.canPrint(*owner->owner)) continue;
        pages.write(*owner);
        ++owncnt;
    }
    return owncnt;
}

}  // namespace

StatementRun opstmthtml(DataSession& session, ReportType reptype, const RunParameters& parameters,
                        const JibValues& values)
{
    // The statements of the month are stored for their checks and update; the other reports only read. One who may
    // only read the books sees them all the same.
    const bool readOnly = session.dataDirectory().mayOnlyRead();
    Prt oprt{StatementFormat(session)};
    Distribution distribution(session, reptype, parameters, values, oprt.format.baltdetaillayout);
    const RunParameters& run = distribution.run();
    PrintFiles files(oprt, session.workplace().cProgramDirectory, distribution.settings()[install::mxpgprfile]);

    std::optional<RunTables> tables;
    if (reptype == ReportType::Statements) {
        if (!readOnly) tables.emplace(session, run).discard();
        prtCond(oprt, run, distribution.settings()[install::opsetup], session.clock().now());
    } else {
        prtCond_SUSReports(oprt, run);
    }

    StatementPages pages(session, distribution, oprt, files);
    const int owncnt = writeOwners(session, distribution, pages, tables ? &*tables : nullptr);
    const bool datesListed =
        owncnt > 0 && reptype == ReportType::ReleasedSuspense && !readOnly && sum_Rept(session, run, oprt, files);
    if (owncnt > 0) oprt.endHtmlDoc();
    files.finish();
    // Its update could not post it, so neither its statements nor its checks go out.
    if (tables) {
        const QString past = figuresPastFieldsText(
            tables->figuresPastFields(), "The statements were not stored, and no check can be printed for them");
        if (!past.isEmpty()) {
            for (const QString& page : files.handOver()) QFile::remove(page);
            session.dialogs().warn(past);
            return {.refused = true};
        }
    }

    if (tables) tables->store();
    if (reptype == ReportType::Statements && readOnly)
        session.dialogs().warn(readOnlyRefusal(session.dataDirectory().path()) +
                               " The statements are shown, but the run is not stored, so no check can be printed and "
                               "no update posted for it.");
    if (datesListed) clearSuspenseDates(session, run);
    if (owncnt == 0)
        session.dialogs().show({.text = "No Statements to print.", .icon = Icon::Information, .title = "Veldmarsh"});
    return {files.handOver(), owncnt};
}

}  // namespace talvo
