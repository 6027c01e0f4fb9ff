// The text reports of the bank register. Both print through the line printer, whose text the form then puts out.
#pragma once

#include "books/bank/bank.h"

namespace talvo {

class OldPrint;

/// The live rows of the period's account and dates, by check number and date.
Cursor registerOf(DataSession& session, const StatementPeriod& period);

/// What is outstanding, and the proofs that statement and checkbook agree.
void prt_Rpt(OldPrint& oprint, const StatementPeriod& period, const Decimal& endBalance, const Decimal& bookBalance);

/// What the listing's heading says its rows were chosen by.
struct ListingConditions {
    QDate begDate;
    QDate endDate;
    QString sourceType;
    QString source;
    QString cd;
    QString checkType;
};

/// Lists those of `rows` that lie within the dates, with totals and a summary page for each cash account.
void chk_Rept(OldPrint& oprint, const Cursor& rows, const ListingConditions& conditions);

}  // namespace talvo
