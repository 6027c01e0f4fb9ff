/*
 * Posts vendors' invoices on top of the trade-invoice base class and supplies what is peculiar to
 * payables: the sides and dates of a ledger row, the number endings that mark a credit, and what a
 * payment withholds. The entry points that touch more than the ledger wrap the base's work in a
 * transaction, so that the vendor's balance or a prepared payment changes together with the
 * invoice.
 */
#include "books/payables/invoice_ap.h"

#include "books/ledger/posting.h"
#include "books/masters/vendor_withholding.h"
#include "books/mods/m_ap_check.h"
#include "books/mods/m_vendors.h"
#include "catalogue/accounts.h"
#include "catalogue/vendor.h"

namespace talvo {

b_InvoiceAP::b_InvoiceAP(DataSession& session)
    : b_InvoiceAP(session, {.name = "InvoiceAP", .nInvType = TranCode::AP, .bAutoAddOffset = true})
{
}

// Lets a derived class bring its own `Kind` and still work on the vendor table.
b_InvoiceAP::b_InvoiceAP(DataSession& session, const Kind& kind) : TradeInvoice(session, kind, vendor::table) {}

bool b_InvoiceAP::isCreditInv(const QString& docnum) const
{
    const QString number = docnum.trimmed();
    // "1234C", "1234CR" and "1234CS" are credits; "1234R" is not, and neither is "1234c", as the
    // case counts.
    return number.endsWith('C') || number.endsWith("CR") || number.endsWith("CS");
}

bool b_InvoiceAP::flagRentalService(const QString& comp, const QString& vendorNumber, const QString& letter) const
{
    // The vendor is looked up only when the letter is blank, since a given letter settles the
    // answer.
    const Condition gets1099 = vendor::comp == comp && vendor::number == vendorNumber && vendor::exp1099 == flag::yes;
    return isBlank(letter) && session().locate(vendor::table, gets1099);
}

bool b_InvoiceAP::isDuplicateInvoice(const QString& comp, const QString& vendorNumber, const QString& docnum) const
{
    // Rows whose key is zero or negative do not make a duplicate.
    return session()
        .locate(tran::table, tran::reference == vendorNumber && tran::comp == comp && tran::typ == source::vendor &&
                                 tran::docnum == docnum && tran::tran_id > 0)
        .has_value();
}

bool b_InvoiceAP::canDeleteInvoiceItem(const Record& item) const
{
    // Something must be left of the invoice. With lines of 100 and 50 the total of 150 exceeds
    // 100, so that line may go; a sole line of 100 is refused, as 100 is not more than 100. Rows
    // of other types are not held back here.
    return item[tran::doctype] != DocType::Invoice || getInvoiceItemsAmount().abs() > item[tran::gltranamt].abs();
}

bool b_InvoiceAP::canRenumber(const QString& from, const QString& to) const
{
    // Only the last character is compared: "12CR" may become "15CR", but neither "15CS" nor "15C".
    return TradeInvoice::canRenumber(from, to) && (!isCreditInv(from) || from.right(1) == to.right(1));
}

int b_InvoiceAP::addInvoiceToBalance()
{
    Transaction posting{session()};
    const int invId = addInvoice();
    // The balance is read back by the new key, so the invoice must be posted first.
    Vendors(session()).updateBalance(oHeading.comp, oHeading.reference, getInvoiceBal(invId));
    posting.commit();
    return invId;
}

void b_InvoiceAP::onAutoAssignValues(Record& row, RowRole role)
{
    const DocType type = row[tran::doctype];
    clearProduction(row);
    // A voided check goes on the side of an invoice, against that of a payment, which is how a
    // void opens the invoice again.
    setSides(row, role, account::payable,
             type == DocType::Invoice || type == DocType::JEC || type == DocType::VoidedCheck);
    // Replaces any sub-code that the pattern's line brought along.
    if (isAppending) row.set(tran::tran_code1, SubCode::RecurrentAP);

    if (role == RowRole::Offset) {
        if (type == DocType::Invoice) row.set(tran::desc, "A/P Inv Tot " + row[tran::docnum]);
    } else if (type == DocType::Invoice) {
        row.set(tran::proddt, row[tran::trandt]);
    } else if (const std::optional<Record> invoice = findInvoice(row[tran::inv_id])) {
        // A later row takes the date of its invoice: a payment on April 10 of an invoice dated
        // March 3 gets March 3. If the invoice is not found, the field stays as `clearProduction`
        // left it.
        row.set(tran::proddt, (*invoice)[tran::trandt]);
    }
}

void b_InvoiceAP::afterLinePosted(const Record& line)
{
    if (nUnitType == UnitType::Single && !isAppending) TradeInvoice::afterLinePosted(line);
}

std::vector<b_Invoice::Deduction> b_InvoiceAP::deductionsFrom(const Payment& payment)
{
    const QString comp = payment.row[tran::comp];
    const QString payee = payment.row[tran::reference];
    // An unknown vendor gets no deductions at all, not even the discount.
    if (!session().table(vendor::table).find(vendor::tag::vendor, {comp, payee})) return {};

    // Taxes are withheld from what remains after the discount: 1000 less a discount of 20 gives a
    // base of 980.
    const Decimal base = payment.row[tran::gltranamt].abs() - payment.disamt;
    const VendorWithholding held = vendorWithholding(session(), comp, payee, base);
    std::vector<Deduction> deductions{{DocType::Discount, payment.disgl, payment.disamt}};
    // A blank account means that this tax is not deducted, whatever amount was figured.
    if (!isBlank(payment.fedgl)) deductions.push_back({DocType::FedTaxWithheld, payment.fedgl, held.federal});
    if (!isBlank(payment.stgl)) deductions.push_back({DocType::StateTaxWithheld, payment.stgl, held.state});
    return deductions;
}

int b_InvoiceAP::addApCheck(Record row)
{
    return addInvoiceJE(
        row.set(tran::tran_code, TranCode::AP).set(tran::tran_code1, SubCode::ComputerCheck))[tran::tran_id];
}

bool b_InvoiceAP::deleteInvoice(int invId)
{
    Transaction deleting{session()};
    const bool found = TradeInvoice::deleteInvoice(invId);
    // A recurrent invoice's key is from another sequence, and may be that of an invoice in the ledger.
    if (found && !isRecurrentInvoice()) ApCheck(session()).deletePay(invId);
    deleting.commit();
    return found;
}

std::vector<Field> b_InvoiceAP::summaryColumns() const
{
    return {tran::inv_id,   tran::comp,     tran::reference, tran::docnum,  tran::trandt,
            tran::due_date, tran::inv_date, tran::dis_date,  tran::dis_amt, tran::notes};
}

}  // namespace talvo
