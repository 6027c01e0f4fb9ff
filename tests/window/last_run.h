// A statement run left in the work tables for the window tests, as JIB, Operating Statements leaves one that is yet
// to be updated.
#pragma once

#include "base/dates.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/statement_files.h"
#include "support/scripted_dialogs.h"

#include <QFile>

namespace talvo {

/// The books' last month run through the program's own code, as JIB, Operating Statements runs it, so that its checks
/// wait to be printed.
inline void runLastMonth(const QString& books, const QString& program)
{
    ScriptedDialogs dialogs;
    SilentProgress progress;
    const QDate today = QDate::currentDate();
    ManualClock clock({today, {10, 0}});
    Workplace desk{dialogs, progress, clock, books, program, today, "DESK9", 9};
    DataSession session(desk);
    const QDate month = today.addMonths(-1);
    const RunParameters run{.mcompnum = "01",
                            .begdate = getBegMonth(month),
                            .enddate = getEndMonth(month),
                            .donetout = true,
                            .subtneg = true,
                            .prodmonth = month.toString("MM/yyyy"),
                            .opmonth = month.toString("MM/yyyy"),
                            .stmdate = month.toString("MMMM yyyy")};
    const JibValues values = DOI(session).calcJibValues({.comp = run.mcompnum, .date = today});
    // The pages are kept as the run's statement to be stored by the update, as the form that runs it keeps them.
    const QStringList pages = opstmthtml(session, ReportType::Statements, run, values).aprintfiles;
    StatementFiles(books).append(StatementFiles::pendingPages, pages);
    for (const QString& file : pages) QFile::remove(file);
}

}  // namespace talvo
