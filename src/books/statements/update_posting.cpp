/*
 * Posts the stored totals of a statement run: a unit's row changes the interest and adds a history
 * record, an owner's total row changes the owner, while the ledger takes the money side and the
 * listing the text. Through postStoredRun, one RunPosting first gathers check numbers and unit
 * checks by owner, because earlier rows need what later ones hold. A unit row goes through
 * expenses, then onSus or notOnSus, then withhold; an owner row settles negatives, the minimum
 * check and combined netting, in that order. The functions for figures past their fields work out
 * the same amounts without posting them, so a change to the posting arithmetic belongs in both
 * places.
 */
#include "books/statements/update_posting.h"

#include "base/dates.h"
#include "books/statements/shares.h"
#include "books/statements/update_history.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/invnum.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "catalogue/tran.h"

namespace talvo {
namespace {

using namespace revtotal;
using Funding = UpdateLedger::Funding;

// One kind of withholding: the column of the run's totals that holds it, the account role it is
// credited to, and its texts for the ledger and the listing.
struct WithheldTax {
    Column<Decimal> amount;
    Role role;
    const char* desc;
    const char* label;
    // The longest labels run to 41 characters and would not fit the usual 34, so those kinds take
    // 44.
    int labelWidth;
};

// Both netRevenue and withhold walk this table, so a kind added here lowers the net and is
// transferred and listed at once. The backup and state columns are also read by name in
// countRevenueReceived, which a new row here does not reach.
const WithheldTax withholdings[] = {
    {rbwhdamt, Role::FederalBackup, "Rev To Backup W/H", "Owner Backup W/H updated for", 34},
    {rtwhdamt, Role::StateTax, "Rev To State Tax W/H", "Owner State Tax W/H updated for", 34},
    {rnonrtaxg, Role::OkNonResident, "Rev To OK Non-Res. Tax W/H", "Owner OK Non-Resident Tax W/H updated for", 44},
    {rpasthtax, Role::OkPassThrough, "Rev To OK Pass Through Tax W/H", "Owner OK Pass Through Tax W/H updated for", 44},
    {rnonrtaxn, Role::NmNonResident, "Rev To NM Non-Res. Tax W/H", "Owner NM Non-Resident Tax W/H updated for", 44},
};

const QString revenueUpdated = "Revenue Updated for";
const QString taxesUpdated = "Taxes Updated for";
const QString balancesUpdated = "Owner Balances updated for";

/// Revenue less taxes and withholding.
Decimal netRevenue(const Record& row)
{
    // Taxes and withholding are stored as negative amounts, hence the sums: revenue 1,000.00, tax
    // -70.00 and backup withholding -240.00 give 690.00.
    Decimal net = row[rostotrev] + row[rostottax];
    for (const WithheldTax& kind : withholdings) net += row[kind.amount];
    return net;
}

bool releasesSuspense(const Record& row)
{
    return row[rnetrelamt] != 0 || row[rtaxrelamt] != 0;
}

/// The statement and the check went by the interest as it was at the run, so the update must too.
bool isOnSuspense(const Record& row, const Record& interest)
{
    // With revenue, tax or a release in the row, the amounts sent to suspense decide, even if the
    // interest's flag has changed since. With none of them the row shows no decision, and the flag
    // on the interest is all there is to go by.
    const bool runDecided = row[rostotrev] != 0 || row[rostottax] != 0 || releasesSuspense(row);
    return runDecided ? row[rnettosus] != 0 || row[rtaxtosus] != 0 : interest[doi::suspense] == flag::yes;
}

/// The least and the most that a numeric field holds, its sign taking a place.
std::pair<Decimal, Decimal> heldRange(const Field& field)
{
    // The decimal point takes a place of the width too. Width 9 with 2 decimals leaves 6 whole
    // digits.
    const int whole = field.width - field.decimals - (field.decimals > 0 ? 1 : 0);
    qint64 units = 1;
    // One digit fewer than the field has, because the minus sign needs its place. For width 9 with
    // 2 decimals, units ends at 10,000,000, so the least is -99,999.99 and the most 999,999.99.
    for (int place = 0; place < whole - 1 + field.decimals; ++place) units *= 10;
    const Decimal negative = Decimal::fromUnits(units - 1, field.decimals);
    return {-negative, Decimal::fromUnits(units * 10 - 1, field.decimals)};
}

/// "101" of "JIB103101", "NEG103101" or "101JIBC". A unit's expense invoice has a later number than its other one.
QString numberPart(const Record& row)
{
    // The expense invoice goes first, and the one for negative revenue counts only where there is
    // none.
    const QString number = row[rinvnum].isEmpty() ? row[rnegrev] : row[rinvnum];
    return number.endsWith(u"JIBC") ? number.chopped(4) : number.mid(6);
}

/// One owner's interest in one unit while its row is posted.
struct UnitRow {
    // The row and the owner are borrowed and must outlive this object. The interest and the
    // history are its own copies, which the steps change in memory and postUnitRow saves once at
    // the end.
    const Record& row;
    const Record& owner;
    Record interest;
    Record history;

