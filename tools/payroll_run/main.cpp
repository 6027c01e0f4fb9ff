// payroll [--books DIR] [--date MM/DD/YYYY] [--hours FILE] OUT
#include "base/dates.h"
#include "base/error.h"
#include "tools/driver/scripted_runs.h"
#include "tools/history/sample_history.h"
#include "tools/payroll_run/payroll_run.h"
#include "xbase/directory.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

using namespace talvo;

namespace {

/// Lines of "employee number,hours".
QHash<QString, QString> readHours(const QString& path)
{
    QHash<QString, QString> hours;
    if (path.isEmpty()) return hours;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw Error(path + " cannot be read.");
    while (!file.atEnd()) {
        const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(',');
        if (cells.size() != 2 || cells[0].trimmed().isEmpty()) continue;
        bool isNumber = false;
        cells[1].trimmed().toDouble(&isNumber);
        if (!isNumber) continue;  // A heading.
        hours.insert(cells[0].trimmed().rightJustified(5, '0'), cells[1].trimmed());
    }
    return hours;
}

void workPayday(const QString& original, QDate payday, const QHash<QString, QString>& hours, const QDir& out)
{
    if (!payday.isValid()) throw Error("Give --date as MM/DD/YYYY.");
    const QString books = out.absoluteFilePath("books");
    if (QFileInfo::exists(books)) throw Error(books + " is there already. Remove it, or name another folder.");

    ManualClock clock({payday, {9, 0}});
    if (original.isEmpty())
        makeSampleBooks(books, clock.date());
    else
        copyFolder(original, books);

    const ProgramCopy program(TALVO_SOURCE_DIR);
    Driver driver(
        {.programDirectory = program.path(), .dataDirectory = books, .clock = clock, .patienceSeconds = 1800});
    PayRun run(driver, payday, hours, out.absolutePath());
    try {
        run.open();
        run.enterHours();
        run.printChecks();
        run.update();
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
    parser.setApplicationDescription("Enters, pays and updates one payroll of company 01 on a copy of the books.");
    parser.addHelpOption();
    parser.addPositionalArgument("OUT", "Gets the copy, the PDFs and the screenshots.");
    parser.addOption({"books", "A data directory; by default the sample.", "DIR"});
    parser.addOption({"date", "The payday; by default today.", "MM/DD/YYYY", dateText(QDate::currentDate())});
    parser.addOption({"hours", "A CSV file of employee number and regular hours; by default 80 each.", "FILE"});
    parser.process(QStringList(argv, argv + argc));
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    skipDiskSyncs();
    const QDir out(parser.positionalArguments()[0]);
    try {
        workPayday(parser.value("books"), parseDate(parser.value("date")), readHours(parser.value("hours")), out);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "payroll: %s\n", failure.what());
        return 1;
    }
    std::printf("The checks, registers, update and screenshots are in %s\n", qPrintable(out.absolutePath()));
}
