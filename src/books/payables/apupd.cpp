/*
 * Posts the printed checks of one company to the ledger, the vendors and the bank, then removes
 * their rows from the prepared payments. apupd first runs each row through sanity, and a single
 * fault keeps the whole run from being posted. postByVendor cuts the sorted rows into one stretch
 * for each vendor, and a VendorCheck posts each stretch. The test, the posting and the removal
 * share one transaction, so no balance can change between being tested and being paid.
 */
#include "books/payables/apupd.h"

#include "base/codes.h"
#include "books/ledger/posting.h"
#include "books/mods/m_bank.h"
#include "books/mods/m_invoice_ap.h"
#include "catalogue/accounts.h"
#include "catalogue/vendor.h"
#include "data/table_access.h"

#include <algorithm>
#include <span>

namespace talvo {
namespace {

/// The message about the first row that must not be posted; empty when all are sound.
QString firstFault(b_ApCheck& checks, const Cursor& printed)
{
    // Only the first faulty row is reported, though with all of its faults.
    for (const Record& row : printed) {
        const QString faults = checks.sanity(row);
        if (faults.isEmpty()) continue;
        return faults + "Co.=" + row[apcheck::ckcomp] + " Vendor=" + row[apcheck::ckvend] +
               " Inv=" + row[apcheck::ckinv] + "\nPayAmt= " + row[apcheck::ckamt].grouped() +
               "  Discount=" + row[apcheck::ckdsc].grouped() + "\nBackup W/H=" + row[apcheck::ckbwhdamt].grouped() +
               "  State Tax W/H=" + row[apcheck::cktwhdamt].grouped() + "\nNo damage done!";
    }
    return {};
}

/// Posts one vendor's rows, all under the number of the first form, which carries the whole amount.
class VendorCheck {
public:
    // `rows` must not be empty and must belong to a single vendor, since vendor and number are
    // taken from the first row.
    VendorCheck(InvoiceAP& books, const CheckUpdate& update, std::span<const Record> rows)
        : books_(books), update_(update), rows_(rows), vendor_(rows.front()[apcheck::ckvend]),
          number_(rows.front()[apcheck::chkno])
    {
    }

    void post()
    {
        // The total is needed before the loop, because the first form's bank row is written while
        // later rows are still waiting.
        Decimal total;
        for (const Record& row : rows_) total += row[apcheck::ckamt];

        bool isFirstForm = true;
        for (auto row = rows_.begin(); row != rows_.end(); ++row) {
            const int paymentId = postInvoice(*row);
            addToVendor(*row);
            const QString form = (*row)[apcheck::chkno];
            // A form ends where the next row has another number, so the rows of one form must lie
            // side by side. Take 300 and 200 on form 1001 and 50 on form 1002: 1001 goes to the
            // bank with 550, and 1002 as a void with 0. Each bank row points to the payment of the
            // last invoice on its form.
            if (row + 1 != rows_.end() && row[1][apcheck::chkno] == form) continue;
            addBankRow(form, paymentId, std::exchange(isFirstForm, false) ? std::optional(total) : std::nullopt);
        }
    }

private:
    /// Answers the key of the payment's row.
    int postInvoice(const Record& row)
    {
        // This line supplies the number, the due date and the lease for all the rows posted for
        // the invoice.
        const Record line = books_.newInvoiceJE_ApPayAll(row[apcheck::ck_fk_inv], DocType::Payment);
        const auto post = [&](DocType type, const QString& glnum, const Decimal& amount) {
            return books_.addApCheck(books_.getNewTran(type)
                                         .set(tran::inv_id, row[apcheck::ck_fk_inv])
                                         .set(tran::comp, update_.comp)
                                         // The number decides the sides, so it is the one that the invoice has now.
                                         .set(tran::docnum, line[tran::docnum])
                                         .set(tran::typ, source::vendor)
                                         .set(tran::reference, vendor_)
                                         .set(tran::glnum, glnum)
                                         .set(tran::gltranamt, amount)
                                         .set(tran::desc, checkDescription(number_, "AP", vendor_))
                                         .set(tran::chknum, QString::number(number_.toLongLong()))
                                         .set(tran::trandt, update_.trandate)
                                         .set(tran::inv_date, update_.trandate)
                                         .set(tran::due_date, line[tran::due_date])
                                         .set(tran::lease, line[tran::lease])
                                         .set(tran::status, 0));
        };
        // Unlike the other amounts, the payment is posted even when it is zero, because the bank
        // row needs its key.
        const int paymentId = post(DocType::Payment, update_.glChecking, row[apcheck::ckamt]);
        for (const auto& [type, glnum, amount] :
             {std::tuple(DocType::Discount, account::discountIncome, row[apcheck::ckdsc]),
              std::tuple(DocType::FedTaxWithheld, account::federalWithholding, row[apcheck::ckbwhdamt]),
              std::tuple(DocType::StateTaxWithheld, account::stateWithholding, row[apcheck::cktwhdamt])}) {
            if (!amount.isZero()) post(type, glnum, amount);
        }
        return paymentId;
    }