    /// The operator's own accounts are neither billed nor paid.
    bool isOperator() const { return isOperatorAccount(row[rowner]); }
    // Netting unit by unit takes both the owner's method, as the run stored it in the row, and a
    // yes on this very interest.
    bool netsAlone() const { return row[nettedout] == netting::eachUnit && interest[doi::netoutdoi] == flag::yes; }
    Record& noted(const QString& code) { return UpdateHistory::withCode(history, code); }
};

// Holds what has to last across the rows of one run. It serves for a single postAll, since the
// sums by owner and the last invoice are not reset.
class RunPosting {
public:
    RunPosting(DataSession& session, const StatementUpdate& update, UpdateLedger& ledger, UpdateListing& listing)
        : session_(session), update_(update), ledger_(ledger), listing_(listing), history_(session, update)
    {
    }

    void postAll();

private:
    void showProgress(int done, int total, const QString& owner);
    bool skip(const QString& reason);
    std::optional<Record> chkCust(const QString& owner);

    bool postUnitRow(const Record& row);
    void expenses(UnitRow& unit);
    void onSus(UnitRow& unit);
    void notOnSus(UnitRow& unit);
    void countRevenueReceived(UnitRow& unit);
    void withhold(UnitRow& unit, bool onSuspense);
    void arUpd(const Record& row, const QString& number, const Decimal& amount);

    bool postOwnerRow(Record& row);
    void subtractNegatives(Record& row, const Record& owner);
    void minimumCheck(const Record& row, Record& owner);
    void netCombined(const Record& row);

