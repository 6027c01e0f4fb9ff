// The W-2 as lines and columns on the stock: each box where the pre-printed form has it, and the forms two to a
// laser page with the subtotal form after them.
#include "books/mods/m_employees.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/w2_forms.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "output/old_print.h"
#include "payroll_rows.h"
#include "support/pdf.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using enum Answer;

class W2Forms : public BooksTest {
protected:
    W2Forms()
    {
        change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"},
                               {glmhed::compadd1, "100 Main St"},
                               {glmhed::compcity, "Tulsa"},
                               {glmhed::compstate, "OK"},
                               {glmhed::compzip, "74101"}});
        change(install::table, {{install::usepreded, "Y"}, {install::statetax, "Y"}});
    }

    Record employee(const QString& enumb, const QString& ssn, const QString& add2 = "Apt 4")
    {
        return addRow(emp::table, {{emp::comp, "01"},
                                   {emp::enumb, enumb},
                                   {emp::ename, "WORKER " + enumb},
                                   {emp::ew2fname, "JOHN"},
                                   {emp::ew2initial, "Q"},
                                   {emp::ew2lname, "WORKER" + enumb},
                                   {emp::esocsec, ssn},
                                   {emp::eadd1, "12 Elm St"},
                                   {emp::eadd2, add2},
                                   {emp::ecity, "Enid"},
                                   {emp::est, "OK"},
                                   {emp::ezip, "73701"}});
    }

    Record year(const QString& enumb, const Decimal& pay)
    {
        Record row(qtrytd::table.schema());
        row.set(qtrytd::comp, "01").set(qtrytd::enumb, enumb).set(qtrytd::ytotpay, pay);
        row.set(qtrytd::yfedtax, 500).set(qtrytd::yempfiwag, pay).set(qtrytd::yempfica, pay * 0.062_d);
        row.set(qtrytd::yempmewag, pay).set(qtrytd::yempmed, pay * 0.0145_d);
        row.set(qtrytd::ydedpre1, 100).set(qtrytd::ydedpre2, 600).set(qtrytd::yded[5], 50);
        row.set(qtrytd::yspded1, 120);
        return row;
    }

    RecordingPrinters printers;
    W2Run run{.mcompnum = "01", .mfid = "12-3456789", .msid = "OK-55"};
};

