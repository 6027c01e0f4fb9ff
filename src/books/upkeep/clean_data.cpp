/*
 * Clears one company out of the books and returns whether it did. All the tables are opened
 * together first, and a failure there ends the work before any row has changed. One transaction
 * then marks the company's rows deleted, zeroes a field on its interests and copies those
 * interests into the history. Packing follows the commit, outside the transaction.
 */
#include "books/upkeep/clean_data.h"

#include "books/ledger/op_stamp.h"
#include "books/statements/stored_run.h"
#include "catalogue/apcheck.h"
#include "catalogue/bank.h"
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/jibhist.h"
#include "catalogue/nextkey.h"
#include "catalogue/payhrs.h"
#include "catalogue/revstub.h"
#include "catalogue/rtran.h"
#include "catalogue/whdinfo.h"
#include "data/table_access.h"

namespace talvo {
namespace {

/// A table whose rows of the company are deleted, and the status line of that step.
struct Emptied {
    const TableDef& table;
    // The column that holds the company differs by table: `scomp` in whdinfo, `ckcomp` in apcheck.
    Column<QString> comp;
    const char* status;
};

// A table added here must also join the list that `cleanData` opens, since packing goes through
// that list alone.
const Emptied emptied[] = {
    {tran::table, tran::comp, "Cleaning Transaction File..."},
    {bank::table, bank::comp, "Cleaning Bank File..."},
    {jibhist::table, jibhist::comp, "Cleaning JIB History File..."},
    {whdinfo::table, whdinfo::scomp, "Cleaning Whdinfo File..."},
    {payhrs::table, payhrs::comp, "Cleaning Payroll File..."},
    {rtran::table, rtran::comp, "Cleaning Recurrent Transactions File..."},
    {apcheck::table, apcheck::ckcomp, "Cleaning A/P Check File..."},
};

void deleteRows(DataSession& session, const TableDef& table, const Condition& rows)
{
    session.update(table, rows, [](Record& row) { row.setDeleted(true); });
}

/// The interests as they stand, under one stamp.
void takeSnapshots(DataSession& session, const QString& comp)
{
    const StatusScope notice(session.progress(), {}, "Checking Doi History file...");
    Table history = session.table(doihist::table);
    const QString stamp = stampAt(session.clock().now());
    // Runs after `cleanData` has set `orgpre` to 0, so the interests are read with that value.
    session.table(doi::table).scan([&](const Record& interest) {
        if (interest[doi::comp] == comp) history.append(history.blank().assign(interest).set(doihist::stamp, stamp));
    });
}

}  // namespace

bool cleanData(DataSession& session, const QString& comp)
{
    session.closeTables();
    auto held = openTablesX(session, {tran::table, bank::table, jibhist::table, doihist::table, whdinfo::table,
                                      payhrs::table, rtran::table, apcheck::table, revtotal::table, revstub::table,
                                      nextkey::table, doi::table});
    if (!held) return false;

    StatusScope status(session.progress(), "Clean Data Files");
    {
        Transaction cleaning{session};
        for (const Emptied& step : emptied) {
            status.say(step.status);
            deleteRows(session, step.table, step.comp == comp);
        }
        status.say("Cleaning DOI File...");
        session.update(doi::table, doi::comp == comp, [](Record& interest) { interest.set(doi::orgpre, 0); });
        status.say("Cleaning DOI History File...");
        deleteRows(session, doihist::table, doi::comp == comp);
        takeSnapshots(session, comp);
        const QStringList runOf = storedRunCompanies(session);
        // A run stored for several companies stays: cleaning "01" clears a run of "01" alone or of
        // none, but not one of "01" and "02".
        if (runOf.isEmpty() || runOf == QStringList{comp}) clearStoredRun(session);
        cleaning.commit();
    }
    // Packing replaces the files, which no transaction can undo; what it drops is already marked deleted.
    for (Table& table : *held) {
        const QString name = table.name();
        // These four are opened with the rest but not packed; any other table added to the opened
        // list will be.
        if (name != revtotal::table.name && name != revstub::table.name && name != nextkey::table.name &&
            name != doi::table.name)
            table.pack();
    }
    return true;
}

}  // namespace talvo
