#include "base/decimal.h"

#include "base/error.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(Decimal, RoundsExactHalvesAwayFromZero)
{
    // The product is exactly 1.255, a true half at the second place, so it goes to 1.26, and its
    // negative to -1.26.
    EXPECT_EQ((20.08_d * 0.0625_d).round(2), 1.26_d);
    EXPECT_EQ((-20.08_d * 0.0625_d).round(2), -1.26_d);
    EXPECT_EQ((-50.00_d * 0.1_d).round(2), -5);
    EXPECT_EQ((1.2549999999_d).round(2), 1.25_d);
    EXPECT_EQ((-1.259_d).truncate(2), -1.25_d);
}

TEST(Decimal, DividesToTheNamedPlaces)
{
    EXPECT_EQ(divide(100, 3, 2), 33.33_d);
    EXPECT_EQ(divide(-2, 3, 10), -0.6666666667_d);
    // 10.50 / 100 is 0.105, again an exact half: the default rounding gives 0.11, and TowardZero
    // drops the 5.
    EXPECT_EQ(divide(10.50_d, 100, 2), 0.11_d);
    EXPECT_EQ(divide(10.50_d, 100, 2, Rounding::TowardZero), 0.10_d);
    EXPECT_THROW(divide(1, 0.00_d, 2), Error);
}

TEST(Decimal, RefusesToOverflow)
{
    // The number itself fits, but its square, about 10 to the 40th, does not.
    const Decimal huge = 99999999999999999999.99_d;
    EXPECT_THROW(huge * huge, Error);
    EXPECT_GT(huge, 0.0000000000000000000000000001_d);
}

TEST(Decimal, ReadsAndWritesText)
{
    EXPECT_EQ(Decimal::parse("  -.5 "), -0.5_d);
    EXPECT_EQ(Decimal::parseTyped("$1,234.50"), 1234.5_d);
    for (const char* text : {"", " ", "-", ".", "1.2.3", "12a", "1 2", "****", "+-1", "12345678901234567.8.", "1\xB2"})
        EXPECT_FALSE(Decimal::parse(text)) << text;
    // A text keeps its places, whether its digits fit in 64 bits or not.
    const std::pair<const char*, const char*> kept[] = {{"  12.50", "12.50"},
                                                        {"+7.", "7"},
                                                        {"-000.0", "0.0"},
                                                        {"123456789012345.67", "123456789012345.67"},
                                                        {"-1234567890123456.78", "-1234567890123456.78"},
                                                        {"12345678901234567890123.5 ", "12345678901234567890123.5"}};
    for (const auto& [text, shown] : kept) EXPECT_EQ(Decimal::parse(text)->toString(), shown) << text;
    EXPECT_EQ((-0.05_d).toString(), "-0.05");
    // What rounds to zero loses its minus sign.
    EXPECT_EQ((-0.004_d).toString(2), "0.00");
    EXPECT_EQ((-123456.785_d).grouped(), "-123,456.79");
    EXPECT_EQ(Decimal(1000).grouped(0), "1,000");
}

TEST(Decimal, FifteenDigitsSurviveADouble)
{
    // A double holds 15 significant decimal digits, and no number here has more.
    for (const Decimal number : {9999999999999.99_d, -0.3333333333_d, 0.1_d, 1234.5678901234_d, 0.0000000001_d})
        EXPECT_EQ(Decimal::fromDouble(number.toDouble()), number);
}

}  // namespace
}  // namespace talvo
