// The deposits of the Forms 941 and 940 where Payroll Setup moves a tax's account, each save made on the screen on its
// own day and each deposit entered as a G/L transaction: one weekly employee paid 1,000.00 from January 8, with
// 103.34 of federal tax, 62.00 of Social Security and 14.50 of Medicare for him and for the company on each check.
#include "books/mods/m_employees.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/payroll_rows.h"
#include "books/payroll/tax_tables.h"
#include "catalogue/accounts.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/payaccts.h"
#include "catalogue/payhrs.h"
#include "catalogue/qtrytd.h"
#include "screen_support/screen_test.h"

namespace talvo {
namespace {

class MovedDeposits : public ScreenTest {
protected:
    MovedDeposits()
    {
        EXPECT_TRUE(copyTaxTable(session, 2021));
        addRow(emp::table, {{emp::comp, "01"},
                            {emp::enumb, "00001"},
                            {emp::ename, "EMPLOYEE 00001"},
                            {emp::epaytype, "S"},
                            {emp::epayperiod, "W"}});
        addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, "00001"}});
    }

    /// The checks of the Fridays from `first` weeks after January 8 to before `end`, posted as the update posts them
    /// to the accounts that the settings name then.
    void pay(int first, int end)
    {
        const Record settings = session.table(install::table).read(1);
        for (int n = first; n < end; ++n) {
            const QDate paid = QDate(2021, 1, 8).addDays(7 * n);
            addRow(payhrs::table, {{payhrs::comp, "01"},
                                   {payhrs::enumb, "00001"},
                                   {payhrs::upd_date, paid},
                                   {payhrs::totpay, 1'000},
                                   {payhrs::empfiwag, 1'000},
                                   {payhrs::empmewag, 1'000}});
            for (const auto& [account, desc, amount] : std::vector<std::tuple<Column<QString>, QString, Decimal>>{
                     {install::empficagl, "P/R Tot Employee FICA", 62},
                     {install::coficagl, "P/R Tot Employer FICA", 62},
                     {install::empmedgl, "P/R Tot Emp'ee Medicare", 14.50_d},
                     {install::comedgl, "P/R Tot Emp'er Medicare", 14.50_d},
                     {install::fedtaxgl, "P/R Tot Federal Tax", 103.34_d}})
                addPayrollPosting(*this, "00001", settings[account], side::credit, amount, desc, paid);
        }
    }

    /// Payroll Setup saved at `at`, with `accounts` typed in by their labels.
    void save(const QDateTime& at, std::initializer_list<std::pair<const char*, const char*>> accounts)
    {
        clock.set(at);
        menu("Payroll > Setup");
        for (const auto& [label, account] : accounts) type(label, account);
        press("OK");
        expectMessage("Are you sure you want to Save changes?", Yes);
    }

    /// One G/L transaction entered at `at` and dated `day`: each payment debited to its account, the bank credited.
    void enter(const QDateTime& at, const QDate& day, const std::vector<std::pair<QString, Decimal>>& payments)
    {
        clock.set(at);
        menu("Transactions > Add G/L Transaction");
        type("Company", "01");
        type("Transaction Date", day.toString("MMddyyyy"));
        type("Document Number", "EFTPS");
        Decimal total;
        for (const auto& [account, amount] : payments) {
            type("G/L Account", account);
            type("C/D", "D");
            type("Amount", amount.toString(2));
            press("Add Line");
            total += amount;
        }
        type("G/L Account", "10100");
        type("C/D", "C");
        type("Amount", total.toString(2));
        press("Add Line");
        press("Save & Close");
    }

    Cursor rebuilt(const QString& qtr)
    {
        return Employees(session).updateQtrYtd({.comp = "01", .qtr = qtr, .year = "2021"});
    }

    /// A quarter's Form 941, and the message of the deposits that it leaves out.
    std::pair<Form941, QString> quarter(int quarter)
    {
        const std::optional<Form941> form =
            quarterReturn(session, rebuilt(QString::number(quarter)),
                          {.selection = {.comp = "01"}, .quarter = quarter, .year = 2021});
        EXPECT_TRUE(form);
        const QStringList said = dialogs.takeShown().filter("line 13 of", Qt::CaseInsensitive);
        return {form.value_or(Form941{}), said.join("\n\n")};
    }

    /// Each row of the record of the payroll accounts, as "FEDTAXGL 22120".
    QStringList recorded()
    {
        QStringList given;
        for (const Record& row : rows(payaccts::table))
            given << (row[payaccts::setting].trimmed() + " " + row[payaccts::glnum].trimmed()).trimmed();
        return given;
    }

    /// The taxes of the employee's checks of `checks` weeks, paid on their accounts on `day`: the federal tax on
    /// `federal`, the social security and Medicare on theirs.
    std::vector<std::pair<QString, Decimal>> paidFor(int checks, const QString& federal)
    {
        return {{federal, 103.34_d * checks},
                {"22100", 62 * checks},
                {"22110", 62 * checks},
                {"22105", 14.50_d * checks},
                {"22115", 14.50_d * checks}};
    }

    /// The first quarter's taxes paid on 03/28, entered on 04/05 once the federal tax is on 22121.
    const std::vector<std::pair<QString, Decimal>> firstQuarterPaid{
        {"22121", 1'240.08_d}, {"22100", 744}, {"22110", 744}, {"22105", 174}, {"22115", 174}};
};

struct LaterSave {
    const char* name;
    QDateTime at;
    const char* to;
};

void PrintTo(const LaterSave& save, std::ostream* out)
{
    *out << save.name;
}

class DepositsOfAMovedTax : public MovedDeposits, public testing::WithParamInterface<LaterSave> {};

// Worked by hand: twelve checks of 1,240.08 of federal tax, 1,488.00 of Social Security (12.4% of 12,000.00) and
// 348.00 of Medicare (2.9%): line 12 is 3,076.08, and all of it was paid on 03/28 on the accounts of 04/05, when it was
// entered. However the federal tax moves on later, the 1,240.08 on 22121 was entered while Setup named it: line 13
// 3,076.08, and nothing is said of it.
TEST_P(DepositsOfAMovedTax, ADepositEnteredOnTheAccountThatSetupHadJustNamedStaysOnLine13AfterALaterSave)
{
    pay(0, 12);
    save({{2021, 4, 5}, {9, 0}}, {{"Federal Tax Withholding", "22121"}});
    enter({{2021, 4, 5}, {10, 30}}, {2021, 3, 28}, firstQuarterPaid);
    const auto expectPaid = [&] {
        const auto [form, said] = quarter(1);
        EXPECT_EQ(form.lntaxbeforeadj, 3'076.08_d);
        EXPECT_EQ(form.lntottaxdepqtr, 3'076.08_d);
        EXPECT_EQ(form.lnbalancedue, 0);
        EXPECT_EQ(said, "");
    };
    expectPaid();
    const LaterSave& later = GetParam();
    save(later.at, {{"Federal Tax Withholding", later.to}});
    EXPECT_EQ(rows(install::table)[0][install::fedtaxgl], later.to);
    expectPaid();
}

INSTANTIATE_TEST_SUITE_P(Saves, DepositsOfAMovedTax,
                         testing::Values(LaterSave{"TheNextDay", {{2021, 4, 6}, {9, 0}}, "22122"},
                                         LaterSave{"InJuly", {{2021, 7, 14}, {9, 0}}, "22122"},
                                         LaterSave{"BackInJuly", {{2021, 7, 14}, {9, 0}}, "22120"}),
                         [](const testing::TestParamInfo<LaterSave>& info) { return std::string(info.param.name); });

// Worked by hand: the first quarter's checks on 22120 move with the federal tax to 22121 on 03/31; four checks of
// April withhold 413.36 of federal tax, with 496.00 of Social Security and 116.00 of Medicare: line 12 1,025.36, all
// paid on 05/12 on the accounts of the taxes, 413.36 on 22121: line 13 1,025.36. What is paid on 22120 after the
// move, 40.00 on 04/01 and 826.72 on 05/12, is named by account, date and amount and left out.
TEST_F(MovedDeposits, ADepositOnTheAccountThatSetupGaveUpBeforeItsDayIsNamed)
{
    pay(0, 12);
    save({{2021, 3, 31}, {17, 0}}, {{"Federal Tax Withholding", "22121"}});
    pay(12, 16);
    enter({{2021, 4, 1}, {9, 0}}, {2021, 4, 1}, {{"22120", 40}});
    enter({{2021, 5, 12}, {9, 0}}, {2021, 5, 12},
          {{"22120", 826.72_d}, {"22121", 413.36_d}, {"22100", 248}, {"22110", 248}, {"22105", 58}, {"22115", 58}});
    const auto [form, said] = quarter(2);
    EXPECT_EQ(form.lntaxbeforeadj, 1'025.36_d);
    EXPECT_EQ(form.lntottaxdepqtr, 1'025.36_d);
    for (const char* line : {"Account 22120, 04/01/2021, 40.00: the settings gave the account up for federal income "
                             "tax on 03/31/2021.",
                             "Account 22120, 05/12/2021, 826.72: the settings gave the account up for federal income "
                             "tax on 03/31/2021."})
        EXPECT_TRUE(said.contains(line)) << line << "\n" << qPrintable(said);
}

// Books whose record of the payroll accounts was made before it kept the moment of each save: the save on the screen
// gives it that moment. The first quarter's taxes, paid on 03/28, are entered on 04/05 at 8:00, an hour before the save
// that names 22121, which gives it up with its postings on 04/20: the 1,240.08 on it is named, and line 13 is the other
// taxes' 1,836.00.
TEST_F(MovedDeposits, ASaveOnARecordOfTheFirstEditionKeepsItsMoment)
{
    session.closeTables();
    const Directory books = session.dataDirectory();
    QFile::remove(QDir(books.path()).filePath(payaccts::table.fileName()));
    books.create(payaccts::table.fileName(), schemaOf({payaccts::setting, payaccts::glnum, payaccts::until}));
    addRow(gl::table, {{gl::comp, "01"},
                       {gl::glnum, "22121"},
                       {gl::gldesc, "FEDERAL TAX WITHHELD"},
                       {gl::gltype, accountType::posting},
                       {gl::glcol, 1}});
    pay(0, 12);
    enter({{2021, 4, 5}, {8, 0}}, {2021, 3, 28}, firstQuarterPaid);
    save({{2021, 4, 5}, {9, 0}}, {{"Federal Tax Withholding", "22121"}});
    save({{2021, 4, 20}, {9, 0}}, {{"Federal Tax Withholding", "22122"}});
    const auto [form, said] = quarter(1);
    EXPECT_EQ(form.lntaxbeforeadj, 3'076.08_d);
    EXPECT_EQ(form.lntottaxdepqtr, 1'836);
    const char* line = "Account 22121, 03/28/2021, 1,240.08: the settings named the account for federal income tax "
                       "only from 04/05/2021.";
    EXPECT_TRUE(said.contains(line)) << line << "\n" << qPrintable(said);
}

// A desk whose clock runs behind: the record is read in the order that the saves were made, whatever their moments.
struct BehindSave {
    const char* name;
    QDateTime at;
};

void PrintTo(const BehindSave& save, std::ostream* out)
{
    *out << save.name;
}

class SavesInTheirOrder : public MovedDeposits, public testing::WithParamInterface<BehindSave> {};

// Worked by hand: twelve checks, line 12 3,076.08 as above. January's taxes, 413.36 of federal tax, 496.00 of social
// security and 116.00 of Medicare, are paid on 02/12 on 22120, the federal tax's account then; Setup moves it to 22121
// on 04/06 at 9:00; the rest of the quarter, 826.72 of federal tax, 992.00 and 232.00, is paid on 03/28 and entered at
// 10:00 on 22121. The second save moves it on to 22122 with the clock a day behind the first, a day after it, or an
// hour before it on its day: each time the first save's account was named on 02/12 and the second's when its deposit
// was entered, so line 13 is 3,076.08, nothing is named, and the record holds each account given up once.
TEST_P(SavesInTheirOrder, ASaveWithTheClockBehindAnEarlierOneCountsAsMadeAfterIt)
{
    pay(0, 12);
    enter({{2021, 2, 12}, {9, 0}}, {2021, 2, 12}, paidFor(4, "22120"));
    save({{2021, 4, 6}, {9, 0}}, {{"Federal Tax Withholding", "22121"}});
    enter({{2021, 4, 6}, {10, 0}}, {2021, 3, 28}, paidFor(8, "22121"));
    save(GetParam().at, {{"Federal Tax Withholding", "22122"}});
    const auto [form, said] = quarter(1);
    EXPECT_EQ(form.lntaxbeforeadj, 3'076.08_d);
    EXPECT_EQ(form.lntottaxdepqtr, 3'076.08_d);
    EXPECT_EQ(said, "");
    EXPECT_EQ(recorded(), QStringList({"FEDTAXGL 22120", "FEDTAXGL 22121"}));
}

INSTANTIATE_TEST_SUITE_P(Clocks, SavesInTheirOrder,
                         testing::Values(BehindSave{"ADayBehind", {{2021, 4, 5}, {9, 0}}},
                                         BehindSave{"ADayAfter", {{2021, 4, 7}, {9, 0}}},
                                         BehindSave{"AnHourBeforeOnItsDay", {{2021, 4, 6}, {8, 0}}}),
                         [](const testing::TestParamInfo<BehindSave>& info) { return std::string(info.param.name); });

// Worked by hand: nine checks, January 8 to March 5: 930.06 of federal tax, 1,116.00 of social security (12.4% of
// 9,000.00) and 261.00 of Medicare (2.9%), line 12 2,307.06; the unemployment tax on the first 7,000.00 at 0.6% is
// 42.00. January's and February's four checks each, 1,025.36 with 413.36 of federal tax, are paid on 02/12 and 03/15
// on 22120, and the year's 42.00 of FUTA on 03/31 on 22125. Setup moves the federal tax to 22121 and FUTA to 22126 on
// 04/06 at 9:00; March's check, 256.34 with 103.34 of federal tax, is paid on 03/31 and entered at 11:00 on 22121.
// Then a desk whose clock reads 04/01 moves them on to 22122 and 22127. Every deposit was made on the account that the
// settings named then: line 13 of the Form 941 is 2,307.06 and of the Form 940 42.00, with nothing named.
TEST_F(MovedDeposits, ADeskFiveDaysBehindMovesBothReturnsTaxesWithoutLosingAnEarlierDeposit)
{
    pay(0, 9);
    enter({{2021, 2, 12}, {9, 0}}, {2021, 2, 12}, paidFor(4, "22120"));
    enter({{2021, 3, 15}, {9, 0}}, {2021, 3, 15}, paidFor(4, "22120"));
    enter({{2021, 3, 31}, {9, 0}}, {2021, 3, 31}, {{"22125", 42}});
    save({{2021, 4, 6}, {9, 0}}, {{"Federal Tax Withholding", "22121"}, {"FUTA Liability", "22126"}});
    enter({{2021, 4, 6}, {11, 0}}, {2021, 3, 31}, paidFor(1, "22121"));
    save({{2021, 4, 1}, {16, 0}}, {{"Federal Tax Withholding", "22122"}, {"FUTA Liability", "22127"}});

    const auto [form, said] = quarter(1);
    EXPECT_EQ(form.lntaxbeforeadj, 2'307.06_d);
    EXPECT_EQ(form.lntottaxdepqtr, 2'307.06_d);
    EXPECT_EQ(form.lnbalancedue, 0);
    EXPECT_EQ(said, "");
    const Form940 year = yearReturn(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    EXPECT_EQ(year.futaTax, 42);
    EXPECT_EQ(year.deposited, 42);
    EXPECT_EQ(dialogs.takeShown().filter("line 13 of", Qt::CaseInsensitive), QStringList());
    EXPECT_EQ(recorded(), QStringList({"FEDTAXGL 22120", "FUTAGL 22125", "FEDTAXGL 22121", "FUTAGL 22126"}));
}

// Books kept before the record: January's taxes are paid on 02/10 on 22120, and the first save, on 02/15, begins the
// record and moves the federal tax to 22121. Line 13 leaves the 413.36 out, as for any deposit before the record on an
// account given up since (612.00 of 1,025.36), and names it by what the record tells: the day it began, as such.
TEST_F(MovedDeposits, ADepositBeforeTheRecordBeganIsNamedByTheDayTheRecordBegan)
{
    session.closeTables();
    QFile::remove(QDir(session.dataDirectory().path()).filePath(payaccts::table.fileName()));
    pay(0, 4);
    enter({{2021, 2, 10}, {9, 0}}, {2021, 2, 10}, paidFor(4, "22120"));
    save({{2021, 2, 15}, {9, 0}}, {{"Federal Tax Withholding", "22121"}});
    const auto [form, said] = quarter(1);
    EXPECT_EQ(form.lntaxbeforeadj, 1'025.36_d);
    EXPECT_EQ(form.lntottaxdepqtr, 612);
    const char* line = "Account 22120, 02/10/2021, 413.36: the record of which accounts the settings named begins only "
                       "on 02/15/2021, the day they gave the account up for federal income tax.";
    EXPECT_TRUE(said.contains(line)) << line << "\n" << qPrintable(said);
    EXPECT_FALSE(said.contains("named the account for federal income tax only from")) << qPrintable(said);
}

// FUTA moves from 22125 to 22127 on 03/01, with the settings alone, before any accrual: the 24.00 paid on 22125 on
// 04/30 is named on the Form 940, and line 13 stays 0.00.
TEST_F(MovedDeposits, AFutaDepositOnTheAccountThatSetupGaveUpIsNamedOnTheForm940)
{
    pay(0, 4);
    save({{2021, 3, 1}, {9, 0}}, {{"FUTA Liability", "22127"}});
    enter({{2021, 4, 30}, {9, 0}}, {2021, 4, 30}, {{"22125", 24}});
    const Form940 form = yearReturn(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    EXPECT_EQ(form.deposited, 0);
    const QStringList said = dialogs.takeShown().filter("line 13 of", Qt::CaseInsensitive);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("Account 22125, 04/30/2021, 24.00: the settings gave the account up for the federal "
                                 "unemployment tax on 03/01/2021."))
        << qPrintable(said[0]);
}

}  // namespace
}  // namespace talvo
