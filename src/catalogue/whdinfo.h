// Stub lines held back while an owner's check is below the minimum. `swhold` turns to "N" on release.
#pragma once

#include "catalogue/revstub.h"

namespace talvo::whdinfo {

using revstub::scomp, revstub::sowner, revstub::sunit;
inline constexpr Column<QDate> strandate{"strandate"};
using revstub::sproddate;
inline constexpr Column<QString> sgldesc{"sgldesc", 18};
using revstub::svolume, revstub::sprice, revstub::sbtu, revstub::samount, revstub::spercent, revstub::sosamount,
    revstub::sclass, revstub::stype, revstub::snetout, revstub::swhold;
inline constexpr Column<QDate> swhddate{"swhddate"};  ///< When the line was held, and later when it was released.

extern const TableDef table;

namespace tag {
inline const QString whdinfo = "whdinfo";
}  // namespace tag

}  // namespace talvo::whdinfo
