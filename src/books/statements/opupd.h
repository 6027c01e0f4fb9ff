// The statement update: posts the stored run to the ledger, A/R, the bank register and the owners' history.
//
// All postings are one transaction, made while no one else can reach the run, so a run is posted wholly or not at all
// and never twice, wherever the program is stopped. See "books/statements/update_backup.h" for taking it back.
#pragma once

#include "books/statements/stored_run.h"
#include "catalogue/accounts.h"

namespace talvo {

class Printers;

struct UpdateRequest {
    QDate trandate;
    QString glprepay = account::prepayment;
    QString gljiboff = account::expenseOffset;
    QString glcash;
    QString glrevoff = account::revenueOffset;
    bool prtout = false;  ///< With `prtgl`, the whole listing is printed. Otherwise it is shown.
    bool prtgl = false;   ///< Alone, the G/L summary is printed.
    bool mopbak = true;   ///< Makes the backup that the update can be restored from.
    /// The run's pages become the stored statement of this name, unless it is empty.
    QString storedName;
    /// The run that the user was shown. If it is given, no other is posted.
    std::optional<RunTrailer> shownRun;
};

/// Whether there is a run that the books are ready to take. Says what is in the way, and asks about unprinted checks.
bool confirmRunCanBeUpdated(DataSession& session);

/// True when the run was posted. False, after a message, when it was refused; a failure to post is thrown.
/// A run that an earlier update posted and did not finish is finished first, and not posted again.
bool opupd(DataSession& session, Printers& printers, const UpdateRequest& request);

/// Whether the run in the work tables was posted by an update that was cut off before its end.
bool isPostedRun(DataSession& session);
/// Does what such an update left undone, and says so: keeps the run as the last updated and archives it, makes its
/// pages the stored statement, and empties the work tables. Its pages are never lost on the way. False when the run
/// in the work tables was not posted.
bool finishPostedRun(DataSession& session);

}  // namespace talvo
