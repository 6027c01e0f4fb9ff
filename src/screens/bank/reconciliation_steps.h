// The windows that steps 2 to 4 of a reconciliation open. Each returns when it is closed.
#pragma once

#include "books/bank/bank.h"

namespace talvo {

void addChargesAndInterest(const StatementPeriod& period);
void clearWithdrawals(const StatementPeriod& period, const Decimal& endBalance);
void clearDeposits(const StatementPeriod& period, const Decimal& endBalance);

}  // namespace talvo
