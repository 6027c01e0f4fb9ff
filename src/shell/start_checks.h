// What the program makes sure of before it lets the user at the books.
#pragma once

namespace talvo {

class DataSession;
struct Workplace;

/// Warns when a key counter would hand out a key that is in use. Repairs nothing.
void primaryKeySanityCheck(DataSession& session);

/// As BAKDAT stores it.
enum class BackupTime { StartUp = 1, ShutDown = 2 };
bool isAutoBackupDue(DataSession& session, BackupTime time);

void warnOfBlanksInPath(Workplace& workplace);
void warnOfLowDiskSpace(Workplace& workplace);
/// Tells what the client of every workstation must be set to, where the books lie on a network file system.
void warnOfNetworkShare(Workplace& workplace);

}  // namespace talvo
