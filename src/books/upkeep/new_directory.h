// Fills another folder from the session's data directory.
#pragma once

#include <QString>

#include <functional>

namespace talvo {

class DataSession;

/// Takes a line for each step.
using StatusLine = std::function<void(const QString&)>;

// Both are false, after a message, when the folder is the data directory itself or a table is in use.
/// Books for a new company: the master files and the settings as they are, and every other table empty.
bool copyMasterFiles(DataSession& session, const QString& folder, const StatusLine& say);
/// Every file that lies directly in the data directory.
bool copyAllFiles(DataSession& session, const QString& folder, const StatusLine& say);

}  // namespace talvo
