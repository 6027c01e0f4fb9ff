// Prepayments, and paying invoices out of them or out of suspense.
#include "books/masters/doi.h"

#include "books/ledger/trade_invoice.h"
#include "books/mods/m_customers.h"
#include "catalogue/accounts.h"
#include "catalogue/jibhist.h"

namespace talvo {
namespace {

// Each range begins and ends at the same value, so only this interest's history is read. The
// calculation still answers the company's other rows, hence `interestAmong`.
ParamObject forInterest(const UnitKey& unit, const QString& owner, QDate date)
{
    return {.comp = unit.comp,
            .date = date,
            .begReference = owner,
            .endReference = owner,
            .begUnit = unit.number,
            .endUnit = unit.number};
}

/// A blank row when the owner has no interest in the unit.
Record interestAmong(const Cursor& interests, const UnitKey& unit, const QString& owner)
{
    const Record* found = interests.find(doi::owner == owner && doi::lnumber == unit.number);
    return found ? *found : Record(interests.schema());
}

}  // namespace

bool b_DOI::addToPrepayment(const QString& comp, const QString& owner, const QString& unit, const Decimal& amount)
{
    std::optional<Record> interest = getRecordObjectByKey({comp, owner, unit});
    // Both figures rise together, because `balpre` is later worked out again as `orgpre` less what
    // was used. With 1000 and 600, adding 200 gives 1200 and 800, and the 400 used stays as it
    // was.
    if (interest) table().update(interest->add(doi::orgpre, amount).add(doi::balpre, amount));
    return interest.has_value();
}

bool b_DOI::addPrepay(const Prepayment& received, const QString& glCash)
{
    Transaction posting{session()};
    // Leaves before the ledger is touched when there is no such interest.
    if (!addToPrepayment(received.comp, received.reference, received.lease, received.gltranamt)) return false;
    oPrepayments_->addPrepay(received, glCash);
    posting.commit();
    return true;
}

void b_DOI::transferPrepay(const Prepayment& moved, const QString& unitTo)
{
    Transaction posting{session()};
    addToPrepayment(moved.comp, moved.reference, moved.lease, -moved.gltranamt);
    addToPrepayment(moved.comp, moved.reference, unitTo, moved.gltranamt);
    // A separate `Invoice` does the transfer, so it stays out of the register of `oPrepayments_`,
    // from which `getReport_AddPrepay` lists.
    Invoice(session()).transferPrepay(moved, unitTo);
    posting.commit();
}

Applied b_DOI::applyPrepayToAR(const UnitKey& unit, const QString& owner, QDate trandt, const QString& glnum)
{
    Transaction applying{session()};
    const ParamObject params = forInterest(unit, owner, session().today());
    const Cursor balances = oCustomer->getArBalances(params);
    // Balances of 80 and -80 end here as `NothingOwed`; a lone credit of -50 passes this test and
    // ends at the next one as `NoInvoices`.
    if (balances.sum(view::invbal).isZero()) return Applied::NothingOwed;
    if (!balances.find(view::invbal > 0)) return Applied::NoInvoices;
    // Works the balance out afresh from the history, so that money already used is not spent
    // again.
    const Record before = interestAmong(calcPrepay(params).interests, unit, owner);
    if (before[doi::balpre] <= 0) return Applied::NothingToApply;

    const HeldMoney money{.amount = before[doi::balpre],
                          .glnum = glnum,
                          .desc = "Pay A/R from PrePay",
                          .tran_code1 = SubCode::PaidFromPrepayment,
                          .trandt = trandt,
                          .typ = oCustomer->getField({unit.comp, owner}, cust::code).value_or(source::owner)};
    Record after = before;
    // Takes off only what was really paid: from 500, payments of 120 and 200 leave 180.
    for (const Decimal& payment : payOpenInvoices(session(), balances, money)) after.add(doi::balpre, -payment);
    // The change goes in as a history row, here with a `prepay` of 320 in that example. A balance
    // written straight to the interest would be lost at the next calculation.
    adjustValues({unit.comp, owner, unit.number, trandt}, before, after);
    applying.commit();
    return Applied::Done;
}

Applied b_DOI::applySuspenseToAR(const UnitKey& unit, const QString& owner, QDate trandt)
{
    Transaction applying{session()};
    const ParamObject params = forInterest(unit, owner, session().today());
    const Cursor balances = oCustomer->getArBalances(params);
    if (balances.empty()) return Applied::NoInvoices;
    const Record before = interestAmong(calcSuspense(params).interests, unit, owner);
    const Decimal suspended = before[doi::netsusltd];
    if (suspended <= 0) return Applied::NothingToApply;
    // Suspense is applied whole or not at all, since the rows that hold it are released together
    // below. With 300 in suspense and 250 owed, nothing is paid.
    if (suspended > balances.sum(view::invbal)) return Applied::MoreThanOwed;

    const HeldMoney money{.amount = suspended,
                          .glnum = account::suspense,
                          .desc = "Pay A/R from LTD in Susp.",
                          .tran_code1 = SubCode::PaidFromSuspense,
                          .trandt = trandt};
    if (!payOpenInvoices(session(), balances, money).empty()) {
        // Releasing the held rows of this interest is what brings its suspense down;
        // `adjustValues` is given the same suspense figures before and after, and so writes no
        // held row.
        session().update(jibhist::table,
                         params.as(ParamKind::JibHist).buildWhere() && jibhist::suspense == Suspense::Held,
                         [](Record& row) { row.set(jibhist::suspense, Suspense::Released); });
        // Released rows add only their backup withholding to the revenue, so the amount applied
        // needs a row of its own to count as revenue of the year.
        adjustValues({.comp = unit.comp, .owner = owner, .lnumber = unit.number, .upd_date = trandt, .stamp = "PAIDAR"},
                     before, Record(before).add(doi::grevrelytd, suspended));
    }
    applying.commit();
    return Applied::Done;
}

Cursor b_DOI::getReport_AddPrepay()
{
    // The register is bound to the query as its table `t`. A prepayment whose lease matches no
    // unit is still listed, with no `uname`.
    const Cursor posted = oPrepayments_->curRegister();
    return session().query({R"(select t.*, c.name, u.name as uname, h.compname, y.i_type
                               from ? t
                               join cust c on c.comp = t.comp and c.number = t.reference
                               left join unit u on u.comp = t.comp and u.number = t.lease
                               join glmhed h on h.compnum = t.comp
                               join itypes y on y.i_id = t.doctype
                               order by t.tran_id)",
                            posted});
}

}  // namespace talvo
