/*
 * Sells an owner's interest unit by unit: fractions are taken from his rows and added to those of
 * the receivers, and with `transsus` the suspense goes along. `sellint` compares owner types
 * before anything is sold, then `transfer` opens the transaction, recalculates if suspense moves,
 * sets the baselines and has a `Transfer` sell each row. The changed rows go on to the report as
 * before and after pairs. Suspense changes are recorded through the history adjustments, while
 * `store` writes the interest rows with the suspense figures they had before.
 */
#include "books/jib/sellint.h"

#include "base/dates.h"
#include "books/jib/sale_report.h"
#include "books/masters/doi_history.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_invoice.h"
#include "catalogue/accounts.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr int fractionPlaces = 10;
constexpr int centPlaces = 2;

// `sell` and `carrySuspense` move these figures and `store` puts them back, so a column added here
// takes part in both.
const Amounts suspenseFigures{doi::netsusmon, doi::netsusytd, doi::netsusltd, doi::taxsusmon,
                              doi::taxsusytd, doi::taxsusltd, doi::grssusltd};

/// Only a working interest passes on its expenses.
Amounts fractionsSold(const Record& seller)
{
    Amounts fractions(doi::rev.begin(), doi::rev.end());
    fractions.insert(fractions.end(), doi::tax.begin(), doi::tax.end());
    if (seller[doi::owntype] == ownerType::working) fractions.insert(fractions.end(), doi::exp.begin(), doi::exp.end());
    return fractions;
}

// Runs twice: for the checks, and again in `transfer` after the recalculation, so that the rows
// sold carry its figures. Without `munit` the empty condition restricts nothing.
Cursor findrec(DataSession& session, const InterestSale& sale)
{
    const Condition unit = sale.munit ? doi::lnumber == *sale.munit : Condition();
    return session.select(doi::table,
                          doi::comp == sale.mcompnum && doi::owner == sale.moldno && unit && !Condition::deleted(),
                          {doi::lnumber});
}

// May answer a deleted row, so both callers test `isDeleted` before they treat it as an interest.
std::optional<Record> interestBeside(DataSession& session, const Record& seller, const QString& owner)
{
    return session.table(doi::table).find(doi::tag::doi, {seller[doi::comp], owner, seller[doi::lnumber]});
}

/// Each of the seller's rows that a receiver's row does not match, with that row.
using Mismatches = std::vector<std::pair<Record, Record>>;

// Goes through all receivers and rows instead of stopping at the first clash, so that one refusal
// can list them all.
Mismatches sanity(DataSession& session, const InterestSale& sale, const Cursor& sold)
{
    StatusScope status(session.progress());
    Mismatches failures;
    for (int number = 0; const Receiver& receiver : sale.receivers) {
        status.say("Checking Sanity for Owner:" + QString::number(++number));
        for (const Record& seller : sold) {
            const std::optional<Record> held = interestBeside(session, seller, receiver.owner);
            // A missing or deleted row cannot clash, because `receiverRow` gives it the seller's
            // type.
            if (held && !held->isDeleted() && (*held)[doi::owntype] != seller[doi::owntype])
                failures.emplace_back(seller, *held);
        }
    }
    return failures;
}

void refuse(OldPrint& oprint, const Mismatches& failures)
{
    // The warning is shown with or without a printer; without one the list of clashes is left out.
    const bool hasPrinter = oprint.setupPrinter();
    oprint.session().dialogs().warn("Sanity Check Failed.  For the same Unit, Owner Types have to be the same.");
    if (!hasPrinter) return;
    const auto described = [](const Record& row) {
        return "Owner " + row[doi::owner] + "  Unit " + row[doi::lnumber] + " (" + row[doi::owntype] + ").";
    };
    oprint.center("Sell Owners' Interest Sanity Failure", 80).center("---- ------  -------- ------ -------", 80).line();
    for (const auto& [seller, receiver] : failures)
        oprint.line().line("Different Owner type:  " + described(seller)).line().at(24, described(receiver));
    oprint.blankLines(2);
    oprint.line("For the same Unit, owner types have to be the same !");
    oprint.line("To transfer interests, you may assign a new owner number.").line();
    oprint.line("Interest has NOT been transferred for any Owners on any Units.");
    oprint.line("Please correct sanity failures and run the program again.");
    oprint.close();
}

// Carries out one sale. It keeps references to `odoi` and the sale, so both must outlive it.
class Transfer {
public:
    Transfer(DOI& odoi, const InterestSale& sale) : odoi_(odoi), session_(odoi.session()), sale_(sale) {}

    UnitSale sell(const Record& seller);

private:
    Record receiverRow(const Record& seller, const QString& owner) const;
    Decimal partOf(const Decimal& whole, size_t receiver, int places) const;
    void carrySuspense(const Record& seller, size_t index, ChangedInterest& receiver);
    HistoryEntry entryFor(const Record& row) const;
    void tranupd(const Record& seller, const Decimal& released);
    void store(const ChangedInterest& interest);

