// The page that opens a run's output and records what was asked for. The mailer finds it by its two titles.
#pragma once

#include "books/statements/prt.h"
#include "books/statements/run_parameters.h"

#include <QDateTime>

namespace talvo {

/// With the statement options of `opsetup`.
void prtCond(Prt& oprt, const RunParameters& run, const QString& opsetup, const QDateTime& now);
void prtCond_SUSReports(Prt& oprt, const RunParameters& run);

}  // namespace talvo
