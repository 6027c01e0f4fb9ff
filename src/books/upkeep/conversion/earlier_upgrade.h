// The layout of the earlier edition's books brought up to this system's before Expand: the columns that edition never
// had, with the values that blank would not give, the tables it lacked and the check layout items it was missing.
#pragma once

namespace talvo {

class DataSession;
class Directory;

/// Makes the earlier edition's life-to-date ledger, empty, where the books lack it: with the columns of their ledger
/// and those that its last layout added. A ledger of that name that is there is left as it is.
void createLifeToDateLedger(DataSession& session, const Directory& directory);

/// On converted books in `directory`, whose tables nobody else has open. It may ask whether the owners' state
/// withholding was Oklahoma non-resident tax.
void upgradeEarlierTables(DataSession& session, const Directory& directory);

}  // namespace talvo