    DOI& odoi_;
    DataSession& session_;
    const InterestSale& sale_;
    Invoice ledger_{session_};
};

UnitSale Transfer::sell(const Record& seller)
{
    const Decimal total = sale_.totalShare();
    const Amounts fractions = fractionsSold(seller);
    UnitSale unit{{seller, seller, total}};
    Record& kept = unit.seller.after;
    // The part sold is rounded, not the part kept: 0.1234567891 at a total share of 0.3 gives up
    // 0.0370370367 and keeps 0.0864197524. The floor of zero keeps a fraction from going negative.
    for (const auto& fraction : fractions)
        kept.set(fraction, std::max<Decimal>(seller[fraction] - (seller[fraction] * total).round(fractionPlaces), 0));
    if (sale_.transsus) {
        for (const auto& figure : suspenseFigures) kept.add(figure, -(seller[figure] * total).round(centPlaces));
        // Compares the untouched row with the reduced one, so it has to come after the suspense
        // figures are taken off.
        odoi_.adjustValues(entryFor(seller), seller, kept);
    }
    // Each row is stored before the next receiver's is read, so an owner listed twice has his
    // second part added to the fractions of his first.
    store(unit.seller);

    for (size_t index = 0; index < sale_.receivers.size(); ++index) {
        const Receiver& to = sale_.receivers[index];
        const Record row = receiverRow(seller, to.owner);
        ChangedInterest& receiver = unit.receivers.emplace_back(ChangedInterest{row, row, to.share});
        for (const auto& fraction : fractions)
            receiver.after.add(fraction, partOf(seller[fraction], index, fractionPlaces));
        if (sale_.transsus) carrySuspense(seller, index, receiver);
        // Comes after `carrySuspense`, whose copy of the seller's `begsusp` gives way to the sale
        // date here. A new or revived row is otherwise taken off suspense, since `receiverRow`
        // copied the seller's status; a receiver's live row keeps its own.
        if (to.suspend)
            receiver.after.set(doi::suspense, flag::yes).set(doi::begsusp, sale_.trandate);
        else if (row.recno() == 0 || row.isDeleted())
            receiver.after.set(doi::suspense, flag::no);
        store(receiver);
    }
    return unit;
}

/// A row that was deleted shares in nothing, so it starts again as a new one does.
Record Transfer::receiverRow(const Record& seller, const QString& owner) const
{
    const std::optional<Record> held = interestBeside(session_, seller, owner);
    if (held && !held->isDeleted()) return *held;
    // A deleted row is reused with its record number, so `store` updates it instead of appending a
    // second row for the same owner and unit.
    Record row = held.value_or(session_.table(doi::table).blank()).set(doi::owner, owner);
    for (const auto& column : {doi::comp, doi::lnumber, doi::cowner, doi::owntype, doi::suspense, doi::netoutdoi})
        row.set(column, seller[column]);
    for (const auto* decks : {&doi::rev, &doi::tax, &doi::exp}) zeroAmounts(row, {decks->begin(), decks->end()});
    return row;
}

// Splits an amount among the receivers. In a sale of one unit the last one gets the rounded total
// less the earlier parts, so the parts add up to what the seller gave: 10.00 at three shares of
// 0.3333 makes 3.33, 3.33 and 3.34, because the total of 9.999 rounds to 10.00. In a sale of all
// units each part is rounded by itself.
Decimal Transfer::partOf(const Decimal& whole, size_t receiver, int places) const
{
    const auto rounded = [&](size_t index) { return (whole * sale_.receivers[index].share).round(places); };
    if (!sale_.munit || receiver + 1 < sale_.receivers.size()) return rounded(receiver);
    Decimal rest = (whole * sale_.totalShare()).round(places);
    for (size_t earlier = 0; earlier < receiver; ++earlier) rest -= rounded(earlier);
    return rest;
}

void Transfer::carrySuspense(const Record& seller, size_t index, ChangedInterest& receiver)
{
    const Record& before = receiver.before;
    const auto part = [&](const Column<Decimal>& figure) { return partOf(seller[figure], index, centPlaces); };
    for (const auto& figure : suspenseFigures) receiver.after.add(figure, part(figure));
    receiver.after.set(doi::begsusp, seller[doi::begsusp]).set(doi::endsusp, seller[doi::endsusp]);
    // Decided by the status before the sale, so `suspend`, which `sell` applies later, has no
    // bearing on it.
    receiver.isReleased = isOperatorAccount(before[doi::owner]) && before[doi::suspense] == flag::no;
    if (!receiver.isReleased) return odoi_.adjustValues(entryFor(before), before, receiver.after);

    // The last receiver's gross is the sum of his two parts, so that gross less tax is exactly the
    // net that is posted. For the others it is rounded once from the sum: 10.04 net and 10.04 tax
    // at a share of 0.1 give 2.01, where the separate parts would give 2.00.
    const bool takesRest = sale_.munit && index + 1 == sale_.receivers.size();
    const Decimal gross = takesRest ? part(doi::netsusltd) + part(doi::taxsusltd)
                                    : partOf(seller[doi::netsusltd] + seller[doi::taxsusltd], index, centPlaces);
    // Built from `before`, so the history receives the amounts as released and not as suspense
    // added. The report's `after` row does not get these two columns.
    Record paid = before;
    paid.add(doi::grevrelytd, gross).add(doi::taxrelytd, part(doi::taxsusltd));
    odoi_.adjustValues(entryFor(before), before, paid);
    tranupd(seller, part(doi::netsusltd));
}

