// What the program asks of the computer that it runs on.
#pragma once

#include <QString>

namespace talvo {

/// The workstation's name, at most 30 characters; "ERROR" when it has none.
QString getComputer();

/// The folder for temporary files, ending in "/".
QString getTempDir();
/// "Z" and eight capitals or digits, never the same twice while the program runs.
QString getTempFileName();

}  // namespace talvo
