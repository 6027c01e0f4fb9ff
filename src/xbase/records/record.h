// One row of a table or cursor, as a value: a copy that later changes to the table do not touch.
//
// A record holds exactly what its table would store. Text is cut to its column and read without trailing blanks.
// Blank bytes read as zero, the empty date or false; any other bytes that are no value of their column throw
// `TableError` with `TableFault::Damaged`, naming the file, the row and the column.
// A number is rounded half away from zero to its column's decimals; one that is too wide sheds decimals down to two,
// and throws `TableError` if it still does not fit.
#pragma once

#include "xbase/records/schema.h"

#include <QByteArray>
#include <QList>

namespace talvo {

class Record {
public:
    /// No columns at all.
    Record() : Record(Schema()) {}
    /// A blank row that is in no table yet.
    explicit Record(Schema schema);

    template <class T>
    T operator[](const Column<T>& column) const
    {
        const Field& field = schema_.at(column);
        if constexpr (std::is_same_v<T, QString>)
            return text(field);
        else if constexpr (std::is_same_v<T, Decimal>)
            return number(field);
        else if constexpr (std::is_same_v<T, bool>)
            return logical(field);
        else if constexpr (std::is_same_v<T, QDate>)
            return date(field);
        else if constexpr (std::is_same_v<T, QDateTime>)
            return value(field).dateTime();
        else
            return static_cast<T>(integer(field));
    }

    template <class T>
    Record& set(const Column<T>& column, const std::type_identity_t<T>& value)
    {
        return setValue(schema_.at(column), value);
    }
    Record& add(const Column<Decimal>& column, const Decimal& amount) { return set(column, (*this)[column] + amount); }

    // For code that learns its columns at run time. A `Field` must be one of this record's schema.
    Value value(const Field& field) const;
    Value value(const AnyColumn& column) const { return value(schema_.at(column)); }
    Value value(const QString& name) const { return value(schema_.at(name)); }
    Record& setValue(const Field& field, const Value& value);
    Record& setValue(const AnyColumn& column, const Value& value) { return setValue(schema_.at(column), value); }
    Record& setValue(const QString& name, const Value& value) { return setValue(schema_.at(name), value); }

    QString text(const Field& field) const;
    Decimal number(const Field& field) const;
    int integer(const Field& field) const;
    bool logical(const Field& field) const;
    QDate date(const Field& field) const;

    const Schema& schema() const { return schema_; }
    bool has(const AnyColumn& column) const { return schema_.find(column) != nullptr; }
    /// Takes the values of the columns that both records have, by name. The record number and the mark stay.
    Record& assign(const Record& source);

    /// Its place in its table, from 1; 0 when it is in none.
    int recno() const { return recno_; }
    bool isDeleted() const { return bytes_[0] == '*'; }
    Record& setDeleted(bool deleted);

    /// The row as it was read from or last written to its table.
    Record original() const;
    bool isChanged() const;
    bool isChanged(const Field& field) const;

    // For the table engine.
    std::string_view bytes() const { return {bytes_.constData(), static_cast<size_t>(bytes_.size())}; }
    std::string_view bytes(const Field& field) const { return bytes().substr(field.offset, field.width); }
    /// Makes this row `recno`, unchanged, with these bytes. Reuses its memory, so a scan allocates nothing.
    void load(int recno, std::string_view bytes);
    /// Gives a memo column its text as part of loading.
    void loadMemo(const Field& field, const QString& text);
    /// Says that the record is now stored, as it stands, as row `recno`.
    void markStored(int recno);

private:
    void rememberOriginal();

    Schema schema_;
    QByteArray bytes_;
    QList<Value> slots_;
    std::shared_ptr<const Record> original_;  // Null until the first change.
    int recno_ = 0;
};

/// What a damaged row is reported with: row `recno` of the table that `schema` describes holds `stored` in `field`.
/// `expected` says what it should hold, when its type does not: "D or C".
[[noreturn]] void failDamagedValue(const Schema& schema, int recno, const Field& field, std::string_view stored,
                                   const QString& expected = {});

/// Reading stored bytes of one type. Blanks are the empty value; none for bytes that are not a value at all, or
/// (of a number) not one that their column holds.
std::optional<Decimal> storedNumber(const Field& field, std::string_view stored);
std::optional<QDate> storedDate(std::string_view stored);
std::optional<bool> storedLogical(char stored);

/// The values of the terms that a tag's expression concatenates, or of its first few: {"01", "10001"} seeks in
/// `comp+owner+lnumber`. Each is filled to its term's width, so it matches that term exactly.
using Key = std::vector<Value>;

}  // namespace talvo
