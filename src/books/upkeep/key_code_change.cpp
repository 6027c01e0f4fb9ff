#include "books/upkeep/key_code_change.h"

#include "books/masters/master_rows.h"
#include "books/mods/m_customers.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_units.h"
#include "books/mods/m_vendors.h"
#include "books/payroll/employees.h"
#include "catalogue/afe.h"
#include "catalogue/apcheck.h"
#include "catalogue/bank.h"
#include "catalogue/doihist.h"
#include "catalogue/emp.h"
#include "catalogue/jibhist.h"
#include "catalogue/ldesc.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/rtran.h"
#include "catalogue/scanned.h"
#include "catalogue/whdinfo.h"

namespace talvo {
namespace {

TableList tablesOf(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Owner:
        return {cust::table,     tran::table,    bank::table,    rtran::table,   doi::table,    doihist::table,
                revtotal::table, revstub::table, whdinfo::table, jibhist::table, scanned::table};
    case CodeKind::Vendor:
        return {vendor::table, tran::table, bank::table, rtran::table, apcheck::table, scanned::table};
    case CodeKind::Employee:
        return {emp::table,    tran::table,   bank::table,    qtrytd::table, paqtrytd::table,
                payhrs::table, payreg::table, paytran::table, scanned::table};
    case CodeKind::Unit:
        return {unit::table,    tran::table, rtran::table,    doi::table,     doihist::table, ldesc::table,
                jibhist::table, afe::table,  revtotal::table, revstub::table, whdinfo::table, scanned::table};
    case CodeKind::Account:
        return {gl::table, tran::table, bank::table, rtran::table, paytran::table, afe::table, vendor::table};
    }
    return {};
}

}  // namespace

TableList keyCodeTables(DataSession& session, CodeKind kind)
{
    TableList tables = tablesOf(kind);
    for (const TableDef* registers : {&convertedPayables, &convertedReceivables}) {
        if (session.dataDirectory().exists(registers->name)) tables.push_back(*registers);
    }
    return tables;
}

bool changeKeyCode(DataSession& session, const KeyCodeRequest& request)
{
    session.closeTables();
    const auto held = openTablesX(session, keyCodeTables(session, request.kind));
    if (!held) {
        session.dialogs().warn(
            "Files cannot be opened for Exclusive use.  Please close other Talvo 2021 forms and try again.");
        return false;
    }
    const auto& [kind, comp, oldNo, newNo] = request;
    switch (kind) {
    case CodeKind::Owner: Customers(session).keyCodeChange(comp, oldNo, newNo); break;
    case CodeKind::Vendor: Vendors(session).keyCodeChange(comp, oldNo, newNo); break;
    case CodeKind::Employee: {
        Transaction renumbering{session};
        EmployeesLite(session).keyCodeChange(comp, oldNo, newNo);
        session.update(scanned::table,
                       scanned::comp == comp && scanned::reference == oldNo && scanned::typ == scanned::kind::employee,
                       [&](Record& scan) { scan.set(scanned::reference, newNo); });
        renumbering.commit();
        break;
    }
    case CodeKind::Unit: Units(session).keyCodeChange(comp, oldNo, newNo); break;
    case CodeKind::Account: GL(session).keyCodeChange(comp, oldNo, newNo); break;
    }
    return true;
}

}  // namespace talvo
