/*
 * Enters the routine bookkeeping of the sample companies, from opening entries through sales,
 * bills, payments and collections to the bank statement. The chores take their dates from today(),
 * so the caller sets the session's clock before each one. Vendor bills and customer invoices go
 * through the long-lived members payables_ and receivables_, and settle pays both kinds, while the
 * journal entries use an Invoice of their own. Amounts vary by draws from the one seeded generator
 * random_, so a draw that is added, dropped or moved changes the figures that come after it.
 */
#include "tools/history/office.h"

#include "base/dates.h"
#include "books/mods/m_bank.h"
#include "books/mods/m_doi.h"
#include "catalogue/accounts.h"
#include "catalogue/unit.h"
#include "tools/books/master_files.h"

#include <map>

namespace talvo {
namespace {

// Monthly volumes before any decline. A zero means that the well does not sell that product. The
// unit has to match a unit::number of the company, or the well is passed over.
struct Output {
    const char* unit;
    int barrels;
    int mcf;
};

/// In the first month.
constexpr Output outputs[]{{"TOLL-1", 620, 900},    {"TOLL-2", 410, 0},     {"PRUITT-A", 170, 0},
                           {"BRANDT-1", 240, 5200}, {"QUINT-4", 880, 2100}, {"VICK-1", 150, 0}};

// Builds a line from the document's own blank item without adding it, so that callers can still
// set the side, the volume or the dates. Status follows the lease: 1 when one is given, otherwise
// 0.
Record lineOf(const b_Invoice& document, const QString& glnum, const Decimal& amount, const QString& desc,
              const QString& lease = {})
{
    Record line = document.newInvoiceItem().set(tran::glnum, glnum).set(tran::gltranamt, amount).set(tran::desc, desc);
    return line.set(tran::lease, lease).set(tran::status, lease.isEmpty() ? 0 : 1);
}

void balanceWithDeposit(Invoice& entry, const QString& desc)
{
    // The balance is taken before the cash line exists, so cash receives what the other lines
    // leave open. In the first company's opening entry, 420,000 less 115,000 and 220,000 leaves
    // 85,000.
    entry.addInvoiceItem(lineOf(entry, Office::cash, entry.getInvoiceItemsBalance(), desc).set(tran::cd, side::debit));
    entry.addInvoice();
}

}  // namespace

Decimal Office::about(const Decimal& amount, int percent)
{
    // Draws a whole number of hundredths of a percent, both ends included: for 14 percent, from
    // -1400 to 1400, so 71 becomes 61.06 to 80.94. With 0 percent the amount stays as it is, but a
    // number is still drawn.
    const int hundredths = static_cast<int>(random_() % static_cast<unsigned>(200 * percent + 1)) - 100 * percent;
    return (amount + percentOf(amount, Decimal::fromUnits(hundredths, 2))).round(2);
}

QStringList Office::wellsOf(const QString& comp)
{
    QStringList wells;
    session_.scan(unit::table, unit::comp == comp, [&](const Record& row) { wells << row[unit::number]; });
    return wells;
}

void Office::openBooks(const QString& comp)
{
    Invoice entry(session_);
    entry.oHeading = {.comp = comp, .docnum = "OPENING", .trandt = today()};
    const int scale = comp == firstCompany ? 10 : 1;
    entry.addInvoiceItem(lineOf(entry, "25100", 42'000 * scale, "Opening capital").set(tran::cd, side::credit));
    entry.addInvoiceItem(lineOf(entry, "15100", 11'500 * scale, "Leases").set(tran::cd, side::debit));
    entry.addInvoiceItem(lineOf(entry, "15200", 22'000 * scale, "Well equipment").set(tran::cd, side::debit));
    balanceWithDeposit(entry, "Opening deposit");
    if (comp != firstCompany) return;
    DOI(session_).addPrepay(
        {comp, "10004", "QUINT-4", 60'000, "Advance on operations", "3051", today(), account::prepayment}, cash);
}

void Office::enterRunChecks(const QString& comp)
{
    const QDate produced = getEndMonth(today().addMonths(-1));
    // January 2021 counts as month 1. Volumes shrink by 144 / (144 + age), so 620 barrels are
    // 572.31 in December 2021, when the age is 12, before the random 8 percent either way.
    const int age = (today().year() - 2021) * 12 + today().month();
    const QStringList wells = wellsOf(comp);
    for (const bool isOil : {true, false}) {
        const QString purchaser = isOil ? "Llano Crude Purchasing" : "Red River Gas Gathering";
        // Drawn once for each purchaser, so all wells on one check are paid the same price.
        const Decimal price = isOil ? about(71, 14) : about(3.4_d, 25);
        Invoice entry(session_);
        entry.oHeading = {
            .comp = comp, .reference = purchaser, .docnum = produced.toString("'RUN'yyMM"), .trandt = today()};
        for (const Output& output : outputs) {
            const int initial = isOil ? output.barrels : output.mcf;
            if (initial == 0 || !wells.contains(output.unit)) continue;
            // The wells decline to half in twelve years.
            const Decimal volume = about(divide(initial * 144, 144 + age, 2), 8);
            const Decimal gross = (volume * price).round(2);
            Record sale = lineOf(entry, isOil ? "30100" : "30200", gross, purchaser, output.unit);
            sale.set(tran::cd, side::credit).set(tran::prod, isOil ? product::oil : product::gas);
            entry.addInvoiceItem(
                sale.set(tran::produnits, volume).set(tran::uprice, price).set(tran::proddt, produced));
            // The tax is a debit on the same entry and lowers the deposit: of 10,000 in oil sales,
            // 460 goes to tax and 9,540 to cash.
            Record tax = lineOf(entry, isOil ? "50100" : "50200", percentOf(gross, isOil ? 4.6_d : 7.5_d), purchaser,
                                output.unit);
            entry.addInvoiceItem(tax.set(tran::cd, side::debit).set(tran::proddt, produced));
        }
        // A company whose wells sell none of this product has no lines here, and nothing is posted
        // for it.
        if (!entry.isInvoiceEmpty()) balanceWithDeposit(entry, purchaser);
    }
}

void Office::bill(const QString& comp, const QString& vendor, const std::vector<Line>& lines, const QString& letter)
{
    // Moves on by 1 to 9, so document numbers keep rising with gaps and do not repeat, whatever
    // the company or vendor. The first lies between 4001 and 4009.
    lastBill_ += 1 + static_cast<int>(random_() % 9);
    payables_.newInvoice();
    payables_.oHeading = {.comp = comp,
                          .typ = source::vendor,
                          .reference = vendor,
                          .docnum = QString::number(lastBill_) + letter,
                          .trandt = today(),
                          .inv_date = today(),
                          .due_date = payables_.getDueDate(comp, vendor, today()),
                          .dis_date = noDiscountDate};
    for (const Line& line : lines)
        payables_.addInvoiceItem(lineOf(payables_, line.glnum, line.amount, line.desc, line.lease));
    payables_.addInvoice();
}

void Office::billEachWell(const QString& comp, const QString& vendor, const Line& line, int percent,
                          const QString& letter)
{
    // One bill carries a line for every well, each with its own draw, so the wells' amounts differ
    // unless percent is 0.
    std::vector<Line> lines;
    for (const QString& well : wellsOf(comp))
        lines.push_back({line.glnum, about(line.amount, percent), line.desc, well});
    bill(comp, vendor, lines, letter);
}

void Office::enterBills(const QString& comp)
{
    billEachWell(comp, "DOYLE", {"74100", 650, "Contract pumping"}, 0, "S");
    if (comp != firstCompany) return;
    billEachWell(comp, "ELMCR", {"74200", 820, "Electricity"}, 20);
    billEachWell(comp, "CAPRK", {"74300", 310, "Corrosion inhibitor"}, 30);
    billEachWell(comp, "SALTF", {"74400", 940, "Water hauling"}, 35);
    if (today().month() == 1) billEachWell(comp, "PLAIN", {"74700", 1150, "Well liability policy"}, 5);

    const QStringList wells = wellsOf(comp);
    // The repairs below all fall on this one well. The remainder needs a company with at least one
    // well.
    const QString troubled = wells[static_cast<int>(random_() % wells.size())];
    bill(comp, "REDBD", {{"74600", about(420, 70), "Valves and fittings", troubled}});
    if (oneIn(3)) {
        bill(comp, "BIGCO",
             {{"75100", about(6800, 45), "Pulling unit and crew", troubled},
              {"73400", about(2300, 30), "Rebuilt pump", troubled}});
    }
    bill(comp, "KEYST", {{"76100", 1850, "Office rent"}}, "R");
    if (oneIn(2)) bill(comp, "WESTX", {{"76110", about(140, 60), "Paper and toner"}});
    // True in March and September.
    if (today().month() % 6 == 3) bill(comp, "FINCH", {{"76130", about(1600, 40), "Title opinions"}}, "S");
}

/// One check for each party's invoices.
void Office::settle(TradeInvoice& invoices, const Cursor& open, const std::function<int()>& checkNumber)
{
    // All open balances are gathered before the first payment is posted. The outer map groups them
    // by party and the inner one by invoice, so check numbers are given out in the order of the
    // party codes.
    std::map<QString, std::map<int, Decimal>> balances;
    for (const Record& invoice : open.where(view::invbal > 0))
        balances[invoice[tran::reference]][invoice[tran::inv_id]] = invoice[view::invbal];
    for (const auto& [party, owed] : balances) {
        // Called once for each party, outside the loop over its invoices, because the callback
        // uses up a number each time.
        const QString number = QString::number(checkNumber());
        std::vector<Payment> payments;
        for (const auto& [invoice, balance] : owed) {
            Record row = invoices.newInvoiceJE(invoice, DocType::Payment).set(tran::glnum, cash).set(tran::lease, "");
            row.set(tran::status, 0).set(tran::trandt, today()).set(tran::gltranamt, balance).set(tran::chknum, number);
            payments.push_back({row.set(tran::desc, "Payment, check " + number)});
        }
        invoices.payAll(payments);
    }
}

void Office::payBills(const QString& comp)
{
    // Vendor checks draw on the same counter as the owners' revenue checks in distribute, so the
    // two share one series on the cash account, starting at 20,001.
    settle(payables_, payables_.getViewDocuments(tran::comp == comp, false), [this] { return ++lastCheck_; });
}

void Office::sellSurplus()
{
    // Sells in February, May, August and November only.
    if (today().month() % 3 != 2) return;
    receivables_.newInvoice();
    receivables_.oHeading = {.comp = firstCompany,
                             .typ = source::customer,
                             .reference = "40001",
                             .docnum = QString::number(++lastSale_),
                             .trandt = today(),
                             .inv_date = today(),
                             .due_date = today().addDays(30)};
    const Decimal price = about(1400, 50).round(0);
    receivables_.addInvoiceItem(lineOf(receivables_, "40900", price, "Used tubing, sold as is"));
    receivables_.nSTax = percentOf(price, 8.25_d).round(2);
    receivables_.nFTax = 85;
    receivables_.addInvoice();
}

void Office::collect(const QString& comp)
{
    // One owner takes his time.
    const Condition due =
        tran::inv_date < today().addDays(-20) && (tran::reference != "10003" || tran::inv_date < today().addDays(-80));
    // The check numbers are the payers' own, hence random ones from 1000 to 9999 instead of the
    // office's counters. A sale of February 15 is too recent on February 26 and is collected on
    // March 26.
    settle(receivables_, receivables_.getViewDocuments(tran::comp == comp, false).where(due),
           [this] { return 1000 + static_cast<int>(random_() % 9000); });
}

void Office::reconcile(const QString& comp)
{
    const QDate statementDate = getEndMonth(today().addMonths(-1));
    Bank bank(session_);
    bank.addCharge({comp, cash, "76160", statementDate, 18, "Bank Charges"});
    // Items from the last days of the month stay open until a later statement. For January 31 the
    // limit is January 27, so an item of the 26th clears; for April 30 it is April 26, and an item
    // of that day waits.
    const Condition onStatement = bank::comp == comp && bank::b_id > 0 && bank::trandt < statementDate.addDays(-4);
    for (const Record& row : session_.select(bank::table, onStatement)) bank.clear(row[bank::b_id], true);
    bank.dropCleared(DropKind::Both, {comp, cash, {}, statementDate});
}

}  // namespace talvo
