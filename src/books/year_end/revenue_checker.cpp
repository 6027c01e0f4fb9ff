#include "books/year_end/revenue_checker.h"

#include "base/text.h"
#include "books/masters/whd_info.h"
#include "books/mods/m_doi.h"
#include "catalogue/catalogue.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/tran.h"
#include "catalogue/whdinfo.h"
#include "data/session.h"

#include <map>
#include <set>

namespace talvo {

namespace san1099 {
const TableDef table{.name = "SAN1099", .schema = [] {
                         return Schema({comp, owner, doirev, doitax, doitaxsus, tranrev, tranrev1, minchk, minchkbal,
                                        bcamount, bcamount1, madeadjust, rev1207, fcurz, bcunit, bcunitamt, fcode,
                                        hassus, hadnegrev});
                     }};
}  // namespace san1099

namespace {

/// The descriptions of the revenue-offset rows that pay an owner out; the transfers to and from the minimum check
/// are not among them.
const QStringList paidOut{"CK#",
                          "PAY A/R FROM REV NETOUT",
                          "REV TO OK NON-RES. TAX W/H",
                          "REV TO OK PASS THROUGH TAX W/H",
                          "REV TO NM NON-RES. TAX W/H",
                          "REV TO STATE TAX W/H",
                          "REV TO BACKUP W/H",
                          "NEGATIVE NET REVENUE",
                          "VOID"};
const QString negativeRevenue = "NEGATIVE NET REVENUE";

/// The state tax lines whose release counts as revenue paid in the year.
const QStringList stateTaxLines{"OK NON-RESIDENT ST", "NM NON-RESIDENT ST", "OK PASS THROUGH ST", "STATE TAX W/H"};

struct Year {
    explicit Year(int year)
        : begin(year, 1, 1), end(year, 12, 31), next(year + 1, 1, 1), lastYearBegin(year - 1, 1, 1),
          lastYearEnd(year - 1, 12, 31)
    {
    }

    bool holds(QDate day) const { return day >= begin && day <= end; }
    bool lastYearHolds(QDate day) const { return day >= lastYearBegin && day <= lastYearEnd; }

    QDate begin, end, next, lastYearBegin, lastYearEnd;
};

/// The owners' main rows, by owner number, in the order in which they were added.
class MainRows {
public:
    explicit MainRows(Cursor& rows) : rows_(rows) {}

