#include "books/ledger/op_stamp.h"

#include "catalogue/tran.h"
#include "data/session.h"

namespace talvo {

QString stampAt(const QDateTime& moment)
{
    const int seconds = (moment.time().msecsSinceStartOfDay() + 500) / 1000;
    return QString("%1-%2").arg(moment.date().toJulianDay()).arg(seconds);
}

QString getCurrentOpStamp(DataSession& session)
{
    // The postings of the last update, which all carry its stamp.
    const QString file = "_JIBTRAN.DBF";
    if (!session.dataDirectory().exists(file)) return {};
    const std::optional<Record> posting = session.table(file).first();
    return posting ? (*posting)[tran::upd_stamp] : QString();
}

}  // namespace talvo
