// Random payroll years of checks alone, held against the year's federal rules.
#include "random_payroll_year.h"

namespace talvo::random_payroll {
namespace {

TEST_P(RandomPayrollYear, KeepsTheFederalRulesOnEveryCheckW2Form941AndForm940)
{
    expectTheYear();
}

// Weekly, bi-weekly, semi-monthly and monthly pay, with and without pre-tax deductions.
INSTANTIATE_TEST_SUITE_P(Seeded, RandomPayrollYear,
                         testing::Values(Case{2021, false}, Case{35, true}, Case{142'800, true, 4, 1},
                                         Case{940, false, 14, 1}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace talvo::random_payroll
