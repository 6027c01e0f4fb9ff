/*
 * Keeps the rows that give each owner a share of a unit: copies them between units, marks them
 * deleted or live, copies fractions from one deck to another and checks what a deck adds up to.
 * Operations that take owner types choose their rows with `ofUnit` and `ofTypes` together. Both
 * ways of copying owners draw on `copiesOf`, which leaves out those whom the target has. An empty
 * history has to be begun before a new or changed row is stored, so `beforeSave` and
 * `copySetOfDOIOwners` turn to `oDoiHist` first.
 */
#include "books/masters/doi.h"

#include "base/picture.h"
#include "books/masters/doi_history.h"
#include "books/masters/master_rows.h"
#include "catalogue/cust.h"

namespace talvo {
namespace {

Condition ofUnit(const UnitKey& unit)
{
    return doi::comp == unit.comp && doi::lnumber == unit.number;
}

Condition ofTypes(const OwnerTypes& types)
{
    std::vector<QString> codes;
    if (types.royalty) codes.push_back(ownerType::royalty);
    if (types.overriding) codes.push_back(ownerType::overriding);
    if (types.working) codes.push_back(ownerType::working);
    // With no type chosen the condition matches no row, so that a delete or copy for no types
    // touches nothing instead of the whole unit.
    return codes.empty() ? Condition::never() : oneOf(doi::owntype, codes);
}

/// Gives the company the owner's name, address and terms, unless it has that number already.
void copyOwner(DataSession& session, const QString& number, const QString& fromComp, const QString& toComp)
{
    Table owners = session.table(cust::table);
    const std::optional<Record> known = owners.find(cust::tag::cust, {fromComp, number});
    // Between two units of one company the second lookup finds the owner itself, so nothing is
    // added. An owner without a record in `fromComp` is passed over.
    if (!known || owners.find(cust::tag::cust, {toComp, number})) return;
    Record copy = owners.blank().set(cust::comp, toComp).set(cust::terms, (*known)[cust::terms]);
    for (const Column<QString>& column : {cust::number, cust::code, cust::netout, cust::name, cust::add1, cust::add2,
                                          cust::city, cust::st, cust::zip, cust::ph, cust::fedid})
        copy.set(column, (*known)[column]);
    owners.append(copy);
}

}  // namespace

b_DOI::b_DOI(DataSession& session)
    : bo(session, {.name = "DOI",
                   .table = doi::table,
                   .cPKey = {doi::comp, doi::owner, doi::lnumber},
                   .cDefaultTag = doi::tag::doi,
                   .cDefaultOrder = {doi::comp, doi::lnumber, doi::owner}})
{
}

bool b_DOI::beforeSave()
{
    // The history must begin with the fractions as they were before this change.
    oDoiHist->createDoiHistBaselineRecords();
    return true;
}

void b_DOI::onSave()
{
    // A record number of 0 means that there is no row to take a snapshot of.
    if (oData().recno() != 0) oDoiHist->takeSnapshot(oData());
}

bool b_DOI::unitHasOwners(const QString& comp, const QString& unit) const
{
    return table().find(doi::tag::doia, {comp, unit}).has_value();
}

/// The rows that a copy adds: without money, and only of the owners whom the target lacks.
Cursor b_DOI::copiesOf(const UnitKey& from, const UnitKey& to, const OwnerTypes& types)
{
    Amounts money{doi::orgpre,    doi::balpre,    doi::taxsusmon, doi::taxsusytd, doi::taxsusltd, doi::taxrelytd,
                  doi::netsusmon, doi::netsusytd, doi::netsusltd, doi::totexpytd, doi::grevrelytd};
    money.insert(money.end(), doi::expytd.begin(), doi::expytd.end());
    Cursor copies = session().select(doi::table, ofUnit(from) && ofTypes(types));
    for (Record& copy : copies) zeroAmounts(copy, money).set(doi::comp, to.comp).set(doi::lnumber, to.number);
    // The new company and unit must be in the copies by now, because the duplicate test looks up
    // their key in the target, not in the source.
    copies.removeIf([this](const Record& copy) { return isDuplicate(keyOf(copy)); });
    return copies;
}

int b_DOI::copySetOfDOIOwners(const UnitKey& from, const UnitKey& to, const OwnerTypes& types)
{
    Transaction copying{session()};
    // Counts the source's interests, not the copies: with five in the source and two of those
    // owners in the target already, three rows are added and the answer is 5.
    const int found = session().count(doi::table, ofUnit(from) && ofTypes(types));
    for (const Record& copy : copiesOf(from, to, types)) {
        // The history comes before the append. Were the copy stored first, the baseline of an
        // empty history would include it, and the snapshot would then note it a second time.
        oDoiHist->saveDoiHist(copy);
        table().append(copy);
        copyOwner(session(), copy[doi::owner], from.comp, to.comp);
    }
    copying.commit();
    return found;
}

CopyCheck b_DOI::copyOwnersToUnitCheck(const UnitKey& to, const OwnerTypes& types) const
{
    const Cursor present = session().select(doi::table, ofUnit(to) && ofTypes(types), {doi::owner});
    if (present.empty()) return CopyCheck::Clear;
    // The rows come by owner, so the first owner decides: if that one has a working interest and
    // the next a royalty, the answer is `HasWorking`.
    const QString type = present[0][doi::owntype];
    if (type == ownerType::royalty) return CopyCheck::HasRoyalty;
    return type == ownerType::working ? CopyCheck::HasWorking : CopyCheck::HasOverride;
}

void b_DOI::copyOwnersToUnit(const UnitKey& from, const UnitKey& to, const OwnerTypes& types)
{
    StatusScope status(session().progress(), {}, "Copying DOI Owners to Temp File...");
    Transaction copying{session()};
    Cursor copies = copiesOf(from, to, types);
    status.say("Setting Dollar Values to Zero!");
    // Clears the two update fields as well, and unlike `copySetOfDOIOwners` adds neither snapshots
    // nor owner records.
    for (Record& copy : copies) table().append(copy.set(doi::updexp, {}).set(doi::updrev, {}));
    copying.commit();
}

void b_DOI::deleteOwnersForUnit(const UnitKey& unit, const OwnerTypes& types)
{
    session().update(doi::table, ofUnit(unit) && ofTypes(types), [](Record& row) { row.setDeleted(true); });
}

int b_DOI::deleteDOIforUnit(const QString& unit, const QString& comp)
{
    return markDeleted(session(), doi::table, ofUnit({comp, unit}), true);
}

int b_DOI::recallDOIforUnit(const QString& unit, const QString& comp)
{
    return markDeleted(session(), doi::table, ofUnit({comp, unit}), false);
}

void b_DOI::copyStatusToStatus(const UnitKey& unit, int statusFrom, int statusTo, const OwnerTypes& types,
                               const FractionKinds& kinds)
{
    const bool copiesExpenses = kinds.exp && types.working;
    const QString who = types.working ? "Working" : types.royalty ? "Royalty" : "Override";
    const QString what =
        QString(kinds.rev ? "REV. " : "") + (kinds.tax ? "TAX. " : "") + (copiesExpenses ? "EXP. " : "");
    const StatusScope status(session().progress(), {}, "Copying " + who + " Int. Owner for " + what + " percents");
    // Each chosen row gets the same kinds of fraction. When royalty and working are both chosen,
    // the expense fractions of the royalty rows are copied too.
    session().update(doi::table, ofUnit(unit) && ofTypes(types), [&](Record& row) {
        if (kinds.rev) row.set(doi::rev[statusTo], row[doi::rev[statusFrom]]);
        if (kinds.tax) row.set(doi::tax[statusTo], row[doi::tax[statusFrom]]);
        if (copiesExpenses) row.set(doi::exp[statusTo], row[doi::exp[statusFrom]]);
    });
}

QString b_DOI::isValidPercent(const Record& interest) const
{
    // Leaves out the stored row of this owner, since `interest` may hold edits that are not saved
    // yet; its own fraction is added to the sum below.
    const Cursor others = session().select(doi::table, ofUnit({interest[doi::comp], interest[doi::lnumber]}) &&
                                                           doi::owner != interest[doi::owner]);
    for (int deck = 1; deck <= deckCount; ++deck) {
        for (const auto& [kind, column] : {std::pair("Revenue", doi::rev[deck]), std::pair("Tax", doi::tax[deck]),
                                           std::pair("Expense", doi::exp[deck])}) {
            const Decimal total = others.sum(column) + interest[column];
            // A total of 0 is a deck not in use. Others at 0.75 and this row at 0.20 make 0.95,
            // which is reported; at 0.25 the deck passes.
            if (total == 0 || total == 1) continue;
            return QString("%1 %2 (%3)").arg(kind).arg(deck).arg(str(total, column.width, column.decimals).trimmed());
        }
    }
    return {};
}

}  // namespace talvo
