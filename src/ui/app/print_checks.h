// The three check runs: print, and then offer the update.
#pragma once

#include "ui/app/menu.h"

namespace talvo {

enum class CheckRun { AP, Revenue, Payroll };

/// The run's print form leaves `true` in `vRetVal` when checks were printed and need not be printed again.
void printChecks(CheckRun run);

namespace menu {
MenuEntry checks(const QString& prompt, CheckRun run);
}

}  // namespace talvo
