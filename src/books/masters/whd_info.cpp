/*
 * Sums the stub lines held back for owners, and adds to or releases them. heldAmounts reads the
 * held lines once and walks them twice: first to total each unit within an update, then to decide
 * line by line what counts toward the owner. heldFor asks it about one owner. addAdjustment and
 * releaseOwner change what later sums find, through the swhold flag and swhddate.
 */
#include "books/masters/whd_info.h"

#include "base/dates.h"
#include "catalogue/codes.h"
#include "catalogue/whdinfo.h"

namespace talvo {
namespace {

/// What an owner who is not netted owes is invoiced, and takes nothing from what is held.
bool isBilledApart(const Record& line)
{
    const QString kind = line[whdinfo::stype];
    return line[whdinfo::snetout] == netting::none &&
           (kind == lineKind::prepayment || kind == lineKind::balanceForward || kind == lineKind::expense);
}

/// For an owner who nets each unit, a unit that came to nothing or less in an update takes nothing from the others.
bool counts(const Record& line, const Decimal& unitTotal)
{
    if (isBilledApart(line)) return false;
    // Take an owner netted by unit: unit A has 50 and -80, unit B has 40. A comes to -30, so both
    // its lines drop and 40 is held; with combined netting it is 10.
    return unitTotal > 0 || line[whdinfo::sclass] == ownerType::adjustment ||
           line[whdinfo::snetout] == netting::combined || line[whdinfo::snetout] == netting::none;
}

// The update's date is part of the key, so a unit's loss in one update is not set against its gain
// in another.
auto unitAndUpdateOf(const Record& line)
{
    return std::tuple(line[whdinfo::scomp], line[whdinfo::sowner], line[whdinfo::sunit], line[whdinfo::swhddate]);
}

Condition linesOf(const QString& comp, const QString& owner)
{
    return whdinfo::scomp == comp && whdinfo::sowner == owner;
}

}  // namespace

WhdInfo::WhdInfo(DataSession& session)
    : bo(session, {.name = "WhdInfo",
                   .table = whdinfo::table,
                   .cPKey = {whdinfo::scomp, whdinfo::sowner},
                   .cDefaultTag = whdinfo::tag::whdinfo,
                   .cDefaultOrder = {whdinfo::scomp, whdinfo::sowner}})
{
}

std::map<std::pair<QString, QString>, WhdInfo::Held> WhdInfo::heldAmounts(const Condition& where, QDate date,
                                                                          QDate fromStub)
{
    const Cursor lines = session().select(whdinfo::table, where && whdinfo::swhold == flag::yes);
    std::map<std::tuple<QString, QString, QString, QDate>, Decimal> unitTotals;
    // These totals must be complete before the first line is judged.
    for (const Record& line : lines) unitTotals[unitAndUpdateOf(line)] += line[whdinfo::sosamount];

    std::map<std::pair<QString, QString>, Held> amounts;
    for (const Record& line : lines) {
        if (!counts(line, unitTotals[unitAndUpdateOf(line)])) continue;
        if (fromStub.isValid() && line[whdinfo::strandate] < fromStub) continue;
        Held& held = amounts[{line[whdinfo::scomp], line[whdinfo::sowner]}];
        held.total += line[whdinfo::sosamount];
        // This is a part of total, not an addition to it.
        if (getBegMonth(line[whdinfo::swhddate]) == getBegMonth(date)) held.inMonth += line[whdinfo::sosamount];
    }
    return amounts;
}

Decimal WhdInfo::heldFor(const QString& comp, const QString& owner)
{
    // An owner without counted lines gets a fresh entry here, and so zero.
    return heldAmounts(linesOf(comp, owner), session().today())[{comp, owner}].total;
}

void WhdInfo::addAdjustment(const QString& comp, const QString& owner, const Decimal& amount, QDate date)
{
    if (amount.isZero()) return;
    Record line = table().blank();
    line.set(whdinfo::scomp, comp).set(whdinfo::sowner, owner).set(whdinfo::sosamount, amount);
    // The class gets the line past the unit test in counts even when the amount is negative.
    line.set(whdinfo::stype, lineKind::adjustment).set(whdinfo::sclass, ownerType::adjustment);
    table().append(line.set(whdinfo::swhold, flag::yes).set(whdinfo::strandate, date).set(whdinfo::swhddate, date));
}

void WhdInfo::releaseOwner(const QString& comp, const QString& owner, QDate date)
{
    session().update(whdinfo::table, linesOf(comp, owner) && whdinfo::swhold == flag::yes,
                     [&](Record& line) { line.set(whdinfo::swhold, flag::no).set(whdinfo::swhddate, date); });
}

}  // namespace talvo
