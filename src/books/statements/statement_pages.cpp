/*
 * Prints one owner's statement: the pages of each unit, then a summary of all units with its
 * totals, minimum check notes and comments. `write` is the way in; it sets `owner_`, which the
 * summary methods read in place of a parameter, so they may run only within it. The figures arrive
 * finished in `OwnerStatement`, and what is decided here is which rows appear and with which sign.
 * Room is asked for through `pageChk1` ahead of a block, from an estimate of its height.
 */
#include "books/statements/statement_pages.h"

#include "catalogue/cust.h"
#include "catalogue/install.h"

namespace talvo {

using enum Prt::TableKind;

// The printer keeps a callback that holds `this`, so this object must stay at its address and
// outlive any printing that calls it. A copy would leave the callback on the first object.
StatementPages::StatementPages(DataSession& session, const Distribution& distribution, Prt& oprt, PrintFiles& files)
    : session_(session), distribution_(distribution), run_(distribution.run()), oprt_(oprt), format_(oprt.format),
      files_(files), opsetup_(distribution.settings()[install::opsetup]),
      pagesize_(distribution.settings()[install::oppagesize]), company_(onFile(session, run_.mcompnum))
{
    oprt.pageCheck = [this](const Decimal& height) { pageChk1(height); };
}

bool StatementPages::canPrint(const Record& owner) const
{
    // Options count from 1 and characters from 0, so option 3 is read at index 2. Where the
    // setting is too short to reach that place, `mid` yields an empty string and does not fail.
    const auto leftOut = [&](StatementOption option) {
        return opsetup_.mid(static_cast<int>(option) - 1, 1) == flag::no;
    };
    return !(owner[cust::hasminchk] && leftOut(StatementOption::MinimumCheckOwners)) &&
           !(owner[cust::isonsus] && leftOut(StatementOption::SuspenseOwners));
}

// An expense of -25 becomes 25, and stays -25 only when the run shows both kinds and the option
// for negative expenses is set.
Decimal StatementPages::asExpense(const Decimal& amount) const
{
    return run_.typreport == statementType::both && has(StatementOption::NegativeExpenses) ? amount : -amount;
}

void StatementPages::write(const OwnerStatement& owner)
{
    owner_ = &owner;
    // Page numbers start anew for each owner, and the line count starts as that of a full page, so
    // that the first unit is not laid below what was printed for the owner before.
    page_ = 0;
    linecnt_ = fullPage;
    for (const UnitStatement& unit : owner.units) writeUnit(unit);
    ownTotal();
}

void StatementPages::ownTotal()
{
    const Withholding& withheld = owner_->withheld;
    pageChk1(getOwnerTotalLnCount() + !withheld.mbwhdamt.isZero() + !withheld.mtwhdamt.isZero());
    oprt_.line(marker::summaryBegin);
    summaryHeading();
    oprt_.startTable(Summary);
    summaryRows();
    if (isStatementRun()) priorBalanceRows();
    const bool underMinimum = owner_->amttowhd > 0 || owner_->amtrelwhd > 0;
    // The two minimum check rows are not part of `getOwnerTotalLnCount`. With this option set,
    // room is asked for once more just before them, which lets the summary break there.
    if (underMinimum && has(StatementOption::SplitOwnerSummary)) pageChk1(1);
    if (owner_->amttowhd > 0) oprt_.rowOwnTot("Minimum Check Withholding", owner_->amttowhd);
    if (owner_->amtrelwhd > 0) oprt_.rowOwnTot("Min Check Withhold Release", owner_->amtrelwhd);
    totalRows();
    oprt_.endTable();
    if (underMinimum) minimumCheckNotes();
    if (isStatementRun()) ownerComments();
}

// Each true condition adds 1. A statement run with a check to pay, revenue, tax and one expense
// group gives 1 + 1 + 2 + 1 = 5. The conditions repeat those under which `summaryRows` and
// `totalRows` print, so a row added there needs its term here, or the block is judged shorter than
// it is.
int StatementPages::getOwnerTotalLnCount() const
{
    const OwnerStatement& owner = *owner_;
    const Withholding& withheld = owner.withheld;
    int count = isStatementRun() + (owner.tochk > 0) + (owner.amtdue < 0) + (owner.creditexp > 0);
    for (const Decimal& amount :
         {owner.ostotrev, owner.ostottax, owner.netrelamt, owner.nettosus, owner.preused, owner.oprioramtpaid,
          withheld.mbwhdamt, withheld.mtwhdamt, withheld.nnonrsttaxg, withheld.nnonrsttaxn, withheld.npasthsttax})
        count += !amount.isZero();
    for (int category = firstExpenseGroup; category <= lastExpenseGroup; ++category)
        count += !owner.ostot[category].isZero();
    return count;
}

void StatementPages::summaryHeading()
{
    // `arg` replaces only a percent sign followed by a digit, so the one in the width stays as it
    // is. A border of 1 turns the style into "border:1px solid".
    const QString cell = R"(TD ALIGN="%1" WIDTH="50%" STYLE="border:%2px solid; %3")";
    const QString border = QString::number(format_.cborderowntot);
    oprt_.startTable(Summary);
    oprt_.line("<TR>");
    oprt_.coloredCell(cell.arg("RIGHT", border, "padding-right:3px"), format_.ownerTotalHeading,
                      bold("Summary Of All Units For"));
    oprt_.coloredCell(cell.arg("LEFT", border, "padding-left:7px"), format_.ownerTotalHeading,
                      bold(typed((*owner_->owner)[cust::name])));
    oprt_.line("</TR>");
}

void StatementPages::summaryRows()
{
    const OwnerStatement& owner = *owner_;
    // An amount of zero prints no row, so an owner sees only the lines that apply.
    const auto row = [&](const QString& label, const Decimal& amount) {
        if (!amount.isZero()) oprt_.rowOwnTot(label, amount);
    };
    row(title(revenueCategory), owner.ostotrev);
    row(title(taxCategory), owner.ostottax);
    row("Fed. Backup Withheld", -owner.withheld.mbwhdamt);
    row("State Tax Withheld", -owner.withheld.mtwhdamt);
    row("OK Non-Resident State Tax Withheld", -owner.withheld.nnonrsttaxg);
    row("NM Non-Resident State Tax Withheld", -owner.withheld.nnonrsttaxn);
    row("OK Pass Through Entity State Tax Withheld", -owner.withheld.npasthsttax);
    row("Suspense Release", owner.netrelamt);
    row("Amount To Suspense", -owner.nettosus);
    // The run type alone sets the sign here, without the option that `asExpense` looks at: a group
    // total of -40 prints as -40 beside revenue and as 40 otherwise.
    for (int category = firstExpenseGroup; category <= lastExpenseGroup; ++category)
        row(title(category), run_.typreport == statementType::both ? owner.ostot[category] : -owner.ostot[category]);
    row("Pre-Payments Applied", owner.preused);
}

void StatementPages::priorBalanceRows()
{
    // A positive balance is owed by the owner. 75 prints as -75 when the run shows both kinds and
    // as 75 otherwise, while a balance of -20 prints as a credit of 20. Zero prints neither row.
    const auto row = [&](const Decimal& balance, const char* owed, const char* credit) {
        if (balance > 0) oprt_.rowOwnTot(owed, run_.typreport == statementType::both ? -balance : balance);
        if (balance < 0) oprt_.rowOwnTot(credit, -balance);
    };
    // What is left of all balances once the netted part is taken off: 100 in all with 60 netted
    // lists 40 here, and the 60 follows in the row below.
    if (run_.listbal)
        row(owner_->totbalfwd - owner_->obalfwd, "Prior Balances (NOT NETTED)", "Prior Credits (NOT NETTED)");
    row(owner_->obalfwd, "Prior Balances", "Prior Credits");
}

void StatementPages::totalRows()
{
    const OwnerStatement& owner = *owner_;
    if (owner.tochk > 0 && isStatementRun())
        oprt_.rowOwnTotWithColor("Total Amount You Receive", owner.tochk);
    else if (owner.tochk > 0 && distribution_.reptype() == ReportType::ReleasedSuspense)
        oprt_.rowOwnTot("Total Suspense Released", owner.tochk);
    else if (owner.tochk > 0)
        oprt_.rowOwnTot("Total Amount Suspensed", owner.tochk);

    // Balances that were listed but not netted are not yet in `amtdue`, so they are added to what
    // is owed: an `amtdue` of -30 with 50 open prints 80. In other runs it prints 30.
    const Decimal stillOpen = owner.hownetout == netting::none && run_.listbal ? owner.totbalfwd : 0;
    if (owner.amtdue < 0) oprt_.rowOwnTotWithColor("Total Amount You Owe", stillOpen - owner.amtdue);
    if (owner.creditexp > 0) oprt_.rowOwnTot("Total Credit To You", owner.creditexp);
    if (!owner.oprioramtpaid.isZero()) oprt_.rowOwnTot("Total Amount Received in Last 30 Days", owner.oprioramtpaid);
}

void StatementPages::minimumCheckNotes()
{
    // Room is asked for only on the branch that prints the owner's own two amounts, and it is that
    // of three rows.
    if (!run_.relowhd) pageChk1(Prt::rowHeight(format_.cborderminchk) * 3);
    oprt_.startTable(Standard);
    if (!run_.relowhd) {
        oprt_.rowOwnTotMinChk("Specified Minimum Check Amount to pay for this Owner is $" +
                              oprt_.money(owner_->minchkamt));
        oprt_.rowOwnTotMinChk("Prior Minimum Check Withheld LTD for this Owner is      $" +
                              oprt_.money(owner_->whdbal));
    } else if (owner_->minchkamt.isZero()) {
        oprt_.rowOwnTotMinChk("Minimum Check Amount to pay is greater than $ 0.00");
    } else {
        oprt_.rowOwnTotMinChk("Minimum Check Amount to pay is $" + owner_->minchkamt.toString(2));
    }
    oprt_.endTable();
}

void StatementPages::ownerComments()
{
    const QString first = (*owner_->owner)[cust::opcomment1];
    const QString second = (*owner_->owner)[cust::opcomment2];
    if (first.isEmpty() && second.isEmpty()) return;
    // The height is a fixed estimate. One comment takes as much room as two, since the line break
    // between them is printed even when either is empty.
    pageChk1(2.145_d);
    oprt_.startTable(Standard);
    oprt_.row({{R"(COLSPAN="2")", "&nbsp;"}});
    oprt_.row({{R"(ALIGN="LEFT" WIDTH="10%" STYLE="border:1px solid")", bold("Owner Comments:")},
               {R"(WIDTH="90%" STYLE="border:1px solid")", typed(first) + "<BR>" + typed(second)}});
    oprt_.endTable();
    oprt_.line(marker::summaryEnd);
}

}  // namespace talvo
