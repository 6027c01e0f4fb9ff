// A query: SQLite's SELECT over the session's tables, with something given for each "?".
//
//     Sql{"select glnum, sum(gltranamt) as total from tran where ? and comp = ? group by glnum", filter, company}
//
// A value is bound, a `Condition` or another `Sql` is put in with its own values, and a `Cursor` (which must outlive
// the query) stands as a table. The text is always a literal, so nothing typed can become part of it.
//
// Every table also has the columns `_recno` and `_deleted`. Texts compare as codes. Dates are "YYYY-MM-DD" and the
// empty date is ''; logicals are 0 and 1. Amounts may be compared, negated and summed, and `sum` is exact; multiply
// and round in C++. Rows come in record order where ORDER BY leaves it open.
//
// Between two computed texts, or one and a value, trailing blanks count unless "collate codes" follows.
//
// A JOIN takes its tables in the order written, so begin with the one that narrows most. Equal columns are found by
// a tag or else by hashing; a join whose only link is an OR or a range of untagged columns compares every pair.
//
// A result column that is a table's column keeps its type and width. A computed one is free (see `Column`), and is
// text or a number unless `typed` says otherwise. The texts and numbers of a UNION are free too.
#pragma once

#include "data/condition.h"
#include "data/cursor.h"

#include <variant>

namespace talvo {

class Sql {
public:
    using Argument = std::variant<Value, Condition, const Cursor*, std::shared_ptr<const Sql>>;

    template <size_t size, class... Arguments>
    Sql(const char (&text)[size], const Arguments&... arguments) : text_(text), arguments_{argument(arguments)...}
    {
    }

    /// The quoted name of a column or table that is chosen at run time.
    static Sql name(const QString& identifier);
    static Sql name(const AnyColumn& column) { return name(column.qname()); }

    /// Gives these result columns their type: needed for a computed date or logical.
    Sql typed(std::vector<Field> columns) const;

    /// Joined by a blank.
    friend Sql operator+(Sql a, const Sql& b);

    const std::string& text() const { return text_; }
    const std::vector<Argument>& arguments() const { return arguments_; }
    const std::vector<Field>& typedColumns() const { return typed_; }

private:
    static Argument argument(const Value& value) { return value; }
    template <size_t size>
    static Argument argument(const char (&text)[size])
    {
        return Value(text);
    }
    static Argument argument(const Condition& condition) { return condition; }
    static Argument argument(const Cursor& cursor) { return &cursor; }
    static Argument argument(const Sql& sql) { return std::make_shared<const Sql>(sql); }

    std::string text_;
    std::vector<Argument> arguments_;
    std::vector<Field> typed_;
};

}  // namespace talvo
