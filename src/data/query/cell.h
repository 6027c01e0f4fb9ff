// How values cross into SQLite and back.
#pragma once

#include "xbase/records/record.h"

#include <unordered_map>

struct sqlite3_context;
struct sqlite3_value;

namespace talvo {

/// A value as SQLite has it. Dates are texts and logicals are whole numbers.
struct Cell {
    enum class Type { Null, Whole, Real, Text };

    Type type = Type::Null;
    qint64 whole = 0;
    double real = 0;
    std::string_view text;  ///< UTF-8.

    static Cell of(sqlite3_value* value);
    void giveTo(sqlite3_context* result) const;
    /// The same for cells that SQLite finds equal.
    size_t hash() const;
};

/// Makes cells and reads them, for one query. The text of a cell lasts until the next one is made.
///
/// A number crosses as the double nearest to it, which gives back 15 digits exactly. The rare number with more is
/// remembered here under its double.
class Carrier {
public:
    Cell cellOf(const Value& value);
    Cell cellOf(const Decimal& number);
    /// For a column whose value lies in the `bytes` of its row; none for one that has to be read from a `Record`.
    std::optional<Cell> cellOf(const Field& field, const char* bytes);

    Value valueOf(const Cell& cell) const;
    Decimal numberOf(const Cell& cell) const;

private:
    Cell textCell(const QString& text);
    Cell dateCell(qint64 number);

    QByteArray text_;
    std::array<char, 10> date_{};
    std::unordered_map<double, Decimal> longNumbers_;
};

bool isAscii(std::string_view text);

/// `compareCodes` for UTF-8.
int compareUtf8Codes(std::string_view a, std::string_view b);

/// The type under which SQLite is told of a column. It reports it again for a result, which so keeps its width.
std::string declaredType(const Field& field);
std::optional<Field> fieldDeclaredAs(const QString& name, const char* type);

}  // namespace talvo
