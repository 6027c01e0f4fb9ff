/*
 * Divides a company's postings among the owners of its units and yields one owner's statement at a
 * time. The constructor reads what the run needs into memory: the chosen interests grouped by
 * owner, the postings by unit, and open balances. After that, each call of next() takes the next
 * owner, shares out the postings of that owner's units, closes each unit with withholding,
 * suspense and netting, and then nets the owner as a whole. The suspense reports take the same
 * path with fixed settings, and with periods that come from each interest.
 */
#include "books/statements/distribution.h"

#include "books/ledger/posting.h"
#include "books/ledger/trade_invoice.h"
#include "books/mods/m_customers.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/invnum.h"
#include "catalogue/statement_options.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

// An empty end of a range becomes a high code, so that the range stays open upwards. For the
// suspense reports, the netting, type and month that the caller passed are overridden, whatever
// they were.
RunParameters inForce(RunParameters run, ReportType reptype)
{
    run.begown = run.begown.trimmed();
    run.begunit = run.begunit.trimmed();
    if (isBlank(run.endown)) run.endown = "ZZZZZ";
    if (isBlank(run.endunit)) run.endunit = "ZZZZZZZZ";
    if (reptype == ReportType::Statements) return run;
    run.donetout = false;
    run.subtneg = true;
    run.typreport = statementType::revenue;
    run.opmonth = "00/0000";
    return run;
}

// With an empty table the answer is a blank record, so callers can read its fields without a
// check.
Record onlyRow(DataSession& session, const TableDef& definition)
{
    const Table table = session.table(definition);
    return table.first().value_or(table.blank());
}

/// The settings that the run goes by. The suspense reports are of owners on suspense: their form sets the option that
/// prints such owners before it runs them, and one who may only read the books, for whom it stores nothing, has it set
/// here all the same.
Record settingsOf(DataSession& session, ReportType reptype)
{
    Record settings = onlyRow(session, install::table);
    if (reptype == ReportType::Statements) return settings;
    return settings.set(install::opsetup,
                        withOption(settings[install::opsetup], StatementOption::SuspenseOwners, true));
}

/// 0 for an account that is not divided among owners.
int categoryOf(const QString& glnum)
{
    if (account::isRevenue(glnum)) return revenueCategory;
    return account::isProductionTax(glnum) ? taxCategory : account::expenseGroup(glnum);
}

// The posting's status picks the deck and is used as an index without a check, so admits() must
// have accepted the posting first.
const Column<Decimal>& fractionFor(const UnitPosting& posting)
{
    if (posting.category == revenueCategory) return doi::rev[posting.status];
    return posting.category == taxCategory ? doi::tax[posting.status] : doi::exp[posting.status];
}

// Answers a reference into `shares`, so that the caller can add to the total in place.
Decimal& totalOf(Shares& shares, int category)
{
    if (category == revenueCategory) return shares.ostotrev;
    return category == taxCategory ? shares.ostottax : shares.ostot[category];
}

// Both ends belong to the range.
bool isWithin(const QString& code, const QString& first, const QString& last)
{
    return compareCodes(code, first) >= 0 && compareCodes(code, last) <= 0;
}

}  // namespace

// `values` must outlive this object: the owners and interests are kept as pointers to its records,
// not as copies. The invoice numbers take their month from `run_`, which already holds the
// adjusted parameters, since `run` has been moved from.
Distribution::Distribution(DataSession& session, ReportType reptype, RunParameters run, const JibValues& values,
                           bool listZeroRevenue)
    : session_(session), reptype_(reptype), run_(inForce(std::move(run), reptype)), listZeroRevenue_(listZeroRevenue),
      settings_(settingsOf(session, reptype)), otax_(settings_),
      invoiceNumbers_(onlyRow(session, invnum::table)[invnum::arcus], run_.opmonth)
{
    chooseInterests(values.interests);
    for (const Record& owner : values.owners)
        if (!owner.isDeleted() && owner[cust::comp] == run_.mcompnum) ownerRows_.insert(owner[cust::number], &owner);

    session.scan(unit::table, unit::comp == run_.mcompnum && !Condition::deleted(),
                 [&](const Record& row) { units_.insert(row[unit::number], row); });
    session.scan(gl::table, gl::comp == run_.mcompnum && !Condition::deleted(),
                 [&](const Record& row) { accountNames_.insert(row[gl::glnum], row[gl::gldesc]); });
    // The interests and the account names must be in place by now: the first decide which units
    // and dates are read, the second are copied into the postings.
    readPostings();
    readReceivables();
    if (isStatementRun() && hasOption(settings_[install::opsetup], StatementOption::ReceivedInLast30Days))
        readRecentPayments();
}

