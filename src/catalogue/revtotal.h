// The totals of the last statement run: a row per owner and unit, a row per owner, then two trailer rows with a blank
// company that record the run's choices. Dates are text. Revenue is positive; taxes, expenses and withholding negative.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::revtotal {

inline constexpr Column<QString> rcomp{"rcomp", 2};
inline constexpr Column<QString> rowner{"rowner", 5};
inline constexpr Column<QString> runit{"runit", 8};     ///< On an owner's row, "Y" when negatives are subtracted.
inline constexpr Column<QString> rlname{"rlname", 25};  ///< The unit's first posting date, or "OWNER TOTALS".
inline constexpr Column<QString> rprodmonth{"rprodmonth", 10};
inline constexpr Column<QString> rcheckdate{"rcheckdate", 10};
inline constexpr Column<QString> rinvnum{"rinvnum", 11};  ///< The JIB invoice.
inline constexpr Column<QString> rnegrev{"rnegrev", 11};  ///< The invoice for negative revenue.
inline constexpr Column<Decimal> rostotrev{"rostotrev", 15, 2};
inline constexpr Column<Decimal> rostottax{"rostottax", 15, 2};
inline constexpr Series<Decimal, 71, 75> rostot{"rostot#", 15, 2};  ///< By expense group.
inline constexpr Column<Decimal> rostotexp{"rostotexp", 15, 2};
inline constexpr Column<Decimal> rnetrelamt{"rnetrelamt", 15, 2};  ///< Released from suspense.
inline constexpr Column<Decimal> rtaxrelamt{"rtaxrelamt", 15, 2};
inline constexpr Column<Decimal> rnettosus{"rnettosus", 15, 2};  ///< Put to suspense.
inline constexpr Column<Decimal> rtaxtosus{"rtaxtosus", 15, 2};
inline constexpr Column<Decimal> rpreused{"rpreused", 15, 2};  ///< Prepayment applied.
inline constexpr Column<Decimal> rpayfund{"rpayfund", 15, 2};  ///< Net revenue that can pay invoices.
inline constexpr Column<Decimal> rcheckamt{"rcheckamt", 15, 2};
inline constexpr Column<Decimal> rbwhdamt{"rbwhdamt", 15, 2};    ///< Federal backup withholding.
inline constexpr Column<Decimal> rtwhdamt{"rtwhdamt", 15, 2};    ///< State withholding.
inline constexpr Column<Decimal> rnonrtaxg{"rnonrtaxg", 10, 2};  ///< Oklahoma non-resident.
inline constexpr Column<Decimal> rnonrtaxn{"rnonrtaxn", 10, 2};  ///< New Mexico non-resident.
inline constexpr Column<Decimal> rpasthtax{"rpasthtax", 10, 2};  ///< Oklahoma pass-through entity.
inline constexpr Column<Decimal> rbalfwd{"rbalfwd", 15, 2};      ///< The prior A/R balance netted; positive when owed.
inline constexpr Column<QString> nettedout{"nettedout", 1};      ///< See `netting`.
inline constexpr Column<Decimal> ramttowhd{"ramttowhd", 15, 2};  ///< Held under the minimum check.
inline constexpr Column<Decimal> ramtrelwhd{"ramtrelwhd", 15, 2};  ///< Released from that hold.
inline constexpr Column<QString> rwhold{"rwhold", 1};              ///< "Y": the owner's check is held.
inline constexpr Column<QString> hasupdated{"hasupdated", 1};
inline constexpr Column<QString> chkprinted{"chkprinted", 1};
inline constexpr Column<QString> dirdep{"dirdep", 1};
inline constexpr Column<QString> rchecknum{"rchecknum", 10};

extern const TableDef table;

}  // namespace talvo::revtotal
