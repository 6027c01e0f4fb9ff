// The tables of the program directory are opened for a moment only, so that they stay free for other workstations.
#pragma once

#include "catalogue/table_def.h"

namespace talvo {

struct Workplace;

/// Creates the table when it is missing.
Table openProgramTable(const Workplace& workplace, const TableDef& definition);

}  // namespace talvo
