/*
 * Changes the state tax account on the payroll setup screen and checks that the postings already
 * made move with it. The fixture supplies one employee, post() writes rows straight into the tran
 * table, and the employee's yearly figure is read before and after the change. The figure has to
 * come out the same although the account behind it is another.
 */
#include "books/mods/m_employees.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "screen_support/screen_test.h"

namespace talvo {
namespace {

class PayrollSetupScreen : public ScreenTest {
protected:
    PayrollSetupScreen()
    {
        addRow(emp::table, {{emp::comp, firstCompany}, {emp::enumb, "00001"}});
        addRow(qtrytd::table, {{qtrytd::comp, firstCompany}, {qtrytd::enumb, "00001"}});
    }

    /// A payroll posting of the employee, as the check run writes it.
    void post(const QString& glnum, const Decimal& amount, const QString& desc, const QString& typ = source::employee)
    {
        // One new key serves as both tran_id and inv_id, so each posting stands as an invoice of
        // its own.
        const int key = getKey(session, tran::table.name);
        addRow(tran::table, {{tran::tran_id, key},
                             {tran::inv_id, key},
                             {tran::comp, firstCompany},
                             {tran::tran_code, TranCode::Payroll},
                             {tran::typ, typ},
                             {tran::doctype, DocType::StateTaxWithheld},
                             {tran::reference, "00001"},
                             {tran::glnum, glnum},
                             {tran::cd, side::credit},
                             {tran::gltranamt, amount},
                             {tran::desc, desc},
                             {tran::trandt, today}});
    }

    Decimal stateTaxOfTheYear()
    {
        // updateQtrYtd works the figure out again at each call, here for the third quarter of
        // 2021.
        Employees employees(session);
        return employees.updateQtrYtd({.comp = firstCompany, .qtr = "3", .year = "2021"})[0][qtrytd::yspded1];
    }

    int postingsOn(const QString& glnum) { return session.count(tran::table, tran::glnum == glnum); }
};

TEST_F(PayrollSetupScreen, AMovedStateTaxAccountTakesEveryPayrollRowOfItAlong)
{
    post("22170", 12.50_d, "P/R Tot State Tax");
    post("22170", 2, "Adjustment to SpDed1");
    // Same account but a vendor's row, so it is left out of 12.50 + 2 = 14.50 and has to stay on
    // 22170 after the change.
    post("22170", 99, "Not payroll", source::vendor);
    const Decimal before = stateTaxOfTheYear();
    EXPECT_EQ(before, 14.50_d);

    menu("Payroll > Setup");
    shot("payroll-setup");
    type("Sp. Deduction 1 (or State Tax)", "22175");
    press("OK");
    // Answering No moves nothing and keeps the form open with the new account in it, so OK can be
    // pressed again.
    expectMessage("Are you sure you want to Save changes?", No);
    EXPECT_EQ(postingsOn("22175"), 0);
    press("OK");
    expectMessage("Are you sure you want to Save changes?", Yes);

    EXPECT_EQ(rows(install::table)[0][install::spded1gl], "22175");
    EXPECT_EQ(postingsOn("22175"), 2);
    EXPECT_EQ(postingsOn("22170"), 1);
    EXPECT_EQ(session.count(gl::table, gl::glnum == "22175"), 1);
    EXPECT_EQ(stateTaxOfTheYear(), before);
}

}  // namespace
}  // namespace talvo
