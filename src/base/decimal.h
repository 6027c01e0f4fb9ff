// Exact decimal numbers for money, interests and volumes.
//
// Sums, differences and products are exact. Digits are lost only in `round`, `truncate` and `divide`, which say how
// many places they keep. A result beyond 38 digits throws `Error`; it never wraps.
#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <optional>
#include <string_view>

namespace talvo {

class Decimal {
public:
    using Units = __int128;

    constexpr Decimal() = default;
    template <std::integral Whole>
    constexpr Decimal(Whole whole) : units_(whole)
    {
    }
    Decimal(bool) = delete;

    /// `units` with the point moved `scale` places to the left: (1250, 2) is 12.50.
    static constexpr Decimal fromUnits(Units units, int scale)
    {
        Decimal number;
        number.units_ = units;
        number.scale_ = scale;
        return number;
    }
    /// Reads "-12.50", with blanks around it or none; nothing for any other text.
    static std::optional<Decimal> parse(std::string_view text);
    /// As above for what a person types, where "$" and thousands separators may appear.
    static std::optional<Decimal> parseTyped(const QString& text);
    /// The number of at most 15 digits that `carrier` was made from by `toDouble`.
    static Decimal fromDouble(double carrier);

    Units units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    int sign() const { return (units_ > 0) - (units_ < 0); }

    Decimal abs() const { return units_ < 0 ? -*this : *this; }
    /// Half away from zero, to exactly `places` decimals.
    Decimal round(int places) const;
    /// Toward zero, to exactly `places` decimals.
    Decimal truncate(int places) const;
    /// The same number without trailing zeros after the point.
    Decimal trimmed() const;

    /// The whole part.
    qint64 toInt() const;
    /// For carrying a number through SQLite or a spreadsheet, and for drawing; never for computing.
    double toDouble() const;
    /// "-1234.50", with the decimals that the number has.
    QString toString() const;
    QString toString(int places) const { return round(places).toString(); }
    /// "-1,234.50"
    QString grouped(int places = 2) const;

    constexpr Decimal operator-() const { return fromUnits(-units_, scale_); }
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other) { return *this += -other; }
    Decimal& operator*=(const Decimal& other);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend bool operator==(const Decimal& a, const Decimal& b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return a.compare(b) <=> 0; }

private:
    int compare(const Decimal& other) const;

    Units units_ = 0;
    int scale_ = 0;
};

enum class Rounding { HalfAwayFromZero, TowardZero };

/// The quotient to `places` decimals. Throws `Error` when `divisor` is zero.
Decimal divide(const Decimal& dividend, const Decimal& divisor, int places,
               Rounding rounding = Rounding::HalfAwayFromZero);

/// `rate` per cent of `amount`, exactly.
inline Decimal percentOf(const Decimal& amount, const Decimal& rate)
{
    return amount * rate * Decimal::fromUnits(1, 2);
}

/// 12.50_d is exactly twelve and a half.
consteval Decimal operator""_d(const char* digits)
{
    Decimal::Units units = 0;
    int scale = 0;
    for (bool afterPoint = false; *digits; ++digits) {
        if (*digits == '.') {
            afterPoint = true;
        } else if (*digits != '\'') {
            units = units * 10 + (*digits - '0');
            scale += afterPoint;
        }
    }
    return Decimal::fromUnits(units, scale);
}

}  // namespace talvo
