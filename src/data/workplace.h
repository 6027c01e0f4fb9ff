// Where and for whom the books are being kept: all that accounting code may know of the running program.
#pragma once

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/progress.h"

namespace talvo {

struct Workplace {
    Dialogs& dialogs;
    Progress& progress;
    Clock& clock;
    QString cDataDirectory;
    QString cProgramDirectory;
    QDate today;    ///< The working date, which the user may set apart from the clock's.
    QString cUser;  ///< The workstation's name.
    int u_id = 0;   ///< The workstation's number, which marks its postings.
};

}  // namespace talvo
