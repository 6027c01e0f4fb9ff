// What a run of the statement engine is asked for.
#pragma once

#include "base/decimal.h"
#include "catalogue/codes.h"

#include <QDate>

namespace talvo {

enum class ReportType {
    Statements,        ///< The month's run, which can be paid and posted.
    HeldSuspense,      ///< The posted revenue of interests on suspense, from the day that it began.
    ReleasedSuspense,  ///< The posted revenue between an interest's two suspense dates.
};

struct RunParameters {
    QString mcompnum;
    QString mpdf = "P";  ///< Print, Display or File; only shown on the filter page.
    QString mwro;        ///< The letters of the owner types; blank for all.
    QString begown;      ///< An empty bound is open.
    QString endown;
    QString begunit;
    QString endunit;
    QString begcat = "71";
    QString endcat = "75";
    QDate begdate;
    QDate enddate;
    bool donetout = false;  ///< Net expenses and prior balances out of revenue.
    bool listbal = true;    ///< Print prior balances.
    bool subtneg = false;   ///< Subtract negative sales from the check.
    QString prodmonth;      ///< "03/2021"
    QString opmonth;
    QString stmdate;
    QString typreport = statementType::both;
    bool perpage = false;  ///< Every unit starts a page.
    bool relowhd = false;  ///< `minchkamt` replaces each owner's own minimum.
    Decimal minchkamt;
    bool mcheckdoistatus = false;  ///< Only shown on the filter page.

    bool hasRevenue() const { return typreport != statementType::expenses; }
    bool hasExpenses() const { return typreport != statementType::revenue; }
};

}  // namespace talvo
