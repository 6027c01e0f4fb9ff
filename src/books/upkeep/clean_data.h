// Clean Data: empties one company of its postings and history and leaves its master files, with its interests'
// snapshots taken afresh.
#pragma once

#include <QString>

namespace talvo {

class DataSession;

/// Holds every table that it changes exclusively, and does nothing, after the message, when one is open elsewhere.
/// The stored statement run is emptied only when it is this company's or there is none, so that another company's
/// printed checks still reach the ledger. True when the company was cleaned.
bool cleanData(DataSession& session, const QString& comp);

}  // namespace talvo
