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
    const Field& field = posting.schema().at(tran::cd);
    if (field.slot < 0 && field.type == FieldType::Character) {
        // Read from the stored byte, since this is asked of every posting of every report.
        const std::string_view stored = posting.bytes(field);
        const bool rest = stored.substr(1).find_first_not_of(' ') == std::string_view::npos;
        if (rest && stored[0] == 'C') return true;
        if (rest && stored[0] == 'D') return false;
        failDamagedValue(posting.schema(), posting.recno(), field, stored, "D or C");
    }
    const QString cd = posting[tran::cd];
    if (cd == side::credit || cd == side::debit) return cd == side::credit;
    failDamagedValue(posting.schema(), posting.recno(), field, {}, "D or C");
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
