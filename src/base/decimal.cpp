/*
 * Calculates with a 128-bit count of units and a scale, the number of decimals. Sums and
 * comparisons first bring both numbers to the larger scale; products multiply the units and add
 * the scales. Rounding, truncation and division all end in `quotient`, which alone decides what
 * becomes of a half. Scaling up, adding and multiplying check for overflow and throw through
 * `tooLarge`.
 */
#include "base/decimal.h"

#include "base/error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace talvo {
namespace {

using Units = Decimal::Units;

// 128 signed bits reach about 1.7e38, so any number of 38 digits fits, but not any of 39.
constexpr int maxDigits = 38;

constexpr auto powersOfTen = [] {
    std::array<Units, maxDigits + 1> powers{1};
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

[[noreturn]] void tooLarge()
{
    throw Error("A number is too large to calculate with.");
}

// Zero fits after any shift. The test of `places` comes before the multiplication because it also
// guards the table's index; `places` must not be negative.
bool tryShift(Units units, int places, Units& shifted)
{
    shifted = 0;
    return units == 0 || (places <= maxDigits && !__builtin_mul_overflow(units, powersOfTen[places], &shifted));
}

Units shifted(Units units, int places)
{
    if (places == 0) return units;
    Units result;
    if (!tryShift(units, places, result)) tooLarge();
    return result;
}

Units magnitude(Units units)
{
    return units < 0 ? -units : units;
}

Units quotient(Units dividend, Units divisor, Rounding rounding)
{
    const Units whole = dividend / divisor;
    const Units rest = magnitude(dividend % divisor);
    // Compares the rest with what is missing to the divisor, as doubling it could overflow. 125 /
    // 10 leaves 5 against 5 and goes up to 13; 124 / 10 leaves 4 against 6 and stays 12.
    if (rounding == Rounding::TowardZero || rest < magnitude(divisor) - rest) return whole;
    // The direction comes from the operands, since `whole` may be 0 and have no sign: -5 / 10
    // becomes -1.
    return (dividend < 0) == (divisor < 0) ? whole + 1 : whole - 1;
}

Decimal rescaled(const Decimal& number, int places, Rounding rounding)
{
    const int dropped = number.scale() - places;
    if (dropped <= 0) return Decimal::fromUnits(shifted(number.units(), -dropped), places);
    // Past 38 dropped digits the units are less than half of the power of ten, so zero is the
    // rounded result too.
    const Units kept = dropped > maxDigits ? 0 : quotient(number.units(), powersOfTen[dropped], rounding);
    // Negative places round before the point: 1250 to -2 places keeps 13, which is shifted back to
    // 1300.
    return places < 0 ? Decimal::fromUnits(shifted(kept, -places), 0) : Decimal::fromUnits(kept, places);
}

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    // A stored number stands to the right of its blanks, which are passed over eight at a time.
    while (text.size() >= 8 && std::memcmp(text.data(), "        ", 8) == 0) text.remove_prefix(8);
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);

