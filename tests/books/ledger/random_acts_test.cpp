/*
 * Drives one set of books through seeded random bookkeeping and checks after each act that ledger,
 * open documents and bank still agree. act() draws an operation, which mostly picks its target
 * from the stored rows, and expectBooksAgree() then adds everything up afresh from the tables. All
 * draws come from one generator seeded with the test parameter, so a seed repeats its sequence.
 * Check numbers and voided checks are remembered between acts, because later acts must not reuse
 * the former or alter the latter.
 */
#include "documents.h"

#include "books/mods/m_ap_quick_check.h"
#include "books/mods/m_bank.h"
#include "books/mods/m_quick_check.h"
#include "catalogue/accounts.h"
#include "catalogue/install.h"
#include "catalogue/vendor.h"

#include <random>

namespace talvo {
namespace {

/// A bookkeeper who does anything that keeps the books in balance.
class RandomActs : public Documents, public testing::WithParamInterface<unsigned> {
protected:
    RandomActs()
    {
        for (const char* number : {"A", "B", "C"}) addUnit(number);
        change(vendor::table, {{vendor::bwhdrate, 10}, {vendor::taxwhd, flag::yes}});
        change(install::table, {{install::twhdrate, 5}});
    }

    // The side of trade is drawn first, even for acts that do not use it, so adding or moving a
    // draw changes what a seed does from there on. Entering an invoice and paying hold two of the
    // twelve values each, the other acts one.
    void act()
    {
        // The cast gives both arms one reference type, so trade is the fixture's own object and
        // its state carries over to later acts.
        TradeInvoice& trade = below(2) ? static_cast<TradeInvoice&>(payables) : receivables;
        switch (below(12)) {
        case 0:
        case 1: return enterInvoice(trade);
        case 2: return enterEntry();
        case 3: return writeQuickCheck();
        case 4:
        case 5: return pay(trade);
        case 6: return adjust(trade);
        case 7: return editInvoice(trade);
        case 8: return editEntry();
        case 9: return voidACheck();
        case 10: return below(2) ? deleteOne(trade, trade.nInvType()) : deleteOne(entry_, TranCode::GL);
        default: return bankItemOrPrepayment();
        }
    }

