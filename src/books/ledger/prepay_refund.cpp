/*
 * Works out an owner's remaining prepayments per unit and pays them out by a check. Each question
 * goes through interestsIn, which calculates the balances as of today, so refusal and post do not
 * rely on an earlier figure. Posting zeroes the interests and adds the check in one transaction.
 */
#include "books/ledger/prepay_refund.h"

#include "base/error.h"

namespace talvo {

PrepayRefund::PrepayRefund(DOI& interests, QString comp, QString owner)
    : interests_(interests), comp_(std::move(comp)), owner_(std::move(owner))
{
}

Cursor PrepayRefund::interestsIn(const QString& unit) const
{
    if (owner_.isEmpty()) return {};
    const ParamObject params{
        .comp = comp_, .date = interests_.session().today(), .begReference = owner_, .endReference = owner_};
    return interests_.calcPrepay(params).interests.where(doi::owner == owner_ && equalIfGiven(doi::lnumber, unit));
}

Decimal PrepayRefund::balance(const QString& unit) const
{
    const Cursor interests = interestsIn(unit);
    return interests.empty() ? 0 : interests.sum(doi::balpre);
}

QString PrepayRefund::refusal(const QString& unit, const Cursor& lines) const
{
    // A line without a unit pays out all units, so it clashes with a line for any unit, and the
    // other way round.
    if (!lines.empty() && (unit.isEmpty() || lines.find(tran::lease == unit || tran::lease == "")))
        return "This check already refunds the prepay of the selected well(s).";
    if (balance(unit) < 0)
        return "The prepay balance of the selected well(s) is negative.  There is nothing to refund.";
    return {};
}

int PrepayRefund::post(b_Invoice& check) const
{
    DataSession& session = interests_.session();
    Transaction refunding{session};
    for (const Record& line : check.getViewInvoiceItems()) {
        Decimal refunded;
        for (const Record& interest : interestsIn(line[tran::lease])) {
            refunded += interest[doi::balpre];
            // The balance is cleared before the line's amount has been compared. That holds
            // because the throw below leaves the transaction uncommitted.
            interests_.adjustValues({comp_, owner_, interest[doi::lnumber], session.today()}, interest,
                                    Record(interest).set(doi::balpre, 0));
        }
        // The line's amount was fixed when it was entered, and the balance may have moved since.
        if (refunded != line[tran::gltranamt]) {
            throw Error("The check refunds " + line[tran::gltranamt].grouped() + ", but the prepay balance is " +
                        refunded.grouped() + ".  Remove the line and enter it again.");
        }
    }
    const int key = check.addInvoice();
    refunding.commit();
    return key;
}

}  // namespace talvo
