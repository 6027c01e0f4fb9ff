#include "books/upkeep/key_code_change.h"

#include "books/masters/master_rows.h"
#include "books/mods/m_customers.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_units.h"
#include "books/mods/m_vendors.h"
#include "books/payroll/employees.h"
#include "books/statements/stored_run.h"
#include "catalogue/accounts.h"
#include "catalogue/catalogue.h"
#include "catalogue/keychg.h"

namespace talvo {
namespace {

/// The accounts that the program posts to and reads by their numbers, wherever the chart puts them: under another
/// number their postings would drop out of the withholding on the 1099s, the receivables, the payables and the
/// balance sheet.
bool isProgramsOwnAccount(const QString& number)
{
    using namespace account;
    for (const QString& own : {receivable, payable, suspense, minimumCheck, federalWithholding, stateWithholding,
                               salesTax, freight, retainedEarnings, currentIncome, discountIncome})
        if (compareCodes(own, number) == 0) return true;
    return false;
}

/// Adds the change to the books' record of key code changes; none when it changes nothing.
std::optional<Record> recordChange(DataSession& session, const KeyCodeRequest& request)
{
    if (compareCodes(request.oldNo, request.newNo) == 0) return std::nullopt;
    // Books that have not been opened since the record came about have none yet.
    if (!session.dataDirectory().exists(keychg::table.fileName()))
        session.dataDirectory().create(keychg::table.fileName(), keychg::table.schema());
    Transaction recording{session};
    Table records = session.table(keychg::table);
    const Record added = records.append(records.blank()
                                            .set(keychg::comp, request.comp)
                                            .set(keychg::kind, keychg::kindCode(request.kind))
                                            .set(keychg::oldno, request.oldNo.trimmed())
                                            .set(keychg::newno, request.newNo.trimmed())
                                            .set(keychg::changed, session.clock().now()));
    recording.commit();
    return added;
}

}  // namespace

TableList keyCodeTables(DataSession& session, CodeKind kind)
{
    TableList tables;
    for (const TableDef* definition : allTables()) {
        if (definition->isHeldByKeyCodeChange(kind)) tables.push_back(*definition);
    }
    for (const TableDef* registers : {&convertedPayables, &convertedReceivables}) {
        if (session.dataDirectory().exists(registers->name)) tables.push_back(*registers);
    }
    // The last update's copy of the run's totals, from which its owners' labels are made, goes with them, and so do
    // the copies that the statement and payroll updates' backups keep of them all.
    if (revtotal::table.isHeldByKeyCodeChange(kind) && session.dataDirectory().exists(lastUpdateTotals.name))
        tables.push_back(lastUpdateTotals);
    for (std::size_t at = 0, held = tables.size(); at < held; ++at) {
        for (const TableDef* copy : restoredCopiesOf(session, tables[at])) tables.push_back(*copy);
    }
    return tables;
}

bool changeKeyCode(DataSession& session, const KeyCodeRequest& request)
{
    if (request.kind == CodeKind::Account && isProgramsOwnAccount(request.oldNo)) {
        session.dialogs().warn("G/L Number " + request.oldNo.trimmed() +
                               " is one that the program itself posts to, and cannot be changed.");
        return false;
    }
    session.closeTables();
    if (!mayChange(session, session.dataDirectory())) return false;
    const auto held = openTablesX(session, keyCodeTables(session, request.kind));
    if (!held) {
        session.dialogs().warn(
            "Files cannot be opened for Exclusive use.  Please close other Talvo 2021 forms and try again.");
        return false;
    }
    const auto& [kind, comp, oldNo, newNo] = request;
    // The change is recorded before it is made, and the record goes again when it fails: a mobile copy of the books
    // made before it is held to it by the record, and a record of a change that was not made at worst stops a merge.
    const std::optional<Record> record = recordChange(session, request);
    try {
        switch (kind) {
        case CodeKind::Owner: Customers(session).keyCodeChange(comp, oldNo, newNo); break;
        case CodeKind::Vendor: Vendors(session).keyCodeChange(comp, oldNo, newNo); break;
        case CodeKind::Employee: EmployeesLite(session).keyCodeChange(comp, oldNo, newNo); break;
        case CodeKind::Unit: Units(session).keyCodeChange(comp, oldNo, newNo); break;
        case CodeKind::Account: GL(session).keyCodeChange(comp, oldNo, newNo); break;
        }
    } catch (...) {
        if (record) {
            try {
                Transaction forgetting{session};
                Record forgotten = *record;
                forgotten.setDeleted(true);
                session.table(keychg::table).update(forgotten);
                forgetting.commit();
            } catch (const Error&) {
            }
        }
        throw;
    }
    return true;
}

}  // namespace talvo
