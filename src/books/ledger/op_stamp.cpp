#include "books/ledger/op_stamp.h"

#include "catalogue/tran.h"
#include "data/session.h"

namespace talvo {

QString stampAt(const QDateTime& moment)
{
    const int seconds = (moment.time().msecsSinceStartOfDay() + 500) / 1000;
    return QString("%1-%2").arg(moment.date().toJulianDay()).arg(seconds);
}

Condition holdsStamp(const Column<QString>& column, const QString& stamp)
{
    // Trailing blanks never count in a comparison, so each number of leading blanks that the column has room for.
    const QString bare = stamp.trimmed();
    std::vector<QString> held;
    for (QString text = bare; held.empty() || text.size() <= column.width; text.prepend(' ')) held.push_back(text);
    return oneOf(column, held);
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
