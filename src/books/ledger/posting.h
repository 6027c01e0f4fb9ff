// Rules that hold for every row of the ledger, whatever its document.
#pragma once

#include "catalogue/tran.h"
#include "data/condition.h"

namespace talvo {

class DataSession;

/// A posting's amount with its sign: credits count positive.
Decimal signedAmount(const Record& posting);
/// Whether the posting is a credit. A side that is neither debit nor credit is a damaged row, which the books must
/// not take for either: it throws `TableError`.
bool isCredit(const Record& posting);

/// `signedAmount` for a pass over the ledger, whose rows share one schema: the columns are looked up once.
class SignedAmounts {
public:
    explicit SignedAmounts(Schema ledger);

    Decimal of(const Record& posting) const;

private:
    Schema ledger_;
    const Field& cd_;
    const Field& amount_;
};

/// The rows that were not withdrawn.
Condition isLive();

/// Leaves out payroll's rows, of the ledger or the bank register, unless the settings have payroll post to the G/L.
Condition isInGeneralLedger(DataSession& session);

/// Takes the row out of every document, count and balance. It stays in the table.
void withdraw(Record& posting);

/// Empties the production date, product, volumes and price, which only revenue entries have.
void clearProduction(Record& posting);

/// "CK#0000001234 AP 10001". Listings read the source code by its position.
QString checkDescription(const QString& checkNumber, const QString& sourceCode, const QString& reference);

/// `amount` in `count` shares of equal cents; the last takes the remainder, and never has the opposite sign.
std::vector<Decimal> spreadEvenly(const Decimal& amount, int count);

}  // namespace talvo
