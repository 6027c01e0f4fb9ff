// Prints one check written on the spot, with void forms for lines that do not fit its stub. The form that calls it
// has chosen the number and posts the document itself; nothing is recorded here.
#pragma once

#include "books/checks/check_composer.h"

#include <QDate>

namespace talvo {

struct QuickCheckPrint {
    struct Line {
        QString account;
        QString description;
        QString unit;
        Decimal amount;  ///< Before withholding.
        Decimal backupWithholding;
        Decimal stateWithholding;

        bool operator==(const Line&) const = default;
    };

    CheckStock stock = CheckStock::Laser;
    QString company;
    QString payeeType;  ///< A `source`, or blank for a payee who is not on file.
    Payee payee;        ///< The number of a payee on file, or else the name and address.
    QDate date;
    Decimal amount;  ///< After withholding.
    QString memo;
    QString number;
    std::vector<Line> lines;

    bool operator==(const QuickCheckPrint&) const = default;
};

enum class QuickCheckResult { Printed, Declined, NoPrinter };

/// The G/L quick check. For a batch, pass the same line printer each time: once it has a printer, the notice, the
/// printer dialog and the alignment checks are left out.
QuickCheckResult quickchk(OldPrint& oprint, const QuickCheckPrint& check);

/// Prints the checks in their order, and takes each out of `batch` once it is printed. One that is declined stays for
/// the next run; without a printer the run ends. True when none is left.
bool printQuickChecks(OldPrint& oprint, CheckStock stock, std::vector<QuickCheckPrint>& batch);

/// The A/P quick check: to a vendor, on the stock of the A/P computer checks, with each line's withholding.
QuickCheckResult apquickchk(OldPrint& oprint, const QuickCheckPrint& check);

}  // namespace talvo
