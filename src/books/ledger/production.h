// The arithmetic and the wording of the lines that record a sale of oil or gas, and the taxes on it.
#pragma once

#include "base/decimal.h"

#include <QDate>

namespace talvo {

class Record;

/// A volume at a price, a BTU factor or a tax rate: unsigned, to the cent.
Decimal extend(const Decimal& quantity, const Decimal& rate);

/// A line's amount, and the description that says how it came about.
struct Extension {
    Decimal amount;
    QString desc;
};

struct Sale {
    QDate proddt;
    QString prod;
    Decimal volume;
    Decimal price;
    /// Given when gas is sold by its heat.
    std::optional<Decimal> mmbtu;
};

/// "03/2021 1034.50 MMBTU @ 2.8000"
Extension extendSale(const Sale& sale);
/// "01/21 100.00MCF @2.5000000". The description names the volume of one of the `units`.
Extension extendSharedSale(const Sale& sale, int units);

namespace taxBase {
inline const QString gross = "G";
inline const QString volume = "V";
inline const QString mmbtu = "M";
}  // namespace taxBase

/// "03/2021 2896.60 Gross X 0.0700"
Extension extendTax(const Record& revenue, const QString& base, const Decimal& rate);

}  // namespace talvo