void Distribution::chooseInterests(const Cursor& interests)
{
    // The interests must come sorted by owner. A new group begins whenever the owner differs from
    // the one before, so an owner whose rows lay apart would get several statements.
    for (const Record& interest : interests) {
        const QString owner = interest[doi::owner];
        if (interest.isDeleted() || interest[doi::comp] != run_.mcompnum) continue;
        if (!isWithin(owner, run_.begown, run_.endown)) continue;
        if (!isWithin(interest[doi::lnumber], run_.begunit, run_.endunit)) continue;
        if (reptype_ == ReportType::HeldSuspense && interest[doi::suspense] == flag::no) continue;
        // The padding turns an empty owner type into a space. An empty string would be found in
        // any list and would let the interest through.
        if (isStatementRun() && !isBlank(run_.mwro) && !run_.mwro.contains(padRight(interest[doi::owntype], 1)))
            continue;

        if (owners_.empty() || (*owners_.back().front())[doi::owner] != owner) owners_.emplace_back();
        owners_.back().push_back(&interest);
    }
}

// A statement covers the run's dates. Held suspense runs from the start of the suspense until
// today, and released suspense until the day it ended.
std::pair<QDate, QDate> Distribution::periodOf(const Record& interest) const
{
    if (isStatementRun()) return {run_.begdate, run_.enddate};
    return {interest[doi::begsusp], reptype_ == ReportType::HeldSuspense ? session_.today() : interest[doi::endsusp]};
}

void Distribution::readPostings()
{
    // A suspense report may reach back years, but only for the few units that have had suspense.
    QHash<QString, QDate> earliest;
    for (const Interests& interests : owners_) {
        for (const Record* interest : interests) {
            const auto [first, last] = periodOf(*interest);
            const QString unit = (*interest)[doi::lnumber];
            // The earliest start among a unit's interests wins: with suspense from 1999 for one
            // owner and from 2001 for another, postings are read from 1999 on. admits() later
            // holds each owner to the right dates. An interest without a valid end adds nothing,
            // and a unit with none but such interests is not read at all.
            if (last.isValid()) earliest[unit] = std::min(first, earliest.value(unit, first));
        }
    }

    Condition wanted = tran::comp == run_.mcompnum && tran::tran_id > 0 && !Condition::deleted() &&
                       within(tran::lease, run_.begunit, run_.endunit);
    // Statements limit the scan by date. Suspense reports cannot, as their periods differ by
    // interest, so they take postings with `opupd` set and test the date row by row below.
    wanted &= isStatementRun() ? within(tran::trandt, run_.begdate, run_.enddate) : tran::opupd > 0;
    session_.scan(tran::table, wanted, [&](const Record& row) {
        const QString glnum = row[tran::glnum];
        const int category = categoryOf(glnum);
        // Revenue and production tax lie below `firstExpenseGroup` and go with the run's revenue
        // half; the groups from there on go with its expense half.
        if (category == 0 || (category >= firstExpenseGroup && !run_.hasExpenses())) return;
        if (category < firstExpenseGroup && !run_.hasRevenue()) return;
        const auto from = earliest.constFind(row[tran::lease]);
        if (from == earliest.cend() || row[tran::trandt] < *from) return;
        const Decimal amount = row[tran::gltranamt];
        postings_[from.key()].push_back({.row = row,
                                         .glnum = glnum,
                                         .gdesc = accountNames_.value(glnum, "GL Not On File..."),
                                         .category = category,
                                         .status = row[tran::status],
                                         .trandt = row[tran::trandt],
                                         .tamount = isCredit(row) ? amount : -amount});
    });
    // The lines of a statement follow this order. The sort is stable, so postings to the same
    // account stay as the scan gave them.
    for (std::vector<UnitPosting>& ofUnit : postings_) std::ranges::stable_sort(ofUnit, {}, &UnitPosting::glnum);
}

void Distribution::readReceivables()
{
    const ParamObject owners{.comp = run_.mcompnum, .begReference = run_.begown, .endReference = run_.endown};
    // The balances are only summed by owner and unit, so the order they arrive in does not matter.
    for (const ArBalance& invoice : Customers(session_).getArBalancesUnordered(owners))
        if (!invoice.invbal.isZero()) balances_[invoice.reference][invoice.lease] += invoice.invbal;
}

void Distribution::readRecentPayments()
{
    constexpr int days = 30;
    // With a period that begins on June 1, this is May 2. The payment may be as late as the end of
    // the period, but its invoice must be dated from this day up to the beginning.
    const QDate from = run_.begdate.addDays(-days);
    const Condition payments = tran::comp == run_.mcompnum && within(tran::trandt, from, run_.enddate) &&
                               tran::tran_id > 0 && tran::tran_code == TranCode::AR && tran::is_offset == false &&
                               tran::doctype == DocType::Payment && within(tran::inv_date, from, run_.begdate) &&
                               oneOf(tran::typ, {source::owner, source::customer}) &&
                               within(tran::lease, run_.begunit, run_.endunit) && !Condition::deleted();
    session_.scan(tran::table, payments,
                  [&](const Record& row) { recentPayments_[row[tran::reference]] += row[tran::gltranamt]; });
}