HistoryEntry Transfer::entryFor(const Record& row) const
{
    // A row without a valid `updrev` falls back on what `getBegYear` answers for the sale date.
    const QDate date = row[doi::updrev].isValid() ? row[doi::updrev] : getBegYear(sale_.trandate);
    return {row[doi::comp], row[doi::owner], row[doi::lnumber], date, "SINT"};
}

// Posts a release as two entries of the same amount on opposite sides. A release of -25.00 is
// stored as 25.00, a credit to suspense and a debit to `glrevoff`; a positive one goes the other
// way round. Zero posts nothing.
void Transfer::tranupd(const Record& seller, const Decimal& released)
{
    if (released.isZero()) return;
    const bool isNegative = released < 0;
    Record row = ledger_.getNewTran();
    row.set(tran::comp, sale_.mcompnum).set(tran::lease, seller[doi::lnumber]);
    row.set(tran::typ, source::owner).set(tran::reference, sale_.moldno).set(tran::gltranamt, released.abs());
    row.set(tran::trandt, sale_.trandate).set(tran::proddt, sale_.trandate);
    row.set(tran::desc, isNegative ? "Negative Suspense Released" : "Positive Suspense Released");
    row.set(tran::glnum, account::suspense).set(tran::cd, isNegative ? side::credit : side::debit);
    ledger_.addTransferedSuspense(row);
    // The same row is turned into the offset, so the first entry must have been added before this.
    row.set(tran::glnum, sale_.glrevoff).set(tran::cd, side::opposite(row[tran::cd]));
    ledger_.addTransferedSuspense(row.set(tran::doctype, DocType::FedTaxWithheld).set(tran::is_offset, true));
}

void Transfer::store(const ChangedInterest& interest)
{
    // Works on a copy, so that the report still shows the moved suspense. Clearing the mark brings
    // a deleted row back into use.
    Record row = Record(interest.after).setDeleted(false);
    // The suspense figures follow from the history alone.
    for (const auto& figure : suspenseFigures) row.set(figure, interest.before[figure]);
    Table interests = session_.table(doi::table);
    if (row.recno() == 0)
        interests.append(row);
    else
        interests.update(row);
    odoi_.oDoiHist->takeSnapshot(row);
}

std::vector<UnitSale> transfer(DOI& odoi, const InterestSale& sale)
{
    DataSession& session = odoi.session();
    StatusScope status(session.progress(), {}, "Owner Number: " + sale.moldno);
    Transaction selling{session};
    // Within the transaction, so that no other workstation's calculation comes between it and the sale.
    const QString unit = sale.munit.value_or(QString());
    if (sale.transsus)
        odoi.calcJibValues({.comp = sale.mcompnum, .date = session.today(), .begUnit = unit, .endUnit = unit});
    // Has to precede the first `sell`, which already writes adjustments and snapshots.
    odoi.oDoiHist->createDoiHistBaselineRecords();

    Transfer moving(odoi, sale);
    std::vector<UnitSale> units;
    for (const Record& seller : findrec(session, sale)) units.push_back(moving.sell(seller));
    selling.commit();
    return units;
}

}  // namespace

Decimal InterestSale::totalShare() const
{
    Decimal total;
    for (const Receiver& receiver : receivers) total += receiver.share;
    return total;
}

bool sellint(DOI& odoi, OldPrint& oprint, const InterestSale& sale)
{
    DataSession& session = odoi.session();
    const auto inform = [&](const QString& text) {
        session.dialogs().show({.text = text, .icon = Icon::Information, .title = "Veldmarsh"});
    };
    const Cursor sold = findrec(session, sale);
    if (sold.empty()) {
        inform("No records were found for specified conditions!!!");
        return false;
    }
    if (const Mismatches failures = sanity(session, sale, sold); !failures.empty()) {
        refuse(oprint, failures);
        return false;
    }
    // The argument is evaluated first, so printing begins after the commit and a failure in the
    // report cannot undo the sale.
    printSale(oprint, sale, transfer(odoi, sale));
    inform("Owner " + sale.moldno + " has transferred his interest percent");
    return true;
}

}  // namespace talvo