TEST_F(W2Forms, EveryBoxStandsAtItsLineAndColumn)
{
    OldPrint oprint(session, printers);
    const W2Settings settings = w2Settings(session);
    const W2Printer printer(oprint, run, onFile(session, "01"), settings);
    const FormFace face =
        printer.face({.employee = employee("00001", "444-55-6666"), .boxes = w2Boxes(year("00001", 10'000), settings)});
    struct Box {
        int line;
        int column;
        QString text;
    };
    const std::vector<Box> boxes{
        {1, 17, "444-55-6666"}, {3, 0, "12-3456789"},
        {3, 45, "    9300.00"},  // box 1, less both pre-tax
        {3, 66, "     500.00"}, {5, 0, "Mesa Oil Co"},
        {5, 45, "   10000.00"}, {5, 66, "     620.00"},
        {6, 0, "100 Main St"},  {7, 0, "Tulsa  OK 74101"},
        {7, 45, "   10000.00"}, {7, 66, "     145.00"},
        {13, 0, "JOHN Q"},      {13, 23, "WORKER00001"},
        {13, 66, "D   100.00"}, {15, 0, "12 Elm St"},
        {15, 51, "X"},          {15, 66, "DD   50.00"},
        {16, 0, "Apt 4"},       {17, 0, "Enid   OK 73701"},
        {20, 50, "CAF 600.00"}, {22, 0, "OK"},
        {22, 4, "OK-55"},       {22, 23, "   9300.00"},
        {22, 36, "   120.00"},
    };
    for (const Box& box : boxes)
        EXPECT_EQ(face.lines().at(box.line - 1).mid(box.column, box.text.size()), box.text)
            << "line " << box.line << " column " << box.column;

    // Without the pre-tax deductions in use, box 1 is the whole pay and box 12's D, the X and CAF are gone.
    change(install::table, {{install::usepreded, "N"}});
    const W2Settings plain = w2Settings(session);
    const FormFace full =
        W2Printer(oprint, run, onFile(session, "01"), plain)
            .face({.employee = employee("00002", "444-55-7777", ""), .boxes = w2Boxes(year("00002", 200'000), plain)});
    EXPECT_EQ(full.lines().at(2).mid(45, 11), "  200000.00");
    EXPECT_EQ(full.lines().at(4).mid(45, 11), "  142800.00");  // held to the social security base
    EXPECT_EQ(full.lines().at(12).mid(66), "DD   50.00");
    EXPECT_FALSE(full.lines().at(14).contains('X'));
    EXPECT_EQ(full.lines().at(15), "Enid   OK 73701");
    EXPECT_TRUE(full.lines().at(19).trimmed().isEmpty());
}

TEST_F(W2Forms, ThreeEmployeesOnLaserStockTwoToAPageWithTheSubtotalLast)
{
    Cursor totals(qtrytd::table.schema());
    for (const auto& [enumb, ssn] : {std::pair{"00003", "444-55-0003"}, std::pair{"00001", "444-55-0001"},
                                     std::pair{"00002", "444-55-0002"}, std::pair{"00004", "444-55-0004"}}) {
        employee(enumb, ssn);
        totals.append(year(enumb, QString(enumb) == "00004" ? Decimal() : Decimal(1'000 * QString(enumb).toInt())));
    }
    employee("00005", "444-55");  // no row of the year, and a short number
    dialogs.willAnswer({Yes});
    OldPrint oprint(session, printers);
    run.paper = true;
    const W2Result result =
        payw2(oprint, run, totals,
              {.getAlign = [](const AlignmentPrompt& prompt) { return AlignmentAnswer{.values = prompt.values}; }});
    ASSERT_TRUE(result.makew2backup);
    const QStringList shown = dialogs.takeShown();
    // Three forms and the subtotal: the employee without his year's row is listed, and has no form to ask for.
    EXPECT_TRUE(shown.join('\n').contains("Total 4 W2 Forms required")) << qPrintable(shown.join('\n'));
    EXPECT_EQ(result.quantity, 3);
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList pages = pdfPages(printers.jobs[0]);
    ASSERT_EQ(pages.size(), 2);
    // By Social Security number, two forms to the page.
    EXPECT_LT(pages[0].indexOf("444-55-0001"), pages[0].indexOf("444-55-0002"));
    EXPECT_TRUE(pages[1].contains("444-55-0003"));
    EXPECT_TRUE(pages[1].contains("SUB-TOTAL"));
    EXPECT_TRUE(pages[1].contains("3900.00"));  // 6000.00 of pay less 3 x 700.00 of pre-tax deductions
    EXPECT_FALSE(pages.join(' ').contains("444-55-0004"));
}

TEST_F(W2Forms, ADeletedEmployeeWithoutPayrollInTheYearNeedsNoFormAndStopsNothing)
{
    Cursor totals(qtrytd::table.schema());
    employee("00001", "444-55-0001");
    totals.append(year("00001", 1'000));
    // Deleting an employee deletes his row of the year with him.
    employee("00002", "444-55-0002");
    session.update(emp::table, emp::enumb == "00002", [](Record& row) { row.setDeleted(true); });
    const auto w2 = [&] {
        OldPrint oprint(session, printers);
        run.paper = true;
        payw2(oprint, run, totals,
              {.getAlign = [](const AlignmentPrompt& prompt) { return AlignmentAnswer{.values = prompt.values}; }});
        return dialogs.takeShown().join('\n');
    };
    const QString shown = w2();
    EXPECT_TRUE(shown.contains("Total 2 W2 Forms required")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains("Sanity check failed")) << qPrintable(shown);

    // Paid in the year, his wages would be missing: the check still stops the run.
    addRow(payhrs::table, {{payhrs::comp, "01"}, {payhrs::enumb, "00002"}, {payhrs::upd_date, QDate(2021, 3, 31)}});
    dialogs.willAnswer({No});
    const QString stopped = w2();
    EXPECT_TRUE(stopped.contains("Sanity check failed")) << qPrintable(stopped);
}

/// Books whose ledger and pay history hold weekly checks, as the update posts them.
class W2TaxesOffTheRates : public W2Forms {
protected:
    struct Weeks {
        QString enumb;
        Decimal pay;
        Decimal federalTax;
        QDate first{2021, 1, 8};
        int from = 0;  ///< The checks posted now, counted from 0 of 25.
        int to = 25;
        int lacking = -1;  ///< The check that has no row of the employee's tax `lacked`.
        QString lacked;
    };

    /// Each check's taxes go to the accounts that the settings name when it is posted.
    void payWeeks(const Weeks& weeks)
    {
        if (weeks.from == 0) employee(weeks.enumb, "444-55-" + weeks.enumb.right(4));
        for (int n = weeks.from; n < weeks.to; ++n) {
            const QDate paid = weeks.first.addDays(7 * n);
            const Decimal before = weeks.pay * n;
            const Decimal taxed = std::min(weeks.pay, std::max(142'800 - before, Decimal()));
            const Decimal over = std::min(weeks.pay, std::max(before + weeks.pay - 200'000, Decimal()));
            addRow(payhrs::table, {{payhrs::comp, "01"},
                                   {payhrs::enumb, weeks.enumb},
                                   {payhrs::upd_date, paid},
                                   {payhrs::totpay, weeks.pay},
                                   {payhrs::empfiwag, taxed},
                                   {payhrs::empmewag, weeks.pay}});
            const Record settings = session.table(install::table).read(1);
            const Decimal socialSecurity = (taxed * 0.062_d).round(2);
            const Decimal medicare = (weeks.pay * 0.0145_d).round(2);
            const std::vector<std::tuple<Column<QString>, QString, Decimal>> taxes{
                {install::empficagl, "P/R Tot Employee FICA", socialSecurity},
                {install::coficagl, "P/R Tot Employer FICA", socialSecurity},
                {install::empmedgl, "P/R Tot Emp'ee Medicare", medicare + (over * 0.009_d).truncate(2)},
                {install::comedgl, "P/R Tot Emp'er Medicare", medicare},
                {install::fedtaxgl, "P/R Tot Federal Tax", weeks.federalTax}};
            for (const auto& [account, desc, amount] : taxes) {
                if ((n == weeks.lacking && desc == weeks.lacked) || amount.isZero()) continue;
                addPayrollPosting(*this, weeks.enumb, settings[account], side::credit, amount, desc, paid);
            }
        }
    }

    /// What the run warns of, a line for each box.
    QStringList warnings()
    {
        const Cursor year = Employees(session).updateQtrYtd({.comp = "01", .qtr = "0", .year = "2021"});
        OldPrint oprint(session, printers);
        run.paper = false;
        payw2(oprint, run, year, {});
        QStringList lines;
        for (const QString& shown : dialogs.takeShown())
            if (shown.startsWith("The tax withheld on these W-2s")) lines << shown.split('\n').filter("WORKER ");
        return lines;
    }
};

TEST_F(W2TaxesOffTheRates, BoxesFourAndSixAreHeldToTheRatesWithinTheYearsRounding)
{
    payWeeks({.enumb = "00001", .pay = 1'000});
    // Past the wage base and the Additional Medicare threshold: 8,853.60 and 3,625.00 + 450.00.
    payWeeks({.enumb = "00002", .pay = 10'000});
    payWeeks({.enumb = "00003", .pay = 1'000, .lacking = 7, .lacked = "P/R Tot Employee FICA"});
    payWeeks({.enumb = "00004", .pay = 10'000, .lacking = 24, .lacked = "P/R Tot Emp'ee Medicare"});
    // One check past the threshold: 2,948.33 and 29.99 truncated from 29.99997, 0.0133 short of the rates.
    payWeeks({.enumb = "00005", .pay = 203'333.33_d, .to = 1});
    EXPECT_EQ(warnings(), (QStringList{"WORKER 00003: box 4 shows 1,488.00, where 6.2% of the 25,000.00 of box 3 is "
                                       "1,550.00.",
                                       "WORKER 00004: box 6 shows 3,840.00, where 1.45% of the 250,000.00 of box 5, "
                                       "and 0.9% of the 50,000.00 of it over 200,000.00, are 4,075.00."}));

    // A cent for each check is the rounding of the year.
    change(tran::table, {{tran::gltranamt, 62.25_d}},
           tran::reference == "00001" && tran::glnum == "22100" && tran::trandt == QDate(2021, 1, 8));
    EXPECT_EQ(warnings().filter("00001").size(), 0);
    change(tran::table, {{tran::gltranamt, 62.26_d}},
           tran::reference == "00001" && tran::glnum == "22100" && tran::trandt == QDate(2021, 1, 8));
    EXPECT_EQ(warnings().filter("00001"),
              QStringList{"WORKER 00001: box 4 shows 1,550.26, where 6.2% of the 25,000.00 of box 3 is 1,550.00."});
    // Past the threshold a check's truncation is one cent more.
    change(tran::table, {{tran::gltranamt, 2'978.31_d}}, tran::reference == "00005" && tran::glnum == "22105");
    EXPECT_EQ(warnings().filter("00005"),
              QStringList{"WORKER 00005: box 6 shows 2,978.31, where 1.45% of the 203,333.33 of box 5, and 0.9% of the "
                          "3,333.33 of it over 200,000.00, are 2,978.33."});
}

TEST_F(W2TaxesOffTheRates, TaxPostedBeforeTheAccountsWereChangedIsOnTheW2TheW3AndTheQuartersReturn)
{
    // 1,000.00 a week from January 8 with 100.00 of federal tax, and 1,234.56 from February 19 with 150.00: 62.00 and
    // 76.54 of Social Security, 14.50 and 17.90 of Medicare. After March 26, the twelfth check of the one and the
    // sixth of the other, the settings move the employee's Social Security and Medicare and the federal tax.
    const Weeks first{.enumb = "00001", .pay = 1'000, .federalTax = 100, .to = 12};
    const Weeks second{.enumb = "00002", .pay = 1'234.56_d, .federalTax = 150, .first = {2021, 2, 19}, .to = 6};
    payWeeks(first);
    payWeeks(second);
    change(install::table, {{install::empficagl, "22101"}, {install::empmedgl, "22106"}, {install::fedtaxgl, "22121"}});
    payWeeks({.enumb = "00001", .pay = 1'000, .federalTax = 100, .from = 12});
    payWeeks({.enumb = "00002", .pay = 1'234.56_d, .federalTax = 150, .first = {2021, 2, 19}, .from = 6});

    const Cursor year = Employees(session).updateQtrYtd({.comp = "01", .qtr = "0", .year = "2021"});
    struct Boxes {
        const char* enumb;
        Decimal fedTax, ssWages, ssTax, medTax;
    };
    for (const Boxes& each :
         {Boxes{"00001", 2'500, 25'000, 1'550, 362.50_d}, Boxes{"00002", 3'750, 30'864, 1'913.50_d, 447.50_d}}) {
        const W2Boxes boxes = w2Boxes(*year.find(qtrytd::enumb == each.enumb), w2Settings(session));
        EXPECT_EQ(boxes.fedTax, each.fedTax) << each.enumb;
        EXPECT_EQ(boxes.ssWages, each.ssWages) << each.enumb;
        EXPECT_EQ(boxes.ssTax, each.ssTax) << each.enumb;
        EXPECT_EQ(boxes.medTax, each.medTax) << each.enumb;
    }
    // The W-3's sums on the last form, and no warning: 6.2% of 30,864.00 is 1,913.57, 1.45% of it 447.53.
    OldPrint oprint(session, printers);
    run.paper = true;
    payw2(oprint, run, year,
          {.getAlign = [](const AlignmentPrompt& prompt) { return AlignmentAnswer{.values = prompt.values}; }});
    EXPECT_EQ(dialogs.takeShown().filter("The tax withheld").size(), 0);
    ASSERT_EQ(printers.jobs.size(), 1);
    const QStringList pages = pdfPages(printers.jobs[0]);
    const QString w3 = pages.last().simplified();
    EXPECT_TRUE(w3.contains("SUB-TOTAL")) << qPrintable(w3);
    for (const char* sum : {"55864.00 6250.00", "55864.00 3463.50", "55864.00 810.00"})
        EXPECT_TRUE(w3.contains(sum)) << sum << ": " << qPrintable(w3);

    // The first quarter's return, all of whose tax stands on the accounts used before: 12 checks of 253.00 and 6 of
    // 338.88 booked, 5,069.28 against 5,069.32 by the rates on 19,407.36, within a cent for each of the 18 checks.
    const Cursor quarter = Employees(session).updateQtrYtd({.comp = "01", .qtr = "1", .year = "2021"});
    const std::optional<Form941> form =
        quarterReturn(session, quarter, {.selection = {.comp = "01"}, .quarter = 1, .year = 2021});
    ASSERT_TRUE(form) << qPrintable(dialogs.takeShown().join('\n'));
    EXPECT_EQ(dialogs.takeShown(), QStringList());
    EXPECT_EQ(form->coqfedtax, 2'100);
    EXPECT_EQ(form->lntaxbeforeadj, 5'069.32_d);
    EXPECT_EQ(form->lnfractioncents, -0.04_d);
    EXPECT_EQ(form->lntottaxafteradj, 5'069.28_d);
    // Schedule B: each Friday's liability.
    ASSERT_EQ(form->liabilities.size(), 12u);
    for (const auto& [day, amount] : form->liabilities)
        EXPECT_EQ(amount, day < QDate(2021, 2, 19) ? 253 : 591.88_d) << qPrintable(day.toString(Qt::ISODate));
    EXPECT_EQ(form->monthLiability(), (std::array<Decimal, 3>{1'012, 1'689.76_d, 2'367.52_d}));
}

}  // namespace
}  // namespace talvo
