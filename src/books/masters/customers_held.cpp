// What is held for owners under their minimum check.
#include "books/masters/customers.h"

#include "books/financials/ledger_pass.h"
#include "books/ledger/trade_invoice.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_doi.h"
#include "catalogue/accounts.h"
#include "catalogue/whdinfo.h"

namespace talvo {
namespace {

const Amounts heldColumns{cust::minwthytd, cust::minwthmon};

ParamObject forOwner(const DataSession& session, const QString& comp, const QString& owner)
{
    // A range that runs from the owner's number to itself picks out that one owner.
    return {.comp = comp, .date = session.today(), .begReference = owner, .endReference = owner};
}

void addStep(Cursor& report, const QString& file, const QString& what, const Decimal& amount, const QString& detail)
{
    Record& step = report.append().set(minChkAr::fname, file).set(minChkAr::desc1, what);
    step.set(minChkAr::gltranamt, amount).set(minChkAr::desc2, detail);
}

}  // namespace

Cursor b_Customers::calcMinCheckValues(const ParamObject& params)
{
    // An amount is held for the owner, not for a unit.
    ParamObject lines = params.as(ParamKind::WhdInfo);
    lines.begUnit = lines.endUnit = QString();
    auto amounts = oWhdInfo->heldAmounts(lines.buildWhere(), params.date);

    Cursor owners = session().select(cust::table, equalIfGiven(cust::comp, params.comp), properties().cDefaultOrder);
    for (Record& owner : owners) {
        // An owner without held lines is missing from `amounts`, and the lookup then adds a
        // default entry. That is how a figure left over from an earlier run is overwritten.
        // Because the lookup can add entries, the reference is used only within its own turn of
        // the loop.
        const WhdInfo::Held& held = amounts[{owner[cust::comp], owner[cust::number]}];
        owner.set(cust::minwthytd, held.total).set(cust::minwthmon, held.inMonth);
    }
    storeBalances(session(), cust::table, owners, heldColumns);
    return owners;
}

void b_Customers::zeroMinCheck(const QString& comp)
{
    // The company is matched literally here, so unlike in zeroTax a blank `comp` does not reach
    // every company.
    zeroStoredAmounts(session(), cust::table, cust::comp == comp, heldColumns);
}

void b_Customers::adjustMinCheck(QDate trandt, const Record& before, const Record& after)
{
    // The difference is recorded, not the new total: an edit from 40 to 25 adds a line of -15. The
    // held figures are recalculated from such lines, so an edit stored only on the owner would be
    // lost at the next calculation.
    oWhdInfo->addAdjustment(before[cust::comp], before[cust::number], after[cust::minwthytd] - before[cust::minwthytd],
                            trandt);
}

Cursor b_Customers::getReport_MinCheckSummary(const ParamObject& params)
{
    // Both figures are tested, so an owner whose total has come to zero is still listed when the
    // month's part has not.
    const Cursor owners = calcMinCheckValues(params).where(cust::minwthytd != 0 || cust::minwthmon != 0);
    return session().query({R"(select c.comp, c.number, c.name, c.minckamt, c.minwthytd, c.minwthmon, h.compname
                               from ? c join glmhed h on h.compnum = c.comp order by c.comp, c.number)",
                            owners});
}

