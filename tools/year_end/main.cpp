// year-end [--books DIR] [--year 2021] OUT
#include "base/error.h"
#include "catalogue/glmhed.h"
#include "tools/driver/scripted_runs.h"
#include "tools/history/sample_history.h"
#include "tools/year_end/year_end.h"
#include "xbase/directory.h"

#include <QCommandLineParser>

#include <cstdio>

using namespace talvo;

namespace {

QStringList companiesOf(const QString& books)
{
    QStringList companies;
    Directory{books}.open(glmhed::table.fileName()).scan([&](const Record& heading) {
        if (!heading.isDeleted()) companies << heading[glmhed::compnum];
    });
    companies.sort();
    return companies;
}

void workYear(const QString& original, int year, const QDir& out)
{
    if (year < 2000 || year > 2021) throw Error("Give --year as a year up to 2021.");
    const QString books = out.absoluteFilePath("books");
    if (QFileInfo::exists(books)) throw Error(books + " is there already. Remove it, or name another folder.");

    // The forms are printed before the year is out, on the books of the whole year.
    ManualClock clock({QDate(year, 12, 30), {9, 0}});
    if (original.isEmpty())
        makeSampleBooks(books, clock.date());
    else
        copyFolder(original, books);

    // A stand-in for the forms company's namespace, which the batches name.
    const ProgramCopy program(TALVO_SOURCE_DIR, "efile_batch_schema = https://forms.invalid/Schemas/GWX/1.0/\n");

    Driver driver(
        {.programDirectory = program.path(), .dataDirectory = books, .clock = clock, .patienceSeconds = 1800});
    YearEnd yearEnd(driver, books, year, out.absolutePath());
    try {
        yearEnd.open();
        for (const QString& company : companiesOf(books)) {
            for (const bool nec : {false, true}) {
                yearEnd.printForms(company, nec);
                yearEnd.fileForms(company, nec);
            }
        }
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
    parser.setApplicationDescription("Prints and files the 1099-MISC and 1099-NEC forms of every company on a copy "
                                     "of the books.");
    parser.addHelpOption();
    parser.addPositionalArgument("OUT", "Gets the copy, the PDFs, the batches, the error lists and the screenshots.");
    parser.addOption({"books", "A data directory; by default the sample.", "DIR"});
    parser.addOption({"year", "The tax year, 2021 by default.", "YYYY", "2021"});
    parser.process(QStringList(argv, argv + argc));
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    skipDiskSyncs();
    const QDir out(parser.positionalArguments()[0]);
    try {
        out.mkpath(".");
        workYear(parser.value("books"), parser.value("year").toInt(), out);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "year-end: %s\n", failure.what());
        return 1;
    }
    std::printf("The forms, batches, error lists and screenshots are in %s\n", qPrintable(out.absolutePath()));
}
