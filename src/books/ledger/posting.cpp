#include "books/ledger/posting.h"

#include "base/codes.h"
#include "catalogue/install.h"
#include "data/session.h"

namespace talvo {

Decimal signedAmount(const Record& posting)
{
    return isCredit(posting) ? posting[tran::gltranamt] : -posting[tran::gltranamt];
}

bool isCredit(const Record& posting)
{
    const QString cd = posting[tran::cd];
    if (cd == side::credit) return true;
    if (cd == side::debit) return false;
    const Field& field = posting.schema().at(tran::cd);
    failDamagedValue(posting.schema(), posting.recno(), field, posting.bytes(field), "D or C");
}

Condition isLive()
{
    return tran::tran_id > 0 && tran::tran_code > TranCode::None && tran::inv_id >= 0;
}

Condition isInGeneralLedger(DataSession& session)
{
    const bool payrollPosts = session.locate(install::table, install::updategl == flag::yes).has_value();
    return payrollPosts ? Condition() : tran::tran_code != TranCode::Payroll;
}

void withdraw(Record& posting)
{
    for (const Column<int>& key : {tran::tran_id, tran::inv_id, tran::offset_id}) posting.set(key, -posting[key]);
    posting.set(tran::tran_code, static_cast<TranCode>(-static_cast<int>(posting[tran::tran_code])));
}

void clearProduction(Record& posting)
{
    posting.set(tran::proddt, {}).set(tran::prod, "");
    for (const Column<Decimal>& figure : {tran::produnits, tran::uprice, tran::btu_factor, tran::btu_volume})
        posting.set(figure, 0);
}

QString checkDescription(const QString& checkNumber, const QString& sourceCode, const QString& reference)
{
    return "CK#" + padCheckNum(checkNumber) + ' ' + sourceCode + ' ' + reference;
}

std::vector<Decimal> spreadEvenly(const Decimal& amount, int count)
{
    Decimal share = divide(amount, count, 2);
    if ((share * (count - 1)).abs() > amount.abs()) share = divide(amount, count, 2, Rounding::TowardZero);
    std::vector<Decimal> shares(count, share);
    shares.back() = amount - share * (count - 1);
    return shares;
}

}  // namespace talvo
