/*
 * Turns the amounts of a statement update into balanced ledger documents and pays an owner's open
 * receivables out of revenue. getAR fills openItems_ first, and turnTo then sets the owner, unit
 * and check number on which the later calls rely. A document starts in newDocument, and tranUpd
 * finds the account for each leg, lists it and stores it, so that listing and ledger agree. bill
 * also puts its invoice or credit into openItems_, where netting finds it and arDetUpd changes its
 * balance. Netting must therefore come after the billing that it is to cover.
 */
#include "books/statements/update_ledger.h"

#include "base/codes.h"
#include "books/ledger/trade_invoice.h"
#include "books/mods/m_customers.h"

namespace talvo {
namespace {

// Serves for every transfer and for the revenue check alike, so the document type alone does not
// show that a row is about withheld tax.
constexpr DocType transferType = DocType::FedTaxWithheld;
constexpr int invoiceNumberWidth = 11;

/// Without leading zeros, so that a direct deposit is "0". A check that was never printed has no number.
QString plainNumber(const QString& checkNumber)
{
    // "000123" becomes "123". Text that is not a number also gives "0", because toLongLong answers
    // 0 when it cannot convert.
    return checkNumber.isEmpty() ? QString() : QString::number(checkNumber.toLongLong());
}

}  // namespace

UpdateLedger::UpdateLedger(DataSession& session, const StatementUpdate& update, UpdateListing& listing)
    : update_(update), listing_(listing), oInvoice_(session), oBank_(session)
{
}

// Appends to openItems_ without clearing it, so reading an owner twice would list the same debt
// twice. The order of the rows is kept, and it decides which invoice is paid first.
void UpdateLedger::getAR(const QString& firstOwner, const QString& lastOwner)
{
    ParamObject params = getParamObjectX(oInvoice_.session());
    params.comp = update_.comp;
    params.begReference = firstOwner;
    params.endReference = lastOwner;
    for (const Record& row : Customers(oInvoice_.session()).getArBalances(params)) {
        if (row[view::invbal] == 0) continue;
        openItems_[row[tran::reference]].push_back({row[tran::inv_id], row[tran::docnum], row[tran::lease],
                                                    row[tran::inv_date], row[view::max_trandt], row[view::invbal]});
    }
}

void UpdateLedger::turnTo(const QString& owner, const QString& unit, const QString& checkNumber)
{
    owner_ = owner;
    unit_ = unit;
    checkNumber_ = checkNumber;
}

// The sign picks the sides and the stored amounts are positive: -30 with `cd` debit credits
// `first` with 30 and debits `offset` with 30.
void UpdateLedger::transfer(Role first, const QString& cd, Role offset, const Decimal& amount, const QString& desc,
                            SubCode code)
{
    if (amount == 0) return;
    const Record document = newDocument(transferType, TranCode::JIB, code);
    const QString& firstSide = amount > 0 ? cd : side::opposite(cd);
    tranUpd(document, {first, firstSide, amount.abs(), desc});
    tranUpd(document, {offset, side::opposite(firstSide), amount.abs(), desc}, RowRole::Offset);
}

void UpdateLedger::jibInvoice(const QString& number, const Decimal& amount, int terms)
{
    const QString desc = "Total Expenses";
    bill(number, {{Role::JibOffset, side::credit, amount, desc}}, {Role::Receivable, side::debit, amount, desc}, terms);
}

void UpdateLedger::jibCredit(const QString& number, const Decimal& amount)
{
    const QString desc = "Credit Expense from OP";
    bill(number, {{Role::JibOffset, side::debit, amount, desc}}, {Role::Receivable, side::credit, amount, desc});
}

// A net revenue of -100 with 30 released credits the revenue offset with 100, debits suspense with
// 30 and debits the receivable with 70, so the document balances. The sum must be below zero, or
// the receivable leg would carry a negative debit.
void UpdateLedger::negInvoice(const QString& number, const Decimal& netRevenue, const Decimal& released)
{
    const Leg revenue = netRevenue > 0 ? Leg{Role::RevenueOffset, side::debit, netRevenue, "Positive Net Revenue"}
                                       : Leg{Role::RevenueOffset, side::credit, -netRevenue, "Negative Net Revenue"};
    const Leg suspense = released > 0 ? Leg{Role::Suspense, side::debit, released, "Positive Suspense Released"}
                                      : Leg{Role::Suspense, side::credit, -released, "Negative Suspense Released"};
    const bool bothNegative = netRevenue < 0 && released < 0;
    bill(number, bothNegative ? std::vector{revenue, suspense} : std::vector{suspense, revenue},
         {Role::Receivable, side::debit, -(netRevenue + released), "Neg (NetRev+NetRelAmt)"});
}

void UpdateLedger::revenueCheck(const Decimal& amount)
{
    const QString desc = "CK#" + padRight(checkNumber_, checkNumberWidth) + " RV " + owner_;
    Record document = newDocument(transferType, TranCode::JIB, SubCode::RevenueCheck);
    document.set(tran::chknum, plainNumber(checkNumber_));
    // The cash leg is stored first because the bank row needs the tran_id of the stored row, not
    // of the document it was made from.
    const Record cash = tranUpd(document, {Role::Cash, side::credit, amount, desc});
    tranUpd(document, {Role::RevenueOffset, side::debit, amount, desc}, RowRole::Offset);
    // A cash account numbered at or above the receivable account gets its ledger rows but no row
    // in the bank register.
    if (cash[tran::glnum] >= account::receivable) return;

    Record check = oBank_.table().blank().assign(cash);
    check.set(bank::b_fk_tran, cash[tran::tran_id]).set(bank::chktype, checkState::outstanding);
    check.set(bank::tran_code, TranCode::None).set(bank::tran_code1, SubCode::StatementUpdate);
    oBank_.updateJIBRegister(oBank_.addRow(check));
}

// Takes the unit from turnTo, so that must name the unit before this is called.
void UpdateLedger::netEach(const Decimal& money, Funding funding)
{
    net([this](const OpenItem& item) { return item.lease == unit_; }, money, funding);
}

void UpdateLedger::netComb(const Decimal& money, Funding funding)
{
    net([](const OpenItem&) { return true; }, money, funding);
}

Decimal UpdateLedger::pyNegRev(Decimal money)
{
    // The invoices are known by their number's prefix and the posting date; there is no other mark
    // on an open item.
    const QDate posted = update_.request.trandate;
    return payInOrder(
        [posted](const OpenItem& item) { return item.docnum.startsWith(u"NEG") && item.inv_date == posted; }, money);
}

void UpdateLedger::closeRegisters()
{
    // The ledger's goes last: it is what tells a restore that the update came to its end.
    oBank_.closeJIBRegister(update_.request.mopbak);
    oInvoice_.closeJIBRegister(update_.request.mopbak);
}

// These are defaults for the callers to override: bill moves the due date by its terms, and
// arDetUpd puts in the lease of the invoice that it pays.
Record UpdateLedger::newDocument(DocType type, TranCode source, SubCode code) const
{
    const QDate date = update_.request.trandate;
    Record row = oInvoice_.getNewTran(type);
    row.set(tran::comp, update_.comp).set(tran::upd_stamp, update_.stamp);
    row.set(tran::typ, source::owner).set(tran::reference, owner_).set(tran::lease, unit_);
    row.set(tran::trandt, date).set(tran::inv_date, date).set(tran::due_date, date);
    return row.set(tran::doctype, type).set(tran::tran_code, source).set(tran::tran_code1, code);
}

// `document` comes by value, so a caller can use the same one for each leg without the account,
// side or amount of the former leg staying in it.
Record UpdateLedger::tranUpd(Record document, const Leg& leg, RowRole role)
{
    if (leg.amount == 0) return oInvoice_.getNewTran();
    document.set(tran::glnum, listing_.accountOf(leg.role)).set(tran::cd, leg.cd).set(tran::gltranamt, leg.amount);
    document.set(tran::desc, leg.desc).set(tran::is_offset, role == RowRole::Offset);
    listing_.leg(leg.role, leg.cd, leg.amount, leg.desc);
    const bool isCheck = document[tran::tran_code1] == SubCode::RevenueCheck;
    return isCheck ? oInvoice_.addJIB_RevCheck(document) : oInvoice_.addJIB(document);
}

void UpdateLedger::bill(const QString& number, const std::vector<Leg>& lines, const Leg& offset, int terms)
{
    if (offset.amount == 0) return;
    const QDate date = update_.request.trandate;
    Record document = newDocument(DocType::Invoice, TranCode::AR, SubCode::StatementUpdate);
    document.set(tran::docnum, number).set(tran::due_date, date.addDays(terms));
    for (const Leg& line : lines) tranUpd(document, line);
    // The receivable row's inv_id becomes the key of the open item, and later payments are tied to
    // the invoice by it.
    const int key = tranUpd(document, offset, RowRole::Offset)[tran::inv_id];

    std::vector<OpenItem>& items = openItems_[owner_];
    // Keeps the list ordered by last date, then number, as payInOrder pays from the front. With
    // "100" and "200" of the same date present, "150" goes between them.
    const auto later = std::ranges::find_if(items, [&](const OpenItem& item) {
        return item.lastDate != date ? item.lastDate > date : compareCodes(item.docnum, number) > 0;
    });
    items.insert(later, {key, number, unit_, date, date, offset.cd == side::debit ? offset.amount : -offset.amount});
}

void UpdateLedger::net(const Choice& chosen, const Decimal& money, Funding funding)
{
    // As revenue, 50 with a credit of -20 leaves 70 for invoices. As a check of 50 to be covered,
    // it starts at -50, and a credit of -80 leaves 30 for them.
    Decimal available = funding == Funding::Revenue ? money : -money;
    for (OpenItem& item : openItems_[owner_]) {
        if (item.balance >= 0 || !chosen(item)) continue;
        // Must come before arDetUpd, which brings the item's balance to zero.
        available -= item.balance;
        arDetUpd(item, item.balance);
    }
    payInOrder(chosen, available);
}

/// Less than no money, as when a credit that the run counted on has gone since, is charged to the first invoice.
Decimal UpdateLedger::payInOrder(const Choice& chosen, Decimal money)
{
    for (OpenItem& item : openItems_[owner_]) {
        if (item.balance <= 0 || !chosen(item)) continue;
        // With -15 and a first invoice of 100, the payment is -15: the balance grows to 115, the
        // money comes to 0 and the loop ends.
        const Decimal payment = std::min(money, item.balance);
        arDetUpd(item, payment);
        money -= payment;
        if (money <= 0) break;
    }
    return money;
}

void UpdateLedger::arDetUpd(OpenItem& item, Decimal payment)
{
    const QString number = item.docnum.left(invoiceNumberWidth);
    listing_.amount("Pay A/R Invoice #" + number, -payment);

    Record document = newDocument(DocType::Payment, TranCode::AR, SubCode::PaidFromRevenue);
    document.set(tran::docnum, number).set(tran::inv_id, item.inv_id).set(tran::chknum, plainNumber(checkNumber_));
    // netComb pays items of other units than the current one, so the item's own lease replaces the
    // one from turnTo. An item without a lease keeps the latter.
    if (!item.lease.isEmpty()) document.set(tran::lease, item.lease);
    const QString desc = "Pay A/R from Rev NetOut";
    // Clearing a credit is a negative payment: it credits the revenue offset and debits the
    // receivable, the reverse of paying an invoice.
    const QString& cd = payment > 0 ? side::debit : side::credit;
    tranUpd(document, {Role::RevenueOffset, cd, payment.abs(), desc});
    tranUpd(document, {Role::Receivable, side::opposite(cd), payment.abs(), desc}, RowRole::Offset);
    item.balance -= payment;
}

}  // namespace talvo
