/*
 * Brings a set of books to a state the program can work with. The type of the ledger's key column
 * decides the path: books of the earlier edition are converted and nothing more is done here,
 * while others get a missing index rebuilt, are expanded if their settings are behind, and have a
 * payroll restore finished. The steps share no state but the session, whose tables are closed
 * before the ledger is judged and again before an expansion. A ledger or settings table that
 * cannot be opened does not end the run at that point; each has its own fallback answer.
 */
#include "books/upkeep/data_check.h"

#include "base/paths.h"
#include "books/mods/m_expand.h"
#include "books/mods/m_index_pack.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "books/upkeep/conversion/conversion.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "data/session.h"
#include "outside/installation.h"

namespace talvo {
namespace {

QString supportContact(DataSession& session)
{
    const Installation installation(session.workplace().cProgramDirectory);
    const QString phone = installation.value("support_phone");
    const QString email = installation.value("support_email");
    // With both values set they are joined by " or "; with one empty, plain joining leaves just
    // the other. The full stop belongs here because both notices end a sentence with this text.
    return (phone.isEmpty() || email.isEmpty() ? phone + email : phone + " or " + email) + ".";
}

void showSanityCheckerNotice(DataSession& session)
{
    const QStringList lines{
        "We have included the 2021 1099 Sanity Checker with this update.Please run your 1099",
        "Sanity Checker at this time.",
        "",
        "To run the checker select the EOY menu, then select Owner 1099 Sanity Checker 2021,",
        "then Run Sanity Checker.If you have more than one company please run the checker",
        "for each company.You will need to enter in the GL number used for Revenue offset (normally 76330).",
        "",
        "If Talvo finds any difference between the DOI Revenue and the Transaction Revenue,",
        "Owner 1099 Sanity Checker will flag you.You will need to print this report out and go through",
        "the corrective measures.",
        "",
        "You should also run this checker again before printing your 2021 1099s. As many of you",
        "will have made changes or update statements between now and then. If you have any",
        "questions please give us a call " + supportContact(session),
        "",
        "This sanity check was written to help flag you for any discrepancies we think you may have",
        "may have on your 1099s.As always we recommend you check your records for total accuracy.",
    };
    session.dialogs().warn(lines.join("\r\n"));
}

void showTaxTableNotice(DataSession& session)
{
    const QStringList lines{
        "We have included the new 2022 Payroll Tax Table with this update.",
        "",
        "To run Payroll using 2022 Tax Table, select the Payroll menu, then select Copy 2022 Tax Table,then click OK.",
        "This will update your Payroll Tax Table to 2022 Payroll Tax Table.",
        "You must check your State Tax Unemployment rate and make any neccessary changes to the 2022 Payroll Tax "
        "Table for the State UnEmp Rate.",
        "",
        "If you need to use the 2021 Tax Table for any reason, select the Payroll menu, then select Copy 2021 Tax "
        "Table.",
        "Once you are done using the 2021 Tax Table, make sure you copy over the 2022 Tax Table .",
        "",
        "If you have any questions please give us a call " + supportContact(session),
    };
    session.dialogs().warn(lines.join("\r\n"));
}

std::optional<Record> settingsRow(DataSession& session)
{
    // A settings table that cannot be opened counts as having no settings. `expandWhenBehind` then
    // has no column to consult, so if it goes on to expand, it shows the sanity checker notice but
    // not the tax table one.
    try {
        return session.dataDirectory().open(install::table.fileName()).first();
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

bool indexWhenLedgerIndexIsMissing(DataSession& session)
{
    // Only the presence of the index file is tested, not what it holds.
    if (existsIn(session.dataDirectory().path(), "TRAN.CDX")) return true;
    const StatusScope status(session.progress(), {}, "Indexing data...");
    IndexPack rebuild(session);
    // A failed rebuild is reported to the user, but the answer is still true.
    if (!rebuild.index("ALL")) rebuild.reportOutcome("Index");
    return true;
}

bool isOfThisSystem(DataSession& session)
{
    try {
        // Held: the column found lives in it.
        const Schema ledger = session.dataDirectory().open(tran::table.fileName()).schema();
        // A ledger that lacks this column, or holds it as anything but a number, marks the books
        // as of the earlier edition.
        const Field* key = ledger.find(tran::tran_id);
        return key && key->isNumber();
    } catch (const Error&) {
        // The ledger that cannot be opened is reported where it is used; it is no sign of the earlier edition.
        return true;
    }
}

bool expandWhenBehind(DataSession& session)
{
    const std::optional<Record> settings = settingsRow(session);
    if (isExpanded(settings)) return true;
    // The column must exist and be logical before its value is read, since an older layout may not
    // have it in that form. If it is absent, of another type or false, the notice is shown.
    const bool hasSanityChecker = settings && settings->has(install::san1099_12) &&
                                  settings->schema().at(install::san1099_12).type == FieldType::Logical &&
                                  (*settings)[install::san1099_12];
    if (!hasSanityChecker) showSanityCheckerNotice(session);
    const Field* level = settings ? settings->schema().find(install::betaexp) : nullptr;
    // A level of 90 brings the notice and 91 does not; without a numeric level column nothing is
    // shown.
    if (level && level->isNumber() && settings->integer(*level) < 91) showTaxTableNotice(session);
    session.closeTables();
    // The result of the expansion is passed on, and `checkOnStartUp` finishes a payroll restore
    // only when it is true.
    return Expand(session).run();
}

void checkOnStartUp(DataSession& session)
{
    session.closeTables();
    // This test comes before the index rebuild and the expansion, so that neither touches books
    // that still have to be converted.
    if (!isOfThisSystem(session)) {
        // Books of the earlier edition are converted where they are, through a work folder beside them.
        const QString books = session.dataDirectory().path();
        Conversion conversion(session);
        // The same path is given as source and destination. Success or failure, the function
        // returns below, so the later steps are not run by this call.
        if (!conversion.run(books, books)) session.dialogs().warn(conversion.failure());
        session.closeTables();
        session.progress().closeStatus();
        return;
    }
    indexWhenLedgerIndexIsMissing(session);
    // Books that were already up to date also answer true, so an interrupted payroll restore is
    // finished for them too.
    if (expandWhenBehind(session)) finishPayrollRestore(session);
    session.progress().closeStatus();
}

}  // namespace talvo
