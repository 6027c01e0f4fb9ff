/*
 * Writes the history rows of a statement update, and takes held revenue and tax lines into and out
 * of the hold. The constructor reads the company's suspense rows once into inSuspense_, and
 * releasePastSuspense removes entries from that map as it marks their rows released. A row begins
 * in newRow, takes its codes through withCode, and is stored by add if it has at least one.
 * releaseWithheldLines and holdStubLines both work on the held lines behind oWhdInfo_: the first
 * counts an owner's lines as received, the second appends those of this run.
 */
#include "books/statements/update_history.h"

#include "base/dates.h"
#include "catalogue/doi.h"
#include "catalogue/jibhist.h"
#include "catalogue/whdinfo.h"

namespace talvo {
namespace {

/// Opening balances of converted books, whose revenue was counted before.
const QString convertedBalance = "BALFWD FOR JUN1993";

// A kind that is neither this nor countsAsTax is passed over by releaseWithheldLines: it gets no
// history row and changes no year-to-date figure.
bool countsAsRevenue(const QString& kind)
{
    return kind == lineKind::suspenseRelease || kind == lineKind::revenue || kind == lineKind::federalWithholding;
}

bool countsAsTax(const QString& kind)
{
    return kind == lineKind::tax || kind == lineKind::suspenseReleaseTax;
}

// Fields are matched by name, and a held field without a namesake in the stub stays blank. Dates
// are kept out of the copy because the stub has strandate as text, which is parsed at the end.
Record heldLine(const Table& held, const Record& stub, QDate date)
{
    Record line = held.blank();
    for (const Field& field : line.schema().fields()) {
        const Field* source = stub.schema().find(QString::fromStdString(field.name));
        if (source && field.type != FieldType::Date) line.setValue(field, stub.value(*source));
    }
    return line.set(whdinfo::strandate, parseDate(stub[revstub::strandate])).set(whdinfo::swhddate, date);
}

}  // namespace

UpdateHistory::UpdateHistory(DataSession& session, const StatementUpdate& update)
    : session_(session), update_(update), history_(session.table(jibhist::table)), oWhdInfo_(session)
{
    session.scan(jibhist::table, jibhist::suspense == Suspense::Held, [this](const Record& row) {
        if (row[jibhist::comp] == update_.comp)
            inSuspense_[{row[jibhist::owner], row[jibhist::lnumber]}].push_back(row);
    });
}

Record UpdateHistory::newRow(const QString& owner, const QString& unit) const
{
    Record row = history_.blank();
    row.set(jibhist::comp, update_.comp).set(jibhist::owner, owner).set(jibhist::lnumber, unit);
    row.set(jibhist::upd_date, update_.request.trandate).set(jibhist::stamp, update_.stamp);
    row.set(jibhist::erb, update_.run.stmtType).set(jibhist::san_date, parseDate(update_.run.endDate));
    return row.set(jibhist::suspense, Suspense::None);
}

Record& UpdateHistory::withCode(Record& row, const QString& code)
{
    return row.set(jibhist::upd_code, row[jibhist::upd_code] + "," + code);
}

void UpdateHistory::add(const Record& row)
{
    if (!row[jibhist::upd_code].isEmpty()) history_.append(row);
}

void UpdateHistory::releasePastSuspense(const Record& unitRow)
{
    const auto held = inSuspense_.find({unitRow[revtotal::rowner], unitRow[revtotal::runit]});
    if (held == inSuspense_.end()) return;
    Decimal net;
    for (const Record& row : held->second) net += row[jibhist::netrev];
    // Rows of 50 and -50 net to zero, so a release of them is also zero. That is why a zero
    // release stops here only when the rows add up to something.
    if (unitRow[revtotal::rnetrelamt] == 0 && net != 0) return;

    for (Record& row : held->second)
        history_.update(
            row.set(jibhist::suspense, Suspense::Released).set(jibhist::rel_date, update_.request.trandate));
    // A second call for the same interest then finds nothing and cannot date the rows again.
    inSuspense_.erase(held);
}

UpdateHistory::Released UpdateHistory::releaseWithheldLines(const QString& owner)
{
    Table interests = session_.table(doi::table);
    Released released;
    for (const Record& line : oWhdInfo_.table().findAll(whdinfo::tag::whdinfo, {update_.comp, owner})) {
        const QString kind = line[whdinfo::stype];
        if (line[whdinfo::swhold] != flag::yes || line[whdinfo::sgldesc] == convertedBalance) continue;
        if (!countsAsRevenue(kind) && !countsAsTax(kind)) continue;
        // Read anew for each line, so that two lines of one unit add up instead of the second
        // overwriting the first.
        std::optional<Record> interest = interests.find(doi::tag::doi, {update_.comp, owner, line[whdinfo::sunit]});
        if (!interest) continue;

        const Decimal amount = line[whdinfo::sosamount];
        Record row = newRow(owner, line[whdinfo::sunit]);
        row.set(jibhist::minchktype, kind).set(jibhist::minchkdate, line[whdinfo::strandate]);
        if (countsAsRevenue(kind)) {
            interest->add(doi::grevrelytd, amount);
            withCode(row, "W1").set(jibhist::rev, amount);
            released.revenue += amount;
        } else {
            // The sign turns for the year-to-date figure only: an amount of -5 raises taxrelytd by
            // 5, while the history row and released.tax take -5.
            interest->add(doi::taxrelytd, -amount);
            withCode(row, "W2").set(jibhist::tax, amount);
            released.tax += amount;
        }
        interests.update(*interest);
        add(row);
    }
    oWhdInfo_.releaseOwner(update_.comp, owner, update_.request.trandate);
    return released;
}

void UpdateHistory::holdStubLines(const std::map<QString, Decimal>& withheld)
{
    const QDate date = update_.request.trandate;
    // Undated lines get their date before either total is taken, so that only the lines appended
    // below lie between `before` and `after`.
    session_.update(whdinfo::table, whdinfo::swhddate == QDate(),
                    [date](Record& line) { line.set(whdinfo::swhddate, date); });

    const Condition ofCompany = whdinfo::scomp == update_.comp;
    auto before = oWhdInfo_.heldAmounts(ofCompany, date);
    Table held = oWhdInfo_.table();
    session_.scan(revstub::table, revstub::swhold == flag::yes, [&](const Record& stub) {
        if (!isOperatorAccount(stub[revstub::sowner])) held.append(heldLine(held, stub, date));
    });

    // The lines can add up to something else than was withheld, as when negative sales were invoiced.
    auto after = oWhdInfo_.heldAmounts(ofCompany, date);
    // With 40 withheld and new lines of 55, the adjustment is 40 - 55 = -15. Only the growth is
    // compared, so amounts held earlier do not matter.
    for (const auto& [owner, amount] : withheld) {
        const std::pair key{update_.comp, owner};
        oWhdInfo_.addAdjustment(update_.comp, owner, amount - (after[key].total - before[key].total), date);
    }
}

}  // namespace talvo