QString Distribution::title(int category) const
{
    // A category's heading is looked up under the account made of its number and three zeros:
    // category 12 asks for account 12000. Without such an account, categoryTitle() is given no
    // name.
    const auto name = accountNames_.find(QString::number(category) + "000");
    return categoryTitle(category, name == accountNames_.end() ? std::nullopt : std::optional(*name));
}

std::optional<OwnerStatement> Distribution::next()
{
    // The position moves on before the owner is worked out, so an owner without a statement, or
    // one not on file, is passed over once and the loop goes on. An empty answer means that no
    // owners are left.
    while (nextOwner_ < ownerCount()) {
        const Interests& interests = owners_[nextOwner_++];
        const Record& first = *interests.front();
        if (const Record* owner = ownerRows_.value(first[doi::owner])) {
            if (std::optional<OwnerStatement> statement = distribute(*owner, interests)) return statement;
            continue;
        }
        const QString text = "Owner %1, for Company %2 not found in Owner file.\n"
                             "This Owner is listed in the DOI File for Unit %3.\n"
                             "He/She must be added to the Owner file to receive a Statement!";
        session_.dialogs().show({.text = text.arg(first[doi::owner], run_.mcompnum, first[doi::lnumber]),
                                 .icon = Icon::Information,
                                 .title = "Veldmarsh"});
    }
    return {};
}

std::optional<OwnerStatement> Distribution::distribute(const Record& row, const Interests& interests)
{
    OwnerStatement owner;
    owner.owner = &row;
    owner.number = row[cust::number];
    owner.hownetout = row[cust::netout];
    owner.lastInterest = interests.back();
    // A held balance below zero counts as none, and without revenue in the run it is left out
    // altogether.
    owner.whdbal = run_.hasRevenue() ? std::max<Decimal>(row[cust::minwthytd], 0) : 0;
    // The run's own minimum replaces the owner's when `relowhd` is set.
    owner.minchkamt = run_.relowhd ? run_.minchkamt : row[cust::minckamt];
    owner.oprioramtpaid = recentPayments_.value(owner.number);
    for (const Decimal& balance : balances_.value(owner.number)) owner.totbalfwd += balance;

    for (const Record* interest : interests) {
        UnitStatement unit = startUnit(*interest, owner);
        shareOut(unit);
        // A unit without postings still gets onto the statement when its interest is no longer on
        // suspense but still has a held amount to release.
        const bool releases = isStatementRun() && run_.hasRevenue() && (*interest)[doi::suspense] == flag::no &&
                              !(*interest)[doi::netsusltd].isZero();
        if (unit.lines.empty() && !releases) continue;
        // shareOut() may have found no postings to date the unit by, so the end of the period
        // stands in.
        if (unit.lines.empty()) unit.begtran = run_.enddate;
        // The order matters: closeRevenue() needs the totals from shareOut(), and closeUnit() nets
        // what both have left. The owner's totals are added up after that, and the unit is moved
        // away last.
        if (unit.hasRevenue() || releases) closeRevenue(unit, row);
        closeUnit(unit, owner);

        owner.add(unit);
        if (unit.netsBalance()) owner.nettedbal += unit.unitbalfwd;
        owner.units.push_back(std::move(unit));
    }
    // An owner without any units still gets a statement when the held balance reaches the minimum:
    // 30 held against a minimum of 25 is enough, 20 is not.
    const bool heldIsDue = isStatementRun() && owner.whdbal > 0 && owner.whdbal >= owner.minchkamt;
    if (owner.units.empty() && !heldIsDue) return {};

    // With combined netting the owner's whole balance is brought forward, including that of units
    // not on this statement. Otherwise only the units that net their balance count.
    owner.obalfwd = run_.donetout && owner.hownetout == netting::combined ? owner.totbalfwd : owner.nettedbal;
    netOwner(owner, run_, owner.hownetout, owner.obalfwd);
    // The minimum check is worked out after netOwner(), and the assignment replaces only the
    // `MinimumCheck` part of the statement.
    if (isStatementRun()) static_cast<MinimumCheck&>(owner) = minCheck(owner, owner.whdbal, owner.minchkamt);
    return owner;
}

