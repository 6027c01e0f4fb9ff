// A condition made ready for one layout of rows: columns are looked up and values encoded once, and then each row is
// tested on its stored bytes.
#pragma once

#include "data/condition.h"

namespace talvo {
class Table;
}

namespace talvo {

class RowFilter {
public:
    /// Throws `Error` when the condition names a column that `schema` lacks.
    RowFilter(const Condition& condition, Schema schema);

    /// Throws `TableError` when a column that it tests holds bytes that are no value.
    bool matches(const Record& row) const { return passes(root_, {row.bytes().data(), row.recno(), &row}); }
    /// Only for a filter that does not `needsRecord`. `recno` is for messages.
    bool matches(const char* bytes, int recno) const { return passes(root_, {bytes, recno, nullptr}); }
    /// It reads a memo or a free column, or compares in a way that the bytes cannot answer.
    bool needsRecord() const { return needsRecord_; }

private:
    /// How a test reads its column.
    enum class Form { Bytes, Date, Integer, Digits, Value };

    struct Test {
        Condition::Node::Kind kind = Condition::Node::Kind::And;
        Comparison comparison = Comparison::Equal;
        Form form = Form::Value;
        const Field* field = nullptr;
        // The values, ascending, in the one of these that `form` uses.
        std::vector<std::string> texts;
        std::vector<qint64> wholes;
        std::vector<Decimal> numbers;
        std::vector<Value> values;
        std::vector<Test> operands;
    };

    struct Row {
        const char* bytes;
        int recno;
        const Record* record;
    };

    Test compile(const Condition::Node& node);
    static Form formFor(const Field& field, const Condition::Node& node);
    static void encode(Test& test, const Value& value);
    bool passes(const Test& test, const Row& row) const;
    bool cellPasses(const Test& test, const Row& row) const;
    bool otherCellPasses(const Test& test, const Row& row) const;

    Schema schema_;
    bool needsRecord_ = false;
    Test root_;
};

/// The bytes of a plain text column that equals `value` as the filter tests it; none when it tests otherwise.
std::optional<std::string> equalBytes(const Field& field, const Value& value);

/// Ascending record numbers that include every row meeting `condition`, from the map that a table keeps of a text
/// column that the condition holds equal to a value (see `Table::rowsHolding`); none when no such map answers, or
/// when it gives so many rows that a pass is quicker.
std::optional<std::vector<int>> rowsByColumnMap(const Table& table, const Condition& condition);

/// A date as the number YYYYMMDD, from a column's eight bytes or from a value; 0 for the empty date. None for bytes
/// that are neither blank nor a day of the calendar.
std::optional<qint64> dateNumber(const char* bytes);
qint64 dateNumber(QDate date);

}  // namespace talvo
