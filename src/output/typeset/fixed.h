// Lengths in 64ths of a pixel, with the rounding of the rich text's own layout: the pages' typesetter must come to
// the same pixel, so it counts as that layout counts.
#pragma once

#include <QtGlobal>

#include <climits>
#include <cstdint>

namespace talvo::typeset {

struct Fixed {
    int value = 0;

    static constexpr Fixed of(int units) { return {units}; }
    static constexpr Fixed whole(int pixels) { return {pixels * 64}; }
    static constexpr Fixed real(double pixels) { return {int(pixels * 64)}; }
    static constexpr Fixed most() { return {INT_MAX / 256}; }

    constexpr double toReal() const { return value / 64.0; }
    constexpr int truncated() const { return value >> 6; }
    constexpr Fixed rounded() const { return {(value + 32) & -64}; }
    constexpr Fixed floored() const { return {value & -64}; }
    constexpr Fixed ceiled() const { return {(value + 63) & -64}; }

    constexpr Fixed operator+(Fixed other) const { return {value + other.value}; }
    constexpr Fixed operator-(Fixed other) const { return {value - other.value}; }
    constexpr Fixed operator-() const { return {-value}; }
    constexpr Fixed operator*(int times) const { return {value * times}; }
    constexpr Fixed operator/(int parts) const { return {value / parts}; }
    Fixed& operator+=(Fixed other) { return value += other.value, *this; }
    Fixed& operator-=(Fixed other) { return value -= other.value, *this; }

    /// Products and quotients of two lengths round to the nearest 64th, their signs apart.
    constexpr Fixed operator*(Fixed other) const
    {
        const bool negative = (value < 0) != (other.value < 0);
        const std::int64_t a = value < 0 ? -std::int64_t(value) : value;
        const std::int64_t b = other.value < 0 ? -std::int64_t(other.value) : other.value;
        const int product = int((a * b + 0x20) >> 6);
        return {negative ? -product : product};
    }
    constexpr Fixed operator/(Fixed other) const
    {
        if (other.value == 0) return {0x7FFFFFFF};
        const bool negative = (value < 0) != (other.value < 0);
        const std::int64_t a = value < 0 ? -std::int64_t(value) : value;
        const std::int64_t b = other.value < 0 ? -std::int64_t(other.value) : other.value;
        const int quotient = int(((a << 6) + (b >> 1)) / b);
        return {negative ? -quotient : quotient};
    }

    constexpr auto operator<=>(const Fixed&) const = default;
};

inline constexpr Fixed max(Fixed a, Fixed b)
{
    return a < b ? b : a;
}
inline constexpr Fixed min(Fixed a, Fixed b)
{
    return a < b ? a : b;
}

}  // namespace talvo::typeset
