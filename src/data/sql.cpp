/*
 * Builds queries from pieces; joining appends b's arguments after a's, so they stay in step with
 * the marks in the joined text.
 */
#include "data/sql.h"

namespace talvo {

Sql Sql::name(const QString& identifier)
{
    Sql quoted{""};
    // Inner quotes are doubled: a"b becomes "a""b".
    quoted.text_ = '"' + QString(identifier).replace('"', "\"\"").toStdString() + '"';
    return quoted;
}

Sql Sql::typed(std::vector<Field> columns) const
{
    Sql copy = *this;
    std::ranges::move(columns, std::back_inserter(copy.typed_));
    return copy;
}

Sql operator+(Sql a, const Sql& b)
{
    a.text_ += ' ' + b.text_;
    a.arguments_.insert(a.arguments_.end(), b.arguments_.begin(), b.arguments_.end());
    a.typed_.insert(a.typed_.end(), b.typed_.begin(), b.typed_.end());
    return a;
}

}  // namespace talvo
