// A copy of every posting that the last statement run used, as it was then.
#pragma once

#include "catalogue/tran.h"

namespace talvo::jibrec {

using namespace tran;

extern const TableDef table;

}  // namespace talvo::jibrec
