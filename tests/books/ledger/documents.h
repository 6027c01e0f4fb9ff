// Enters documents as the screens do.
#pragma once

#include "books/ledger/posting.h"
#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_invoice_ar.h"
#include "catalogue/bank.h"
#include "support/test_books.h"

namespace talvo {

// The vendor V1 and the owner 10001 made here are the parties that begin puts into its headings,
// so a derived test can enter documents without further setup.
class Documents : public BooksTest {
protected:
    static inline const QString cash = "10100";
    static inline const QString sales = "30100";
    static inline const QString pumping = "74100";

    Documents()
    {
        addVendor("V1");
        addOwner("10001");
    }

    // An empty cd leaves the side to the kind of document; a general entry passes debit or credit
    // itself.
    static void addLine(b_Invoice& document, const QString& glnum, const Decimal& amount, const QString& cd = {},
                        const QString& lease = {})
    {
        Record line = document.newInvoiceItem();
        line.set(tran::glnum, glnum).set(tran::gltranamt, amount).set(tran::cd, cd).set(tran::lease, lease);
        document.addInvoiceItem(line);
    }

    // The heading is replaced whole, so fields such as chknum, dis_days or tran_code1 must be set
    // after this call or they are lost.
    static void begin(b_Invoice& document, const QString& docnum, QDate date = today)
    {
        const bool isOwners = document.nInvType() == TranCode::AR;
        document.newInvoice();
        document.oHeading = {.comp = "01",
                             .typ = isOwners ? source::owner : source::vendor,
                             .reference = isOwners ? "10001" : "V1",
                             .docnum = docnum,
                             .trandt = date,
                             .inv_date = date,
                             .due_date = date};
    }

    static int enter(b_Invoice& document, const QString& docnum, const std::vector<Decimal>& lines, QDate date = today)
    {
        begin(document, docnum, date);
        for (const Decimal& amount : lines)
            addLine(document, document.nInvType() == TranCode::AR ? sales : pumping, amount);
        return document.addInvoice();
    }

    // The row is filled in but not posted; that is left to payAll, addInvoicePay or a payment run.
    // Vendor payments with the same check number in one payAll share one bank row.
    static Payment paymentOf(const b_Invoice& document, int invId, const Decimal& amount, int check)
    {
        Record row = document.newInvoiceJE(invId, DocType::Payment);
        row.set(tran::glnum, cash).set(tran::gltranamt, amount).set(tran::trandt, today);
        return {row.set(tran::chknum, QString::number(check))};
    }

    // Passed where a void asks for its details; it gives the same answer whatever the request.
    static std::optional<VoidDetails> voidToCash(const VoidRequest&) { return VoidDetails{cash, "Reissue", today}; }

    /// Credits less debits.
    Decimal balanceOf(const QString& glnum)
    {
        Decimal balance;
        session.scan(tran::table, isLive() && equalIfGiven(tran::glnum, glnum),
                     [&](const Record& row) { balance += signedAmount(row); });
        return balance;
    }

    // Values come in the order of the rows, so a match with ElementsAre checks that order too.
    template <class T>
    static std::vector<T> column(const Cursor& rows, const Column<T>& column)
    {
        std::vector<T> values;
        for (const Record& row : rows) values.push_back(row[column]);
        return values;
    }

    // A deleted or dropped row stays in the table but no longer has a positive b_id. A voided
    // check keeps one, so it is still found here.
    Cursor liveBankRows() { return session.select(bank::table, bank::b_id > 0); }

    InvoiceAP payables{session};
    InvoiceAR receivables{session};
};

}  // namespace talvo