    // The first digits are gathered in 64 bits, which hold nearly every amount and are quicker to multiply.
    constexpr int fastDigits = 18;
    if (text.size() <= fastDigits) {
        // So short a text has no digit beyond those 64 bits: the usual stored amount, read in one plain loop.
        std::uint64_t units = 0;
        size_t point = std::string_view::npos;
        for (size_t at = 0; at < text.size(); ++at) {
            // A character below '0' wraps round to a huge unsigned value, so one comparison rules
            // out both sides.
            const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
            if (digit < 10)
                units = units * 10 + digit;
            else if (text[at] == '.' && point == std::string_view::npos)
                point = at;
            else
                return std::nullopt;
        }
        // Refuses empty text, a lone sign and a lone point. For "12.50" the point is at 2 of 5
        // characters, which gives 1250 units and scale 2.
        const size_t digits = text.size() - (point == std::string_view::npos ? 0 : 1);
        if (digits == 0) return std::nullopt;
        const Units whole(units);
        return fromUnits(negative ? -whole : whole,
                         point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1));
    }
    std::uint64_t leading = 0;
    Units rest = 0;
    int digits = 0;
    int digitsBeforePoint = -1;
    for (const char c : text) {
        // Leading zeros count as digits here, and a 39th digit makes the text unreadable instead
        // of overflowing.
        if (c >= '0' && c <= '9' && digits < maxDigits) {
            if (digits < fastDigits)
                leading = leading * 10 + (c - '0');
            else
                rest = rest * 10 + (c - '0');
            ++digits;
        } else if (c == '.' && digitsBeforePoint < 0) {
            digitsBeforePoint = digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // With 20 digits, `leading` holds the first 18 and moves up by 100 to make room for the 2 in
    // `rest`.
    const Units units =
        digits <= fastDigits ? Units(leading) : Units(leading) * powersOfTen[digits - fastDigits] + rest;
    return fromUnits(negative ? -units : units, digitsBeforePoint < 0 ? 0 : digits - digitsBeforePoint);
}

std::optional<Decimal> Decimal::parseTyped(const QString& text)
{
    return parse(text.trimmed().remove('$').remove(',').toStdString());
}

Decimal Decimal::fromDouble(double carrier)
{
    if (!std::isfinite(carrier)) tooLarge();
    // Nearly every carrier is a whole number of cents, which needs no trip through text.
    const double cents = std::nearbyint(carrier * 100);
    // The division back proves the guess: 0.125 gives 12 cents, which is 0.12 and not the carrier,
    // so it goes on to the text below.
    if (std::abs(cents) < 1e15 && cents / 100 == carrier) return fromUnits(static_cast<qint64>(cents), 2);

    std::array<char, 32> text{};
    const char* end = std::to_chars(text.begin(), text.end(), carrier, std::chars_format::scientific, 14).ptr;
    const char* exponent = std::find(text.cbegin(), end, 'e');
    const Decimal digits = parse({text.cbegin(), exponent}).value_or(0);
    // 0.125 is written as 1.25000000000000e-01: 14 decimals less an exponent of -1 make scale 15,
    // and trimming leaves 125 with scale 3.
    const int scale = digits.scale_ - std::atoi(exponent + 1);
    // A number this small, below 1e-24, counts as zero.
    if (scale > maxDigits) return {};
    return scale < 0 ? fromUnits(shifted(digits.units_, -scale), 0) : fromUnits(digits.units_, scale).trimmed();
}

Decimal Decimal::round(int places) const
{
    return rescaled(*this, places, Rounding::HalfAwayFromZero);
}

Decimal Decimal::truncate(int places) const
{
    return rescaled(*this, places, Rounding::TowardZero);
}

Decimal Decimal::trimmed() const
{
    Decimal number = *this;
    // Stops at scale 0, so the zeros of a whole number such as 1200 stay.
    for (; number.scale_ > 0 && number.units_ % 10 == 0; --number.scale_) number.units_ /= 10;
    return number;
}

qint64 Decimal::toInt() const
{
    const Units whole = scale_ == 0 ? units_ : truncate(0).units_;
    if (magnitude(whole) > std::numeric_limits<qint64>::max()) tooLarge();
    return static_cast<qint64>(whole);
}

double Decimal::toDouble() const
{
    // One division of two exactly held numbers gives the nearest double.
    constexpr int exactDigits = 15;
    // Both numbers are at most 10^15, below the 2^53 up to which a double holds each whole number.
    if (scale_ <= exactDigits && magnitude(units_) < powersOfTen[exactDigits]) {
        return static_cast<double>(static_cast<qint64>(units_)) /
               static_cast<double>(static_cast<qint64>(powersOfTen[scale_]));
    }
    return toString().toDouble();
}

QString Decimal::toString() const
{
    QString text;
    Units rest = magnitude(units_);
    // Writes the digits from last to first and goes on through place `scale_`, so that 5 units of
    // scale 2 become "0.05" with its leading zeros.
    for (int place = 0; rest != 0 || place <= scale_; ++place, rest /= 10) {
        if (place == scale_ && scale_ > 0) text += '.';
        text += QChar('0' + static_cast<int>(rest % 10));
    }
    if (units_ < 0) text += '-';
    std::reverse(text.begin(), text.end());
    return text;
}

QString Decimal::grouped(int places) const
{
    QString text = toString(places);
    const qsizetype firstDigit = text.startsWith('-') ? 1 : 0;
    const qsizetype point = places > 0 ? text.size() - places - 1 : text.size();
    // Goes leftward so that an insertion moves no place still to come. In "-1234.50" the point is
    // at 5 and the comma goes in at 2; "-123.00" gets none, as 1 is the first digit itself.
    for (qsizetype at = point - 3; at > firstDigit; at -= 3) text.insert(at, ',');
    return text;
}

Decimal& Decimal::operator+=(const Decimal& other)
{
    const int scale = std::max(scale_, other.scale_);
    Units sum;
    if (__builtin_add_overflow(shifted(units_, scale - scale_), shifted(other.units_, scale - other.scale_), &sum))
        tooLarge();
    return *this = fromUnits(sum, scale);
}

Decimal& Decimal::operator*=(const Decimal& other)
{
    Units product;
    if (!__builtin_mul_overflow(units_, other.units_, &product))
        return *this = fromUnits(product, scale_ + other.scale_);

    // Trailing zeros may be all that overflowed, so the product is tried once more without them
    // before giving up.
    const Decimal a = trimmed();
    const Decimal b = other.trimmed();
    if (__builtin_mul_overflow(a.units_, b.units_, &product)) tooLarge();
    return *this = fromUnits(product, a.scale_ + b.scale_);
}

int Decimal::compare(const Decimal& other) const
{
    // Swaps the sides so that below it is this number that may need scaling up.
    if (scale_ > other.scale_) return -other.compare(*this);
    Units mine = units_;
    // If scaling up overflows, this number lies beyond anything the other's units can hold, so its
    // sign settles the order.
    if (scale_ < other.scale_ && !tryShift(units_, other.scale_ - scale_, mine)) return sign();
    return (mine > other.units_) - (mine < other.units_);
}

Decimal divide(const Decimal& dividend, const Decimal& divisor, int places, Rounding rounding)
{
    if (divisor.isZero()) throw Error("Cannot divide by zero.");
    const Decimal a = dividend.trimmed();
    const Decimal b = divisor.trimmed();
    // 10 / 4 to 2 places shifts by 2 and divides 1000 by 4, giving 2.50. A negative shift enlarges
    // the divisor instead: 1.2345 / 1 becomes 12345 / 100, so the surplus digits are rounded just
    // once.
    const int shift = places + b.scale() - a.scale();
    return Decimal::fromUnits(
        quotient(shifted(a.units(), std::max(shift, 0)), shifted(b.units(), std::max(-shift, 0)), rounding), places);
}

}  // namespace talvo
