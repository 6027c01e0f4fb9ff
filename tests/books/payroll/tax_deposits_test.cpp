// The tax deposits of the Forms 941 and 940 where the settings moved the payroll taxes to other accounts half way
// through the first quarter of 2021: one weekly employee's checks from January 8, posted as the update posts them,
// and deposits on the accounts before and after the move.
#include "base/text.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_gl.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/named_accounts.h"
#include "books/payroll/payroll_accounts.h"
#include "books/payroll/tax_tables.h"
#include "catalogue/codes.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/payaccts.h"
#include "catalogue/payhrs.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "payroll_rows.h"
#include "support/paid_week.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

QStringList depositWarnings(const QStringList& told)
{
    return told.filter("The books cannot tell which tax these deposits paid");
}

class TaxDeposits : public BooksTest {
protected:
    TaxDeposits()
    {
        EXPECT_TRUE(copyTaxTable(session, 2021));
        week.addBlanks({blank941, blankScheduleB, blank940});
        addRow(emp::table, {{emp::comp, "01"},
                            {emp::enumb, "00001"},
                            {emp::ename, "EMPLOYEE 00001"},
                            {emp::esocsec, "444-55-0001"},
                            {emp::epaytype, "S"},
                            {emp::epayperiod, "W"}});
        addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, "00001"}});
    }

    struct Check {
        Decimal pay;
        Decimal federalTax;
        Decimal stateTax;
    };

    /// A check of the Friday `n` weeks after January 8, its taxes posted to the accounts that the settings name now,
    /// under the update's descriptions: 6.2% and 1.45% for the employee and the company alike.
    void postCheck(int n, const Check& check)
    {
        const QDate paid = QDate(2021, 1, 8).addDays(7 * n);
        addRow(payhrs::table, {{payhrs::comp, "01"},
                               {payhrs::enumb, "00001"},
                               {payhrs::upd_date, paid},
                               {payhrs::totpay, check.pay},
                               {payhrs::empfiwag, check.pay},
                               {payhrs::empmewag, check.pay}});
        const Decimal socialSecurity = (check.pay * 0.062_d).round(2);
        const Decimal medicare = (check.pay * 0.0145_d).round(2);
        const std::vector<std::tuple<Column<QString>, QString, Decimal>> taxes{
            {install::empficagl, "P/R Tot Employee FICA", socialSecurity},
            {install::coficagl, "P/R Tot Employer FICA", socialSecurity},
            {install::empmedgl, "P/R Tot Emp'ee Medicare", medicare},
            {install::comedgl, "P/R Tot Emp'er Medicare", medicare},
            {install::fedtaxgl, "P/R Tot Federal Tax", check.federalTax},
            {install::spded1gl, "P/R Tot State Tax", check.stateTax}};
        const Record settings = session.table(install::table).read(1);
        for (const auto& [account, desc, amount] : taxes)
            if (!amount.isZero())
                addPayrollPosting(*this, "00001", settings[account], side::credit, amount, desc, paid);
    }

    /// A payment of the bank to the government, as a journal entry debits it to a liability account.
    void deposit(const QString& account, const QDate& day, const Decimal& amount, const QString& desc = "EFTPS")
    {
        addDeposit(*this, account, day, amount, desc);
    }

    Cursor rebuilt(const QString& qtr)
    {
        return Employees(session).updateQtrYtd({.comp = "01", .qtr = qtr, .year = "2021"});
    }

    /// The quarter's unemployment taxes, as the quarterly wages report posts them on its last day.
    void accrueQuarter(int quarter)
    {
        Employees employees(session);
        ASSERT_TRUE(
            employees.updateFutaSutaToTran(employees.getReport_WagesTaxes(rebuilt(QString::number(quarter)), "QTR", {}),
                                           QDate(2021, 3 * quarter, 1).addMonths(1).addDays(-1)));
    }
    void accrueFirstQuarter() { accrueQuarter(1); }

    /// An unemployment tax accrual as the quarterly wages report posts it.
    void accrue(const QString& desc, const QString& account, const QDate& day, const Decimal& amount)
    {
        addPayrollPosting(*this, {}, account, side::credit, amount, desc, day);
    }

    std::map<QString, QString> dataFile(const QString& name)
    {
        QFile file(QDir(dataPath()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        return formValues(file.readAll());
    }

    /// The first quarter's Form 941, and what its run said.
    std::map<QString, QString> firstQuarter(QStringList& told)
    {
        const QuarterFiles files =
            payeoq_941(session, rebuilt("1"), {.selection = {.comp = "01"}, .quarter = 1, .year = 2021});
        told = dialogs.takeShown();
        EXPECT_FALSE(files.form941.isEmpty()) << qPrintable(told.join('\n'));
        scheduleB = dataFile(files.scheduleB);
        return dataFile(files.form941);
    }

    struct Told941 {
        Form941 form;
        QString warning;
    };
    /// The second quarter's Form 941, and the one warning that its run gave of deposits whose tax the books cannot
    /// tell.
    Told941 secondQuarter()
    {
        const std::optional<Form941> form =
            quarterReturn(session, rebuilt("2"), {.selection = {.comp = "01"}, .quarter = 2, .year = 2021});
        const QStringList warned = depositWarnings(dialogs.takeShown());
        EXPECT_TRUE(form);
        EXPECT_EQ(warned.size(), 1) << qPrintable(warned.join('\n'));
        return {form.value_or(Form941{}), warned.value(0)};
    }

    /// A quarter's Form 941 and the warnings of deposits whose tax the books cannot tell that its run gave.
    std::pair<Form941, QStringList> quarter(int quarter)
    {
        const std::optional<Form941> form =
            quarterReturn(session, rebuilt(QString::number(quarter)),
                          {.selection = {.comp = "01"}, .quarter = quarter, .year = 2021});
        EXPECT_TRUE(form);
        return {form.value_or(Form941{}), depositWarnings(dialogs.takeShown())};
    }

    /// The quarter's return names no deposit, and its lines 12, 13 and 14 are `taxes`, `deposited` and `due`.
    void expectLines(int quarterOfYear, const Decimal& taxes, const Decimal& deposited, const Decimal& due)
    {
        SCOPED_TRACE(testing::Message() << "quarter " << quarterOfYear);
        const auto [form, warned] = quarter(quarterOfYear);
        EXPECT_EQ(warned, QStringList());
        EXPECT_EQ(form.lntottaxafteradj, taxes);
        EXPECT_EQ(form.lntottaxdepqtr, deposited);
        EXPECT_EQ(form.lnbalancedue, due);
    }

    std::map<QString, QString> form940(QStringList& told)
    {
        const QString name = payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
        told = dialogs.takeShown();
        EXPECT_FALSE(name.isEmpty()) << qPrintable(told.join('\n'));
        return dataFile(name);
    }

public:
    /// How the settings give an account up on `day`.
    enum class Move { ThroughSetup, SettingsAlone };

protected:
    /// As Payroll Setup saves it: the kind's postings follow it, where it has a kind, and the record keeps the account
    /// given up; or the settings written alone, as Setup writes those of the unemployment taxes.
    void move(Move how, const QDate& day, const Column<QString>& setting, const QString& to, const char* kind = nullptr,
              bool forCompany = false)
    {
        clock.set(QDateTime(day, QTime(9, 0)));
        const Record before = session.table(install::table).read(1);
        if (how == Move::ThroughSetup && kind) GL(session).changeSetupPayrollGL(kind, forCompany, before[setting], to);
        beginNamedAccounts(session);
        Record after = before;
        after.set(setting, to);
        {
            Transaction saving{session};
            noteNamedAccounts(session, before, after);
            change(install::table, {{setting, to}});
            saving.commit();
        }
    }

    PaidWeeks week{*this};
    std::map<QString, QString> scheduleB;  ///< Of the last quarter written.
};

/// An amount whose dollars stand in field `dollars` and its cents in the next.
QString amount(const std::map<QString, QString>& f, const QString& page, int dollars)
{
    const auto field = [&](int n) {
        const auto found = f.find(page + "_" + QString::number(n));
        return found == f.end() ? QString("-") : found->second;
    };
    return field(dollars) + "." + field(dollars + 1);
}

TEST_F(TaxDeposits, DepositsOnTheAccountLeftCountAndAnotherTaxsPaymentOnTheAccountTakenOverDoesNot)
{
    // 1,000.00 a week with 103.34 of federal tax: 256.34 of taxes a check, 3,076.08 for the twelve of the quarter.
    // After the sixth, of February 12, the employee's Social Security moves from 22100 to 22101, the state
    // unemployment tax from 22126 to 22128, and the federal one from 22125 onto 22126, the state tax's before.
    for (int n = 0; n < 6; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::empficagl, "22101"}, {install::sutagl, "22128"}, {install::futagl, "22126"}});
    for (int n = 6; n < 12; ++n) postCheck(n, {1'000, 103.34_d});
    deposit("22100", {2021, 1, 29}, 500);
    deposit("22100", {2021, 2, 26}, 372, "Paying off 22100");
    deposit("22126", {2021, 2, 12}, 250, "SUTA payment");
    accrueFirstQuarter();

    // 500.00 and 372.00 on the account that the employee's Social Security carried in the quarter.
    QStringList told;
    const auto f = firstQuarter(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(f, "f1", 53), "3076.08");  // line 12
    EXPECT_EQ(amount(f, "f2", 12), "872.00");   // line 13
    EXPECT_EQ(amount(f, "f2", 24), "872.00");   // its repeat on the second page
    EXPECT_EQ(amount(f, "f2", 30), "2204.08");  // line 14
    EXPECT_EQ(amount(f, "f2", 32), "0.00");     // no overpayment
    EXPECT_EQ(amount(f, "f4", 2), "2204.08");   // the voucher
    EXPECT_EQ(f.at("c2_1"), "2");
    // Schedule B holds the liabilities, whatever was deposited: twelve Fridays of 256.34.
    EXPECT_EQ(scheduleB.at("f1_029_0_[0]") + "." + scheduleB.at("f1_030_0_[0]"), "256.34");  // January 8
    EXPECT_EQ(scheduleB.at("f1_207_0_[0]") + "." + scheduleB.at("f1_208_0_[0]"), "3076.08");

    // The 250.00 on 22126 was paid before the federal tax took the account over, and nothing had been posted to it
    // before in the year: left out, with the account, the day and the amount named.
    auto g = form940(told);
    ASSERT_EQ(depositWarnings(told).size(), 1) << qPrintable(told.join('\n'));
    EXPECT_TRUE(depositWarnings(told)[0].contains("Account 22126, 02/12/2021, 250.00: no payroll tax had been posted"))
        << qPrintable(depositWarnings(told)[0]);
    EXPECT_TRUE(depositWarnings(told)[0].contains("line 13 of the Form 940 for 2021"));
    EXPECT_EQ(amount(g, "f1", 31), "42.00");  // line 8, 0.6% of 7,000.00
    EXPECT_EQ(amount(g, "f1", 41), "0.00");   // line 13
    EXPECT_EQ(amount(g, "f1", 43), "42.00");  // line 14
    EXPECT_EQ(amount(g, "f1", 45), "-.-");    // no line 15
    EXPECT_EQ(amount(g, "f3", 2), "42.00");   // the voucher
    EXPECT_EQ(g.at("c1_12"), "Apply");

    // Where the books hold the state tax's accrual of the quarter before on 22126, the payment is told as its own.
    accrue(sutaAccrual, "22126", {2020, 12, 31}, 250);
    g = form940(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(g, "f1", 41), "0.00");
    EXPECT_EQ(amount(g, "f1", 43), "42.00");

    // A FUTA deposit after the accrual counts on the account that the tax took over.
    deposit("22126", {2021, 4, 20}, 42);
    g = form940(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(g, "f1", 41), "42.00");
    EXPECT_EQ(amount(g, "f1", 43), "0.00");
    EXPECT_EQ(g.at("c1_12"), "Apply");
}

TEST_F(TaxDeposits, MedicareAndFederalTaxMovedMidQuarterKeepTheirDepositsOnBothSidesAndAnAccountOfTwoKindsIsNamed)
{
    // 1,500.00 a week with 180.00 of federal tax and 30.00 of state tax: 93.00 of Social Security and 21.75 of
    // Medicare each for the employee and the company, 409.50 of the five taxes a check, 1,638.00 each month and
    // 4,914.00 for the quarter. After the seventh check, of February 19, the Medicare accounts move from 22105 and
    // 22115 to 22106 and 22116, and the federal tax from 22120 onto 22170, where the state tax was, which moves on
    // to 22171.
    change(glmhed::table, {{glmhed::frm941bx15, 1}});
    for (int n = 0; n < 7; ++n) postCheck(n, {1'500, 180, 30});
    change(install::table, {{install::empmedgl, "22106"},
                            {install::comedgl, "22116"},
                            {install::fedtaxgl, "22170"},
                            {install::spded1gl, "22171"}});
    for (int n = 7; n < 12; ++n) postCheck(n, {1'500, 180, 30});
    // January's taxes on February 12, before the move: 720.00 + 87.00 + 87.00 + 372.00 + 372.00 = 1,638.00; and the
    // state tax's 120.00 on its account, which the federal tax takes over later.
    for (const auto& [account, paid] : std::vector<std::pair<QString, Decimal>>{
             {"22120", 720}, {"22105", 87}, {"22115", 87}, {"22100", 372}, {"22110", 372}})
        deposit(account, {2021, 2, 12}, paid);
    deposit("22170", {2021, 2, 12}, 120, "State tax");
    // February's on March 12, after it: 540.00 + 65.25 + 65.25 on the accounts left for the three checks before the
    // move, 21.75 + 21.75 on the new ones for the one after it, and 372.00 + 372.00 of Social Security, 1,458.00 in
    // all; and 180.00 of federal tax and 90.00 of state tax on 22170, which carried both before that day.
    for (const auto& [account, paid] : std::vector<std::pair<QString, Decimal>>{{"22120", 540},
                                                                                {"22105", 65.25_d},
                                                                                {"22115", 65.25_d},
                                                                                {"22106", 21.75_d},
                                                                                {"22116", 21.75_d},
                                                                                {"22100", 372},
                                                                                {"22110", 372}})
        deposit(account, {2021, 3, 12}, paid);
    deposit("22170", {2021, 3, 12}, 180);
    deposit("22170", {2021, 3, 12}, 90, "State tax");
    // March's, in April: the second quarter's.
    deposit("22106", {2021, 4, 9}, 87);

    QStringList told;
    const auto f = firstQuarter(told);
    EXPECT_EQ(amount(f, "f1", 13), "18000.00");  // line 2
    EXPECT_EQ(amount(f, "f1", 15), "2160.00");   // line 3
    EXPECT_EQ(amount(f, "f1", 19), "2232.00");   // line 5a: 12.4% of 18,000.00
    EXPECT_EQ(amount(f, "f1", 35), "522.00");    // line 5c: 2.9%
    EXPECT_EQ(amount(f, "f1", 53), "4914.00");   // line 12
    // Line 13: 1,638.00 + 1,458.00.
    EXPECT_EQ(amount(f, "f2", 12), "3096.00");
    EXPECT_EQ(amount(f, "f2", 24), "3096.00");
    EXPECT_EQ(amount(f, "f2", 30), "1818.00");  // line 14: 4,914.00 - 3,096.00
    EXPECT_EQ(amount(f, "f4", 2), "1818.00");
    // A monthly depositor's liabilities, whatever was deposited.
    EXPECT_EQ(f.at("c2_2"), "2");
    EXPECT_EQ(amount(f, "f2", 34), "1638.00");
    EXPECT_EQ(amount(f, "f2", 36), "1638.00");
    EXPECT_EQ(amount(f, "f2", 38), "1638.00");
    EXPECT_EQ(amount(f, "f2", 40), "4914.00");
    // The state tax's 120.00 on 22170 came before the federal tax's first posting there, but in the quarter that the
    // account carried both: named too.
    const QStringList warned = depositWarnings(told);
    ASSERT_EQ(warned.size(), 1) << qPrintable(told.join('\n'));
    for (const char* line : {"Account 22170, 02/12/2021, 120.00: the account carried STATE TAX before it and "
                             "federal income tax after it.",
                             "Account 22170, 03/12/2021, 180.00: before it the account carried federal "
                             "income tax and also STATE TAX.",
                             "Account 22170, 03/12/2021, 90.00: "})
        EXPECT_TRUE(warned[0].contains(line)) << line << "\n" << qPrintable(warned[0]);
    EXPECT_TRUE(warned[0].contains("line 13 of the Form 941 for the 1st quarter of 2021 leaves them out"));
}

TEST_F(TaxDeposits, AFederalTaxMovedOntoTheStateTaxsAccountAndBackCountsItsDepositsAndNamesThoseOfTheAccountBetween)
{
    // Worked by hand. Twelve weekly checks of 2,000.00 from January 8, with 250.00 of federal tax and 40.00 of state
    // tax: 124.00 of Social Security and 29.00 of Medicare each for the employee and the company, so 250.00 + 248.00
    // + 58.00 = 556.00 of the five taxes a check and 6,672.00 for the quarter (line 12). After the fourth check, of
    // January 29, the federal tax moves from 22120 onto 22170, the state tax's, which moves to 22171; after the
    // ninth, of March 5, the federal tax moves back to 22120. So 22120 carries the federal tax of January 8-29 and
    // March 12-26, 22170 the state tax of January and the federal tax of February 5 to March 5.
    for (int n = 0; n < 4; ++n) postCheck(n, {2'000, 250, 40});
    change(install::table, {{install::fedtaxgl, "22170"}, {install::spded1gl, "22171"}});
    for (int n = 4; n < 9; ++n) postCheck(n, {2'000, 250, 40});
    change(install::table, {{install::fedtaxgl, "22120"}});
    for (int n = 9; n < 12; ++n) postCheck(n, {2'000, 250, 40});
    // February 3: January's state tax, 4 x 40.00, on 22170, two days before the federal tax's first posting there.
    deposit("22170", {2021, 2, 3}, 160, "State tax");
    // February 12: January's taxes, 1,000.00 + 496.00 + 496.00 + 116.00 + 116.00 = 2,224.00, on the accounts they
    // were posted to.
    for (const auto& [account, paid] : std::vector<std::pair<QString, Decimal>>{
             {"22120", 1'000}, {"22100", 496}, {"22110", 496}, {"22105", 116}, {"22115", 116}})
        deposit(account, {2021, 2, 12}, paid);
    // March 12: February's, 1,000.00 of federal tax on 22170, which carried the state tax before it; and 1,224.00 of
    // Social Security and Medicare, the employee's Social Security by a bill of the payables.
    deposit("22170", {2021, 3, 12}, 1'000);
    addTaxBill(*this, "22100", {2021, 3, 12}, 496);
    for (const auto& [account, paid] :
         std::vector<std::pair<QString, Decimal>>{{"22110", 496}, {"22105", 116}, {"22115", 116}})
        deposit(account, {2021, 3, 12}, paid);
    // March 20: 500.00 on 22120, which has carried only the federal tax.
    deposit("22120", {2021, 3, 20}, 500);

    // Line 13: 2,224.00 + 1,224.00 + 500.00 = 3,948.00; line 14: 6,672.00 - 3,948.00 = 2,724.00.
    QStringList told;
    const auto f = firstQuarter(told);
    EXPECT_EQ(amount(f, "f1", 53), "6672.00");
    EXPECT_EQ(amount(f, "f2", 12), "3948.00");
    EXPECT_EQ(amount(f, "f2", 24), "3948.00");
    EXPECT_EQ(amount(f, "f2", 30), "2724.00");
    EXPECT_EQ(amount(f, "f4", 2), "2724.00");
    const QStringList warned = depositWarnings(told);
    ASSERT_EQ(warned.size(), 1) << qPrintable(told.join('\n'));
    for (const char* line : {"Account 22170, 02/03/2021, 160.00: the account carried STATE TAX before it and "
                             "federal income tax after it.",
                             "Account 22170, 03/12/2021, 1,000.00: before it the account carried "
                             "federal income tax and also STATE TAX."})
        EXPECT_TRUE(warned[0].contains(line)) << line << "\n" << qPrintable(warned[0]);
    EXPECT_EQ(warned[0].count("Account "), 2) << qPrintable(warned[0]);

    // The year's Form 940: 0.6% of the first 7,000.00, 42.00 (line 12), accrued on 22125 on March 31 with the state
    // unemployment tax on 22126; then the federal unemployment tax moves onto 22126 and the state one to 22128. The
    // 42.00 paid on 22125 counts; the state tax's payment on 22126 is its own; 30.00 paid on 22126 on March 15, when
    // nothing had been posted there, is named. Line 13 42.00, line 14 0.00, no line 15.
    accrueFirstQuarter();
    change(install::table, {{install::futagl, "22126"}, {install::sutagl, "22128"}});
    Decimal suta;
    for (const Record& row : session.select(tran::table, tran::glnum == "22126" && tran::cd == side::credit))
        suta += row[tran::gltranamt];
    ASSERT_GT(suta, Decimal());
    deposit("22126", {2021, 3, 15}, 30);
    deposit("22125", {2021, 4, 20}, 42);
    deposit("22126", {2021, 4, 20}, suta, "SUTA payment");
    const auto g = form940(told);
    EXPECT_EQ(amount(g, "f1", 39), "42.00");  // line 12
    EXPECT_EQ(amount(g, "f1", 41), "42.00");  // line 13
    EXPECT_EQ(amount(g, "f1", 43), "0.00");   // line 14
    EXPECT_EQ(amount(g, "f1", 45), "-.-");    // line 15
    ASSERT_EQ(depositWarnings(told).size(), 1) << qPrintable(told.join('\n'));
    EXPECT_TRUE(depositWarnings(told)[0].contains("Account 22126, 03/15/2021, 30.00: no payroll tax had been posted"))
        << qPrintable(depositWarnings(told)[0]);
    EXPECT_EQ(depositWarnings(told)[0].count("Account "), 1) << qPrintable(depositWarnings(told)[0]);
}

TEST_F(TaxDeposits, APaymentOnTheAccountThatAnotherKindTookOverAtTheQuarterEndIsNamedUntilWhatTheTaxLeftIsPaid)
{
    // At the first quarter's end the employee's Social Security, 62.00 a check and 744.00 for the quarter, moves to
    // 22101, and the state tax, 30.00 a check, takes over 22100. January's and February's are paid on 22100 in the
    // quarter; on April 15 a payment on 22100 may pay March's Social Security or April's state tax. With March's paid
    // off, the one of April 30 is the state tax's.
    for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::empficagl, "22101"}, {install::spded1gl, "22100"}});
    for (int n = 12; n < 16; ++n) postCheck(n, {1'000, 103.34_d, 30});
    for (const QDate& day : {QDate(2021, 2, 12), QDate(2021, 3, 12), QDate(2021, 4, 15)}) deposit("22100", day, 248);
    deposit("22100", {2021, 4, 30}, 120, "State tax");
    deposit("22101", {2021, 4, 20}, 186);  // April 2, 9 and 16

    const auto [form, warning] = secondQuarter();
    EXPECT_EQ(form.lntottaxafteradj, 1'025.36_d);  // four checks of 256.34
    EXPECT_EQ(form.lntottaxdepqtr, 186);
    EXPECT_TRUE(warning.contains("Account 22100, 04/15/2021, 248.00: before it the account carried the "
                                 "employee's Social Security and also STATE TAX."))
        << qPrintable(warning);
    EXPECT_FALSE(warning.contains("04/30/2021")) << qPrintable(warning);
}

TEST_F(TaxDeposits, APaymentOnTheAccountThatATaxTookOverAtTheQuarterEndIsNamedUntilWhatTheOtherKindLeftIsPaid)
{
    // The state tax, 30.00 a check, stands on 22170 through the first quarter and is paid on the 12th of each month
    // after; at the quarter's end it moves to 22171 and the federal tax, 103.34 a check, takes 22170 over. On April 12
    // 120.00 is paid on 22170, after the federal tax of April 2 and 9: March's four checks of state tax, or the
    // federal tax early. The one of May 12 comes after the state tax's 360.00 is paid off: April's five checks.
    for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 103.34_d, 30});
    change(install::table, {{install::fedtaxgl, "22170"}, {install::spded1gl, "22171"}});
    for (int n = 12; n < 17; ++n) postCheck(n, {1'000, 103.34_d, 30});
    for (const QDate& day : {QDate(2021, 2, 12), QDate(2021, 3, 12), QDate(2021, 4, 12)}) deposit("22170", day, 120);
    deposit("22170", {2021, 5, 12}, 516.70_d);

    const auto [form, warning] = secondQuarter();
    EXPECT_EQ(form.lntottaxafteradj, 1'281.70_d);  // five checks of 256.34
    EXPECT_EQ(form.lntottaxdepqtr, 516.70_d);
    EXPECT_TRUE(warning.contains("Account 22170, 04/12/2021, 120.00: before it the account carried "
                                 "federal income tax and also STATE TAX."))
        << qPrintable(warning);
    EXPECT_FALSE(warning.contains("516.70"));
}

TEST_F(TaxDeposits, APaymentBeforeTheFirstPostingOfTheTaxThatTookTheAccountOverIsTheOtherKindsOnlyWhereItFits)
{
    // The state tax, 30.00 a check, on 22170 through the first quarter, 360.00, of which 240.00 is paid; at the
    // quarter's end the federal tax takes 22170 over, first posting there on April 2. On April 1 100.00 is paid on
    // 22170: within the 120.00 that the state tax left there, so its own. With 50.00 more that day the payments come
    // to more than it left, and the books cannot tell which of the two is the federal tax's early.
    for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 103.34_d, 30});
    change(install::table, {{install::fedtaxgl, "22170"}, {install::spded1gl, "22171"}});
    for (int n = 12; n < 17; ++n) postCheck(n, {1'000, 103.34_d, 30});
    for (const QDate& day : {QDate(2021, 2, 12), QDate(2021, 3, 12)}) deposit("22170", day, 120);
    deposit("22170", {2021, 4, 1}, 100, "State tax");
    std::optional<Form941> form =
        quarterReturn(session, rebuilt("2"), {.selection = {.comp = "01"}, .quarter = 2, .year = 2021});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lntottaxdepqtr, 0);
    EXPECT_EQ(depositWarnings(dialogs.takeShown()), QStringList());

    deposit("22170", {2021, 4, 1}, 50);
    const auto [again, warning] = secondQuarter();
    EXPECT_EQ(again.lntottaxdepqtr, 0);
    for (const char* line : {"Account 22170, 04/01/2021, 100.00: the account carried STATE TAX before it and "
                             "federal income tax after it.",
                             "Account 22170, 04/01/2021, 50.00: "})
        EXPECT_TRUE(warning.contains(line)) << line << "\n" << qPrintable(warning);
}

TEST_F(TaxDeposits, TheStateUnemploymentTaxsPaymentOnTheAccountThatTheFederalTaxTakesOverLaterInTheYearIsNamed)
{
    // 500.00 a week: the first quarter's 6,000.00 of wages accrue 36.00 of federal unemployment tax on 22125 and the
    // state tax on 22126; then the federal tax moves onto 22126 and the state tax to 22128, and the first 1,000.00 of
    // April, the last under the limit, accrue 6.00 on 22126 on June 30. A payment on 22126 on April 20 came after the
    // state tax's posting there and before the federal tax's: named, as is the 6.00 of July 20, after both.
    for (int n = 0; n < 12; ++n) postCheck(n, {500, 50});
    accrueQuarter(1);
    change(install::table, {{install::futagl, "22126"}, {install::sutagl, "22128"}});
    for (int n = 12; n < 16; ++n) postCheck(n, {500, 50});
    accrueQuarter(2);
    deposit("22125", {2021, 4, 20}, 36);
    deposit("22126", {2021, 4, 20}, 100, "SUTA payment");
    deposit("22126", {2021, 7, 20}, 6);

    QStringList told;
    const auto g = form940(told);
    EXPECT_EQ(amount(g, "f1", 39), "42.00");  // line 12
    EXPECT_EQ(amount(g, "f1", 41), "36.00");  // line 13
    EXPECT_EQ(amount(g, "f1", 43), "6.00");   // line 14
    const QStringList warned = depositWarnings(told);
    ASSERT_EQ(warned.size(), 1) << qPrintable(told.join('\n'));
    for (const char* line : {"Account 22126, 04/20/2021, 100.00: the account carried SUTA before it and the federal "
                             "unemployment tax after it.",
                             "Account 22126, 07/20/2021, 6.00: before it the account carried the federal "
                             "unemployment tax and also SUTA."})
        EXPECT_TRUE(warned[0].contains(line)) << line << "\n" << qPrintable(warned[0]);
}

TEST_F(TaxDeposits, AnAccountSharedByTheTaxesOfTheReturnIsNoDoubtAndOneSharedWithAnotherReturnsTaxIs)
{
    // The employee's and the company's Social Security on one account, and the federal and state unemployment taxes
    // on another.
    change(install::table, {{install::coficagl, "22100"}, {install::sutagl, "22125"}});
    for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 103.34_d});
    accrueFirstQuarter();
    accrue(sutaAccrual, "22125", {2021, 3, 31}, 27);
    deposit("22100", {2021, 2, 12}, 496);  // January's 4 x 124.00
    deposit("22125", {2021, 4, 20}, 42);

    QStringList told;
    const auto f = firstQuarter(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(f, "f2", 12), "496.00");
    EXPECT_EQ(amount(f, "f2", 30), "2580.08");

    const auto g = form940(told);
    ASSERT_EQ(depositWarnings(told).size(), 1) << qPrintable(told.join('\n'));
    EXPECT_TRUE(depositWarnings(told)[0].contains("Account 22125, 04/20/2021, 42.00: before it the account carried the "
                                                  "federal unemployment tax and also SUTA."))
        << qPrintable(depositWarnings(told)[0]);
    EXPECT_EQ(amount(g, "f1", 41), "0.00");
    EXPECT_EQ(amount(g, "f1", 43), "42.00");
}

TEST_F(TaxDeposits, TheFederalUnemploymentTaxOnAnAccountThatSocialSecurityLeftTakesNoneOfItsPostings)
{
    // Twelve checks with the employee's Social Security on 22100; at the quarter's end it moves to 22101 and the
    // federal unemployment tax onto 22100, where the first quarter's 42.00 is accrued. The 496.00 of the eight checks
    // from February on is no unemployment tax, and a payment on 22100 in April may be of either.
    for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::empficagl, "22101"}, {install::futagl, "22100"}});
    accrueFirstQuarter();
    deposit("22100", {2021, 4, 20}, 42);

    const Form940 form = yearReturn(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    EXPECT_EQ(form.quarterLiability, (std::array<Decimal, 4>{42, 0, 0, 0}));
    EXPECT_EQ(form.deposited, 0);
    const QStringList warned = depositWarnings(dialogs.takeShown());
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains("Account 22100, 04/20/2021, 42.00: before it the account carried the federal "
                                   "unemployment tax and also the employee's Social Security."))
        << qPrintable(warned[0]);
}

TEST_F(TaxDeposits, ADepositOnAnAccountThatTheSettingsNameForTheTaxesCountsWhereNoPostingReachedItBefore)
{
    // Worked by hand. Six weekly checks of 1,000.00 from January 8 to February 12, the employee exempt from federal
    // withholding: 62.00 + 62.00 + 14.50 + 14.50 = 153.00 of taxes a check, 918.00 for the quarter (line 12). 100.00 is
    // deposited on 22120, the federal tax's account, which no posting ever reached, and 53.00 on 22100, which carries
    // the employee's Social Security: line 13 153.00, line 14 765.00.
    for (int n = 0; n < 6; ++n) postCheck(n, {1'000, 0});
    deposit("22120", {2021, 2, 26}, 100);
    deposit("22100", {2021, 3, 26}, 53);
    QStringList told;
    const auto f = firstQuarter(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(f, "f1", 53), "918.00");  // line 12
    EXPECT_EQ(amount(f, "f2", 12), "153.00");  // line 13
    EXPECT_EQ(amount(f, "f2", 24), "153.00");
    EXPECT_EQ(amount(f, "f2", 30), "765.00");  // line 14
    EXPECT_EQ(amount(f, "f2", 32), "0.00");
    EXPECT_EQ(amount(f, "f4", 2), "765.00");  // the voucher
}

TEST_F(TaxDeposits, ADepositOnAMedicareAccountThatNoPostingReachedCountsUnlessPostingsFollowItInTheQuarter)
{
    // Twelve checks of 1,000.00 with 103.34 of federal tax, 256.34 a check and 3,076.08 for the quarter. After the
    // tenth, of March 12, the company's Medicare moves to 22116; after the last, of March 26, the employee's moves to
    // 22106. 174.00 paid on 22106 on March 31 counts: no posting reached the account before it or later in the
    // quarter. 29.00 paid on 22116 on March 15 comes before the company's Medicare of March 19 and 26 is posted
    // there: named. Line 13 174.00, line 14 2,902.08.
    for (int n = 0; n < 10; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::comedgl, "22116"}});
    for (int n = 10; n < 12; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::empmedgl, "22106"}});
    deposit("22106", {2021, 3, 31}, 174);
    deposit("22116", {2021, 3, 15}, 29);
    const auto [form, warned] = quarter(1);
    EXPECT_EQ(form.lntottaxafteradj, 3'076.08_d);
    EXPECT_EQ(form.lntottaxdepqtr, 174);
    EXPECT_EQ(form.lnbalancedue, 2'902.08_d);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains(
        "Account 22116, 03/15/2021, 29.00: no payroll tax had been posted to the account before it."))
        << qPrintable(warned[0]);
    EXPECT_EQ(warned[0].count("Account "), 1) << qPrintable(warned[0]);
}

TEST_F(TaxDeposits, ADepositOnAnAccountThatTheTaxesLeftQuartersBeforeCountsOnTheQuartersReturn)
{
    // Worked by hand. Checks of 1,000.00 with 103.34 of federal tax, 256.34 of taxes each: four in January, then the
    // employee's Social Security moves from 22100 to 22101; four in April, and 150.00 paid on 22100 on April 28,
    // which carried only that tax; four in July, and 300.00 on 22100 on July 28, when the tax had left it two
    // quarters before, and 200.00 on 22101 on July 30.
    for (int n = 0; n < 4; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::empficagl, "22101"}});
    for (int n = 12; n < 16; ++n) postCheck(n, {1'000, 103.34_d});
    deposit("22100", {2021, 4, 28}, 150);
    for (int n = 25; n < 29; ++n) postCheck(n, {1'000, 103.34_d});
    deposit("22100", {2021, 7, 28}, 300);
    deposit("22101", {2021, 7, 30}, 200);

    // The second quarter: line 12 1,025.36, line 13 150.00, line 14 875.36.
    expectLines(2, 1'025.36_d, 150, 875.36_d);
    // The third: line 13 300.00 + 200.00 = 500.00, line 14 525.36.
    expectLines(3, 1'025.36_d, 500, 525.36_d);

    // Where the state tax took 22100 over in the quarter between, a deposit there on July 28 is named: the account
    // carried the employee's Social Security, which 150.00 has not paid off, before the state tax.
    change(install::table, {{install::spded1gl, "22100"}});
    postCheck(20, {1'000, 103.34_d, 30});  // May 28
    const auto [again, warned] = quarter(3);
    EXPECT_EQ(again.lntottaxdepqtr, 200);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains("Account 22100, 07/28/2021, 300.00: before it the account carried the "
                                   "employee's Social Security and also STATE TAX."))
        << qPrintable(warned[0]);
}

TEST_F(TaxDeposits, AFederalUnemploymentTaxDepositOnTheAccountThatTheTaxLeftTwoQuartersBeforeCounts)
{
    // Worked by hand. Twelve checks of 500.00 accrue 0.6% of 6,000.00, 36.00, on 22125 on March 31; then the federal
    // unemployment tax moves to 22127, and four checks in April accrue 0.6% of the last 1,000.00 under the limit,
    // 6.00, there on June 30. 6.00 is paid on 22127 on July 20 and 36.00 on 22125 on October 20, two quarters after
    // the tax left it: line 12 42.00, line 13 42.00, line 14 0.00.
    for (int n = 0; n < 12; ++n) postCheck(n, {500, 50});
    accrueQuarter(1);
    change(install::table, {{install::futagl, "22127"}});
    for (int n = 12; n < 16; ++n) postCheck(n, {500, 50});
    accrueQuarter(2);
    deposit("22127", {2021, 7, 20}, 6);
    deposit("22125", {2021, 10, 20}, 36);
    QStringList told;
    const auto g = form940(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(g, "f1", 39), "42.00");  // line 12
    EXPECT_EQ(amount(g, "f1", 41), "42.00");  // line 13
    EXPECT_EQ(amount(g, "f1", 43), "0.00");   // line 14
    EXPECT_EQ(amount(g, "f1", 45), "-.-");    // no line 15

    // Where the state unemployment tax takes 22125 over and accrues there, a payment after is named.
    change(install::table, {{install::sutagl, "22125"}});
    accrue(sutaAccrual, "22125", {2021, 9, 30}, 20);
    deposit("22125", {2021, 11, 5}, 20);
    form940(told);
    ASSERT_EQ(depositWarnings(told).size(), 1) << qPrintable(told.join('\n'));
    EXPECT_TRUE(depositWarnings(told)[0].contains("Account 22125, 11/05/2021, 20.00: before it the account carried the "
                                                  "federal unemployment tax and also SUTA."))
        << qPrintable(depositWarnings(told)[0]);
}

TEST_F(TaxDeposits, DepositsOnTheAccountThatTheTaxesLeftThreeAndFourQuartersBeforeCount)
{
    // Worked by hand. In the last quarter of 2020, four Fridays of the employee's Social Security, 62.00 each, stand
    // on 22100; at the year's turn the tax moves to 22101. Four checks of 1,000.00 with 103.34 of federal tax in July
    // and four in October, 256.34 each: 1,025.36 for each quarter. 120.00 is paid on 22100 on September 15, three
    // quarters after the tax left it, 100.00 on 22101 on September 30, and 128.00 on 22100 on December 10, four
    // quarters after: the third quarter's line 13 220.00 and line 14 805.36, the fourth's 128.00 and 897.36.
    for (int n = 1; n <= 4; ++n)
        addPayrollPosting(*this, "00001", "22100", side::credit, 62, "P/R Tot Employee FICA",
                          QDate(2020, 10, 2).addDays(7 * n));
    change(install::table, {{install::empficagl, "22101"}});
    for (int n = 25; n < 29; ++n) postCheck(n, {1'000, 103.34_d});
    for (int n = 38; n < 42; ++n) postCheck(n, {1'000, 103.34_d});
    deposit("22100", {2021, 9, 15}, 120);
    deposit("22101", {2021, 9, 30}, 100);
    deposit("22100", {2021, 12, 10}, 128);

    expectLines(3, 1'025.36_d, 220, 805.36_d);
    expectLines(4, 1'025.36_d, 128, 897.36_d);

    // Where the state tax took 22100 over in the second quarter, the December payment follows what the state tax
    // posted there, 30.00 on May 28, which the September payment has not paid: named, never dropped.
    change(install::table, {{install::spded1gl, "22100"}});
    addPayrollPosting(*this, "00001", "22100", side::credit, 30, "P/R Tot State Tax", {2021, 5, 28});
    const auto [again, warned] = quarter(4);
    EXPECT_EQ(again.lntottaxdepqtr, 0);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains("Account 22100, 12/10/2021, 128.00: ")) << qPrintable(warned[0]);
}

TEST_F(TaxDeposits, ADepositBeforeAnyPostingOnAnAccountThatTheTaxesReachOnlyInALaterQuarterIsNamed)
{
    // Four checks of 1,000.00 with 103.34 of federal tax in January, 1,025.36 of taxes. 60.00 is paid on 22106 on
    // March 19, which nothing had reached; the employee's Medicare posts there from July, then moves on to 22116. The
    // settings no longer name 22106, and only the return's taxes ever reached it: the first quarter's return names
    // the payment, line 13 0.00. Where the settings name 22106 again, it counts: line 13 60.00, line 14 965.36.
    for (int n = 0; n < 4; ++n) postCheck(n, {1'000, 103.34_d});
    deposit("22106", {2021, 3, 19}, 60);
    change(install::table, {{install::empmedgl, "22106"}});
    for (int n = 25; n < 27; ++n) postCheck(n, {1'000, 103.34_d});
    change(install::table, {{install::empmedgl, "22116"}});
    const auto [first, warned] = quarter(1);
    EXPECT_EQ(first.lntottaxafteradj, 1'025.36_d);
    EXPECT_EQ(first.lntottaxdepqtr, 0);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains(
        "Account 22106, 03/19/2021, 60.00: no payroll tax had been posted to the account before it."))
        << qPrintable(warned[0]);
    change(install::table, {{install::empmedgl, "22106"}});
    const auto [again, none] = quarter(1);
    EXPECT_EQ(none, QStringList());
    EXPECT_EQ(again.lntottaxdepqtr, 60);
    EXPECT_EQ(again.lnbalancedue, 965.36_d);

    // So for the Form 940: 6.00 paid on 22127 in June, which the federal unemployment tax's accrual reaches only in
    // the next year's first quarter, while the settings name 22125 for it.
    accrue(futaAccrual, "22127", {2022, 3, 31}, 6);
    deposit("22127", {2021, 6, 15}, 6);
    QStringList told;
    const auto g = form940(told);
    ASSERT_EQ(depositWarnings(told).size(), 1) << qPrintable(told.join('\n'));
    EXPECT_TRUE(depositWarnings(told)[0].contains("Account 22127, 06/15/2021, 6.00: no payroll tax had been posted"))
        << qPrintable(depositWarnings(told)[0]);
    EXPECT_EQ(amount(g, "f1", 41), "0.00");  // line 13
}

// No blank may stand in a number's place: a federal ID with a control character in it refuses both returns in those
// words, and a ZIP code or the Form 940's phone number with one is filed empty and said.
TEST_F(TaxDeposits, AControlCharacterInTheCompanysNumbersIsSaidAndTheFederalIdIsRefusedForIt)
{
    for (int n = 0; n < 4; ++n) postCheck(n, {1'000, 103.34_d});
    const auto valueOf = [](const std::map<QString, QString>& file, const char* field) {
        const auto found = file.find(field);
        return found == file.end() ? QString() : found->second;
    };
    for (const QChar control : {QChar(1), QChar('\n'), QChar(0x7F), QChar(0x90)}) {
        SCOPED_TRACE(static_cast<int>(control.unicode()));
        change(glmhed::table, {{glmhed::compid, QString("12-345") + control + "6789"}}, glmhed::compnum == "01");
        EXPECT_TRUE(payeoq_941(session, rebuilt("1"), {.selection = {.comp = "01"}, .quarter = 1, .year = 2021})
                        .form941.isEmpty());
        EXPECT_TRUE(payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021}).isEmpty());
        EXPECT_EQ(dialogs.takeShown(),
                  (QStringList{"The federal ID \"12-345 6789\" of company 01 holds a control character. Correct it in "
                               "the Company Heading File before the Form 941 is written.",
                               "The federal ID \"12-345 6789\" of company 01 holds a control character. Correct it in "
                               "the Company Heading File before the Form 940 is written."}));

        change(glmhed::table,
               {{glmhed::compid, "12-3456789"},
                {glmhed::compzip, QString("741") + control + "01"},
                {glmhed::compph, QString("(918)555") + control + "0100"}},
               glmhed::compnum == "01");
        QStringList told;
        const auto f = firstQuarter(told);
        EXPECT_TRUE(told.contains("The ZIP code of company 01 holds a control character, so the Form 941 and its "
                                  "payment voucher leave it empty. Correct it in the Company Heading File."))
            << qPrintable(told.join('\n'));
        EXPECT_EQ(valueOf(f, "f1_8"), "");
        EXPECT_EQ(valueOf(f, "f4_6"), "Tulsa, OK");
        const auto g = form940(told);
        EXPECT_TRUE(told.contains("The ZIP code of company 01 holds a control character, so the Form 940 and its "
                                  "payment voucher leave it empty. The phone number of company 01 holds a control "
                                  "character, so the Form 940 leaves it empty. Correct them in the Company Heading "
                                  "File."))
            << qPrintable(told.join('\n'));
        EXPECT_EQ(valueOf(g, "f1_15"), "");
        EXPECT_EQ(valueOf(g, "f2_18"), "");
        change(glmhed::table, {{glmhed::compzip, "74101"}, {glmhed::compph, "(918)555-0100"}}, glmhed::compnum == "01");
        firstQuarter(told);
        EXPECT_EQ(told.filter("control character"), QStringList());
    }
}

TEST_F(TaxDeposits, TheReturnsDataFilesBlankTheControlCharactersOfTheCompanysName)
{
    struct Case {
        QString name;
        QString written;
    };
    const Case cases[] = {
        {QString::fromUtf16(u"\u0160KODA \u20AC \u017DITO"), QString::fromUtf16(u"\u0160KODA \u20AC \u017DITO")},
        {QString("MESA") + QChar(0x7F) + "OIL" + QChar(0x81) + "CO" + QChar(0x8F) + "INC", "MESA OIL CO INC"},
        {QString("TAB\tAND\r\nBREAK") + QChar(0x9D) + "X", "TAB AND  BREAK X"},
    };
    for (int n = 0; n < 4; ++n) postCheck(n, {1'000, 103.34_d});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.written.toStdString());
        change(glmhed::table, {{glmhed::compname, test.name}}, glmhed::compnum == "01");
        QStringList told;
        const auto f = firstQuarter(told);
        const auto g = form940(told);
        const std::map<QString, QString>& b = scheduleB;
        for (const auto* file : {&f, &b, &g}) {
            EXPECT_TRUE(std::ranges::any_of(*file, [&](const auto& field) { return field.second == test.written; }));
            for (const auto& [field, value] : *file)
                EXPECT_FALSE(std::ranges::any_of(value, isControlCharacter)) << field.toStdString();
        }
    }
}

/// How the federal tax leaves 22120 and when; the federal tax of each check and what is deposited on 22120; and the
/// first quarter's lines 12 and 13 then.
struct FederalTaxMove {
    const char* name;
    std::optional<TaxDeposits::Move> how;
    QDate day;
    Decimal federal;
    Decimal onLeft;
    Decimal line12;
    Decimal line13;
};

void PrintTo(const FederalTaxMove& move, std::ostream* out)
{
    *out << move.name;
}

class FederalTaxMoved : public TaxDeposits, public testing::WithParamInterface<FederalTaxMove> {};

TEST_P(FederalTaxMoved, ADepositOnTheAccountThatTheSettingsNamedOnItsDayCountsAfterTheyMoveOff)
{
    // Worked by hand. Four weekly checks of 2,000.00 from January 8, each with 250.00 of federal tax on 22120 and
    // 124.00 + 124.00 + 29.00 + 29.00 of Social Security and Medicare: 556.00 a check, 2,224.00 for the quarter (line
    // 12). On February 12 1,000.00 is deposited on 22120 and 1,224.00 on the other four accounts; on March 1 the
    // federal tax moves to 22121, which takes its four postings where Payroll Setup moves it. Line 13 is 2,224.00,
    // however the move is made; a move of December 31, before the quarter, leaves 22120 named only before it, and its
    // 1,000.00 is no deposit of the quarter's taxes. Where no check withheld federal tax, no posting ever reaches
    // 22120: 212.49 deposited there on February 12 counts all the same after the move of March 31, and line 13 is
    // 1,224.00 + 212.49 = 1,436.49, an overpayment of 212.49.
    const FederalTaxMove& each = GetParam();
    const bool before = each.how && each.day.year() == 2020;
    if (before) move(*each.how, each.day, install::fedtaxgl, "22121", "FEDTAX");
    for (int n = 0; n < 4; ++n) postCheck(n, {2'000, each.federal});
    deposit("22120", {2021, 2, 12}, each.onLeft);
    for (const auto& [account, paid] :
         std::vector<std::pair<QString, Decimal>>{{"22100", 496}, {"22110", 496}, {"22105", 116}, {"22115", 116}})
        deposit(account, {2021, 2, 12}, paid);
    if (each.how && !before) move(*each.how, each.day, install::fedtaxgl, "22121", "FEDTAX");
    if (each.how == Move::ThroughSetup)
        EXPECT_EQ(session.count(tran::table, tran::glnum == "22120" && tran::typ == source::employee), 0);
    const auto [form, warned] = quarter(1);
    EXPECT_EQ(warned, QStringList());
    EXPECT_EQ(form.lntottaxafteradj, each.line12);
    EXPECT_EQ(form.lntottaxdepqtr, each.line13);
    EXPECT_EQ(form.lnbalancedue, each.line12 - each.line13);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FederalTaxMoved,
    testing::Values(
        FederalTaxMove{"ThroughPayrollSetup", TaxDeposits::Move::ThroughSetup, {2021, 3, 1}, 250, 1'000, 2'224, 2'224},
        FederalTaxMove{"TheSettingsAlone", TaxDeposits::Move::SettingsAlone, {2021, 3, 1}, 250, 1'000, 2'224, 2'224},
        FederalTaxMove{"TheSettingsAloneOffAnAccountThatNoPostingReached",
                       TaxDeposits::Move::SettingsAlone,
                       {2021, 3, 31},
                       0,
                       212.49_d,
                       1'224,
                       1'436.49_d},
        FederalTaxMove{"NoMove", std::nullopt, {}, 250, 1'000, 2'224, 2'224},
        FederalTaxMove{"BeforeTheQuarter", TaxDeposits::Move::ThroughSetup, {2020, 12, 31}, 250, 1'000, 2'224, 1'224}),
    [](const testing::TestParamInfo<FederalTaxMove>& info) { return std::string(info.param.name); });

TEST_F(TaxDeposits, ADepositOnTheMedicareAccountGivenUpInTheQuarterCountsAndTheKeyCodeChangeKeepsItsRecord)
{
    // Worked by hand, a case of our own. Four checks of 3,000.00 in April, each with 300.00 of federal tax, 186.00 of
    // Social Security and 43.50 of Medicare for the employee and the company: 759.00 a check, 3,036.00 for the
    // second quarter. April's taxes are paid on May 12 on the accounts they were posted to, 174.00 of the employee's
    // Medicare on 22105; on May 20 Payroll Setup moves the employee's Medicare to 22106 with its postings, and then
    // the key code change renumbers 22105 to 22107, where the deposit now stands. Line 13 is 3,036.00.
    for (int n = 12; n < 16; ++n) postCheck(n, {3'000, 300});
    for (const auto& [account, paid] : std::vector<std::pair<QString, Decimal>>{
             {"22120", 1'200}, {"22100", 744}, {"22110", 744}, {"22105", 174}, {"22115", 174}})
        deposit(account, {2021, 5, 12}, paid);
    move(Move::ThroughSetup, {2021, 5, 20}, install::empmedgl, "22106", "MEDICARE");
    GL(session).keyCodeChange("01", "22105", "22107");
    dialogs.takeShown();
    EXPECT_EQ(session.count(payaccts::table, payaccts::glnum == "22107"), 1);
    expectLines(2, 3'036, 3'036, 0);
}

TEST_F(TaxDeposits, BooksKeptBeforeTheRecordSayOnceThatDepositsOnAccountsNamedBeforeItAreNotRead)
{
    // The books lack the record until Payroll Setup's move of March 1 begins it: the 1,000.00 of February 12 on
    // 22120 is before it, and each return says so once.
    session.closeTables();
    ASSERT_TRUE(QFile::remove(QDir(dataPath()).filePath(payaccts::table.fileName())));
    for (int n = 0; n < 16; ++n) postCheck(n, {2'000, 250});
    deposit("22120", {2021, 2, 12}, 1'000);
    const auto firstWarnings = [&](int quarterOfYear) {
        const std::optional<Form941> form =
            quarterReturn(session, rebuilt(QString::number(quarterOfYear)),
                          {.selection = {.comp = "01"}, .quarter = quarterOfYear, .year = 2021});
        EXPECT_TRUE(form);
        return dialogs.takeShown().filter("does not read the deposits on accounts that the settings named before");
    };
    EXPECT_EQ(firstWarnings(1).size(), 1);
    move(Move::ThroughSetup, {2021, 3, 1}, install::fedtaxgl, "22121", "FEDTAX");
    const QStringList warned = firstWarnings(1);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].contains("only from 03/01/2021, so the Form 941 for the 1st quarter of 2021"))
        << qPrintable(warned[0]);
    EXPECT_EQ(firstWarnings(2), QStringList());
}

TEST_F(TaxDeposits, AFutaDepositOnTheAccountNamedOnItsDayCountsAfterTheSettingsMoveOff)
{
    // Worked by hand: 30.00 of federal unemployment tax is paid on 22125 on February 15, before any accrual; on
    // March 1 Payroll Setup moves the tax to 22127, where the quarter's 42.00 (0.6% of 7,000.00) is accrued on March
    // 31, and 12.00 is paid on April 20. Line 13 is 42.00.
    for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 100});
    deposit("22125", {2021, 2, 15}, 30);
    move(Move::ThroughSetup, {2021, 3, 1}, install::futagl, "22127");
    accrueFirstQuarter();
    deposit("22127", {2021, 4, 20}, 12);
    QStringList told;
    const auto g = form940(told);
    EXPECT_EQ(depositWarnings(told), QStringList());
    EXPECT_EQ(amount(g, "f1", 39), "42.00");  // line 12
    EXPECT_EQ(amount(g, "f1", 41), "42.00");  // line 13
    EXPECT_EQ(amount(g, "f1", 43), "0.00");   // line 14
}

TEST_F(TaxDeposits, ANamedDepositSaysWhichOfTheReturnsTaxesItsAccountCarried)
{
    // Each of the five taxes in turn stands alone on its account through the first quarter, unpaid; at the quarter's
    // end it moves to 22199 and the state tax takes its account over. A deposit there on April 15 may pay what the
    // tax left or the state tax since, and the message names that tax alone.
    struct Case {
        Column<QString> setting;
        const char* name;
        Decimal perCheck;
    };
    for (const Case& each : {Case{install::empficagl, "the employee's Social Security", 62},
                             Case{install::coficagl, "the company's Social Security", 62},
                             Case{install::empmedgl, "the employee's Medicare", 14.50_d},
                             Case{install::comedgl, "the company's Medicare", 14.50_d},
                             Case{install::fedtaxgl, "federal income tax", 103.34_d}}) {
        SCOPED_TRACE(each.name);
        session.update(tran::table, {}, [](Record& row) { row.setDeleted(true); });
        session.update(payhrs::table, {}, [](Record& row) { row.setDeleted(true); });
        const Record starting = session.table(install::table).read(1);
        const QString left = starting[each.setting];
        for (int n = 0; n < 12; ++n) postCheck(n, {1'000, 103.34_d});
        change(install::table, {{each.setting, "22199"}, {install::spded1gl, left}});
        for (int n = 12; n < 16; ++n) postCheck(n, {1'000, 103.34_d, 30});
        deposit(left, {2021, 4, 15}, each.perCheck * 4);
        const auto [form, warning] = secondQuarter();
        const QString line = "Account " + left + ", 04/15/2021, " + (each.perCheck * 4).grouped(2) +
                             ": before it the account carried " + each.name + " and also STATE TAX.";
        EXPECT_TRUE(warning.contains(line)) << qPrintable(line) << "\n" << qPrintable(warning);
        change(install::table, {{each.setting, left}, {install::spded1gl, starting[install::spded1gl]}});
    }
}

// Worked by hand, a case of our own. Four checks of 2,000.00 from January 8, each with 250.00 of federal tax and
// 124.00 + 124.00 + 29.00 + 29.00 of Social Security and Medicare: line 12 2,224.00. On April 5 at 9:00 Payroll Setup
// moves the federal tax to 22121 with its postings, and on April 20 to 22122. Dated March 26, 1,000.00 of it is paid
// on 22121 and entered at 11:00, the rest, 1,224.00, on the accounts of the other taxes; 50.00 on 22121 dated March 30
// was entered at 8:00, before the save that named the account, and is named; 30.00 on 22120 dated March 31, while the
// settings still named it, was entered on April 5 at 15:00 and counts: line 13 is 2,254.00.
TEST_F(TaxDeposits, ADepositCountsWhereItWasEnteredWhileTheSettingsNamedItsAccountAndIsNamedWhereNot)
{
    for (int n = 0; n < 4; ++n) postCheck(n, {2'000, 250});
    const auto enter = [&](const QString& account, const QDate& day, const Decimal& amount, const QDateTime& at) {
        const int key = addDeposit(*this, account, day, amount, "EFTPS");
        change(tran::table, {{tran::ctime, at}}, tran::tran_id == key);
    };
    enter("22121", {2021, 3, 30}, 50, {{2021, 4, 5}, {8, 0}});
    move(Move::ThroughSetup, {2021, 4, 5}, install::fedtaxgl, "22121", "FEDTAX");
    enter("22121", {2021, 3, 26}, 1'000, {{2021, 4, 5}, {11, 0}});
    for (const auto& [account, paid] :
         std::vector<std::pair<QString, Decimal>>{{"22100", 496}, {"22110", 496}, {"22105", 116}, {"22115", 116}})
        enter(account, {2021, 3, 26}, paid, {{2021, 4, 5}, {11, 0}});
    enter("22120", {2021, 3, 31}, 30, {{2021, 4, 5}, {15, 0}});
    move(Move::ThroughSetup, {2021, 4, 20}, install::fedtaxgl, "22122", "FEDTAX");

    const std::optional<Form941> form =
        quarterReturn(session, rebuilt("1"), {.selection = {.comp = "01"}, .quarter = 1, .year = 2021});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lntottaxafteradj, 2'224);
    EXPECT_EQ(form->lntottaxdepqtr, 2'254);
    const QStringList warned = dialogs.takeShown().filter("Line 13 of");
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].startsWith("Line 13 of the Form 941 for the 1st quarter of 2021 leaves out these deposits"))
        << qPrintable(warned[0]);
    EXPECT_TRUE(warned[0].contains("Account 22121, 03/30/2021, 50.00: the settings named the account for federal "
                                   "income tax only from 04/05/2021."))
        << qPrintable(warned[0]);
}

// Each of Payroll Setup's writers notes a change, once; a move away, back and away again on one day is three changes,
// and the record keeps each account given up.
TEST_F(TaxDeposits, MovesAwayBackAndAwayAgainOnOneDayAreEachKept)
{
    for (const char* to : {"22121", "22120", "22122"})
        move(Move::ThroughSetup, {2021, 4, 5}, install::fedtaxgl, to, "FEDTAX");
    QStringList kept;
    for (const Record& row : rows(payaccts::table)) kept << row[payaccts::glnum] + " " + dateText(row[payaccts::until]);
    EXPECT_EQ(kept, (QStringList{"22120 04/05/2021", "22121 04/05/2021", "22120 04/05/2021"}));
}

/// A record made before it kept the moment of each save: the mark of its start and an account given up long ago.
void makeFirstEditionRecord(const Directory& books)
{
    ASSERT_TRUE(QFile::remove(QDir(books.path()).filePath(payaccts::table.fileName())));
    Table record =
        books.create(payaccts::table.fileName(), schemaOf({payaccts::setting, payaccts::glnum, payaccts::until}));
    Transaction making{books};
    record.append(record.blank().set(payaccts::until, QDate(2020, 12, 1)));
    record.append(record.blank()
                      .set(payaccts::setting, "FUTAGL")
                      .set(payaccts::glnum, "22190")
                      .set(payaccts::until, QDate(2020, 12, 15)));
    making.commit();
}

/// Each row of the record: setting, account, day and the moment of its save where it has one.
QStringList recordRows(BooksTest& test)
{
    QStringList kept;
    for (const Record& row : test.rows(payaccts::table)) {
        const Field* saved = row.schema().find(payaccts::saved);
        kept << (row[payaccts::setting].trimmed() + " " + row[payaccts::glnum].trimmed() + " " +
                 dateText(row[payaccts::until]) + " " +
                 (saved ? row[payaccts::saved].toString("MM/dd hh:mm") : "no column"))
                    .simplified();
    }
    return kept;
}

// Worked by hand, as the case above with a record of the first edition: the first save, on April 5 at 9:00, gives the
// record the moments of the saves and keeps its rows. 1,000.00 on 22121 dated March 30 and entered that day at 8:00,
// before the save that named the account, is named and does not count: line 13 is the other taxes' 1,224.00.
TEST_F(TaxDeposits, ARecordWithoutTheMomentsOfItsSavesGainsThemAtTheFirstSave)
{
    session.closeTables();
    makeFirstEditionRecord(session.dataDirectory());
    for (int n = 0; n < 4; ++n) postCheck(n, {2'000, 250});
    const int key = addDeposit(*this, "22121", {2021, 3, 30}, 1'000, "EFTPS");
    change(tran::table, {{tran::ctime, QDateTime({2021, 4, 5}, {8, 0})}}, tran::tran_id == key);
    for (const auto& [account, paid] :
         std::vector<std::pair<QString, Decimal>>{{"22100", 496}, {"22110", 496}, {"22105", 116}, {"22115", 116}})
        deposit(account, {2021, 3, 26}, paid);
    move(Move::ThroughSetup, {2021, 4, 5}, install::fedtaxgl, "22121", "FEDTAX");
    move(Move::ThroughSetup, {2021, 4, 20}, install::fedtaxgl, "22122", "FEDTAX");
    EXPECT_EQ(recordRows(*this),
              (QStringList{"12/01/2020", "FUTAGL 22190 12/15/2020", "FEDTAXGL 22120 04/05/2021 04/05 09:00",
                           "FEDTAXGL 22121 04/20/2021 04/20 09:00"}));

    const std::optional<Form941> form =
        quarterReturn(session, rebuilt("1"), {.selection = {.comp = "01"}, .quarter = 1, .year = 2021});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lntottaxafteradj, 2'224);
    EXPECT_EQ(form->lntottaxdepqtr, 1'224);
    const QString warned = dialogs.takeShown().filter("Line 13 of").join('\n');
    EXPECT_TRUE(warned.contains("Account 22121, 03/30/2021, 1,000.00: the settings named the account for federal "
                                "income tax only from 04/05/2021."))
        << qPrintable(warned);
}

// While a colleague has the record of the first edition open, a save notes its day alone, as before, and the next
// save that finds the record free gives it the moments. The row without a moment is read by its day: the 1,000.00
// entered on 22121 on the day of the save that named it, before it, counts, and line 13 is 2,224.00.
TEST_F(TaxDeposits, ARecordOpenElsewhereGainsTheMomentsOfSavesOnceFree)
{
    session.closeTables();
    makeFirstEditionRecord(session.dataDirectory());
    for (int n = 0; n < 4; ++n) postCheck(n, {2'000, 250});
    const int key = addDeposit(*this, "22121", {2021, 3, 30}, 1'000, "EFTPS");
    change(tran::table, {{tran::ctime, QDateTime({2021, 4, 5}, {8, 0})}}, tran::tran_id == key);
    for (const auto& [account, paid] :
         std::vector<std::pair<QString, Decimal>>{{"22100", 496}, {"22110", 496}, {"22105", 116}, {"22115", 116}})
        deposit(account, {2021, 3, 26}, paid);
    {
        auto colleague = otherWorkstation();
        colleague->session.table(payaccts::table);
        move(Move::ThroughSetup, {2021, 4, 5}, install::fedtaxgl, "22121", "FEDTAX");
    }
    EXPECT_EQ(recordRows(*this).last(), "FEDTAXGL 22120 04/05/2021 no column");
    move(Move::ThroughSetup, {2021, 4, 20}, install::fedtaxgl, "22122", "FEDTAX");
    EXPECT_EQ(recordRows(*this), (QStringList{"12/01/2020", "FUTAGL 22190 12/15/2020", "FEDTAXGL 22120 04/05/2021",
                                              "FEDTAXGL 22121 04/20/2021 04/20 09:00"}));
    expectLines(1, 2'224, 2'224, 0);
}

}  // namespace
}  // namespace talvo
