#include "books/ledger/quick_check.h"

#include "base/codes.h"
#include "books/ledger/posting.h"
#include "books/mods/m_bank.h"
#include "catalogue/accounts.h"

namespace talvo {

b_QuickCheck::b_QuickCheck(DataSession& session)
    : Invoice(session, {.name = "QuickCheck", .nInvType = TranCode::QuickCheck})
{
}

int b_QuickCheck::addInvoice()
{
    Transaction posting{session()};
    const Decimal total = postLines();
    const Record cash = postRow(invSaveHeading(DocType::Payment).set(tran::gltranamt, total), RowRole::Offset);
    if (account::isCash(quickCheckCashGl)) oBank->addPay(cash);
    posting.commit();
    return documentKey();
}

void b_QuickCheck::onAutoAssignValues(Record& row, RowRole role)
{
    clearProduction(row);
    // The lines are linked to the cash row as to an offset, but it is a plain row that lists show.
    row.set(tran::is_offset, false).set(tran::chknum, padCheckNum(oHeading.chknum)).set(tran::cd, side::debit);
    if (role == RowRole::Plain) return;
    row.set(tran::glnum, quickCheckCashGl)
        .set(tran::cd, side::credit)
        .set(tran::desc, checkDescription(oHeading.chknum, checkType::quick, oHeading.reference));
    if (isBlank(oHeading.typ)) row.set(tran::reference, "");
}

}  // namespace talvo
