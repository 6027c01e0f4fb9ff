// Land records: the terms, rentals, interests and acreage of each lease.
#pragma once

#include "data/bo.h"

namespace talvo {

/// Which leases a listing shows. An empty date lies before every other, as a bound and in a lease.
struct LandListingDates {
    QDate dBegRent;
    QDate dEndRent;
    QDate dBegExp;
    QDate dEndExp;
};

class b_Land : public bo {
public:
    explicit b_Land(DataSession& session);

    /// Those of the maintenance form's `rows` whose rental and expiration fall in `dates`, with their company's name.
    Cursor getReport_FileMaint(const Cursor& rows, const LandListingDates& dates);
};

}  // namespace talvo
