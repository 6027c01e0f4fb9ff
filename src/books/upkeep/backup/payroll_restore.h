// Undoes the last payroll update from the copies that it made before it posted.
#pragma once

namespace talvo {

class DataSession;

/// Asks first. The copies are used up, but only at the very end: a restore that was cut off can be run again.
/// False when nothing was restored.
bool payRest(DataSession& session);

}  // namespace talvo
