// Random payroll years whose books hold more than their checks: pay brought in with or without its tax, the
// taxes, deductions and unemployment taxes moved to other accounts once or twice, a withdrawn posting, runs
// updated after their checks' day and leavers made inactive before their quarter's run. Each quarter's run follows
// its last check.
#include "random_payroll_year.h"

namespace talvo::random_payroll {
namespace {

class RandomPayrollHistory : public RandomPayrollYear {};

TEST_P(RandomPayrollHistory, KeepsTheFederalRulesWhereTheBooksHoldMoreThanTheirChecks)
{
    expectTheYear();
}

INSTANTIATE_TEST_SUITE_P(
    Seeded, RandomPayrollHistory,
    testing::Values(
        Case{.seed = 41, .preTax = false, .employees = 5, .takenOver = 2, .lateUpdates = true},
        Case{.seed = 2020, .preTax = true, .employees = 6, .takenOver = 3, .broughtInTaxed = true, .lateUpdates = true},
        Case{.seed = 2161, .preTax = true, .employees = 5, .accountChanged = 3, .inactive = true},
        Case{.seed = 8853,
             .preTax = false,
             .employees = 6,
             .depositor = 1,
             .withdrawal = true,
             .lateUpdates = true,
             .inactive = true},
        Case{.seed = 7000,
             .preTax = true,
             .employees = 8,
             .takenOver = 3,
             .accountChanged = 4,
             .withdrawal = true,
             .lateUpdates = true,
             .inactive = true},
        // Every tax, the pre-tax deductions, a deduction and the unemployment taxes moved twice, the second time
        // half way through a quarter and onto accounts that other kinds used before.
        Case{.seed = 523, .preTax = true, .employees = 6, .accountChanged = 2, .movedAgain = 3, .withdrawal = true},
        Case{.seed = 9041,
             .preTax = true,
             .employees = 7,
             .takenOver = 2,
             .broughtInTaxed = true,
             .accountChanged = 3,
             .movedAgain = 4,
             .lateUpdates = true,
             .inactive = true},
        Case{.seed = 77, .preTax = false, .employees = 5, .depositor = 1, .movedAgain = 2}),
    [](const testing::TestParamInfo<Case>& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace talvo::random_payroll
