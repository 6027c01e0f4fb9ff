// The figures that units and unit charts cache, worked out afresh once the books of the earlier edition are converted.
#pragma once

#include <QString>

namespace talvo {

class DataSession;

/// Runs on converted books after Expand, so that the units and unit charts have this version's layout and the
/// balance-forward rows have withdrawn what they stand for. The units' company and working-interest shares come from
/// the division of interest again. Their cached production and the unit charts' balances start again from zero;
/// the life to date is then what the converted postings add up to, less those of the earlier edition's current ledger,
/// and the carried-over columns keep only the part of the earlier edition's figure that those postings do not hold.
void settleConvertedFigures(DataSession& books);
/// The same on the books in `folder`, for a session that keeps others.
void settleConvertedFigures(const DataSession& session, const QString& folder);

}  // namespace talvo
