// A condition made ready for one layout of rows: columns are looked up and values encoded once, and then each row is
// tested on its stored bytes.
#pragma once

#include "data/condition.h"

namespace talvo {

class RowFilter {
public:
    /// Throws `Error` when the condition names a column that `schema` lacks.
    RowFilter(const Condition& condition, Schema schema);

    bool matches(const Record& row) const { return passes(root_, row.bytes().data(), &row); }
    /// Only for a filter that does not `needsRecord`.
    bool matches(const char* bytes) const { return passes(root_, bytes, nullptr); }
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

    Test compile(const Condition::Node& node);
    static Form formFor(const Field& field, const Condition::Node& node);
    static void encode(Test& test, const Value& value);
    static bool passes(const Test& test, const char* bytes, const Record* row);
    static bool cellPasses(const Test& test, const char* bytes, const Record* row);

    Schema schema_;
    bool needsRecord_ = false;
    Test root_;
};

/// A date as the number YYYYMMDD, from a column's eight bytes or from a value; 0 for the empty date.
qint64 dateNumber(const char* bytes);
qint64 dateNumber(QDate date);

/// Reads a logical column's byte.
inline bool isTrue(char byte)
{
    return byte == 'T' || byte == 't' || byte == 'Y' || byte == 'y';
}

}  // namespace talvo
