// Whom a check is made out to, as its face shows it.
#pragma once

#include <QString>

namespace talvo {

class DataSession;
class Record;

struct Payee {
    QString number;
    QString name;
    QString address1;
    QString address2;
    QString cityLine;

    bool operator==(const Payee&) const = default;
};

/// From an owner's or a vendor's row: its first or its second address, with the country when that lies abroad.
Payee payeeOf(DataSession& session, const Record& row, bool secondAddress);
/// With the first address, read as one at home.
Payee domesticPayeeOf(const Record& row);

}  // namespace talvo
