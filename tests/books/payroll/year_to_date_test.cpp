#include "../masters/postings_test.h"
#include "books/mods/m_employees.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"

namespace talvo {
namespace {

class YearToDateTest : public PostingsTest {
protected:
    YearToDateTest()
    {
        addEmployee("00001");
        addEmployee("00002");
    }

    void addEmployee(const QString& number)
    {
        addRow(emp::table, {{emp::comp, firstCompany}, {emp::enumb, number}, {emp::ename, "Hand " + number}});
        addRow(qtrytd::table, {{qtrytd::comp, firstCompany}, {qtrytd::enumb, number}});
    }

    /// A payroll posting of employee 00001.
    void pay(const QString& glnum, const QString& cd, const Decimal& amount, QDate date,
             const QString& desc = "P/R Tot Federal Tax", const QString& employee = "00001")
    {
        post({{tran::tran_code, TranCode::Payroll},
              {tran::typ, source::employee},
              {tran::doctype, DocType::StateTaxWithheld},
              {tran::docnum, "PAYROLL"},
              {tran::reference, employee},
              {tran::glnum, glnum},
              {tran::cd, cd},
              {tran::gltranamt, amount},
              {tran::desc, desc},
              {tran::trandt, date}});
    }

    void history(QDate date, const Decimal& totpay, const Decimal& hours, const QString& employee = "00001")
    {
        addRow(payhrs::table, {{payhrs::comp, firstCompany},
                               {payhrs::enumb, employee},
                               {payhrs::upd_date, date},
                               {payhrs::reghrs, hours},
                               {payhrs::totpay, totpay},
                               {payhrs::empfiwag, totpay},
                               {payhrs::empmewag, totpay}});
    }

    Cursor rebuild(const QString& qtr = "3")
    {
        return employees.updateQtrYtd({.comp = firstCompany, .qtr = qtr, .year = "2021"});
    }

    const QDate april{2021, 4, 9};
    const QDate july{2021, 7, 9};
    const QDate october{2021, 10, 1};
    Employees employees{session};
};

TEST_F(YearToDateTest, TheQuarterAndTheYearComeFromThePostingsAndThePayHistory)
{
    pay("22120", side::credit, 40, april);
    pay("22120", side::credit, 45, july);
    pay("22120", side::debit, 5, july, "Adjustment to Fed. Tax");
    pay("22120", side::credit, 99, october);  // after the quarter
    pay("22120", side::credit, 99, {2020, 12, 31});
    pay("23314", side::debit, 12, july, "P/R Tot Reimburse");
    history(april, 400, 40);
    history(july, 500, 50);
    history(october, 999, 99);

    const Cursor rebuilt = rebuild();
    ASSERT_EQ(rebuilt.size(), 2);
    const QStringList columns{"enumb", "qfedtax", "yfedtax", "qreimbrs1", "yreimbrs1", "qtotpay", "ytotpay", "yreghrs"};
    EXPECT_EQ(show(rebuilt[0], columns), "00001|40|80|12|12|500|900|90");
    EXPECT_EQ(show(rebuilt[1], columns), "00002|0|0|0|0|0|0|0");
    // The table holds the same figures.
    EXPECT_EQ(show(rows(qtrytd::table)[0], columns), "00001|40|80|12|12|500|900|90");

    const Cursor wholeYear = rebuild("0");
    EXPECT_EQ(show(wholeYear[0], columns), "00001|0|179|0|12|0|1899|189");
}

TEST_F(YearToDateTest, KindsThatShareAnAccountAreToldApartByTheirDescriptions)
{
    change(install::table, {{install::coficagl, "22100"}});
    pay("22100", side::credit, 24.80_d, july, "P/R Tot Employee FICA");
    pay("22100", side::credit, 24.81_d, july, "P/R Tot Employer FICA");
    pay("22100", side::credit, 1, july, "Adjustment to Co. Fica");
    const Cursor rebuilt = rebuild();
    EXPECT_EQ(show(rebuilt[0], {"yempfica", "ycomfica"}), "24.8|25.81");
}

TEST_F(YearToDateTest, AnEmployeeWithPostingsButNoTotalsGetsARow)
{
    pay("22120", side::credit, 7, july, "P/R Tot Federal Tax", "00003");
    history(july, 100, 10, "00003");
    const Cursor rebuilt = rebuild();
    ASSERT_EQ(rebuilt.size(), 3);
    EXPECT_EQ(show(rebuilt[2], {"enumb", "yfedtax", "ytotpay"}), "00003|7|100");
    EXPECT_EQ(rows(qtrytd::table).size(), 3U);

    // A fresh look at one employee writes nothing.
    pay("22120", side::credit, 3, july, "P/R Tot Federal Tax", "00003");
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00003", today), {"yfedtax"}), "10");
    EXPECT_EQ(show(rows(qtrytd::table)[2], {"yfedtax"}), "7");
}

}  // namespace
}  // namespace talvo
