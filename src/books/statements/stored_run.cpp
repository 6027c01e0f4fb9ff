/*
 * Reads back what a stored statement run says about itself, and empties the tables that hold it.
 * The last two rows of the totals are a trailer that keeps the run's filter and time in columns
 * used otherwise by ordinary rows. `readTrailer` unpacks them into a `RunTrailer`, whose text
 * methods word the filter for listings. A trailer row is known by its empty company.
 */
#include "books/statements/stored_run.h"

#include "catalogue/codes.h"
#include "catalogue/revstub.h"
#include "data/session.h"

namespace talvo {

QString RunTrailer::ownerTypesText() const
{
    // Padding makes all three places readable and the result six characters wide: "WRO" gives
    // "W/R/O ", and "W" gives "W/" and four spaces.
    constexpr int kinds = 3;
    const QString letters = padRight(ownerTypes, kinds);
    QString text;
    for (int place = 0; place < kinds; ++place)
        text += letters[place] + QString(place == kinds - 1 || letters[place] == u' ' ? " " : "/");
    return text;
}

QString RunTrailer::stmtTypeText() const
{
    if (stmtType == statementType::expenses) return "Expenses only";
    if (stmtType == statementType::revenue) return "Revenue only";
    return stmtType == statementType::both ? "Both Exp & Rev" : "";
}

QStringList RunTrailer::filterLines(const QString& typeLabel) const
{
    // Each beginning value and the gap after it take 18 characters together (5 + 13, 8 + 10, 10 +
    // 8), so the ending labels stand in one column. Changing one width means changing its gap.
    return {
        "Owner Type     " + ownerTypesText() + typeLabel + stmtTypeText(),
        "Beg. Owner     " + padRight(begOwner, 5) + "             End. Owner      " + endOwner,
        "Beg. Well      " + padRight(begUnit, 8) + "          End. Well       " + endUnit,
        "Beg. Tran Date " + padRight(begDate, 10) + "        End. Tran Date  " + endDate,
    };
}

std::optional<RunTrailer> readTrailer(const Table& totals)
{
    using namespace revtotal;
    // Held over the count and both reads, so that the two rows belong to the same run even if
    // another user replaces it.
    const ReadLock oneMoment{totals.directory()};
    const int count = totals.count();
    if (count < 2) return std::nullopt;
    // Rows count from 1: of 40, row 39 holds the beginning of each range and row 40 the end. The
    // same column means different things in the two, `rcheckdate` being the owner types in the
    // first and the time of the run in the second.
    const Record from = totals.read(count - 1);
    const Record to = totals.read(count);
    if (!isTrailerRow(to)) return std::nullopt;
    return RunTrailer{.ownerTypes = from[rcheckdate].left(3),
                      .stmtType = from[rinvnum].trimmed(),
                      .begOwner = from[rowner],
                      .endOwner = to[rowner],
                      .begUnit = from[runit],
                      .endUnit = to[runit],
                      .begDate = from[rprodmonth],
                      .endDate = to[rprodmonth],
                      .runDate = to[rinvnum].trimmed(),
                      .runTime = to[rcheckdate].trimmed()};
}

bool isTrailerRow(const Record& total)
{
    return total[revtotal::rcomp].isEmpty();
}

bool isOwnerTotalRow(const Record& total)
{
    return total[revtotal::rlname].startsWith(u"OWNER TOTALS");
}

// Rows in either table are enough. Trailer rows count too, so a run may be stored while
// `storedRunCompanies` finds no company.
bool hasStoredRun(DataSession& session)
{
    return session.table(revtotal::table).count() > 0 || session.table(revstub::table).count() > 0;
}

QStringList storedRunCompanies(DataSession& session)
{
    QStringList companies;
    const auto note = [&](const QString& comp) {
        if (!comp.isEmpty() && !companies.contains(comp)) companies << comp;
    };
    session.table(revtotal::table).scan([&](const Record& total) { note(total[revtotal::rcomp]); });
    session.table(revstub::table).scan([&](const Record& line) { note(line[revstub::scomp]); });
    return companies;
}

void clearStoredRun(DataSession& session)
{
    // Committed only once both tables are empty, since one left filled would still count as a
    // stored run.
    Transaction clearing{session};
    session.table(revtotal::table).zap();
    session.table(revstub::table).zap();
    clearing.commit();
}

}  // namespace talvo
