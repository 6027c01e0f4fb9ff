// Columns are declared once, with their type, so that the compiler checks every read and write.
#pragma once

#include "base/value.h"

#include <cstdint>
#include <string_view>

namespace talvo {

/// The letter that a table's header gives the column.
enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Integer = 'I',
    Logical = 'L',
    Date = 'D',
    DateTime = 'T',
    Memo = 'M',
    Float = 'F',
    Double = 'B',
    Currency = 'Y',
};

/// A column of any type. Its width and decimals serve to create a table; reading goes by the file's own.
struct AnyColumn {
    std::string_view name;  ///< In lower case.
    FieldType type;
    int width;
    int decimals;
    std::uint32_t hash = hashOf(name);

    QString qname() const { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

    static constexpr std::uint32_t hashOf(std::string_view name)
    {
        std::uint32_t hash = 2166136261U;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
        return hash;
    }
};

/// Given in place of a width for text of any length.
inline constexpr int memo = -1;

/// A column that holds `T`: QString, Decimal, int, an enum stored as its number, bool, QDate or QDateTime.
///
/// An int or enum with a width is stored as digits, and without one as a four-byte integer. Text and decimals without
/// a width are for cursors: they keep whatever they are given, uncut and unrounded.
template <class T>
struct Column : AnyColumn {
    constexpr explicit Column(std::string_view name, int width = 0, int decimals = 0)
        : AnyColumn{name, typeFor(width), width == memo ? 0 : width, decimals}
    {
    }

private:
    static constexpr FieldType typeFor(int width)
    {
        if (std::is_same_v<T, QString>) return width == memo ? FieldType::Memo : FieldType::Character;
        if (std::is_same_v<T, bool>) return FieldType::Logical;
        if (std::is_same_v<T, QDate>) return FieldType::Date;
        if (std::is_same_v<T, QDateTime>) return FieldType::DateTime;
        return std::is_same_v<T, Decimal> || width > 0 ? FieldType::Numeric : FieldType::Integer;
    }
};

}  // namespace talvo
