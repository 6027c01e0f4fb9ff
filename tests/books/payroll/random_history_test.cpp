// Random payroll years whose books hold more than their checks: pay brought in with or without its tax, the
// employee's Social Security and Medicare and the federal tax moved to other accounts, a withdrawn posting, runs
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
             .inactive = true}),
    [](const testing::TestParamInfo<Case>& info) { return "Seed" + std::to_string(info.param.seed); });

}  // namespace
}  // namespace talvo::random_payroll
