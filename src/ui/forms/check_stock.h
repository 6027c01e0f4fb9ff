// The stock that checks and forms are printed on, laser or dot matrix, and the word of warning that goes with it.
#pragma once

#include "books/checks/check_layout.h"

namespace talvo {

class Dialogs;
class Panel;
class opt;

/// That the dot matrix stock may not print well: for the "?" beside a choice of stock.
void warnOfDotMatrix(Dialogs& dialogs);

/// "Check Stock", laser or dot matrix checks side by side, with its "?" beside it.
opt& addCheckStock(Panel& panel);

/// What a laser-first choice of stock chose.
CheckStock checkStock(const opt& stock);

}  // namespace talvo
