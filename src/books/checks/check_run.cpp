/*
 * Holds the dialog steps around a run of checks: tests that warn before anything is printed,
 * printer and alignment, the count, the register, and the saving of the numbers. The steps share
 * one OldPrint, whose isprintingchecks flag setUpCheckPrinter raises and offerRegister lowers
 * again.
 */
#include "books/checks/check_run.h"

#include "data/session.h"
#include "output/old_print.h"

#include <QScopedValueRollback>

namespace talvo {

bool stubHoldsRows(Dialogs& dialogs, int rowsPerStub)
{
    if (rowsPerStub < 1) {
        dialogs.warn("The check layout leaves no room for lines on the stub.  Nothing has been printed.\n"
                     "Correct the number of stub lines, or the line of the second stub, in the check settings.");
    }
    return rowsPerStub >= 1;
}

bool amountFitsCheck(Dialogs& dialogs, const QString& payee, const Decimal& amount)
{
    // Only the upper end is tested, and 99,999,999.99 itself still passes.
    if (amount > largestCheck) {
        dialogs.warn(
            QString("The amount for %1, %2, does not fit on a check; the most is %3.  Nothing has been printed.")
                .arg(payee, amount.grouped(), largestCheck.grouped()));
    }
    return amount <= largestCheck;
}

bool setUpCheckPrinter(CheckComposer& composer, const CheckForm& sample, FormEnd end)
{
    OldPrint& oprint = composer.oprint();
    oprint.isprintingchecks = true;
    if (!oprint.setupPrinter()) return false;

    Message question{"Print an Alignment Check?", Icon::Question, Buttons::YesNo, "Alignment"};
    while (oprint.session().dialogs().show(question) == Answer::Yes) {
        // Each sample is a job of its own, opened here and closed below, so it is finished before
        // the user is asked about another.
        oprint.reSetupPrinter();
        composer.print(sample, composer.layout().stubOnTop ? FormEnd::LineFeeds : end);
        oprint.close();
        question.text = "Print another Alignment Check?";
    }
    oprint.close();
    return true;
}

bool confirmCounts(Dialogs& dialogs, int checks, int deposits)
{
    return dialogs.ask(
        QString("Total Checks required = %1\nTotal Direct Deposits required = %2\n").arg(checks).arg(deposits) +
        wantToContinue);
}

void offerRegister(OldPrint& oprint, const RegisterOffer& offer)
{
    constexpr int headingLines = 6;
    Dialogs& dialogs = oprint.session().dialogs();
    if (!dialogs.ask("Do you want a " + offer.name + "?")) return;
    oprint.isprintingchecks = false;
    oprint.title = offer.name;
    // The checks before it were proposed the window's name.
    const QScopedValueRollback fileName(oprint.fileName, offer.fileName.isEmpty() ? offer.name : offer.fileName);
    // linecnt is set to six, not counted from what was printed, so a heading of another length
    // would put the line count of the page out.
    oprint.prthed = [&oprint, heading = offer.heading] {
        heading();
        oprint.linecnt = headingLines;
    };
    do {
        if (offer.warnsOfChecks) dialogs.inform(offer.reminder);
        // In a do loop, continue goes on to the question below, so a cancelled printer dialog
        // still lets the user try again.
        if (!oprint.setupPrinter()) continue;
        oprint.page = 0;
        oprint.pageChk(OldPrint::newPage);
        offer.body();
        if (oprint.printwithesc) oprint.eject();
        oprint.close();
    } while (dialogs.ask("Do you need to print the " + offer.name + " again?"));
    // The callback prints this register's heading, which must not turn up in a later report on the
    // same OldPrint.
    oprint.prthed = nullptr;
}

void saveCheckNumbers(DataSession& session, const TableDef& table, const Cursor& rows)
{
    Table stored = session.table(table);
    // An update that throws leaves before the commit, so none of the rows is kept.
    Transaction saving{session};
    // A row that someone changed meanwhile may no longer hold the amount that was printed.
    for (Record row : rows) stored.update(row, Conflict::SameRow);
    saving.commit();
}

}  // namespace talvo
