// The stamp that tells the rows of the last operating-statement update from older ones.
#pragma once

#include "data/condition.h"

#include <QDateTime>
#include <QString>

namespace talvo {

class DataSession;

/// "2459580-43200": the Julian day and the seconds since midnight. Snapshots of interests are stamped alike.
QString stampAt(const QDateTime& moment);

/// The rows whose `column` holds `stamp`, blanks around either not counting, as the owners' history's index
/// compares them.
Condition holdsStamp(const Column<QString>& column, const QString& stamp);

/// Empty when there is no update that could still be restored.
QString getCurrentOpStamp(DataSession& session);

}  // namespace talvo
