/*
 * Pins how myProper cases names around hyphens and apostrophes, and how padCheckNum trims its text
 * and fills it with zeros to ten digits.
 */
#include "base/codes.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(Codes, ProperCaseKnowsNamesFromPossessives)
{
    EXPECT_EQ(myProper("SMITH-JONES & CO (USA)"), "Smith-Jones & Co (Usa)");
    EXPECT_EQ(myProper("o'brien's o'neil"), "O'Brien's O'neil");
}

TEST(Codes, CheckNumbersHaveTenDigits)
{
    EXPECT_EQ(padCheckNum(" 1234 "), "0000001234");
    EXPECT_EQ(padCheckNum(""), "0000000000");
}

}  // namespace
}  // namespace talvo