    Record* find(const QString& owner)
    {
        const auto found = index_.find(owner);
        return found == index_.end() ? nullptr : &rows_[found->second];
    }
    Record& add(const QString& owner)
    {
        index_[owner] = rows_.size();
        return rows_.append();
    }
    Cursor& rows() { return rows_; }

private:
    Cursor& rows_;
    std::map<QString, int> index_;
};

/// Each owner's year-end held figure: what is held now, less what the stubs of later years hold.
std::map<QString, Decimal> heldAtYearEnd(DataSession& session, const QString& comp, const Year& year,
                                         const Cursor& owners)
{
    WhdInfo lines(session);
    // Counted by the same rule as the held total itself, so that a later stub that the total never took is not
    // taken off it either.
    const auto later = lines.heldAmounts(whdinfo::scomp == comp, year.begin, year.next);
    std::map<QString, Decimal> held;
    for (const Record& owner : owners) {
        const auto found = later.find({comp, owner[cust::number]});
        held[owner[cust::number]] = owner[cust::minwthytd] - (found == later.end() ? Decimal() : found->second.total);
    }
    session.update(cust::table, cust::comp == comp, [&](Record& owner) {
        if (const auto found = held.find(owner[cust::number]); found != held.end())
            owner.set(cust::minwthytd, found->second);
    });
    return held;
}

/// Owners with a stub of the year that was held or released after it.
std::set<QString> releasedLater(DataSession& session, const QString& comp, const Year& year)
{
    std::set<QString> owners;
    session.scan(whdinfo::table,
                 whdinfo::scomp == comp && within(whdinfo::strandate, year.begin, year.end) &&
                     whdinfo::swhddate > year.end,
                 [&](const Record& line) { owners.insert(line[whdinfo::sowner]); });
    return owners;
}

void updateWithDOI(MainRows& rows, const Cursor& interests, const std::map<QString, Decimal>& held,
                   const std::set<QString>& later)
{
    std::set<QString> suspended;
    for (const Record& interest : interests) {
        if (interest[doi::suspense] == flag::yes) suspended.insert(interest[doi::owner]);
    }
    for (const Record& interest : interests) {
        const QString owner = interest[doi::owner];
        if (isOperatorAccount(owner)) continue;
        if (const auto found = held.find(owner); found != held.end() && !found->second.isZero()) continue;
        if (later.contains(owner)) continue;
        Record* row = rows.find(owner);
        if (!row) {
            row = &rows.add(owner).set(san1099::comp, interest[doi::comp]).set(san1099::owner, owner);
            row->set(san1099::hassus, suspended.contains(owner));
        }
        row->set(san1099::doirev, (*row)[san1099::doirev] + interest[doi::grevrelytd]);
        row->set(san1099::doitax, (*row)[san1099::doitax] + interest[doi::taxrelytd]);
    }
}

/// One pass over the ledger for all owners of the company.
void updateWithTRAN(DataSession& session, MainRows& rows, const RevenueCheck& check, const Year& year)
{
    const Condition offset = tran::comp == check.comp && tran::glnum == check.revenueGl &&
                             within(tran::trandt, year.begin, year.end) &&
                             oneOf(tran::typ, {source::owner, source::customer}) && tran::tran_id > 0;
    session.scan(tran::table, offset, [&](const Record& posting) {
        Record* row = rows.find(posting[tran::reference]);
        if (!row) return;
        const QString desc = posting[tran::desc].toUpper();
        if (!std::ranges::any_of(paidOut, [&](const QString& text) { return desc.contains(text); })) return;
        const Decimal amount = posting[tran::gltranamt];
        row->set(san1099::tranrev, (*row)[san1099::tranrev] + (posting[tran::cd] == side::credit ? -amount : amount));
        if (desc.contains(negativeRevenue)) row->set(san1099::hadnegrev, true);
    });
    for (Record& row : rows.rows()) row.set(san1099::tranrev1, row[san1099::tranrev] + row[san1099::doitax]);
}

bool isReleasedCombined(const Record& line)
{
    const QString kind = line[whdinfo::stype];
    if (kind == lineKind::stateWithholding) {
        const QString desc = line[whdinfo::sgldesc].toUpper();
        return std::ranges::any_of(stateTaxLines, [&](const QString& text) { return desc.contains(text); });
    }
    return line[whdinfo::snetout] == netting::combined &&
           (kind == lineKind::expense || kind == lineKind::balanceForward || kind == lineKind::prepayment);
}

/// What was held before the year and released in it was paid in the year, though not through the ledger of the year.
void updateWithMinCheck(DataSession& session, MainRows& rows, const QString& comp, const Year& year)
{
    session.scan(whdinfo::table,
                 whdinfo::scomp == comp && whdinfo::strandate <= year.lastYearEnd && whdinfo::swhold == flag::no &&
                     within(whdinfo::swhddate, year.begin, year.end),
                 [&](const Record& line) {
                     if (!isReleasedCombined(line)) return;
                     Record* row = rows.find(line[whdinfo::sowner]);
                     if (!row) return;
                     row->set(san1099::tranrev1, (*row)[san1099::tranrev1] - line[whdinfo::sosamount]);
                     row->set(san1099::minchk, (*row)[san1099::minchk] + line[whdinfo::sosamount]);
                 });
}

struct Converted {
    QString owner;
    QString unit;
    QString stamp;
    QDate updated;
    Decimal fedtax;
    QString mark;
};

bool isConvertedSuspense(const Record& row, const Year& year)
{
    return row[jibhist::suspense] == Suspense::Held && isBlank(row[jibhist::erb]) && row[jibhist::fedtax] > 0 &&
           year.holds(row[jibhist::upd_date]);
}

struct History {
    std::vector<Converted> converted;
    std::set<QString> adjusted;
    std::set<QString> revenueLastYear;
};

/// The mark of a converted suspense row: it explains nothing when its released twin, the first row of its owner, unit
/// and day in key order, has no revenue and a statement type.
QString markOf(DataSession& session, const QString& comp, const Converted& row)
{
    const Cursor twins =
        session.select(jibhist::table,
                       jibhist::comp == comp && jibhist::owner == row.owner && jibhist::lnumber == row.unit &&
                           jibhist::upd_date == row.updated && jibhist::suspense == Suspense::None,
                       {jibhist::stamp});
    const bool explains = !twins.empty() && twins[0][jibhist::rev].isZero() && !isBlank(twins[0][jibhist::erb]);
    return explains ? conversionMark::explained : conversionMark::unexplained;
}

/// Marks the converted suspense rows of the year, clears the marks of all others, and reads what the listing needs of
/// the history, in one pass. Only the rows whose mark changes are written.
History markZ(DataSession& session, const QString& comp, const Year& year, bool convertedInYear)
{
    History history;
    std::vector<Record> marked;  // Rows that have a mark, or are to have one.
    session.scan(jibhist::table, jibhist::comp == comp, [&](const Record& row) {
        const QDate updated = row[jibhist::upd_date];
        const QString erb = row[jibhist::erb];
        const bool inYear = year.holds(updated);
        if (inYear && erb == "X") history.adjusted.insert(row[jibhist::owner]);
        const Suspense state = row[jibhist::suspense];
        if (state == Suspense::None && convertedInYear && year.lastYearHolds(updated) && !row[jibhist::rev].isZero())
            history.revenueLastYear.insert(row[jibhist::owner]);
        const bool converted = state == Suspense::Held && inYear && isBlank(erb) && row[jibhist::fedtax] > 0;
        if (converted) {
            history.converted.push_back(
                {row[jibhist::owner], row[jibhist::lnumber], row[jibhist::stamp], updated, row[jibhist::fedtax], {}});
        }
        if (converted || !isBlank(row[jibhist::badconv])) marked.push_back(row);
    });

    std::ranges::sort(history.converted, {},
                      [](const Converted& row) { return std::tie(row.owner, row.unit, row.stamp); });
    std::map<std::tuple<QString, QString, QString>, QString> marks;
    for (Converted& row : history.converted) {
        row.mark = markOf(session, comp, row);
        marks[{row.owner, row.unit, row.stamp}] = row.mark;
    }

    Table table = session.table(jibhist::table);
    Transaction marking{session};
    for (Record& row : marked) {
        QString mark;
        if (isConvertedSuspense(row, year))
            mark = marks[{row[jibhist::owner], row[jibhist::lnumber], row[jibhist::stamp]}];
        if (row[jibhist::badconv] == mark) continue;
        row.set(jibhist::badconv, mark);
        table.update(row);
    }
    marking.commit();
    return history;
}

void applyHistory(MainRows& rows, const History& history)
{
    for (const Converted& row : history.converted) {
        Record* owner = rows.find(row.owner);
        if (!owner) continue;
        const auto& column = row.mark == conversionMark::unexplained ? san1099::bcamount : san1099::bcamount1;
        owner->set(column, (*owner)[column] + row.fedtax);
    }
    for (Record& owner : rows.rows()) {
        owner.set(san1099::madeadjust, history.adjusted.contains(owner[san1099::owner]));
        owner.set(san1099::rev1207, history.revenueLastYear.contains(owner[san1099::owner]));
    }
}

/// A row for each converted suspense row of an unadjusted owner whose difference they make up to the cent.
void appendZ(MainRows& rows, const QString& comp, const History& history)
{
    for (const Converted& row : history.converted) {
        if (row.mark != conversionMark::unexplained) continue;
        const Record* owner = rows.find(row.owner);
        if (!owner || (*owner)[san1099::madeadjust]) continue;
        if ((*owner)[san1099::doirev] - (*owner)[san1099::tranrev1] != (*owner)[san1099::bcamount]) continue;
        Record& explained = rows.rows().append().set(san1099::comp, comp).set(san1099::owner, row.owner);
        explained.set(san1099::fcurz, true).set(san1099::bcunit, row.unit).set(san1099::bcunitamt, row.fedtax);
    }
}

QString reasonsOf(const Record& row)
{
    QStringList codes;
    if (row[san1099::madeadjust] && !row[san1099::fcurz]) codes << "1";
    if (row[san1099::fcurz]) codes << "2";
    if (row[san1099::rev1207] && !row[san1099::fcurz]) codes << "3";
    return codes.isEmpty() ? "4" : codes.join(',');
}

void store(DataSession& session, const Cursor& rows)
{
    // Written whole in the place of the earlier check's table, which stays as it was where this one is refused.
    session.dataDirectory().write(san1099::table.fileName(), san1099::table.schema(), [&](const Table::Visitor& add) {
        for (const Record& row : rows) add(row);
    });
}

}  // namespace

RevenueCheckResult sanWithSus1099(DataSession& session, const RevenueCheck& check)
{
    const Year year(check.year);
    const Record settings = session.table(install::table).first().value_or(session.table(install::table).blank());
    StatusScope status(session.progress(), "Owner 1099 Revenue Checker", "Loading Owner/Customer data...");

    DOI interests(session);
    const JibValues values = interests.calcJibValues({.comp = check.comp, .date = year.begin});
    const std::map<QString, Decimal> held = heldAtYearEnd(session, check.comp, year, values.owners);

    Cursor table(san1099::table.schema());
    MainRows rows(table);
    status.say("Company: " + check.comp + "  Owners and units");
    updateWithDOI(rows, values.interests, held, releasedLater(session, check.comp, year));
    status.say("Company: " + check.comp + "  Revenue in the ledger");
    updateWithTRAN(session, rows, check, year);
    updateWithMinCheck(session, rows, check.comp, year);

    status.say("Company: " + check.comp + "  Converted suspense");
    const History history = markZ(session, check.comp, year, year.holds(settings[install::convdate]));
    applyHistory(rows, history);
    appendZ(rows, check.comp, history);
    store(session, table);

    RevenueCheckResult result;
    result.curRep = Cursor(table.schema());
    for (const Record& row : table) {
        if (row[san1099::doirev] != row[san1099::tranrev1] || row[san1099::fcurz])
            result.curRep.append(row).set(san1099::fcode, reasonsOf(row));
        if (!row[san1099::doirev].isZero() || !row[san1099::tranrev1].isZero()) ++result.gowncount;
    }
    result.curRep.sortBy({san1099::owner});
    return result;
}

}  // namespace talvo
