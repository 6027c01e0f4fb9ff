// month [--books DIR] [--month MM/YYYY] OUT
#include "base/dates.h"
#include "base/error.h"
#include "tools/copy_run/copy_run.h"
#include "tools/month_end/month_end.h"

#include <QCommandLineParser>

using namespace talvo;

namespace {

// Works through one month on a copy of the books. For 03/2022 the clock stands at 9:00 on April 5,
// 2022.
void workMonth(const QString& original, QDate month, const QDir& out)
{
    if (!month.isValid()) throw Error("Give --month as MM/YYYY.");
    // The work is done early in the month after.
    ManualClock clock({getBegMonth(month).addMonths(1).addDays(4), {9, 0}});
    workCopy(original, out, clock, {}, [&](Driver& driver, const QString&) {
        MonthEnd monthEnd(driver, month, out.absolutePath());
        monthEnd.open();
        // False from printStatements means that opening the form finished an earlier update of
        // this month. Checks and update are then skipped, as the month is already posted, but the
        // trial balance is still printed before AlreadyDone reports it.
        const bool updatedBefore = !monthEnd.printStatements();
        if (!updatedBefore) {
            monthEnd.printChecks();
            monthEnd.update();
        }
        monthEnd.printTrialBalance();
        if (updatedBefore)
            throw AlreadyDone(QString("%1 had been updated already, by an update that was cut short after its posting "
                                      "and has now been finished. The trial balance and screenshots are in %2")
                                  .arg(month.toString("MM/yyyy"), out.absolutePath())
                                  .toStdString());
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const CopyRunTool tool{.name = "month",
                           .description = "Runs, pays and updates a month of company 01 on a copy of the books.",
                           .out = "Gets the copy, the PDFs and the screenshots.",
                           .options = {{"month", "By default last month.", "MM/YYYY",
                                        QDate::currentDate().addMonths(-1).toString("MM/yyyy")}},
                           .done = "The statements, checks, trial balance and screenshots are in %1"};
    return runCopyTool(argc, argv, tool,
                       [](const QCommandLineParser& parser, const QString& original, const QDir& out) {
                           // The pattern takes the month with or without a leading zero, and the
                           // date becomes the first of that month. Unreadable text gives an
                           // invalid date, which workMonth refuses before it copies anything.
                           workMonth(original, QDate::fromString(parser.value("month"), "M/yyyy"), out);
                       });
}
