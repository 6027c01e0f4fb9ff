// What the program makes sure of before it lets the user at the books.
#pragma once

namespace talvo {

class DataSession;
struct Workplace;

/// Rebuilds every index when the ledger's is missing, as it is in books that were restored from an archive.
void checkOnStartUp(DataSession& session);

/// Warns when a key counter would hand out a key that is in use. Repairs nothing.
void primaryKeySanityCheck(DataSession& session);

/// As BAKDAT stores it.
enum class BackupTime { StartUp = 1, ShutDown = 2 };
bool isAutoBackupDue(DataSession& session, BackupTime time);

void warnOfBlanksInPath(Workplace& workplace);
void warnOfLowDiskSpace(Workplace& workplace);

}  // namespace talvo
