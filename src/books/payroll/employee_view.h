// The employee view: each employee with his row of totals, and the mark of his deletion as `fdeleted`.
#pragma once

#include "data/session.h"

namespace talvo {

/// With the stored totals, or with `totals` just rebuilt. An employee without a row of totals is not in it.
Cursor employeeView(DataSession& session, const Cursor* totals, const Condition& where);

}  // namespace talvo
