// Each company's details as a transmitter of e-filed forms.
#pragma once

#include "catalogue/glmhed.h"

namespace talvo::transmit {

using glmhed::compnum, glmhed::compid, glmhed::compidtype;
// Declared here, while the names brought in by `using` are the column objects of glmhed
// themselves, so a change of name or width there reaches the code that uses them through this
// namespace as well.
inline constexpr Column<QString> tranname{"tranname", 25};
inline constexpr Column<QString> trantitle{"trantitle", 22};
inline constexpr Column<QString> ctrlcode{"ctrlcode", 5};
inline constexpr Column<QString> trancontct{"trancontct", 25};
using glmhed::compph;
inline constexpr Column<QString> compext{"compext", 4};
using glmhed::email;
inline constexpr Column<QString> compname{"compname", 25};
using glmhed::compadd1, glmhed::compcity, glmhed::compstate, glmhed::compzip;

extern const TableDef table;

namespace tag {
inline const QString transmit = "transmit";
}  // namespace tag

}  // namespace talvo::transmit
