// The statement run that waits in the work tables for its checks and its update.
#pragma once

#include "catalogue/revtotal.h"
#include "catalogue/table_def.h"
#include "xbase/tables/table.h"

#include <QStringList>

namespace talvo {

class DataSession;

/// The run's filter and the moment it was made, from the last two rows of its totals. All of it is text.
struct RunTrailer {
    QString ownerTypes;  ///< Letters: "WRO".
    QString stmtType;    ///< See `statementType`.
    QString begOwner;
    QString endOwner;
    QString begUnit;
    QString endUnit;
    QString begDate;
    QString endDate;
    QString runDate;
    QString runTime;

    /// "W/R/O "
    QString ownerTypesText() const;
    /// "Both Exp & Rev"
    QString stmtTypeText() const;
    /// The four lines in which a listing repeats the filter, with `typeLabel` before the statement type.
    QStringList filterLines(const QString& typeLabel) const;

    bool operator==(const RunTrailer&) const = default;
};

/// Of `REVTOTAL` or a copy of it. None when it does not end in trailer rows.
std::optional<RunTrailer> readTrailer(const Table& totals);

/// The copy of the totals of the run that was last updated, which its owners' labels are read from. It is no table
/// of the catalogue, so only books that have had an update have it.
inline const TableDef lastUpdateTotals{.name = "DUWARN", .schema = [] { return revtotal::table.schema(); }};
inline const QString lastUpdateTable = lastUpdateTotals.name;

bool isTrailerRow(const Record& total);
bool isOwnerTotalRow(const Record& total);

bool hasStoredRun(DataSession& session);
/// The companies whose owners the stored run holds, in no order; none when no run is stored.
QStringList storedRunCompanies(DataSession& session);
/// Empties the totals and the stub lines together.
void clearStoredRun(DataSession& session);

}  // namespace talvo
