// Restore Operating Statement Backup.
#include "books/statements/update_backup.h"
#include "screens/jib/run_summary.h"
#include "ui/app/secure_manager.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Shows which run the backup holds and asks whether to restore it; the result of run() is the
// answer.
class jib_askto_restore : public frm_dialog {
public:
    explicit jib_askto_restore(const RunTrailer& run)
        : frm_dialog({.caption = "Restore Operating Statement Backup?", .area = Area::JIB})
    {
        RunSummary(body(), RunSummary::wereRun).show(run);
        addWarning(body()).heading("Do you want to RESTORE this Backup?");
    }
};

// The password comes first, so a refusal ends the command before the backup is touched. The dialog
// is passed as a function, since only restoreUpdateBackup can supply the run to show.
const NamedCommand restore{"opupd_copydata", [] {
                               if (!oSecureManager().checkPasswordFor(Area::JIB)) return;
                               restoreUpdateBackup(oApp().session(),
                                                   [](const RunTrailer& run) { return jib_askto_restore(run).run(); });
                           }};

}  // namespace
}  // namespace talvo
