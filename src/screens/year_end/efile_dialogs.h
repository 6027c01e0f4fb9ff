// The small dialogs that the e-file screens share: naming a batch file and asking for the service's credentials.
#pragma once

#include "base/dialogs.h"
#include "books/efile/state_returns.h"
#include "books/efile/wage_filer.h"

#include <optional>

namespace talvo {

QString dataFolder();
EFileSettings eFileSettings();

/// Moves `path` to a name in the data folder that the user types, with the extension of `type` ("1099", "W2", "A10",
/// "AW2", or "1099ex" and "w2ex" for a spreadsheet); the new path, or none when cancelled.
std::optional<QString> askFileName(Dialogs& dialogs, const QString& path, const QString& type);
/// The user ID and password, trimmed; none when cancelled or when the user ID cannot be one.
std::optional<std::pair<QString, QString>> askCredentials(Dialogs& dialogs);
/// The Kansas or Idaho return that goes into a batch of `state` ("KS", "ID"), as the user enters it: empty for another
/// state, and none when the user cancels it, who is then told that nothing will be sent.
std::optional<StateData> askStateReturn(Dialogs& dialogs, const QString& state);

}  // namespace talvo
