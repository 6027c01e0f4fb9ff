// Columns that differ only in a number, such as the eight decks of an interest: `doi::rev[deck]` is rev1 to rev8.
#pragma once

#include "xbase/records/column.h"

#include <array>
#include <utility>

namespace talvo {

template <class T, int first, int last>
class Series {
public:
    /// `pattern` is the columns' name, with "#" where the number goes.
    constexpr Series(std::string_view pattern, int width, int decimals = 0)
        : Series(pattern, width, decimals, std::make_integer_sequence<int, count>())
    {
    }
    Series(const Series&) = delete;

    /// Throws `std::out_of_range` for a number that no column has.
    constexpr const Column<T>& operator[](int number) const { return columns_.at(static_cast<size_t>(number - first)); }

    constexpr auto begin() const { return columns_.begin(); }
    constexpr auto end() const { return columns_.end(); }

private:
    static constexpr int count = last - first + 1;
    using Name = std::array<char, 11>;

    template <int... i>
    constexpr Series(std::string_view pattern, int width, int decimals, std::integer_sequence<int, i...>)
        : names_{nameOf(pattern, first + i)...}, columns_{Column<T>(names_[i].data(), width, decimals)...}
    {
    }

    static constexpr Name nameOf(std::string_view pattern, int number)
    {
        Name name{};
        size_t length = 0;
        for (const char c : pattern) {
            if (c == '#' && number >= 10) name[length++] = static_cast<char>('0' + number / 10);
            name[length++] = c == '#' ? static_cast<char>('0' + number % 10) : c;
        }
        return name;
    }

    std::array<Name, count> names_;
    std::array<Column<T>, count> columns_;
};

}  // namespace talvo
