// year-end [--books DIR] [--year 2021] OUT
#include "base/error.h"
#include "catalogue/glmhed.h"
#include "tools/copy_run/copy_run.h"
#include "tools/year_end/year_end.h"
#include "xbase/tables/directory.h"

#include <QCommandLineParser>

using namespace talvo;

namespace {

// Lists the company numbers found in the headings, leaving out records marked as deleted. The sort
// is by text, so "02" comes before "10", and it fixes the order in which the companies are worked.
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
    // Text that is not a number arrives here as 0, because toInt gives 0 on failure, and is
    // refused along with years such as 1999 or 2022.
    if (year < 2000 || year > 2021) throw Error("Give --year as a year up to 2021.");
    // The forms are printed before the year is out, on the books of the whole year.
    ManualClock clock({QDate(year, 12, 30), {9, 0}});
    // A stand-in for the forms company's namespace, which the batches name.
    const QString settings = "efile_batch_schema = https://forms.invalid/Schemas/GWX/1.0/\n";
    // The companies are read from the books path handed to the callback, the same one YearEnd
    // works on. The program is opened once for all of them; each company then takes four runs,
    // MISC printed and filed, then NEC printed and filed, so two companies make eight.
    workCopy(original, out, clock, settings, [&](Driver& driver, const QString& books) {
        YearEnd yearEnd(driver, books, year, out.absolutePath());
        yearEnd.open();
        for (const QString& company : companiesOf(books)) {
            for (const bool nec : {false, true}) {
                yearEnd.printForms(company, nec);
                yearEnd.fileForms(company, nec);
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const CopyRunTool tool{
        .name = "year-end",
        .description = "Prints and files the 1099-MISC and 1099-NEC forms of every company on a copy of the books.",
        .out = "Gets the copy, the PDFs, the batches, the error lists and the screenshots.",
        .options = {{"year", "The tax year, 2021 by default.", "YYYY", "2021"}},
        .done = "The forms, batches, error lists and screenshots are in %1"};
    return runCopyTool(argc, argv, tool,
                       [](const QCommandLineParser& parser, const QString& original, const QDir& out) {
                           out.mkpath(".");
                           workYear(original, parser.value("year").toInt(), out);
                       });
}
