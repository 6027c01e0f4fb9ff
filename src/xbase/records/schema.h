// The columns of a table or cursor, in order. Immutable, and cheap to copy.
#pragma once

#include "xbase/records/column.h"

#include <memory>
#include <string>
#include <vector>

namespace talvo {

/// A column as one table or cursor really has it.
struct Field {
    Field(const AnyColumn& column);
    Field(const QString& name, FieldType type, int width = 0, int decimals = 0);

    std::string name;  ///< In lower case.
    FieldType type;
    int width;
    int decimals;
    int offset = 0;  ///< Of its bytes in a row, whose first byte is the deletion mark.
    int slot = -1;   ///< Where a record keeps a value that is not in the row's bytes: a memo, or a free column.

    QString qname() const { return QString::fromStdString(name); }
    bool isText() const { return type == FieldType::Character || type == FieldType::Memo; }
    bool isNumber() const;
    /// A cursor's column without a width.
    bool isFree() const { return width == 0; }
};

class Schema {
public:
    Schema();
    /// `source` is the file whose rows these are, for messages; empty for a cursor's own rows.
    Schema(std::vector<Field> fields, QString source = {});
    Schema(std::initializer_list<Field> fields) : Schema(std::vector<Field>(fields)) {}

    const std::vector<Field>& fields() const;
    int rowSize() const;
    int slotCount() const;
    const QString& source() const;

    /// Null when there is no such column. Names match without regard to case.
    const Field* find(const AnyColumn& column) const;
    const Field* find(const QString& name) const;
    /// Throws `Error` when there is no such column.
    const Field& at(const AnyColumn& column) const;
    const Field& at(const QString& name) const;

    /// With `more` at the end; a column that is there already is replaced where it stands.
    Schema with(const std::vector<Field>& more) const;

    /// The same columns, widths and order.
    bool operator==(const Schema& other) const;

private:
    struct Layout;
    std::shared_ptr<const Layout> layout_;
};

}  // namespace talvo
