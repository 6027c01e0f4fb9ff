// The steps around a statement run: the checks of the division of interest before it, and the registers after it.
#pragma once

#include "books/masters/doi.h"

namespace talvo {

class DOI;

/// What a run or report is about to cover. An empty bound is open.
struct SanityFilter {
    QString comp;
    QString begOwn;
    QString endOwn;
    QString begUnit;
    QString endUnit;
    QDate begDate;
    QDate endDate;
    QString typReport;   ///< See `statementType`. Empty means both.
    QString ownerTypes;  ///< Of the letters W, R and O. Blank means all.
};

struct SanityResult {
    /// The lines of the failure page; none when all is well.
    QStringList page;
    bool wasDoubleUpdateFailure = false;
    int totOwners = 0;

    bool isOk() const { return page.empty(); }
};

/// The columns of a deck whose fractions add up to neither 0 nor 1, after `doi::comp` and `doi::lnumber`.
namespace badDeck {
inline constexpr Column<QString> type{"type", 3};  ///< "REV", "TAX" or "EXP".
inline constexpr Column<int> status{"status", 1};
inline constexpr Column<Decimal> percent{"percent", 12, 9};
}  // namespace badDeck

enum class ReleaseRegister { MinimumCheck, Suspense };

class b_JIB : public bo {
public:
    explicit b_JIB(DataSession& session);

    // ---- Before a run

    /// False has `sanity` write plain text, for the preliminary summary, in place of HTML.
    bool sanityIsForOpStatements = true;
    /// Looks for suspense without a date, missing owners and units, and periods that were updated already.
    SanityResult sanity(const SanityFilter& filter);
    /// The same without the periods, for the suspense reports.
    SanityResult sanityNonReleased(const SanityFilter& filter);

    /// The bad decks of the units in range that have postings in the period; see `badDeck`.
    Cursor getBadDecks(const SanityFilter& filter);
    /// Lists those units, if there are any, and asks whether to go on. None for No; otherwise the bad decks.
    std::optional<Cursor> checkDOIPercent(const SanityFilter& filter);

    JibValues calcJibValues(const ParamObject& params);
    /// Switches the statements of owners on suspense on or off, for good.
    void setPrintForSusp(bool print);
    /// The `interests` (as `calcJibValues` answers them) that meet `where` and have something in suspense, with
    /// `compname` and `name`.
    Cursor getReport_NonReleasedSummary(const Cursor& interests, const Condition& where);

    // ---- After its update

    /// Keeps the run's totals for the double-update warning.
    void saveRevTotal();
    /// Writes the register as a PDF into the data directory, unless nothing was released. Tells of a failure.
    void autoGen_ReleaseRegister(ReleaseRegister kind, const QString& comp, QDate date);
    Cursor getReport_MinChkReleaseRegister();
    Cursor getReport_SuspenseReleaseRegister();

    Child<DOI> oDOI{session()};
};

}  // namespace talvo
