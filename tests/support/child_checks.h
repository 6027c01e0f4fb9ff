// A check that fails in a process forked from a test's is recorded in that process alone, and the test itself would
// pass. A child made by `forkChecked` sends each check that fails in it, the moment it fails, to a file its parent
// keeps; `waitChecked`, once the child has ended, records each of them in the parent as a failure of its own test, at
// the check's own file and line, fatal where it was fatal. What was recorded before the fork stays the parent's alone.
#pragma once

#include <sys/types.h>

namespace talvo {

/// The system's `fork`, whose child sends its failed checks to this process.
pid_t forkChecked();

/// The system's `waitpid`: where `child`, made by `forkChecked`, has ended, the checks that failed in it fail the
/// current test here.
pid_t waitChecked(pid_t child, int* status, int options = 0);

/// In a child made by `forkChecked`, whether a check has failed in it since its fork, whatever its parent's test had
/// met before; elsewhere, whether the current test has failed.
bool failedSinceFork();

}  // namespace talvo