    DataSession& session_;
    const StatementUpdate& update_;
    UpdateLedger& ledger_;
    UpdateListing& listing_;
    UpdateHistory history_;
    // Opened through session_, so both tables must stay declared after it: members are initialized
    // in the order of declaration.
    Table interests_ = session_.table(doi::table);
    Table owners_ = session_.table(cust::table);
    std::map<QString, Decimal> unitChecks_;  // By owner, what the units' statements say is received.
    std::map<QString, Decimal> withheld_;    // By owner, under the minimum check.
    // Stays empty when no invoice was posted, and the stored counter is then left alone.
    std::optional<QString> lastInvoice_;
    bool wasHalted_ = false;
};

void RunPosting::postAll()
{
    // The month's suspense figures are cleared on all interests of the company, also those without
    // a row in this run, which would otherwise keep last month's amounts. It comes before the test
    // for an empty run, so such a run clears them too.
    session_.update(doi::table, doi::comp == update_.comp,
                    [](Record& interest) { interest.set(doi::taxsusmon, 0).set(doi::netsusmon, 0); });

    // The rows are walked twice, first to gather and then to post.
    Cursor rows = session_.select(revtotal::table, rcomp != QString());
    if (rows.empty()) return;
    std::map<QString, QString> checkNumbers;
    for (const Record& row : rows) {
        // Each row overwrites the one before, so the last one wins. This relies on the order in
        // which the rows are read.
        checkNumbers[row[rowner]] = row[rchecknum];  // An owner's last row has it.
        // Total rows are left out, or the owner's own check would be added to those of the units.
        if (!isOwnerTotalRow(row)) unitChecks_[row[rowner]] += row[rcheckamt];
    }
    // The map sorts by plain string order, which need not agree with compareCodes, so its first
    // and last keys cannot stand for the range. There is at least one key here, because an empty
    // run has returned.
    const auto [first, last] = std::ranges::minmax_element(
        checkNumbers, [](const auto& a, const auto& b) { return compareCodes(a.first, b.first) < 0; });
    ledger_.getAR(first->first, last->first);

    Table totals = session_.table(revtotal::table);
    int done = 0;
    for (Record& row : rows) {
        // Copied, together with the kind of row below, before posting: postOwnerRow changes the
        // row itself.
        const QString owner = row[rowner];
        showProgress(++done, rows.size(), owner);
        const bool ofOwner = isOwnerTotalRow(row);
        // The ledger has to know the owner, unit and check number before any step of the row posts
        // to it. An owner's total goes without a unit.
        ledger_.turnTo(owner, ofOwner ? QString() : row[runit], checkNumbers[owner]);
        // A skipped row returns false and keeps its old mark. For an owner's total this also
        // stores the changes that postOwnerRow made to the row.
        if (ofOwner ? postOwnerRow(row) : postUnitRow(row)) totals.update(row.set(hasupdated, flag::yes));
    }

    ledger_.markPostingsUsed();
    // Waits until all rows are through, since withheld_ is filled by the owners' total rows.
    history_.holdStubLines(withheld_);
    if (lastInvoice_)
        session_.update(invnum::table, {}, [this](Record& counter) { counter.set(invnum::arcus, *lastInvoice_); });
}

void RunPosting::showProgress(int done, int total, const QString& owner)
{
    // A request to halt is swallowed, so that the posting runs on to the end instead of stopping
    // between two rows.
    try {
        session_.progress().progBar(done, total, "Printing Op Update", owner);
    } catch (const Halted&) {
        // The exchange sets the flag and yields its old value, so the message appears once,
        // however often the user tries to halt.
        if (!std::exchange(wasHalted_, true))
            session_.tell({"Update cannot be halted!!! Printing Terminated.", Icon::Information});
    }
}

// Returns false so that a caller can list the reason and leave the row unposted in one statement.
bool RunPosting::skip(const QString& reason)
{
    listing_.heading(reason);
    listing_.line("No update for this record...");
    return false;
}

std::optional<Record> RunPosting::chkCust(const QString& owner)
{
    std::optional<Record> found = owners_.find(cust::tag::cust, {update_.comp, owner});
    if (!found) skip("OWNER record for Comp:" + update_.comp + " Owner:" + owner + " not found in Cust file.");
    return found;
}

bool RunPosting::postUnitRow(const Record& row)
{
    const QString number = row[rowner];
    // Both the interest and the owner are looked up before anything is changed, so a skipped row
    // leaves no half of itself behind.
    const std::optional<Record> interest = interests_.find(doi::tag::doi, {update_.comp, number, row[runit]});
    if (!interest)
        return skip("DOI record for Comp:" + update_.comp + " Owner:" + number + " and Unit:" + row[runit] +
                    " not found.");
    const std::optional<Record> owner = chkCust(number);
    if (!owner) return false;

    UnitRow unit{row, *owner, *interest, history_.newRow(number, row[runit])};
    const QDate periodEnd = parseDate(update_.run.endDate);
    // A run of one kind moves just its own date. A run that is neither revenue only nor expenses
    // only moves both.
    if (update_.run.stmtType != statementType::revenue) unit.interest.set(doi::updexp, periodEnd);
    if (update_.run.stmtType != statementType::expenses) unit.interest.set(doi::updrev, periodEnd);

    const bool onSuspense = isOnSuspense(row, *interest);
    const bool netsEach = (*owner)[cust::netout] == netting::eachUnit;
    listing_.heading("OWNER:" + padRight(number, 6) + padRight((*owner)[cust::name], 25) +
                     " UNIT:" + padRight(row[runit], 8) + " SUSPENSE=" + flag::of(onSuspense) +
                     (netsEach ? " DOINetOut=" + (*interest)[doi::netoutdoi] : ""));
    // The three steps share unit, and withhold comes last because it needs the outcome of the
    // suspense decision.
    expenses(unit);
    if (onSuspense)
        onSus(unit);
    else
        notOnSus(unit);
    withhold(unit, onSuspense);

    // Saved after the steps, which until here have changed only the copies in unit.
    interests_.update(unit.interest);
    history_.add(unit.history);
    return true;
}

void RunPosting::expenses(UnitRow& unit)
{
    const Record& row = unit.row;
    // Expenses are stored as negative amounts, so a charge comes out positive here and a credit
    // negative.
    const Decimal billed = -row[rostotexp];
    bool any = billed != 0;
    for (int group = account::firstExpenseGroup; group <= account::lastExpenseGroup; ++group) {
        const Decimal share = row[rostot[group]];
        // Groups can cancel out: 50.00 in one and -50.00 in another bill nothing, yet the row
        // still has expenses to record. Hence the test of each share and not just of the total.
        any = any || share != 0;
        // The interest keeps expenses as positive figures, the history keeps the sign of the row.
        unit.interest.add(doi::expytd[group], -share);
        unit.history.set(jibhist::exp[group], share);
    }
    if (!any) return;
    const Decimal prepaid = row[rpreused];
    unit.interest.add(doi::totexpytd, billed);
    unit.noted("X2").set(jibhist::prepay, prepaid);
    listing_.amountIfAny("Expense Updated for", billed);
    // The figures above are kept for the operator as well; from here on it is about invoices and
    // money, which the operator's accounts do not get.
    if (billed == 0 || unit.isOperator()) return;

    // A credit is posted whole, with no prepayment used against it.
    if (billed < 0) {
        arUpd(row, row[rinvnum], billed);
        listing_.amount(balancesUpdated, billed);
        ledger_.jibCredit(row[rinvnum], -billed);
        return;
    }
    // Billed 500.00 with 200.00 prepaid makes an invoice of 300.00, a transfer of 200.00 out of
    // prepayments, and a prepaid balance on the interest that is 200.00 lower.
    arUpd(row, row[rinvnum], billed - prepaid);
    ledger_.transfer(Role::Prepayment, side::debit, Role::JibOffset, prepaid, "PrePay Used", SubCode::PrepaymentUsed);
    ledger_.jibInvoice(row[rinvnum], billed - prepaid, unit.owner.value(cust::terms).integer());
    unit.interest.add(doi::balpre, -prepaid);
}

void RunPosting::onSus(UnitRow& unit)
{
    const Record& row = unit.row;
    const Decimal net = netRevenue(row);
    const Decimal tax = -row[rostottax];
    // The month's figure is set and the others are added to. Tax turns positive here, while the
    // net already has it taken off.
    unit.interest.set(doi::taxsusmon, tax).add(doi::taxsusytd, tax).add(doi::taxsusltd, tax);
    unit.interest.set(doi::netsusmon, net).add(doi::netsusytd, net).add(doi::netsusltd, net);
    unit.interest.add(doi::grssusltd, row[rostotrev]);
    listing_.amount("Suspense Net Rev", net, 36);
    listing_.amount("Suspense Tax", tax, 36);

    // Revenue that tax and withholding use up exactly leaves no suspense entry in the history,
    // though the interest has its gross and tax.
    if (net != 0) {
        Record& history = unit.noted(net > 0 || unit.isOperator() ? "X3" : "X3a");
        history.set(jibhist::suspense, Suspense::Held).set(jibhist::netrev, net);
        history.set(jibhist::rev, row[rostotrev]).set(jibhist::tax, row[rostottax]);
    }
    if (unit.isOperator()) return;

    ledger_.transfer(Role::RevenueOffset, side::debit, Role::Suspense, net,
                     net > 0 ? "Pos NetRev Suspensed" : "Neg NetRev Suspended",
                     net > 0 ? SubCode::PositiveSuspense : SubCode::NegativeSuspense);
    // The revenue of this unit is held, so a check amount on the row can only be funded by
    // credits.
    if (row[rcheckamt] > 0 && unit.netsAlone()) ledger_.netEach(row[rcheckamt], Funding::Credits);
}

void RunPosting::notOnSus(UnitRow& unit)
{
    const Record& row = unit.row;
    const Decimal released = row[rnetrelamt];
    // Runs for every unit that is not on suspense, whether or not the row shows a release.
    history_.releasePastSuspense(row);
    if (releasesSuspense(row)) {
        // A release empties the suspense balances whole instead of subtracting the released
        // amounts. The month's figures are not in the list because postAll has cleared them
        // already.
        for (const auto& figure : {doi::taxsusytd, doi::taxsusltd, doi::netsusytd, doi::netsusltd, doi::grssusltd})
            unit.interest.set(figure, 0);
        // On a row with a release this column carries a date, and suspense ends the day before it.
        unit.interest.set(doi::endsusp, parseDate(row[rlname]).addDays(-1));
    }
    countRevenueReceived(unit);
    listing_.amountIfAny("Suspense released", released);
    if (unit.isOperator()) return;

    // A release can make up for a negative month. Net -300.00 with 200.00 released leaves -100.00,
    // which is invoiced as 100.00; with 400.00 released, 100.00 is due to the owner and no invoice
    // arises.
    const Decimal due = netRevenue(row) + released;
    if (due < 0) {
        arUpd(row, row[rnegrev], -due);
        listing_.amount(balancesUpdated, -due);
        // Gets the net and the release apart, and deals with the released part itself; the plain
        // transfer out of suspense below is for the other case.
        ledger_.negInvoice(row[rnegrev], netRevenue(row), released);
    } else {
        ledger_.transfer(Role::Suspense, side::debit, Role::RevenueOffset, released,
                         released > 0 ? "Positive Suspense Released" : "Negative Suspense Released");
    }

    if (!unit.netsAlone()) return;
    // What is due funds the unit's netting when it is positive. Otherwise a check amount on the
    // row must come from credits.
    if (due > 0)
        ledger_.netEach(due, Funding::Revenue);
    else if (row[rcheckamt] > 0)
        ledger_.netEach(row[rcheckamt], Funding::Credits);
}

/// Of a check that is held back, only the backup withholding counts now; the rest does when it is released.
void RunPosting::countRevenueReceived(UnitRow& unit)
{
    const Record& row = unit.row;
    // The operator is exempt from holding and goes on to the full count below.
    const bool isHeld = row[rwhold] == flag::yes;
    if (isHeld && !unit.isOperator()) {
        const Decimal federal = row[rbwhdamt].abs();
        if (federal == 0 && row[rtwhdamt] == 0) return;
        unit.interest.add(doi::grevrelytd, federal);
        if (federal != 0) unit.noted("X4").set(jibhist::rev, federal);
        // The listing shows backup and state withholding together, whereas the interest and the
        // history take the backup part alone.
        listing_.amount(revenueUpdated, federal + row[rtwhdamt].abs(), 38);
        return;
    }
    const Decimal gross = row[rostotrev] + row[rnetrelamt] + row[rtaxrelamt];
    const Decimal tax = row[rostottax];
    // Tax in the row is negative, so subtracting it adds to the year's tax: tax -70.00 with 30.00
    // released adds 100.00.
    unit.interest.add(doi::taxrelytd, row[rtaxrelamt] - tax).add(doi::grevrelytd, gross);
    // Tax without any gross still gets a history entry, under a code of its own.
    if (gross != 0)
        unit.noted("X5").set(jibhist::rev, gross).set(jibhist::tax, isHeld ? Decimal() : tax);
    else if (tax != 0)
        unit.noted("X5A").set(jibhist::tax, tax);
    listing_.amountIfAny(revenueUpdated, row[rostotrev]);
    listing_.amountIfAny(taxesUpdated, tax);
}

// Credits each withholding account out of revenue. Unlike the steps before it, it does not leave
// the operator out.
void RunPosting::withhold(UnitRow& unit, bool onSuspense)
{
    const Record& row = unit.row;
    // One amount other than zero is enough to have all the kinds listed, those at zero included.
    if (std::ranges::all_of(withholdings, [&row](const WithheldTax& kind) { return row[kind.amount] == 0; })) return;
    for (const WithheldTax& kind : withholdings) {
        const Decimal withheld = -row[kind.amount];
        listing_.amount(kind.label, withheld, kind.labelWidth);
        ledger_.transfer(kind.role, side::credit, Role::RevenueOffset, withheld, kind.desc);
        // A positive amount in the row means withholding given back: 25.00 gives -25.00 here, and
        // the summary is told of a reversal of 25.00.
        if (withheld < 0) listing_.countAsReversal(kind.role, -withheld);
    }
    // Off suspense, countRevenueReceived has counted the backup withholding already, and counting
    // it here again would double it. On suspense that method does not run, so this is the place.
    if (!onSuspense) return;
    const Decimal federal = row[rbwhdamt].abs();
    unit.interest.add(doi::grevrelytd, federal);
    if (federal != 0) unit.noted("X1").set(jibhist::fedtax, federal);
    listing_.amount(revenueUpdated, federal, 30);
}

void RunPosting::arUpd(const Record& row, const QString& number, const Decimal& amount)
{
    // An invoice of nothing is not listed and must not move the invoice counter either.
    if (amount == 0) return;
    // The number comes from the row and not from the argument, so after negative revenue the
    // counter still takes the expense invoice's number where the row has one.
    lastInvoice_ = numberPart(row);
    listing_.amount("Invoice # " + number + " to A/R for  ", amount);
}

bool RunPosting::postOwnerRow(Record& row)
{
    const QString number = row[rowner];
    // A row that only releases withheld checks is told by this ending of its name. No unit heading
    // need have named its owner, so it prints one itself.
    const bool onlyReleases = row[rlname].endsWith(u"(RELWHD)");
    // The key stops at the owner, as the row belongs to no single unit.
    if (onlyReleases && !interests_.find(doi::tag::doi, {update_.comp, number}))
        return skip("DOI record for Comp:" + update_.comp + " Owner:" + number + " not found.");
    std::optional<Record> owner = chkCust(number);
    if (!owner) return false;
    if (onlyReleases) listing_.heading("OWNER:" + padRight(number, 6) + (*owner)[cust::name]);
    // True, because the row counts as updated although nothing is posted for it.
    if (isOperatorAccount(number)) return true;

    // On a total row the unit column serves as a flag that negatives are to be subtracted. It is
    // blanked after use, and postAll stores it so. The subtraction has to precede netCombined,
    // which works with the rpayfund that it leaves.
    if (row[runit] == flag::yes) subtractNegatives(row, *owner);
    row.set(runit, "");
    minimumCheck(row, *owner);
    if (row[nettedout] == netting::combined) netCombined(row);
    if (row[rcheckamt] > 0) ledger_.revenueCheck(row[rcheckamt]);
    listing_.endOwner(row[nettedout]);
    owners_.update(*owner);
    return true;
}

/// Unless all units are combined, the invoices get just what the statement took off the check for them.
void RunPosting::subtractNegatives(Record& row, const Record& owner)
{
    if (row[nettedout] == netting::combined) {
        row.set(rpayfund, ledger_.pyNegRev(row[rpayfund]));
        return;
    }
    // Owners without a netting method keep their rpayfund as the run stored it.
    if (!hasNettingMethod(owner[cust::netout])) return;
    const Decimal check = std::max<Decimal>(row[rcheckamt], 0);
    // What the units promise, plus released and less withheld money, less the check actually
    // written, is what went to invoices. Units of 500.00 with a check of 420.00 and nothing held
    // or released leave 80.00. A negative check counts as zero.
    row.set(rpayfund, ledger_.pyNegRev(unitChecks_[row[rowner]] + row[ramtrelwhd] - row[ramttowhd] - check));
}

void RunPosting::minimumCheck(const Record& row, Record& owner)
{
    const Decimal held = row[ramttowhd];
    const Decimal released = row[ramtrelwhd];
    // Set even at zero, so that an amount from the month before does not linger.
    owner.set(cust::minwthmon, held);
    if (held > 0) {
        ledger_.transfer(Role::MinimumCheck, side::credit, Role::RevenueOffset, held, "Rev To Min Chk Whd");
        owner.add(cust::minwthytd, held);
        // Kept for postAll, which passes these amounts to the history once all rows are posted.
        withheld_[row[rowner]] = held;
        listing_.amount("Minimum Withhold Increased for", held);
    }
    if (released > 0) {
        ledger_.transfer(Role::MinimumCheck, side::debit, Role::RevenueOffset, released, "Rev from Min Chk Whd");
        // A release pays out the whole balance, so it is cleared and not reduced.
        owner.set(cust::minwthytd, 0).set(cust::minwthmon, 0);
        const UpdateHistory::Released lines = history_.releaseWithheldLines(row[rowner]);
        listing_.amountIfAny(revenueUpdated, lines.revenue);
        listing_.amountIfAny(taxesUpdated, lines.tax);
        listing_.amount("Minimum Withhold Released for", released);
    }
}

void RunPosting::netCombined(const Record& row)
{
    // Funds of 300.00 with 50.00 released and nothing held net 350.00 out of revenue.
    const Decimal money = row[rpayfund] + row[ramtrelwhd] - row[ramttowhd];
    if (money > 0)
        ledger_.netComb(money, Funding::Revenue);
    else
        ledger_.netComb(row[rcheckamt] > 0 ? row[rcheckamt] - row[ramtrelwhd] : money, Funding::Credits);
}

}  // namespace

void postStoredRun(DataSession& session, const StatementUpdate& update, UpdateLedger& ledger, UpdateListing& listing)
{
    // Named so that it lives until the function returns; an unnamed one would be gone before the
    // posting starts.
    const StatusScope status(session.progress(), {}, "Updating Operating Statements...");
    RunPosting(session, update, ledger, listing).postAll();
}

// Follows expenses, onSus, notOnSus and withhold without touching the database. Balances that a
// release sets to zero are not listed, as zero fits any field.
std::vector<FigurePastField> figuresPastFields(const Record& row, const Record& interest, const Schema& history)
{
    // What the posting of the row writes in the history and in the interest, step by step as it writes it.
    std::vector<std::pair<AnyColumn, Decimal>> written;
    // Each sum starts from the interest as passed in, so a column may appear only once per path.
    // Added twice, it would be tested against two partial sums instead of the final figure.
    std::vector<std::pair<AnyColumn, Decimal>> held;
    const auto add = [&](const AnyColumn& column, const Decimal& amount) {
        held.emplace_back(column, interest.value(column.qname()).number() + amount);
    };
    const Decimal billed = -row[rostotexp];
    bool anyExpense = billed != 0;
    for (int group = account::firstExpenseGroup; group <= account::lastExpenseGroup; ++group) {
        written.emplace_back(jibhist::exp[group], row[rostot[group]]);
        add(doi::expytd[group], -row[rostot[group]]);
        anyExpense = anyExpense || row[rostot[group]] != 0;
    }
    const bool isOperator = isOperatorAccount(row[rowner]);
    if (anyExpense) {
        written.emplace_back(jibhist::prepay, row[rpreused]);
        add(doi::totexpytd, billed);
        // The prepaid balance moves only when a non-operator is really billed, as in expenses.
        if (billed > 0 && !isOperator) add(doi::balpre, -row[rpreused]);
    }
    const Decimal federal = row[rbwhdamt].abs();
    if (isOnSuspense(row, interest)) {
        const Decimal net = netRevenue(row);
        if (net != 0)
            written.insert(written.end(),
                           {{jibhist::netrev, net}, {jibhist::rev, row[rostotrev]}, {jibhist::tax, row[rostottax]}});
        written.emplace_back(jibhist::fedtax, federal);
        // The month's figures are replaced and not added to, so they are tested without the old
        // value.
        held.insert(held.end(), {{doi::taxsusmon, -row[rostottax]}, {doi::netsusmon, net}});
        for (const auto& [column, amount] : {std::pair{doi::taxsusytd, -row[rostottax]},
                                             {doi::taxsusltd, -row[rostottax]},
                                             {doi::netsusytd, net},
                                             {doi::netsusltd, net},
                                             {doi::grssusltd, row[rostotrev]},
                                             {doi::grevrelytd, federal}})
            add(column, amount);
    } else if (row[rwhold] == flag::yes && !isOperator) {
        // Matches the held check in countRevenueReceived, where the backup withholding is all that
        // counts.
        written.emplace_back(jibhist::rev, federal);
        add(doi::grevrelytd, federal);
    } else {
        const Decimal gross = row[rostotrev] + row[rnetrelamt] + row[rtaxrelamt];
        written.emplace_back(jibhist::rev, gross);
        written.emplace_back(jibhist::tax, row[rostottax]);
        add(doi::taxrelytd, row[rtaxrelamt] - row[rostottax]);
        add(doi::grevrelytd, gross);
    }
    std::vector<FigurePastField> past;
    const auto check = [&](const std::vector<std::pair<AnyColumn, Decimal>>& figures, const Schema& layout,
                           const QString& where) {
        for (const auto& [column, figure] : figures) {
            // Columns that the layout lacks, or that are not numbers, have no limit to test.
            const Field* field = layout.find(column.qname());
            if (!field || (field->type != FieldType::Numeric && field->type != FieldType::Float)) continue;
            const auto [least, most] = heldRange(*field);
            // Rounded first, because the rounded figure is what has to fit: 999,999.996 becomes
            // 1,000,000.00 and is past a most of 999,999.99. The report shows the figure
            // unrounded.
            const Decimal rounded = figure.round(field->decimals);
            if (rounded < least || rounded > most)
                past.push_back({row[rowner].trimmed(),
                                row[runit].trimmed(),
                                {},
                                column.qname().toUpper(),
                                where,
                                figure,
                                rounded < least ? least : most});
        }
    };
    check(written, history, "the owner history");
    check(held, interest.schema(), "the interest");
    return past;
}

std::vector<FigurePastField> sharesPastFields(const UnitShares& units, const Record& posting, const Schema& ledger)
{
    std::vector<FigurePastField> past;
    for (const auto& [column, share] : units.sharesOf(posting)) {
        const Field* field = ledger.find(column.qname());
        if (!field) continue;
        const auto [least, most] = heldRange(*field);
        if (share >= least && share <= most) continue;
        const QString entry = "the posting of " + posting[tran::gltranamt].grouped(2) + " to " +
                              posting[tran::glnum].trimmed() + " on " + dateText(posting[tran::trandt]);
        // The owner stays empty, which is how figuresPastFieldsText tells a posting's share from
        // an owner's figure.
        past.push_back({{},
                        posting[tran::lease].trimmed(),
                        entry,
                        column.qname().toUpper(),
                        "the ledger",
                        share,
                        share < least ? least : most});
    }
    return past;
}

// Reads the stored run and the postings it used and changes nothing, so it can be asked before the
// update begins.
std::vector<FigurePastField> storedFiguresPastFields(DataSession& session, const QString& comp)
{
    const Schema history = session.table(jibhist::table).schema();
    const Table interests = session.table(doi::table);
    std::vector<FigurePastField> past;
    for (const Record& row : session.select(revtotal::table, rcomp != QString())) {
        // Total rows write no interest or unit history, and there is no unit to look up for them.
        if (isOwnerTotalRow(row)) continue;
        // A row whose interest is gone is skipped by the update.
        if (const std::optional<Record> interest = interests.find(doi::tag::doi, {comp, row[rowner], row[runit]}))
            for (FigurePastField& figure : figuresPastFields(row, *interest, history)) past.push_back(figure);
    }
    // The update stores each used posting's shares by the units' fractions of then, which nothing changes before it.
    const UnitShares units(session, UnitShares::Storing::Nothing);
    const Schema ledger = session.table(tran::table).schema();
    session.scan(jibrec::table, {}, [&](const Record& used) {
        for (FigurePastField& figure : sharesPastFields(units, used, ledger)) past.push_back(figure);
    });
    return past;
}

QString figuresPastFieldsText(const std::vector<FigurePastField>& figures, const QString& refused)
{
    // An empty text tells the caller that nothing stands in the way.
    if (figures.empty()) return {};
    QStringList lines;
    bool shares = false;
    bool others = false;
    for (const FigurePastField& figure : figures) {
        const QString whose = figure.owner.isEmpty() ? "Unit " + figure.unit + ", " + figure.posting
                                                     : "Owner " + figure.owner + ", unit " + figure.unit;
        // A negative limit is a lower bound and reads as "no less than"; others read as "no more
        // than".
        lines << QString("%1: %2 in %3 of %4, which holds %5 %6.")
                     .arg(whose, figure.figure.grouped(2), figure.field, figure.where,
                          figure.limit < Decimal() ? "no less than" : "no more than", figure.limit.grouped(2));
        (figure.owner.isEmpty() ? shares : others) = true;
    }
    // The advice depends on what was found: owners' figures call for spreading entries over
    // months, shares for splitting postings. With both, the second part follows a comma and "and",
    // so it starts in lower case.
    QStringList mend;
    if (others)
        mend << "Post the entries behind each of these figures in more than one month, so that each month's share "
                "fits";
    if (shares) mend << QString(others ? "split" : "Split") + " each of these postings in parts whose shares fit";
    return refused + ": the update would have to write figures past the limits of their fields.\n\n" +
           lines.join('\n') + "\n\n" + mend.join(", and ") + ", and run the statements again.";
}

}  // namespace talvo