UnitStatement Distribution::startUnit(const Record& interest, const OwnerStatement& owner) const
{
    UnitStatement unit;
    unit.interest = &interest;
    unit.number = interest[doi::lnumber];
    // The pointer stays null for a unit that is not on file, and closeRevenue() then calculates no
    // state tax.
    if (const auto found = units_.find(unit.number); found != units_.end()) unit.unit = &*found;
    unit.owntyp = interest[doi::owntype];
    // In the released report a flagged interest is not treated as held, as otherwise
    // closeRevenue() would put its revenue back to suspense.
    unit.ownsusp = interest[doi::suspense] == flag::yes && reptype_ != ReportType::ReleasedSuspense;
    unit.code = nettingCode(run_, owner.hownetout, interest[doi::netoutdoi] == flag::yes);
    unit.prepay = interest[doi::balpre];
    std::tie(unit.begdate, unit.enddate) = periodOf(interest);
    // Only owners who net unit by unit carry a balance here; for the others it stays out of the
    // unit.
    if (isStatementRun() && owner.hownetout == netting::eachUnit)
        unit.unitbalfwd = balances_.value(owner.number).value(unit.number);
    return unit;
}

bool Distribution::admits(const UnitStatement& unit, const UnitPosting& posting) const
{
    // Accounts are compared by their first two characters: with an `endcat` of 70, account 72010
    // is left out. `begcat` limits just the expenses, so revenue and taxes pass below it.
    const QStringView category = QStringView(posting.glnum).left(2);
    if (posting.status < 1 || posting.status > deckCount || compareCodes(category, run_.endcat) > 0) return false;
    if (posting.trandt < unit.begdate || posting.trandt > unit.enddate || !unit.enddate.isValid()) return false;
    // Expenses are shared by working interests only.
    return posting.category < firstExpenseGroup ||
           (unit.owntyp == ownerType::working && compareCodes(category, run_.begcat) >= 0);
}

void Distribution::shareOut(UnitStatement& unit) const
{
    // A unit is in `postings_` only if at least one posting was stored for it, so front() has a
    // row to read.
    const auto ofUnit = postings_.find(unit.number);
    if (ofUnit == postings_.end()) return;
    unit.begtran = ofUnit->front().trandt;
    for (const UnitPosting& posting : *ofUnit) {
        if (!admits(unit, posting)) continue;
        const Decimal percent = (*unit.interest)[fractionFor(posting)];
        if (percent.isZero()) continue;

        const Decimal osamt = shareOf(posting.tamount, percent);
        // A share of zero is still kept as a line, but it is listed only for revenue and only if
        // the run asks for it. Such a line also keeps the unit from counting as empty in
        // distribute().
        const bool isListed = !osamt.isZero() || (listZeroRevenue_ && posting.category == revenueCategory);
        unit.lines.push_back({&posting, percent, osamt, isListed});
        totalOf(unit, posting.category) += osamt;
        // These are the unit's whole amounts, not the owner's share, and they leave out postings
        // that are not listed.
        if (isListed) (posting.category < firstExpenseGroup ? unit.unitrev : unit.unitexp) += posting.tamount;
    }
}

/// Withholds, and then either puts what is left to suspense or releases what suspense holds.
void Distribution::closeRevenue(UnitStatement& unit, const Record& owner) const
{
    const Record& interest = *unit.interest;
    if (isStatementRun()) {
        // Withholding is a matter for statements; on the suspense reports nothing is taken off.
        if (unit.unit) unit.withheld = otax_.calcStTax1({interest, owner, *unit.unit}, unit.ostotrev);
        unit.withheld.mbwhdamt = backupWithholding(unit, unit.owntyp, owner[cust::bwhdrate]);
    }
    if (unit.ownsusp) {
        // Production tax is normally a debit and so already negative: revenue of 100, tax of -7
        // and 3 withheld put 90 to suspense.
        unit.nettosus = unit.ostotrev + unit.ostottax - unit.withheld.total();
        unit.taxtosus = unit.ostottax;
    } else if (!interest[doi::netsusltd].isZero()) {
        unit.netrelamt = interest[doi::netsusltd];
        unit.taxrelamt = interest[doi::taxsusltd];
    }
}

void Distribution::closeUnit(UnitStatement& unit, const OwnerStatement& owner)
{
    // The prepayment is used before netting, so that netUnit() finds only the remaining expenses
    // to set against revenue.
    unit.preused = prepaymentUsed(unit.prepay, unit.ostotexp());
    netUnit(unit, owner.hownetout, unit.code, unit.unitbalfwd);
    // Suspense reports take no invoice numbers.
    if (!isStatementRun()) return;
    // `negrev` is read only once netUnit() has run. The operator's own account gets no invoice for
    // expenses, but can get one for negative revenue.
    if (unit.negrev > 0) unit.neginv = invoiceNumbers_.forNegativeRevenue();
    if (!unit.ostotexp().isZero() && !isOperatorAccount(owner.number))
        unit.invnum = invoiceNumbers_.forExpenses(unit.ostotexp());
}

}  // namespace talvo
