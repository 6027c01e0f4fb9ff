// month [--books DIR] [--month MM/YYYY] OUT
#include "base/dates.h"
#include "base/error.h"
#include "tools/driver/scripted_runs.h"
#include "tools/history/sample_history.h"
#include "tools/month_end/month_end.h"
#include "xbase/directory.h"

#include <QCommandLineParser>

#include <cstdio>

using namespace talvo;

namespace {

void workMonth(const QString& original, QDate month, const QDir& out)
{
    if (!month.isValid()) throw Error("Give --month as MM/YYYY.");
    const QString books = out.absoluteFilePath("books");
    if (QFileInfo::exists(books)) throw Error(books + " is there already. Remove it, or name another folder.");

    // The work is done early in the month after.
    ManualClock clock({getBegMonth(month).addMonths(1).addDays(4), {9, 0}});
    if (original.isEmpty())
        makeSampleBooks(books, clock.date());
    else
        copyFolder(original, books);

    const ProgramCopy program(TALVO_SOURCE_DIR);

    Driver driver(
        {.programDirectory = program.path(), .dataDirectory = books, .clock = clock, .patienceSeconds = 1800});
    MonthEnd monthEnd(driver, month, out.absolutePath());
    try {
        monthEnd.open();
        monthEnd.printStatements();
        monthEnd.printChecks();
        monthEnd.update();
        monthEnd.printTrialBalance();
    } catch (const DriverError&) {
        if (driver.isRunning()) driver.screenshot(out.filePath("stopped.png"));
        throw;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    startOffScreen();
    const std::unique_ptr<QCoreApplication> toolkit(QCoreApplication::instance());
    QCommandLineParser parser;
    parser.setApplicationDescription("Runs, pays and updates a month of company 01 on a copy of the books.");
    parser.addHelpOption();
    parser.addPositionalArgument("OUT", "Gets the copy, the PDFs and the screenshots.");
    parser.addOption({"books", "A data directory; by default the sample.", "DIR"});
    parser.addOption(
        {"month", "By default last month.", "MM/YYYY", QDate::currentDate().addMonths(-1).toString("MM/yyyy")});
    parser.process(QStringList(argv, argv + argc));
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    skipDiskSyncs();
    const QDir out(parser.positionalArguments()[0]);
    try {
        workMonth(parser.value("books"), QDate::fromString(parser.value("month"), "M/yyyy"), out);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "month: %s\n", failure.what());
        return 1;
    }
    std::printf("The statements, checks, trial balance and screenshots are in %s\n", qPrintable(out.absolutePath()));
}
