// The cursors of the reports that list postings. Each `where` is over the ledger's columns.
#pragma once

#include "data/session.h"

namespace talvo {

/// Whose bank details a check listing shows.
enum class PayeeFile { Owners, Vendors, Employees };

/// The checks drawn on cash accounts, by company, account and number, with the payee's `name`. The rows of
/// `bankDetails` carry that file's account type, account number, `abarounum` and `directdep`.
Cursor getReport_CheckListing(DataSession& session, const Condition& where, PayeeFile bankDetails);

/// The postings charged to units, debits negative. Warns of those that no statement can use.
Cursor getReport_TranByUnit(DataSession& session, const Condition& where);

enum class MasterUnitReport { Development = 1, Maintenance, Operating, Revenue, Admin };

struct MasterUnitParams {
    QString comp;
    QDate endDate;            ///< Of the life-to-date totals.
    QString owner;            ///< Whose share of the revenue is shown.
    std::vector<int> groups;  ///< The chosen account groups, 71 to 76.
};

/// Credits negative.
Cursor getReport_TranByMasterUnit(DataSession& session, const Condition& where, const MasterUnitParams& params,
                                  MasterUnitReport report);

}  // namespace talvo