    // Line and offset of a document have opposite signs. For a payable invoice of 100, subtracting
    // the line from owed and adding the offset to payable must therefore give the same figure;
    // receivables mirror this with the signs exchanged.
    void expectBooksAgree()
    {
        Decimal total, owed, due, payable, receivable, inLedger, inBank;
        QSet<int> keys;
        session.scan(tran::table, isLive(), [&](const Record& row) {
            EXPECT_FALSE(keys.contains(row[tran::tran_id]));
            // Amounts are stored without a sign; the side of the row supplies it in
            // signedAmount().
            EXPECT_GE(row[tran::gltranamt], 0);
            keys.insert(row[tran::tran_id]);
            const Decimal amount = signedAmount(row);
            const QString glnum = row[tran::glnum];
            total += amount;
            if (glnum == account::payable) payable += amount;
            if (glnum == account::receivable) receivable -= amount;
            if (glnum == cash) inLedger += amount;
            if (!row[tran::is_offset] && row[tran::tran_code] == TranCode::AP) owed -= amount;
            if (!row[tran::is_offset] && row[tran::tran_code] == TranCode::AR) due += amount;
        });
        // Keys are unique within a table only, so a bank row may have the number of a ledger row.
        keys.clear();
        for (const Record& row : liveBankRows()) {
            EXPECT_FALSE(keys.contains(row[bank::b_id]));
            keys.insert(row[bank::b_id]);
            // Rows marked voided stay in the bank table but must not count towards the cash that
            // the ledger shows.
            if (row[bank::chktype] != checkState::voided) inBank += signedAmount(row);
        }
        EXPECT_EQ(total, 0);
        EXPECT_EQ(owed, payable);
        EXPECT_EQ(due, receivable);
        EXPECT_EQ(inBank, inLedger);
        // An act that raised a message fails here even when the sums agree.
        EXPECT_THAT(dialogs.takeShown(), testing::IsEmpty());
    }

private:
    // Gives 0 to limit - 1; limit must be above 0, so callers rule out empty lists first. A plain
    // remainder keeps the draws the same with each standard library, which a standard distribution
    // does not promise.
    int below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }
    // From 0.01 to 5000.00, never zero.
    Decimal anAmount() { return Decimal::fromUnits(1 + below(500'000), 2); }

    /// The key of a live document of that kind, or 0.
    int aDocument(TranCode code)
    {
        // The draw is over rows, not documents: an invoice with three lines is three times as
        // likely as one with a single line. Callers take 0 as nothing to do.
        const Cursor lines = session.select(tran::table, tran::tran_code == code && tran::doctype == DocType::Invoice);
        return lines.empty() ? 0 : lines[below(lines.size())][tran::inv_id];
    }

    void beginWithLines(b_Invoice& document, const QString& docnum, const QString& glnum)
    {
        // Dated today or up to 59 days back, never ahead.
        begin(document, docnum, today.addDays(-below(60)));
        // Receivables stay with single units and skip the draw; other documents go to all units
        // one time in three.
        document.nUnitType =
            document.nInvType() != TranCode::AR && below(3) == 0 ? UnitType::AllUnits : UnitType::Single;
        document.getUnitsToAdd("01", "");
        for (int lines = 1 + below(3); lines > 0; --lines) addLine(document, glnum, anAmount(), side::debit);
    }

    void enterInvoice(TradeInvoice& trade)
    {
        beginWithLines(trade, QStringList{"1", "2S", "3C", "4CR", "5"}[below(5)],
                       &trade == &payables ? pumping : sales);
        // Both are set each time, zero included, so that no invoice takes over the figures drawn
        // for an earlier one.
        receivables.nSTax = below(2) ? anAmount() : 0;
        receivables.nFTax = below(2) ? anAmount() : 0;
        trade.addInvoice();
    }

    void enterEntry()
    {
        beginWithLines(entry_, "JE", pumping);
        // The lines so far are debits, which make the balance negative: debits of 30 and 20 give
        // -50, and the cash line becomes a credit of 50.
        addLine(entry_, cash, -entry_.getInvoiceItemsBalance(), side::credit);
        entry_.addInvoice();
    }

    template <class Check>
    void write(Check&& check)
    {
        beginWithLines(check, "QC1", pumping);
        // Quick checks and payments share the counter, since checks are later voided by number
        // alone.
        check.oHeading.chknum = QString::number(++lastCheck_);
        check.quickCheckCashGl = cash;
        check.addInvoice();
    }

    void writeQuickCheck() { below(2) ? write(QuickCheck(session)) : write(ApQuickCheck(session)); }

    void pay(TradeInvoice& trade)
    {
        // One number serves the whole run, so up to three invoices are paid by the same check.
        ++lastCheck_;
        QSet<int> invoices;
        std::vector<Payment> payments;
        for (int tries = 1 + below(3); tries > 0; --tries) {
            const int invoice = aDocument(trade.nInvType());
            // The same invoice may be drawn twice; it goes on a check once.
            if (invoice == 0 || invoices.contains(invoice)) continue;
            invoices.insert(invoice);
            // At least 5.01 is paid against a second figure of at most 4, which therefore stays
            // below the payment.
            payments.push_back({paymentOf(trade, invoice, anAmount() + 5, lastCheck_).row, below(5),
                                account::discountIncome, account::federalWithholding, account::stateWithholding});
        }
        // A single payment takes the route of its own; several, or none when no invoice was found,
        // go through payAll().
        payments.size() == 1 ? trade.addInvoicePay(payments[0]) : trade.payAll(payments);
    }

    void adjust(TradeInvoice& trade)
    {
        if (const int invoice = aDocument(trade.nInvType())) {
            Record row = trade.newInvoiceJE(invoice, below(2) ? DocType::JEC : DocType::JED);
            trade.addInvoiceJE(row.set(tran::glnum, pumping).set(tran::gltranamt, anAmount()));
        }
    }

    void editInvoice(TradeInvoice& trade)
    {
        const int invoice = aDocument(trade.nInvType());
        if (invoice == 0) return;
        trade.getInvoice(invoice);
        const Cursor items = trade.getViewInvoiceItems();
        for (Record item : items) {
            // Payments of a voided check are left alone: the check no longer counts in the bank,
            // so its ledger rows have to keep cancelling out. Comparing as numbers makes
            // "0000001001" and "1001" the same check.
            const bool isOfVoidedCheck = item[tran::chknum] != "" && voided_.contains(item[tran::chknum].toInt());
            if (isOfVoidedCheck || below(2)) continue;
            below(2) ? trade.saveInvoiceItem(item.set(tran::gltranamt, anAmount())) : trade.deleteInvoiceItem(item);
        }
        // The line is optional only while an invoice line is left; otherwise it is added so that
        // the invoice is not saved without one.
        if (below(2) || !trade.getViewInvoiceItems().find(tran::doctype == DocType::Invoice))
            addLine(trade, pumping, anAmount());
        EXPECT_TRUE(trade.saveInvoice());
    }

    void editEntry()
    {
        const int key = aDocument(below(2) ? TranCode::GL : TranCode::QuickCheck);
        if (key == 0) return;
        entry_.getInvoice(key);
        for (Record item : entry_.getViewInvoiceItems()) {
            if (below(2)) continue;
            // Only invoice lines may be deleted; rows of another kind can merely change their
            // amount.
            const bool stays = below(2) || item[tran::doctype] != DocType::Invoice;
            stays ? entry_.saveInvoiceItem(item.set(tran::gltranamt, anAmount())) : entry_.deleteInvoiceItem(item);
        }
        // The edits may have upset the entry, so one line makes up the difference before saving.
        // If a debit of 30 became 45 against a credit of 30, the balance is -15 and a credit of 15
        // is added.
        const Decimal off = entry_.getInvoiceItemsBalance();
        if (off != 0) addLine(entry_, below(2) ? cash : pumping, off.abs(), off > 0 ? side::debit : side::credit);
        EXPECT_TRUE(entry_.saveInvoice());
    }

    void voidACheck()
    {
        const Cursor payments = payables.getView_ChecksToVoid({});
        if (payments.empty()) return;
        const QString check = payments[below(payments.size())][tran::chknum];
        if (voided_.contains(check.toInt())) return;
        voided_.insert(check.toInt());
        // A check that paid several invoices has several rows, and all of them are voided
        // together.
        EXPECT_TRUE(payables.voidAll(payments.where(tran::chknum == check), voidToCash));
    }

    void deleteOne(b_Invoice& documents, TranCode code)
    {
        if (const int key = aDocument(code)) EXPECT_TRUE(documents.deleteInvoice(key));
    }

    void bankItemOrPrepayment()
    {
        Bank bankRegister(session);
        switch (below(3)) {
        case 0: return bankRegister.addCharge({"01", cash, pumping, today, anAmount()});
        case 1: return bankRegister.addInterest({"01", cash, account::discountIncome, today, anAmount()});
        default: return entry_.addPrepay({"01", "10001", "A", anAmount(), "", "", today, account::prepayment}, cash);
        }
    }

    std::mt19937 random_{GetParam()};
    Invoice entry_{session};
    // Raised before use, so the first check is 1001.
    int lastCheck_ = 1000;
    QSet<int> voided_;
};

TEST_P(RandomActs, LeaveLedgerInvoicesAndBankInAgreement)
{
    // Stops at the first failure, as each later comparison would start from books already out of
    // balance. The traced count and the seed together identify the act.
    for (int count = 0; count < 500 && !HasFailure(); ++count) {
        SCOPED_TRACE(count);
        act();
        expectBooksAgree();
    }
}

// The end of the range is excluded: seeds 1 to 6, or 3000 acts in all.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomActs, testing::Range(1U, 7U));

}  // namespace
}  // namespace talvo