MinCheckApplication b_Customers::applyMinCheckWhdToAR(const QString& comp, const QString& owner, QDate trandt)
{
    // Covers the history, the release and the payments together, so that held money cannot be
    // released without paying the invoices. The early returns leave it uncommitted.
    // payOpenInvoices opens its own transaction inside this one.
    Transaction applying{session()};
    const Cursor balances = getArBalances(forOwner(session(), comp, owner));
    // For a number that is not in the owner table the held amount is taken as 0 without asking
    // `oWhdInfo`.
    const Decimal held = isDuplicate({comp, owner}) ? oWhdInfo->heldFor(comp, owner) : 0;
    // This test comes first, so an owner with neither documents nor held money is answered with
    // NoInvoices.
    if (balances.empty()) return {Applied::NoInvoices, held};
    if (held <= 0) return {Applied::NothingToApply, held};
    // The release below covers all that is held and leaves no remainder, so a larger amount is
    // refused as a whole. With balances of 50 and 40, holding 90 is accepted and 91 is not.
    if (held > balances.sum(view::invbal)) return {Applied::MoreThanOwed, held};

    Cursor report(Schema{minChkAr::fname, minChkAr::desc1, minChkAr::gltranamt, minChkAr::desc2});
    // Has to run before releaseOwner, because it selects the lines by their held flag.
    recordHeldRevenue(comp, owner, trandt, report);
    addStep(report, "WHDINFO", "Min W/H Rel Amt Updated for", held, {});
    oWhdInfo->releaseOwner(comp, owner, trandt);

    const HeldMoney money{.amount = held,
                          .glnum = account::minimumCheck,
                          .desc = "Pay A/R from Min Chk Whd",
                          .tran_code1 = SubCode::PaidFromMinimumCheck,
                          .trandt = trandt,
                          .keepsInvoiceDate = true};
    for (const Decimal& payment : payOpenInvoices(session(), balances, money)) {
        addStep(report, "TRAN", "Debit 21011 for ", payment, money.desc);
        addStep(report, {}, "Credit 11300 for ", payment, money.desc);
    }
    applying.commit();
    return {Applied::Done, held, std::move(report)};
}

/// Held revenue and its taxes enter the owner's history, and so the 1099, only when they are paid out.
void b_Customers::recordHeldRevenue(const QString& comp, const QString& owner, QDate trandt, Cursor& report)
{
    DOI interests(session());
    const Condition held = whdinfo::scomp == comp && whdinfo::sowner == owner && whdinfo::swhold == flag::yes;
    for (const Record& line : session().select(whdinfo::table, held)) {
        const QString kind = line[whdinfo::stype];
        const bool isTax = kind == lineKind::tax || kind == lineKind::suspenseReleaseTax;
        // Federal withholding lines are counted on the revenue side, not with the taxes.
        const bool isRevenue =
            kind == lineKind::revenue || kind == lineKind::suspenseRelease || kind == lineKind::federalWithholding;
        const QString unit = line[whdinfo::sunit];
        const std::optional<Record> interest = interests.getRecordObjectByKey({comp, owner, unit});
        // Lines of any other kind, and lines for a unit where the owner has no interest record,
        // add nothing to the history and get no row in the report.
        if (!interest || !(isTax || isRevenue)) continue;

        const Decimal amount = line[whdinfo::sosamount];
        // adjustValues is given the interest as it was read and a changed copy. The sign is turned
        // for taxes: a tax line of -7 raises `taxrelytd` by 7, while a revenue line of 100 raises
        // `grevrelytd` by 100. The report row keeps the line's own sign.
        interests.adjustValues(
            {comp, owner, unit, trandt}, *interest,
            Record(*interest).add(isTax ? doi::taxrelytd : doi::grevrelytd, isTax ? -amount : amount));
        addStep(report, "JIBHIST", isTax ? "Taxes Updated for" : "Revenue Updated for", amount,
                "Owner:" + owner + " Unit:" + unit);
    }
}

Cursor b_Customers::getCustComp(const QString& comp, const QString& owner)
{
    // The inner join gives no row when either the owner or the company is missing.
    return session().query({R"(select c.name, c.add1, c.add2, c.city, c.st, c.zip, c.comp, c.number,
                                      h.compname, h.compadd1, h.compadd2, h.compcity, h.compstate, h.compzip
                               from cust c join glmhed h on h.compnum = c.comp where c.comp = ? and c.number = ?)",
                            comp, owner});
}

Cursor b_Customers::printOpStmtWhdAmt(const QString& comp, const QString& owner)
{
    // Credit balances are left out before summing: 50, -20 and 30 come to 80, not 60. For an
    // unknown owner the statement has no row, and so the sum appears nowhere.
    const Cursor open = getArBalOpStmtWhdAmt(forOwner(session(), comp, owner)).where(view::invbal > 0);
    Cursor statement = getCustComp(comp, owner);
    for (Record& row : statement.widen({view::invbal})) row.set(view::invbal, open.sum(view::invbal));
    return statement;
}

}  // namespace talvo
