/*
 * Keeps the charts of accounts and carries a changed account number to the places that hold it.
 * Some methods copy, delete, recall or compare whole charts. The two renumbering methods differ in
 * reach: keyCodeChange follows one account through postings, settings, unit charts and vendors,
 * while changeSetupPayrollGL moves one kind of payroll posting in all companies and adds the
 * account where a chart lacks it. Both make their updates in one transaction, which they commit
 * last.
 */
#include "books/masters/gl.h"

#include "books/financials/ledger_pass.h"
#include "books/masters/master_rows.h"
#include "books/masters/on_file.h"
#include "books/payroll/named_accounts.h"
#include "books/payroll/payroll_accounts.h"
#include "catalogue/accounts.h"
#include "catalogue/afe.h"
#include "catalogue/bank.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/payaccts.h"
#include "catalogue/paytran.h"
#include "catalogue/rtran.h"
#include "catalogue/vendor.h"

namespace talvo {
namespace {

/// The words by which the description of a payroll posting tells its kind.
QString payrollText(const QString& kind, bool forCompany)
{
    if (kind == "FICA") return forCompany ? "EMPLOYER FICA" : "EMPLOYEE FICA";
    if (kind == "MEDICARE") return forCompany ? "EMP'ER MEDICARE" : "EMP'EE MEDICARE";
    if (kind == "FEDTAX") return "FEDERAL TAX";
    if (kind == "DEDREIM1") return "P/R DED REIMBURSEMENT";
    if (kind == "DEDPRE1") return "DED PRE TAX1";
    if (kind == "DEDPRE2") return "DED PRE TAX2";
    // Only the last character of the kind is used: "DED1" gives "P/R DED 1" and "SP2" gives "P/R
    // DED SP2".
    return (kind.startsWith("SP") ? "P/R DED SP" : "P/R DED ") + kind.right(1);
}

/// A unit that has the new account already keeps one row for it, with both budgets.
void renumberInUnitCharts(DataSession& session, const QString& comp, const QString& oldNo, const QString& newNo)
{
    Table charts = session.table(afe::table);
    for (Record& row : session.select(afe::table, afe::comp == comp && afe::afenum == oldNo)) {
        // Looked up for each unit, since one unit may have the new account and the next not. With
        // limits of 500 on the old row and 300 on the new, the kept row ends at 800 and the old
        // one is deleted with 0, so the amount is not held twice.
        std::optional<Record> kept = charts.find(afe::tag::afe, {comp, row[afe::afenumber], newNo});
        if (kept) charts.update(kept->add(afe::afelim, row[afe::afelim]));
        charts.update(kept ? row.set(afe::afelim, 0).setDeleted(true) : row.set(afe::afenum, newNo));
    }
}

}  // namespace

// The key is company, then number; isDuplicate and getRecordObjectByKey are given their values in
// that order.
b_GL::b_GL(DataSession& session)
    : bo(session, {.name = "GL",
                   .table = gl::table,
                   .cPKey = {gl::comp, gl::glnum},
                   .cDefaultTag = gl::tag::gl,
                   .cDefaultOrder = {gl::comp, gl::glnum}})
{
}

bool b_GL::doesCompHaveGLs(const QString& comp) const
{
    // Only the company, the first part of the key, is given, so whichever account comes first will
    // do.
    return table().find(gl::tag::gl, {comp}).has_value();
}

bool b_GL::copySetOfGL(const QString& fromComp, const QString& toComp)
{
    Transaction copying{session()};
    Cursor chart = session().select(gl::table, gl::comp == fromComp && !Condition::deleted(), {gl::glnum});
    for (Record& row : chart) {
        for (const Column<Decimal>& balance : glBalances) row.set(balance, 0);
        // The amount in `oe_compytd` belongs to the source company's own conversion. Left in,
        // calcBalances could subtract it from the new company's year to date.
        table().append(row.set(gl::comp, toComp).set(gl::oe_compytd, 0));
    }
    copying.commit();
    // The answer tells whether the source had live accounts; an empty chart commits nothing but an
    // empty transaction.
    return !chart.empty();
}

int b_GL::deleteGLForCompany(const QString& comp)
{
    return markDeleted(session(), gl::table, gl::comp == comp, true);
}

// Brings back all deleted accounts of the company, including one that keyCodeChange deleted when
// it merged two numbers.
int b_GL::recallGLForCompany(const QString& comp)
{
    return markDeleted(session(), gl::table, gl::comp == comp, false);
}

// The first company with a number has nothing before it, so its comparisons are null and it is not
// listed. If companies 01, 02 and 03 describe an account as CASH, CASH and BANK, only the row of
// 03 appears, with 02 beside it as `comp1`. A row that differs in two ways appears twice, once for
// each reason.
Cursor b_GL::sanity_Consolidated()
{
    // Each row is compared with the one before it that has the same number.
    return session().query({R"(
        with pairs as (
            select glnum, gldesc, gltype, comp, glms, glcol, lag(glnum) over chart as glnum1,
                   lag(gldesc) over chart as gldesc1, lag(gltype) over chart as gltype1, lag(comp) over chart as comp1,
                   lag(glms) over chart as glms1, lag(glcol) over chart as glcol1
            from gl window chart as (partition by glnum order by comp))
        select *, 'Different Description' as reason from pairs where trim(gldesc) <> trim(gldesc1)
        union all select *, 'Different Types' from pairs where gltype <> gltype1
        union all select *, 'Different M/S code' from pairs where glms <> glms1
        order by glnum, comp)"});
}

void b_GL::keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo)
{
    if (oldNo != newNo) {
        const StatusScope status(session().progress(), {}, "Changing in Tran.dbf...");
        Transaction renumbering{session()};
        // One condition and one setter serve the three tables, which relies on their company and
        // account columns having the same names as those of `tran`.
        for (const TableDef* postings : {&tran::table, &bank::table, &rtran::table}) {
            session().update(*postings, tran::comp == comp && tran::glnum == oldNo,
                             [&](Record& row) { row.set(tran::glnum, newNo); });
        }
        for (const NumberUse& converted : convertedRegisterUses(session(), tran::glnum)) {
            session().update(converted.table, tran::comp == comp && tran::glnum == oldNo,
                             [&](Record& row) { row.set(tran::glnum, newNo); });
        }
        // The printed run, and its copy that a restore of the last payroll update puts back to be posted again.
        std::vector<const TableDef*> runs = restoredCopiesOf(session(), paytran::table);
        // The live run has to be in the list too, as restoredCopiesOf answers only the backups.
        runs.push_back(&paytran::table);
        for (const TableDef* run : runs) {
            session().update(*run, paytran::tcomp == comp && paytran::tglnum == oldNo,
                             [&](Record& row) { row.set(paytran::tglnum, newNo); });
        }
        // The settings that name an account, as the catalogue marks them.
        session().update(install::table, {}, [&](Record& settings) {
            for (const CodeUse& use : install::table.codes()) {
                if (!use.renumbers(CodeKind::Account)) continue;
                const Field& account = settings.schema().at(QString::fromLatin1(use.column));
                if (compareCodes(settings.text(account), oldNo) == 0) settings.setValue(account, newNo);
            }
        });
        // The accounts that the settings named before, which the returns read their deposits on.
        if (session().dataDirectory().exists(payaccts::table.fileName()))
            session().update(payaccts::table, payaccts::glnum == oldNo,
                             [&](Record& row) { row.set(payaccts::glnum, newNo); });
        renumberInUnitCharts(session(), comp, oldNo, newNo);
        session().update(vendor::table, vendor::comp == comp && vendor::gl == oldNo,
                         [&](Record& row) { row.set(vendor::gl, newNo); });

        // Asked before the chart row changes, because afterwards the renumbered row would itself
        // be found under the new number. When the accounts merge, the surviving row keeps its own
        // description and type, and no balances are added up, since they are worked out from the
        // postings moved above.
        const bool merges = isDuplicate({comp, newNo});
        session().update(gl::table, gl::comp == comp && gl::glnum == oldNo,
                         [&](Record& row) { merges ? row.setDeleted(true) : row.set(gl::glnum, newNo); });
        renumbering.commit();
    }
    // Shown also when both numbers are the same and nothing was changed.
    dialogs().inform("Key Code Change complete.");
}

void b_GL::changeSetupPayrollGL(const QString& kind, bool forCompany, const QString& oldNo, const QString& newNo)
{
    const StatusScope status(session().progress(), {}, "Changing in Tran.dbf...");
    const QString text = payrollText(kind, forCompany);
    // Template for the chart rows added at the end. The posting type and column 1 hold only until
    // a moved posting's company turns out to have the old account, whose type, column and M/S code
    // then replace them.
    Record account = table().blank().set(gl::gltype, accountType::posting).set(gl::glcol, 1);
    // The settings still name the old accounts. Whatever a row's description, a payroll row of the account is of
    // this kind, unless other kinds share the account: then the description tells which.
    const Record settings = session().table(install::table).first().value_or(session().table(install::table).blank());
    const std::vector<PayrollKind> kinds = payrollKinds(settings);
    // Null when the settings know no such kind; the description alone then decides which postings
    // move.
    const PayrollKind* moved = kindNamed(kinds, kind, forCompany);
    // With FICA and MEDICARE both set to account 2100, two kinds match and the account is shared,
    // so moving FICA must leave the MEDICARE rows behind. With one match, the account number is
    // proof enough.
    const bool shared =
        std::ranges::count_if(kinds, [&](const PayrollKind& each) { return settings[each.account] == oldNo; }) > 1;
    // No company is named here, so the postings of all companies are moved, in step with the loop
    // over the companies below.
    const Condition payroll = tran::glnum == oldNo && tran::typ == source::employee &&
                              tran::doctype == DocType::StateTaxWithheld && tran::reference != QString();

    // Has to come before the transaction opened below, and is left out when the caller already has
    // one open.
    if (!session().dataDirectory().inTransaction()) beginNamedAccounts(session());
    Transaction moving{session()};
    // The deposits stay on the old account, which the record of the settings names until today.
    if (moved) noteNamedAccount(session(), moved->account, oldNo);
    session().update(tran::table, payroll, [&](Record& row) {
        // Returning leaves the posting on the old account. An unknown kind needs its text in the
        // description, in upper or lower case; a known kind is held back only where the account is
        // shared and the description points to another kind.
        if (!moved ? !row[tran::desc].toUpper().contains(text)
                   : shared && kindOf(kinds, settings, oldNo, row[tran::desc]) != moved)
            return;
        row.set(tran::glnum, newNo);
        if (const std::optional<Record> old = getRecordObjectByKey({row[tran::comp], oldNo}))
            account.set(gl::gltype, (*old)[gl::gltype])
                .set(gl::glcol, (*old)[gl::glcol])
                .set(gl::glms, (*old)[gl::glms]);
    });
    // Runs after the postings so that the template has taken over the old account's attributes. A
    // company that already has the new number keeps its row as it is.
    for (const Record& company : session().select(glmhed::table, glmhed::compnum != allCompanies)) {
        if (!isDuplicate({company[glmhed::compnum], newNo}))
            table().append(account.set(gl::comp, company[glmhed::compnum]).set(gl::glnum, newNo).set(gl::gldesc, text));
    }
    moving.commit();
}

}  // namespace talvo
