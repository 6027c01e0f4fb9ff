// The stamp that tells the rows of the last operating-statement update from older ones.
#pragma once

#include <QString>

namespace talvo {

class DataSession;

/// Empty when there is no update that could still be restored.
QString getCurrentOpStamp(DataSession& session);

}  // namespace talvo
