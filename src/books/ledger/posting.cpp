/*
 * Gives ledger rows their sign, tells live rows from withdrawn ones, and helps build new ones. The
 * sign comes from the debit or credit side alone, through one isCredit that both the single-row
 * functions and SignedAmounts end in. Withdrawing a row works by negating its keys, which is what
 * isLive tests for.
 */
#include "books/ledger/posting.h"

#include "base/codes.h"
#include "catalogue/install.h"
#include "data/session.h"

namespace talvo {

namespace {

bool isCredit(const Record& posting, const Field& cd)
{
    // From the stored bytes where it can be, without making a text: every report sums this over the whole ledger.
    if (cd.slot < 0 && cd.type == FieldType::Character) {
        const std::string_view stored = posting.bytes(cd);
        if (stored == "C") return true;
        if (stored == "D") return false;
        // A wider column pads its code with blanks, so "C  " is cut to "C". For an all-blank value
        // the search finds nothing, the length wraps to 0, and the empty code goes on to the
        // failure below.
        const std::string_view code = stored.substr(0, stored.find_last_not_of(' ') + 1);
        if (code == "C") return true;
        if (code == "D") return false;
    } else {
        const QString code = posting.text(cd);
        if (code == side::credit) return true;
        if (code == side::debit) return false;
    }
    failDamagedValue(posting.schema(), posting.recno(), cd, posting.bytes(cd), "D or C");
}

Decimal signedAmount(const Record& posting, const Field& cd, const Field& amount)
{
    const Decimal number = posting.number(amount);
    return isCredit(posting, cd) ? number : -number;
}

}  // namespace

Decimal signedAmount(const Record& posting)
{
    return signedAmount(posting, posting.schema().at(tran::cd), posting.schema().at(tran::gltranamt));
}

bool isCredit(const Record& posting)
{
    return isCredit(posting, posting.schema().at(tran::cd));
}

// The ledger schema has to be the first member, because both column look-ups read it during
// construction.
SignedAmounts::SignedAmounts(Schema ledger)
    : ledger_(std::move(ledger)), cd_(ledger_.at(tran::cd)), amount_(ledger_.at(tran::gltranamt))
{
}

Decimal SignedAmounts::of(const Record& posting) const
{
    // A row of another schema can hold these columns elsewhere, so it gets its own look-up.
    return posting.schema() == ledger_ ? signedAmount(posting, cd_, amount_) : signedAmount(posting);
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
    // Key 120 becomes -120, which isLive rejects and from which the old value can still be read. A
    // second call would turn the row live again.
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
    // The count must be at least 1. For 0.03 in 5 shares, 0.006 rounds to 0.01, and four of those
    // exceed the amount; the share then becomes 0.00 and the last takes 0.03. For 0.05 in 3, the
    // shares are 0.02, 0.02 and 0.01.
    Decimal share = divide(amount, count, 2);
    if ((share * (count - 1)).abs() > amount.abs()) share = divide(amount, count, 2, Rounding::TowardZero);
    std::vector<Decimal> shares(count, share);
    shares.back() = amount - share * (count - 1);
    return shares;
}

}  // namespace talvo
