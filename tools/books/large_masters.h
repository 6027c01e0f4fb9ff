// The master files of the large books, and what the making of their postings needs to know of them.
#pragma once

#include "tools/books/make_books.h"
#include "tools/books/master_files.h"

namespace talvo::large {

struct Interest {
    int well;  ///< Its place in `Masters::wells`.
    Decimal revenue;
    Decimal expense;
};

struct Owner {
    QString number;
    bool nets = true;  ///< Bills are paid out of revenue, and not by check.
    std::vector<Interest> interests = {};
};

struct Well {
    QString number;
    Decimal companyRevenue;
    Decimal companyExpense;
    Decimal workingRevenue;
};

struct Masters {
    std::vector<Well> wells;
    std::vector<Owner> owners;  ///< In the order of their numbers, so the operator is last.
    QStringList vendors;
    QStringList employees;
};

/// Throws `Error` for sizes that leave a unit without enough owners.
void checkSizes(const LargeSizes& sizes);

Masters addMasters(const Directory& directory, const LargeSizes& sizes);

}  // namespace talvo::large
