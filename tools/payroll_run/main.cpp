// payroll [--books DIR] [--date MM/DD/YYYY] [--hours FILE] OUT
#include "base/dates.h"
#include "base/error.h"
#include "tools/copy_run/copy_run.h"
#include "tools/payroll_run/payroll_run.h"

#include <QCommandLineParser>
#include <QFile>

using namespace talvo;

namespace {

/// Lines of "employee number,hours".
QHash<QString, QString> readHours(const QString& path)
{
    QHash<QString, QString> hours;
    // Without a file the result is empty, and no employee has hours of his own.
    if (path.isEmpty()) return hours;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw Error(path + " cannot be read.");
    while (!file.atEnd()) {
        const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(',');
        // Blank lines and lines without exactly two cells are passed over silently.
        if (cells.size() != 2 || cells[0].trimmed().isEmpty()) continue;
        bool isNumber = false;
        // The conversion only tests the cell; the hours are kept as the text that was read.
        cells[1].trimmed().toDouble(&isNumber);
        if (!isNumber) continue;  // A heading.
        // Pads the number to five digits, so "42" becomes "00042". When an employee appears twice,
        // the later line counts.
        hours.insert(cells[0].trimmed().rightJustified(5, '0'), cells[1].trimmed());
    }
    return hours;
}

void workPayday(const QString& original, QDate payday, const QHash<QString, QString>& hours, const QDir& out)
{
    if (!payday.isValid()) throw Error("Give --date as MM/DD/YYYY.");
    // The program sees the payday itself as the current date.
    ManualClock clock({payday, {9, 0}});
    workCopy(original, out, clock, {}, [&](Driver& driver, const QString&) {
        PayRun run(driver, payday, hours, out.absolutePath());
        // The steps build on each other: hours are entered before the checks are printed, and the
        // update comes last.
        run.open();
        run.enterHours();
        run.printChecks();
        run.update();
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const CopyRunTool tool{
        .name = "payroll",
        .description = "Enters, pays and updates one payroll of company 01 on a copy of the books.",
        .out = "Gets the copy, the PDFs and the screenshots.",
        .options = {{"date", "The payday; by default today.", "MM/DD/YYYY", dateText(QDate::currentDate())},
                    {"hours", "A CSV file of employee number and regular hours; by default 80 each.", "FILE"}},
        .done = "The checks, registers, update and screenshots are in %1"};
    return runCopyTool(argc, argv, tool,
                       [](const QCommandLineParser& parser, const QString& original, const QDir& out) {
                           // The hours file is read before workPayday starts, so one that cannot
                           // be opened ends the run before any copy is made.
                           workPayday(original, parseDate(parser.value("date")), readHours(parser.value("hours")), out);
                       });
}
