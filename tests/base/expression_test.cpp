/*
 * Evaluates expression texts against one fixed row and compares the results as text, then feeds
 * the parser texts that it must refuse with an Error. The last test formats numbers through
 * picture strings, where a number too wide for its picture is still written in full.
 */
#include "base/expression.h"

#include "base/error.h"
#include "base/picture.h"
#include "support/printers.h"

#include <QHash>

#include <gtest/gtest.h>

namespace talvo {
namespace {

QString valueOf(const QString& text)
{
    // The blank in "C " matters: CD == 'C' below must hold in spite of it. The keys are lower
    // case, so CD is found only if names() gives it so.
    const QHash<QString, Value> row{{"amount", 12.50_d}, {"cd", "C "}, {"trandt", QDate(2021, 3, 31)}};
    const Expression expression(text);
    // The evaluator asks by slot, an index into names(), and the row answers by name.
    return expression.evaluate([&](int slot) { return row.value(expression.names()[slot]); }).text();
}

TEST(Expression, Evaluates)
{
    const std::pair<const char*, const char*> cases[]{
        {"1 + 2 * 3 - 4 - 1", "2"},
        {"-amount * 2", "-25.00"},
        {"round(amount / 3, 2)", "4.17"},
        {"amount / 0", ""},
        {"iif(CD == 'C', -amount, amount)", "-12.50"},
        {"not amount = 1 and cd = 'D' or .T.", "T"},
        {"amount>1.AND.!empty(cd)", "T"},
        {"trandt - {03/01/2021}", "30"},
        {"trandt > {} and trandt + 1 = {^2021-04-01}", "T"},
        {"dtos(trandt) + sys(11, trandt)", "202103312459305"},
        {"str(val(' 0042x'), 5) + substr([abcd], 2, 2)", "   42bc"},
        {"str(val('12.') + val('-.5x') + val('+') + val(''), 6, 1)", "  11.5"},
        {"join(', ', 'Tulsa', ' ', 'OK')", "Tulsa, OK"},
        {"bintoc(-5) < bintoc(3) and bintoc(3) < bintoc(256)", "T"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(valueOf(text), expected) << text;
}

TEST(Expression, RefusesWhatItCannotRead)
{
    for (const QString text : {"", "1 +", "(1", "1 2", "'open", "system('x')", "left(cd)", "{02/30/2021}", "a; b"})
        EXPECT_THROW(Expression{text}, Error) << text.toStdString();
    // Nesting this deep must end in an Error, not in an exhausted stack.
    EXPECT_THROW(Expression{QString(100'000, '(')}, Error);
}

TEST(Picture, NeverLosesADigit)
{
    EXPECT_EQ(transform(1234.5_d, "###,###.##"), "  1,234.50");
    EXPECT_EQ(transform(-1234.5_d, "$**###,###.##"), "$***-1,234.50");
    EXPECT_EQ(transform(0.25_d, ".9999"), ".2500");
    EXPECT_EQ(transform(0, "@Z 99.99"), "     ");
    EXPECT_EQ(transform(-5, "@( 999.99"), "(5.00)");
    // Seven whole digits do not fit the picture's six, so the commas give way.
    EXPECT_EQ(transform(1234567, "###,###.##"), "1234567.00");
    EXPECT_EQ(transform(-12345678, "###,###.##"), "-12345678.00");
}

}  // namespace
}  // namespace talvo
