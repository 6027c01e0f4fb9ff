/*
 * Gathers a statement run in memory and writes it to three tables in one go. `add` takes one owner
 * at a time: it notes the postings used, then builds stub lines and a totals row for each unit and
 * closes with the owner's own row. Once the owners are in, `store` replaces the tables' contents.
 * The postings are kept as pointers and `run_` as a reference, so both must live until then.
 */
#include "books/statements/run_tables.h"

#include "base/dates.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/tran.h"

namespace talvo {
namespace {

// Only a missing or damaged table is made anew; other faults, such as a table that cannot be had
// exclusively, go to the caller. It takes the ledger's schema because ledger rows are appended to
// it unchanged.
Table openJibrec(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    try {
        return books.open(jibrec::table.name, Access::Exclusive);
    } catch (const TableError& failure) {
        if (failure.fault() != TableFault::NotATable && failure.fault() != TableFault::NotFound) throw;
    }
    books.create(jibrec::table.name, session.table(tran::table).schema());
    return books.open(jibrec::table.name, Access::Exclusive);
}

Record& place(Record& stub, const QString& unit, const QString& owntyp, const QString& code)
{
    return stub.set(revstub::sunit, unit).set(revstub::sclass, owntyp).set(revstub::snetout, code);
}

}  // namespace

QString timeOfRun(QTime time)
{
    constexpr int noon = 12;
    // Only hours after noon lose their leading zero: 16:40 gives "4:40pm", and half past midnight
    // gives "00:30am".
    const QString hour = time.hour() > noon ? QString::number(time.hour() - noon) : time.toString("hh");
    return hour + time.toString(":mm") + (time.hour() < noon ? "am" : "pm");
}

RunTables::RunTables(DataSession& session, const RunParameters& run)
    : session_(session), run_(run), endDate_(dateText(run.enddate)), jibrec_(openJibrec(session)),
      totals_(session.table(revtotal::table).schema()), stubs_(session.table(revstub::table).schema()),
      history_(session.table(jibhist::table).schema()), shares_(session, UnitShares::Storing::Nothing),
      ledger_(session.table(tran::table).schema())
{
}

void RunTables::add(const OwnerStatement& owner)
{
    for (const UnitStatement& unit : owner.units) {
        for (const SharedPosting& line : unit.lines) {
            // One posting is shared by several owners and so comes up in several lines, but its
            // row may go to `JIBREC` only once. The set answers quickly; the vector keeps the
            // order of first use.
            if (isUsed_.contains(line.posting)) continue;
            isUsed_.insert(line.posting);
            used_.push_back(line.posting);
            for (FigurePastField& figure : sharesPastFields(shares_, line.posting->row, ledger_))
                pastFields_.push_back(figure);
        }
        addUnitStubs(owner, unit);
        addUnit(owner, unit);
    }
    addOwnerTotal(owner);
}

Record& RunTables::addStub(const OwnerStatement& owner, const QString& kind, const QString& text, const Decimal& amount)
{
    using namespace revstub;
    Record& stub = stubs_.append().set(scomp, run_.mcompnum).set(sowner, owner.number).set(strandate, endDate_);
    // Holding concerns the owner's whole check, so each of the owner's stub lines carries the
    // flag, whatever its unit.
    if (owner.amttowhd > 0) stub.set(swhold, flag::yes);
    return stub.set(stype, kind).set(sgldesc, text).set(sosamount, amount);
}

void RunTables::addUnitStubs(const OwnerStatement& owner, const UnitStatement& unit)
{
    using namespace revstub;
    const auto add = [&](const QString& kind, const QString& text, const Decimal& amount) -> Record& {
        // Lines of a unit differ only in kind, text and amount; the unit, owner type and netting
        // code are the same for all of them.
        return place(addStub(owner, kind, text, amount), unit.number, unit.owntyp, unit.code);
    };
    const auto addIfAny = [&](const QString& kind, const QString& text, const Decimal& amount) {
        if (!amount.isZero()) add(kind, text, amount);
    };

    constexpr int descriptionWidth = 18;
    for (const auto& [posting, percent, osamt, isListed] : unit.lines) {
        // Expenses get no line for each posting; the invoice line below carries their sum. Revenue
        // put to suspense is not itemized either.
        if (!isListed || unit.ownsusp || posting->category >= firstExpenseGroup) continue;
        const Record& row = posting->row;
        Record& stub = add(posting->glnum.left(1), posting->gdesc.left(descriptionWidth), osamt);
        // Replaces the run's end date, which `addStub` set, with the posting's own.
        stub.set(strandate, dateText(posting->trandt)).set(sproddate, dateText(row[tran::proddt]));
        stub.set(svolume, row[tran::produnits]).set(sprice, row[tran::uprice]).set(sbtu, row[tran::btu_volume]);
        stub.set(samount, posting->tamount).set(spercent, percent);
    }
    if (!unit.netrelamt.isZero()) {
        // `netrelamt` is already less the tax, so the tax is added back here and taken off in the
        // next line: 90 net with 10 tax shows as 100 and -10.
        add(lineKind::suspenseRelease, "Suspense Release", unit.netrelamt + unit.taxrelamt);
        add(lineKind::suspenseReleaseTax, "Suspense Rel-Tax", -unit.taxrelamt);
    }
    if (!unit.invnum.isEmpty())
        add(lineKind::expense, unit.invnum + (unit.ostotexp() > 0 ? " - Credit" : " - Expense"), unit.ostotexp())
            .set(samount, unit.unitexp);
    addIfAny(lineKind::prepayment, "PrePayment Applied", unit.preused);
    // A prior balance is positive when owed, so it is turned to reduce the check, as in `netUnit`.
    if (unit.netsBalance()) addIfAny(lineKind::balanceForward, "Balance Forward", -unit.unitbalfwd);
    // The lines above are still written for a suspended unit; only the withholding is left out.
    if (unit.ownsusp) return;
    addIfAny(lineKind::federalWithholding, "Federal Backup W/H", -unit.withheld.mbwhdamt);
    addIfAny(lineKind::stateWithholding, "State Tax W/H", -unit.withheld.mtwhdamt);
    addIfAny(lineKind::stateWithholding, "OK Non-Resident State Tax W/H", -unit.withheld.nnonrsttaxg);
    addIfAny(lineKind::stateWithholding, "NM Non-Resident State Tax W/H", -unit.withheld.nnonrsttaxn);
    addIfAny(lineKind::stateWithholding, "OK Pass Through State Tax W/H", -unit.withheld.npasthsttax);
}

// Serves unit rows and the owner's row alike, as both kinds of statement can be read as `Shares`.
// The callers then fill in the fields that tell the rows apart, `runit` and `rlname` among them.
Record& RunTables::addTotal(const OwnerStatement& owner, const Shares& shares)
{
    using namespace revtotal;
    Record& row = totals_.append().set(rcomp, run_.mcompnum).set(rowner, owner.number);
    row.set(rprodmonth, run_.prodmonth).set(rcheckdate, endDate_).set(hasupdated, flag::no).set(chkprinted, flag::no);
    if (owner.amttowhd > 0) row.set(rwhold, flag::yes);

    row.set(rostotrev, shares.ostotrev).set(rostottax, shares.ostottax).set(rostotexp, shares.ostotexp());
    for (int category = firstExpenseGroup; category <= lastExpenseGroup; ++category)
        row.set(rostot[category], shares.ostot[category]);
    row.set(rnetrelamt, shares.netrelamt).set(rtaxrelamt, shares.taxrelamt);
    row.set(rnettosus, shares.nettosus).set(rtaxtosus, shares.taxtosus);
    // Withholding is positive in memory but stored negative, like the other deductions.
    const Withholding& withheld = shares.withheld;
    row.set(rbwhdamt, -withheld.mbwhdamt).set(rtwhdamt, -withheld.mtwhdamt).set(rpasthtax, -withheld.npasthsttax);
    row.set(rnonrtaxg, -withheld.nnonrsttaxg).set(rnonrtaxn, -withheld.nnonrsttaxn);
    return row.set(rpreused, shares.preused).set(rpayfund, shares.payfund).set(rcheckamt, shares.tochk);
}

void RunTables::addUnit(const OwnerStatement& owner, const UnitStatement& unit)
{
    using namespace revtotal;
    Record& row = addTotal(owner, unit).set(runit, unit.number).set(rlname, dateText(unit.begtran));
    row.set(rinvnum, unit.invnum).set(rnegrev, unit.neginv).set(nettedout, unit.code);
    if (unit.netsBalance()) row.set(rbalfwd, unit.unitbalfwd);
    if (unit.interest)
        for (FigurePastField& figure : talvo::figuresPastFields(row, *unit.interest, history_))
            pastFields_.push_back(figure);
}

void RunTables::addOwnerTotal(const OwnerStatement& owner)
{
    using namespace revtotal;
    // An owner without units, who has only held money to release, must come with `lastInterest`.
    const Record& last = owner.units.empty() ? *owner.lastInterest : *owner.units.back().interest;
    const QString code = nettingCode(run_, owner.hownetout, last[doi::netoutdoi] == flag::yes);
    if (owner.amtrelwhd > 0) place(addStub(owner, {}, "Min. Check Release", owner.amtrelwhd), {}, {}, code);
    // Under combined netting the balance is the owner's, not a unit's, so it gets one line, placed
    // on the last interest.
    if (code == netting::combined && !owner.obalfwd.isZero())
        place(addStub(owner, lineKind::balanceForward, "Balance Forward", -owner.obalfwd), last[doi::lnumber],
              last[doi::owntype], code);

    // On this row `runit` holds the run's `subtneg` flag instead of a unit number, and the text in
    // `rlname` marks it as the owner's.
    Record& row = addTotal(owner, owner).set(runit, flag::of(run_.subtneg));
    row.set(rlname, owner.units.empty() ? "OWNER TOTALS (RELWHD)" : "OWNER TOTALS");
    row.set(ramttowhd, owner.amttowhd).set(ramtrelwhd, owner.amtrelwhd);
    // Takes the owner's method as it stands, without asking whether the last interest allows
    // netting, as `code` does.
    row.set(nettedout, run_.donetout ? owner.hownetout : netting::none).set(rbalfwd, owner.obalfwd);
}

// Two closing rows keep the run's parameters in fields that hold other things elsewhere: the first
// has the lower bounds, report type and owner types, the second the upper bounds and the time of
// the run.
void RunTables::addTrailers()
{
    using namespace revtotal;
    const QDateTime now = session_.clock().now();
    Record& from = totals_.append().set(rowner, run_.begown).set(runit, run_.begunit);
    from.set(rprodmonth, dateText(run_.begdate)).set(rinvnum, run_.typreport);
    from.set(rcheckdate, isBlank(run_.mwro) ? "WRO" : run_.mwro);
    Record& to = totals_.append().set(rowner, run_.endown).set(runit, run_.endunit);
    to.set(rprodmonth, endDate_).set(rinvnum, dateText(now.date())).set(rcheckdate, timeOfRun(now.time()));
}

void RunTables::store()
{
    // Returns without an error and leaves the previous run's rows in place; the caller learns of
    // it from `figuresPastFields`.
    if (!pastFields_.empty()) return;
    // A run without owners gets no closing rows, but still empties the tables.
    if (!totals_.empty()) addTrailers();
    Transaction storing(session_);
    // `discard` commits a transaction of its own inside `storing`, so all or none holds only while
    // that inner commit waits for the outer one.
    discard();
    Table totals = session_.table(revtotal::table);
    Table stubs = session_.table(revstub::table);
    for (const Record& row : totals_) totals.append(row);
    for (const Record& row : stubs_) stubs.append(row);
    for (const UnitPosting* posting : used_) jibrec_.append(posting->row);
    storing.commit();
}

void RunTables::discard()
{
    Transaction emptying(session_);
    session_.table(revtotal::table).zap();
    session_.table(revstub::table).zap();
    // Goes through the member, which already holds this table exclusively.
    jibrec_.zap();
    emptying.commit();
}

}  // namespace talvo