    void addToVendor(const Record& row)
    {
        // Withheld taxes count as paid to the vendor, the discount does not. With a check of 730,
        // taxes of 200 and 50 and a discount of 20, the income is 980 and the balance falls by
        // 1000.
        const Decimal income = row[apcheck::ckamt] + row[apcheck::ckbwhdamt] + row[apcheck::cktwhdamt];
        const QString invoice = row[apcheck::ckinv].toUpper();
        books_.session().update(vendor::table, vendor::comp == update_.comp && vendor::number == vendor_,
                                [&](Record& payee) {
                                    payee.add(vendor::balance, -(income + row[apcheck::ckdsc]))
                                        .add(vendor::bwhdamt, row[apcheck::ckbwhdamt])
                                        .add(vendor::taxwhdamt, row[apcheck::cktwhdamt]);
                                    // The last letter of the invoice number, in either case, picks
                                    // the 1099 total that grows; with any other ending neither
                                    // does.
                                    if (invoice.endsWith('S')) payee.add(vendor::ytd1099s, income);
                                    if (invoice.endsWith('R')) payee.add(vendor::ytd1099r, income);
                                });
    }

    /// A form without an amount only continued the stub, and is void.
    void addBankRow(const QString& form, int paymentId, const std::optional<Decimal>& amount)
    {
        // Here the number is that of the form itself, while the ledger rows all carry the first
        // form's number.
        books_.oBank->addRow(books_.oBank->table()
                                 .blank()
                                 .set(bank::b_fk_tran, paymentId)
                                 .set(bank::comp, update_.comp)
                                 .set(bank::glnum, update_.glChecking)
                                 .set(bank::cd, side::credit)
                                 .set(bank::trandt, update_.trandate)
                                 .set(bank::typ, source::vendor)
                                 .set(bank::reference, vendor_)
                                 .set(bank::chknum, padCheckNum(form.toLongLong()))
                                 .set(bank::desc, checkDescription(form, "AP", vendor_))
                                 .set(bank::gltranamt, amount.value_or(0))
                                 .set(bank::chktype, amount ? checkState::outstanding : checkState::voided));
    }

    // The books, the update and the rows belong to the caller and must outlive this object.
    InvoiceAP& books_;
    const CheckUpdate& update_;
    const std::span<const Record> rows_;
    const QString vendor_;
    const QString number_;
};

void postByVendor(InvoiceAP& books, const CheckUpdate& update, const Cursor& printed)
{
    // Relies on rows sorted by vendor. If a vendor's rows were scattered, each stretch would
    // become a check of its own with its own total.
    for (auto first = printed.begin(); first != printed.end();) {
        const auto end = std::find_if(
            first, printed.end(), [&](const Record& row) { return row[apcheck::ckvend] != (*first)[apcheck::ckvend]; });
        VendorCheck(books, update, {first, end}).post();
        first = end;
    }
}

}  // namespace

bool apupd(b_ApCheck& checks, const CheckUpdate& update)
{
    DataSession& session = checks.session();
    // Used twice, to read the rows and later to mark them, so that what is removed is what was
    // posted.
    const Condition isPrinted = apcheck::ckcomp == update.comp && b_ApCheck::isPrinted();

    // The balances are tested under the same lock as they are paid. What is told waits until that is let go.
    Transaction posting{session};
    // The order by vendor is what postByVendor needs to find its stretches.
    const Cursor printed = session.select(apcheck::table, isPrinted, {apcheck::ckvend, apcheck::ckinv});
    const QString fault = firstFault(checks, printed);
    // No rows also means no fault, so emptiness has to be tested separately.
    const bool posts = fault.isEmpty() && !printed.empty();
    if (posts) {
        postByVendor(*checks.oAP, update, printed);
        // Rows that deletePay withdrew have a negative invoice key and go too, whatever their
        // company.
        session.update(apcheck::table, isPrinted || apcheck::ck_fk_inv < 0, [](Record& row) { row.setDeleted(true); });
        deleteMarked(checks.table());
        session.tell({"Update complete.", Icon::Information});
    } else if (printed.empty()) {
        session.tell({"No checks to update for specified conditions.", Icon::Information});
    } else {
        session.tell({fault, Icon::Warning});
        session.tell({"Sanity Check Failed.\nPlease get the data together before updating.", Icon::Information});
    }
    // The commit is reached on the failing paths as well, where nothing has been posted; it ends
    // the lock there too.
    posting.commit();
    return posts;
}

}  // namespace talvo
