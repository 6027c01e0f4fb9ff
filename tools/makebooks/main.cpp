// makebooks starter|sample|large|taxtables DIR [--today YYYY-MM-DD]
#include "base/error.h"
#include "catalogue/catalogue.h"
#include "catalogue/paytax.h"
#include "tools/books/make_books.h"
#include "tools/history/sample_history.h"
#include "xbase/directory.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace talvo;

namespace {

/// The yearly payroll tax tables that the program ships.
void makeTaxTables(const QString& path)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(path)) throw Error("Cannot make the folder " + path + ".");
    const Directory directory(path);
    for (const TableDef* table : {&paytax::table2021, &paytax::table2022}) createTable(directory, *table);
}

// Chooses the maker by name. The date is checked first for every kind, so a bad --today is refused
// even for taxtables, which makes no use of it.
void make(const QString& kind, const QString& path, QDate today)
{
    if (!today.isValid()) throw Error("Give --today as YYYY-MM-DD.");

    if (kind == "starter")
        makeStarterBooks(path, today);
    else if (kind == "sample")
        makeSampleBooks(path, today);
    else if (kind == "large")
        makeLargeBooks(path, today);
    else if (kind == "taxtables")
        makeTaxTables(path);
    else
        throw Error("There are no books of the kind \"" + kind + "\".");
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object is made, since Qt picks its platform plugin
    // then. It replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");  // Posting lays out pages, which nobody sees.
    const QGuiApplication application{argc, argv};
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes a set of books in a folder that has none.");
    parser.addHelpOption();
    parser.addPositionalArgument("kind", "starter, sample, large or taxtables");
    parser.addPositionalArgument("folder", "Made if it is missing.");
    parser.addOption(
        {"today", "The day that the books lead up to.", "YYYY-MM-DD", QDate::currentDate().toString(Qt::ISODate)});
    // Ends the program itself on --help or an unknown option.
    parser.process(application);

    const QStringList arguments = parser.positionalArguments();
    // showHelp does not return, so both arguments exist below.
    if (arguments.size() != 2) parser.showHelp(2);
    skipDiskSyncs();
    try {
        // Text that is not a date gives an invalid QDate, which make turns into an Error, reported
        // below with exit code 1.
        make(arguments[0], arguments[1], QDate::fromString(parser.value("today"), Qt::ISODate));
    } catch (const Error& error) {
        std::fprintf(stderr, "makebooks: %s\n", error.what());
        return 1;
    }
}
