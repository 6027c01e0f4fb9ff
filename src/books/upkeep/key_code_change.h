// The key code change: gives an owner, vendor, employee, unit or account of one company a new number in every table
// that repeats it, all tables or none, while no one else has any of them open.
#pragma once

#include "data/table_access.h"

namespace talvo {

struct KeyCodeRequest {
    CodeKind kind;
    QString comp;
    QString oldNo;
    QString newNo;
};

/// The tables that a change of `kind` rewrites, as the catalogue marks them, and the converted registers that these
/// books have.
TableList keyCodeTables(DataSession& session, CodeKind kind);

/// Holds all of `keyCodeTables` exclusively, then renumbers in one transaction and says so. False, after the
/// messages, when any of them is open elsewhere: nothing has been changed then.
bool changeKeyCode(DataSession& session, const KeyCodeRequest& request);

}  // namespace talvo
