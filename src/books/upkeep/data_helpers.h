// Repairs of converted books, each run by hand after a backup.
#pragma once

#include <QDate>

namespace talvo {

class DataSession;
class Dialogs;

/// Reminds the user of the backup and asks whether one was made. True on Yes.
bool helperAsk(Dialogs& dialogs);

/// Gives the owners' history rows of the update of `updDate` the update type `erb` ("R", "E" or "B"), holding the
/// history exclusively, and says how many rows it changed.
void fix6242(DataSession& session, const QDate& updDate, const QString& erb);

}  // namespace talvo
