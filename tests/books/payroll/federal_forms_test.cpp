// The federal returns and the W-2s of a week's payroll: one check of 400.00 on November 5, 2021, printed, updated and
// read back through the rebuilt year, as the report forms hand it over.
#include "books/masters/on_file.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_invoice.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/payroll_checks.h"
#include "books/payroll/payroll_update.h"
#include "books/payroll/w2_batch.h"
#include "books/payroll/w2_forms.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payhrs.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "output/old_print.h"
#include "payroll_rows.h"
#include "support/paid_week.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

using enum Answer;
using testing::ElementsAre;

// Runs payroll through the real chain and checks the federal figures at its end: a test enters
// checks, prints and updates them, has the employees' quarter and year totals rebuilt, and hands
// those rows to the form functions. The forms are then read back from the files in the data
// directory, or taken as plain structures where no file is needed. Entry has to come before the
// update, and the update before the rebuild, since the forms work on the rebuilt rows. Other tests
// change the ledger, the company or the employees between two runs and check that a refused form
// leaves the file of the earlier run as it was.
const QDate payday = paidWeekDay;

/// An amount of page 1 of the 940 whose dollars stand in field `n` and its cents in the next.
QString page1Amount(const std::map<QString, QString>& f, int n)
{
    return f.at("f1_" + QString::number(n)) + "." + f.at("f1_" + QString::number(n + 1));
}

// The fixture holds the week that the tests pay and wraps the steps from its entry to the files,
// so that a test names only what differs from the plain check of 400.00.
class FederalForms : public BooksTest {
protected:
    // The members are built before this body runs, so the week is ready to take the blanks. The
    // return functions refuse to write without their blank, as the test of the missing Schedule B
    // shows.
    FederalForms() { week.addBlanks({blank941, blankScheduleB, blank940}); }

    // The changes replace single values of the standard check; what is not named keeps its figure.
    // A test that raises the gross must therefore give a matching net too: 5000.00 less 600.00 and
    // the unchanged 74.75 of taxes is 4325.25.
    void payWeek(const QString& enumb, const Values& changes = {}) { week.enter(enumb, changes); }
    void printAndUpdate() { week.printAndUpdate(); }

    /// As the report forms rebuild it: quarter 4, or the whole year.
    Cursor rebuilt(const QString& qtr = "4")
    {
        // The totals are built anew at each call, so that checks, adjustments and deletions made
        // since the last one are in the rows returned.
        Employees employees(session);
        return employees.updateQtrYtd({.comp = "01", .qtr = qtr, .year = "2021"});
    }

    // Gives empty bytes when the file cannot be opened, so a form that was not written shows as
    // missing values in the checks that follow. The file is read without text translation, which
    // keeps the CR LF line ends that the frame is split on.
    QByteArray dataFile(const QString& name)
    {
        QFile file(QDir(dataPath()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A form that was refused comes back as an empty form941, and the reason is among the dialogs
    // shown. The selection narrows the return only; the rows are rebuilt for the whole company
    // either way.
    QuarterFiles quarter(const PayrollSelection& selection = {.comp = "01"})
    {
        // The quarter of the rebuilt rows, 4 by default, and the quarter asked of the return are
        // two separate arguments and have to agree.
        return payeoq_941(session, rebuilt(), {.selection = selection, .quarter = 4, .year = 2021});
    }

    // W-2s are a matter of the year, hence the rebuild with quarter 0. The alignment prompt is
    // answered with a default value at once, so that the run does not wait for an operator.
    W2Result w2(OldPrint& oprint, bool efile = false)
    {
        const W2Run run{.mcompnum = "01", .mfid = "12-3456789", .msid = "OK-55", .paper = false, .efile = efile};
        return payw2(oprint, run, rebuilt("0"), {.getAlign = [](const AlignmentPrompt&) { return AlignmentAnswer{}; }});
    }

    RecordingPrinters printers;
    // The week works on the fixture itself; the BooksTest part is complete by the time this member
    // is built.
    PaidWeeks week{*this};
};

// All the forms come from one check, so their figures can be worked out by hand and must agree
// with each other: 400.00 of wages, 44.15 of income tax withheld, and the shares of employee and
// employer in the other two taxes.
TEST_F(FederalForms, OneCheckOf400GivesThe941ScheduleB940AndW2OfTheSameFigures)
{
    payWeek("00001");
    printAndUpdate();

    const QuarterFiles files = quarter();
    EXPECT_EQ(files.form941, "F941_01_21_4.xfdf");
    EXPECT_EQ(files.scheduleB, "F941b_01_21_4.xfdf");
    EXPECT_TRUE(QFile::exists(QDir(dataPath()).filePath("f941_01_21_4.pdf")));
    EXPECT_TRUE(QFile::exists(QDir(dataPath()).filePath("f941b_01_21_4.pdf")));
    const QByteArray text941 = dataFile(files.form941);
    auto f = formValues(text941);
    // The lambda holds f by reference, so once f is given the values of the 940 further down, the
    // same lambda reads that form. A name that is absent yields an empty text, and the comparison
    // then fails instead of throwing.
    const auto pair = [&](const char* dollars, const char* cents) { return f[dollars] + "." + f[cents]; };
    EXPECT_EQ(f["f1_12"], "0");  // paid for the week to November 5, not for the one that holds December 12
    EXPECT_EQ(pair("f1_13", "f1_14"), "400.00");
    EXPECT_EQ(pair("f1_15", "f1_16"), "44.15");
    // Both shares together: 12.4 per cent of 400.00 is 49.60, and 2.9 per cent in the next check
    // is 11.60. With the 44.15 withheld that makes the 105.35 found in the total, in the balance
    // and on Schedule B.
    EXPECT_EQ(pair("f1_19", "f1_20"), "49.60");
    EXPECT_EQ(pair("f1_35", "f1_36"), "11.60");
    EXPECT_EQ(pair("f1_45", "f1_46"), "105.35");
    EXPECT_EQ(pair("f1_47", "f1_48"), "0.00");
    EXPECT_EQ(pair("f2_12", "f2_13"), "0.00");
    EXPECT_EQ(pair("f2_30", "f2_31"), "105.35");
    EXPECT_EQ(pair("f4_2", "f4_3"), "105.35");
    EXPECT_EQ(f["c2_2"], "1");
    EXPECT_EQ(f["c2_1"], "2");
    // The value is compared as it stands in the file, still escaped. A bare ampersand in the
    // company's name would make the XML unreadable.
    EXPECT_EQ(f["f1_3"], "Mesa &amp; Sons Oil");
    EXPECT_EQ(f["f4_6"], "Tulsa, OK  74101");
    // The frame that the list of saved forms reads back.
    const QStringList lines = QString::fromUtf8(text941).split("\r\n");
    EXPECT_EQ(lines.at(1), R"(<?xfa generator="XFA2_4" APIVersion="3.5.11185.0"?>)");
    EXPECT_THAT(lines.mid(4, 3), ElementsAre("<!--COMP=01-->", "<!--YEAR=2021-->", "<!--QUARTER=Qtr 4-->"));
    // Nothing may follow the closing tag: a line break after it would make the last piece of the
    // split empty.
    EXPECT_EQ(lines.last(), "</xdp:xdp>");
    // Counted in the raw text, because the map of values has one entry for a name and would hide
    // that the element occurs twice.
    EXPECT_EQ(text941.count("<c3_4>0</c3_4>"), 2);

    const auto b = formValues(dataFile(files.scheduleB));
    EXPECT_EQ(b.at("f1_087_0_[0]") + "." + b.at("f1_088_0_[0]"), "105.35");  // November 5th, the second month
    EXPECT_EQ(b.at("f1_141_0_[0]") + "." + b.at("f1_142_0_[0]"), "105.35");
    EXPECT_EQ(b.at("f1_207_0_[0]") + "." + b.at("f1_208_0_[0]"), "105.35");
    EXPECT_EQ(b.at("c1_1_0_[3]"), "Report4");

    // Form 940, from the year rebuilt.
    Employees employees(session);
    // Quarter 0 asks for the year. The rows rebuilt for the 941 were those of quarter 4 and are
    // not used for the 940.
    const Cursor year = employees.updateQtrYtd({.comp = "01", .qtr = "0", .year = "2021"});
    const QString name940 = payeoy_940(session, year, {.selection = {.comp = "01"}, .year = 2021});
    EXPECT_EQ(name940, "F940_01_2021.xfdf");
    f = formValues(dataFile(name940));
    EXPECT_EQ(pair("f1_21", "f1_22"), "400.00");
    EXPECT_EQ(pair("f1_29", "f1_30"), "400.00");
    // 0.6 per cent of the 400.00 of FUTA wages.
    EXPECT_EQ(pair("f1_31", "f1_32"), "2.40");
    EXPECT_EQ(f["f2_2"], "123456789");
    EXPECT_EQ(f["f2_18"], "9185550100");
    EXPECT_TRUE(QFile::exists(QDir(dataPath()).filePath("f940_2101_2021.pdf")));

    // The W-2 and its batch.
    OldPrint oprint(session, printers);
    const W2Result result = w2(oprint, true);
    // Stops the test here if no batch was made, as the checks below read its envelope and its
    // saved file.
    ASSERT_TRUE(result.makew2backup);
    EXPECT_EQ(result.quantity, 1);
    const QString envelope = QString::fromUtf8(result.envelope);
    // The return travels as escaped text inside the envelope, so its elements are looked for with
    // &lt; and &gt;, while Quantity and FormType belong to the envelope itself. The 24.80 and 5.80
    // are the employee's own halves of the 49.60 and 11.60 on the 941.
    for (const char* element : {"<Quantity>1</Quantity>", "&lt;WagesTipsOtherComp&gt;400.00", "&lt;FITWithh&gt;44.15",
                                "&lt;SocSecWages&gt;400.00", "&lt;SocSecWithh&gt;24.80",
                                "&lt;MedWagesAndTips&gt;400.00", "&lt;MedicareWithh&gt;5.80", "<FormType>2</FormType>"})
        EXPECT_TRUE(envelope.contains(element)) << element;
    EXPECT_TRUE(QFile::exists(result.savedBatch));
}

// An adjustment has to reach the return and the schedule alike: 44.15 less 5.00 is 39.15 of income
// tax, and the total falls from 105.35 to 100.35 on both.
TEST_F(FederalForms, ADownwardAdjustmentLowersTheTaxAndNoDepositAndScheduleBAgrees)
{
    payWeek("00001");
    printAndUpdate();
    Employees employees(session);
    const Record before = employees.freshYear("01", "00001", payday);
    Record after = before;
    // Only the copy is changed. The adjustment is given both records, and the 5.00 between them is
    // what it has to book.
    after.set(qtrytd::yfedtax, before[qtrytd::yfedtax] - 5);
    employees.adjustValues({.comp = "01", .reference = "00001", .trandt = payday}, before, after);

    const QuarterFiles files = quarter();
    auto f = formValues(dataFile(files.form941));
    const auto pair = [&](const char* dollars, const char* cents) { return f[dollars] + "." + f[cents]; };
    EXPECT_EQ(pair("f1_15", "f1_16"), "39.15");
    EXPECT_EQ(pair("f1_53", "f1_54"), "100.35");
    EXPECT_EQ(pair("f2_12", "f2_13"), "0.00");
    EXPECT_EQ(pair("f2_30", "f2_31"), "100.35");
    const auto b = formValues(dataFile(files.scheduleB));
    EXPECT_EQ(b.at("f1_207_0_[0]") + "." + b.at("f1_208_0_[0]"), "100.35");

    // A deposit is a debit that is no adjustment; the monthly boxes hold liabilities, whatever was paid.
    change(glmhed::table, {{glmhed::frm941bx15, 1}});
    addRow(tran::table, {{tran::comp, "01"},
                         {tran::glnum, "22120"},
                         {tran::cd, "D"},
                         {tran::gltranamt, 40},
                         {tran::trandt, QDate(2021, 12, 10)},
                         {tran::tran_code, 1},
                         {tran::tran_id, 999}});
    const Form941 form = *quarterReturn(session, rebuilt(), {.selection = {.comp = "01"}, .quarter = 4, .year = 2021});
    // Only the 40.00 counts as deposited, although the adjustment lowered the tax by 5.00. The
    // balance is 100.35 less 40.00, and November, at index 1 of the quarter's months, still shows
    // the full 100.35.
    EXPECT_EQ(form.lntottaxdepqtr, 40);
    EXPECT_EQ(form.lnbalancedue, 60.35_d);
    EXPECT_EQ(form.monthLiability()[1], 100.35_d);
}

// The deduction lowers the wages of three forms at once: 5000.00 less 600.00 is 4400.00 on the
// 940, the 941 and the W-2. The pay stays below the 7,000.00 limit, so that the exemption alone
// accounts for the difference, and the tax is 0.6 per cent of 4400.00, 26.40.
TEST_F(FederalForms, PreTaxDeductionTwoIsExemptOnThe940AndOutOfLine2AndBox1)
{
    change(install::table, {{install::usepreded, "Y"}});
    payWeek("00001", {{paqtrytd::tregpay, 5000},
                      {paqtrytd::ttotpay, 5000},
                      {paqtrytd::tdedpre2, 600},
                      {paqtrytd::tnetpay, 4325.25_d}});
    printAndUpdate();

    const Cursor year = rebuilt("0");
    const Form940 form = yearReturn(session, year, {.selection = {.comp = "01"}, .year = 2021});
    // The total keeps the full pay; the deduction is shown on its own and not taken off here.
    EXPECT_EQ(form.totalPay, 5000);
    EXPECT_EQ(form.exemptPay, 600);
    EXPECT_EQ(form.futaWages, 4400);
    EXPECT_EQ(form.futaTax, 26.40_d);
    const auto f = formValues(dataFile(payeoy_940(session, year, {.selection = {.comp = "01"}, .year = 2021})));
    const auto line = [&](int dollars) { return page1Amount(f, dollars); };
    EXPECT_EQ(line(23), "600.00");   // 4, exempt
    EXPECT_EQ(line(25), "0.00");     // 5, over the limit
    EXPECT_EQ(line(27), "600.00");   // 6, their sum
    EXPECT_EQ(line(29), "4400.00");  // 7, line 3 less line 6

    const std::optional<Form941> q4 =
        quarterReturn(session, rebuilt(), {.selection = {.comp = "01"}, .quarter = 4, .year = 2021});
    ASSERT_TRUE(q4);
    EXPECT_EQ(q4->coqtotpay, 4400);
    EXPECT_EQ(w2Boxes(year[0], w2Settings(session)).wages, 4400);
}

// The exemption is taken off before the limit is applied. The first employee has 4400.00 left and
// nothing over the limit, the second 8400.00 and so 1400.00 over it. Applying the limit to the
// gross 9000.00 would give 2000.00 and count the 600.00 twice.
TEST_F(FederalForms, Line6OfThe940IsTheExemptPayAndThePayOverTheLimitAndLine7WhatIsLeft)
{
    change(install::table, {{install::usepreded, "Y"}});
    payWeek("00001", {{paqtrytd::tregpay, 5000},
                      {paqtrytd::ttotpay, 5000},
                      {paqtrytd::tdedpre2, 600},
                      {paqtrytd::tnetpay, 4325.25_d}});
    // 9,000.00 less 600.00 exempt is 1,400.00 over the limit of 7,000.00.
    payWeek("00002", {{paqtrytd::tregpay, 9000},
                      {paqtrytd::ttotpay, 9000},
                      {paqtrytd::tdedpre2, 600},
                      {paqtrytd::tnetpay, 8325.25_d}});
    printAndUpdate();

    const auto f = formValues(dataFile(payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021})));
    const auto line = [&](int dollars) { return page1Amount(f, dollars); };
    EXPECT_EQ(line(21), "14000.00");  // 3
    EXPECT_EQ(line(23), "1200.00");   // 4
    EXPECT_EQ(line(25), "1400.00");   // 5
    EXPECT_EQ(line(27), "2600.00");   // 6
    EXPECT_EQ(line(29), "11400.00");  // 7
    // 0.6 per cent of 11400.00, which is the 4400.00 of the one and the 7000.00 of the other.
    EXPECT_EQ(line(31), "68.40");     // 8
}

// A cent for each check is put down to rounding, and a larger difference is named to the user. The
// form is still made, with the booked figures.
TEST_F(FederalForms, BookedTaxesBeyondACentForEachCheckAreNamedAsLine7)
{
    // The standard amount is 24.80, so 5.20 too much is booked, and 105.35 becomes 110.55. The net
    // pay is the 325.25 that 400.00 leaves after 44.15, 24.80 and 5.80, so the excess is not taken
    // from the employee.
    payWeek("00001", {{paqtrytd::tcomfica, 30}, {paqtrytd::tnetpay, 325.25_d}});
    printAndUpdate();
    const std::optional<Form941> form =
        quarterReturn(session, rebuilt(), {.selection = {.comp = "01"}, .quarter = 4, .year = 2021});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lnfractioncents, 5.20_d);
    EXPECT_EQ(form->lntottaxafteradj, 110.55_d);
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("differ from those that the rates give by 5.20"));
}

// The file name holds the company and the period but not the selection, so a return for one
// employee or one class would take the place of the company's own. Such a run is refused, and the
// bytes of the whole return must be the same afterwards.
TEST_F(FederalForms, TheEinIsTakenByItsDigitsAndAReportOfPartOfTheCompanyLeavesTheFilesAlone)
{
    change(glmhed::table, {{glmhed::compid, "123456789"}});
    payWeek("00001");
    payWeek("00002");
    printAndUpdate();
    const QuarterFiles files = quarter();
    const QByteArray whole = dataFile(files.form941);
    auto f = formValues(whole);
    const auto pair = [&](const char* dollars, const char* cents) { return f[dollars] + "." + f[cents]; };
    EXPECT_EQ(f["f1_1"], "12");
    EXPECT_EQ(f["f1_2"], "3456789");
    EXPECT_EQ(pair("f1_13", "f1_14"), "800.00");

    EXPECT_TRUE(quarter({.comp = "01", .enumb = "00001"}).form941.isEmpty());
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("not written for part of it"));
    EXPECT_EQ(dataFile(files.form941), whole);
    EXPECT_TRUE(payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01", .classCode = "A"}}).isEmpty());

    // Eight digits in place of nine: the form is refused, and here too the earlier file stays.
    change(glmhed::table, {{glmhed::compid, "12-345678"}});
    EXPECT_TRUE(quarter().form941.isEmpty());
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("does not have nine digits"));
    EXPECT_EQ(dataFile(files.form941), whole);
}

// Two deletions are compared: 00003 has a row of totals but no pay, and the returns go through
// without him; 00002 has a check in the period, and both returns are refused until he is recalled.
TEST_F(FederalForms, ADeletedEmployeeStopsTheReturnsOnlyIfHeWasPaidInTheirPeriod)
{
    payWeek("00001");
    payWeek("00002");
    printAndUpdate();
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00003"}, {emp::ename, "LEFT IN 2020"}});
    addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, "00003"}});
    // As the employee form deletes one: his row of totals first, then himself.
    const auto deleteEmployee = [&](const QString& enumb) {
        for (const Record& employee : rows(emp::table))
            if (employee[emp::enumb] == enumb) Employees(session).qtrYtdDelete(employee);
        // The record is only marked as deleted. The messages that the deletion itself shows are
        // then dropped, so that the later count of one message is about the return alone.
        session.update(emp::table, emp::enumb == enumb, [](Record& row) { row.setDeleted(true); });
        dialogs.takeShown();
    };
    deleteEmployee("00003");
    const QuarterFiles files = quarter();
    // 400.00 each for 00001 and 00002; the deletion of 00003 takes nothing away.
    EXPECT_EQ(formValues(dataFile(files.form941))["f1_13"], "800") << qPrintable(dialogs.takeShown().join('\n'));
    const QString name940 = payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    EXPECT_FALSE(name940.isEmpty()) << qPrintable(dialogs.takeShown().join('\n'));

    // Deleted after he was paid: his wages would be missing from both returns, while the ledger holds his taxes.
    const QByteArray before941 = dataFile(files.form941);
    const QByteArray before940 = dataFile(name940);
    deleteEmployee("00002");
    EXPECT_TRUE(quarter().form941.isEmpty());
    QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("QTR & YTD records not found in QTRYTD for EMPLOYEE 00002\n"))
        << qPrintable(shown[0]);
    for (const char* words : {"EMPLOYEE 00002 was deleted after he was paid in the quarter",
                              "Recall him on the Employees form", "the pay type Inactive"})
        EXPECT_TRUE(shown[0].contains(words)) << words;
    EXPECT_EQ(dataFile(files.form941), before941);

    EXPECT_TRUE(payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021}).isEmpty());
    shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("EMPLOYEE 00002 was deleted after he was paid in the year")) << qPrintable(shown[0]);
    EXPECT_EQ(dataFile(name940), before940);
}

// A pay period is counted back from its last day, and the employee counts if December 12 falls
// within it. That gives 7 days for W, 14 for B, 15 for S and a month for M: a week ending on the
// 18th begins on the 12th and counts, one ending on the 19th begins on the 13th and does not. A
// month ending on January 11 counts although its end lies in the next year.
TEST_F(FederalForms, Line1CountsThosePaidForThePayPeriodThatHoldsTheTwelfthOfTheLastMonth)
{
    // December 12, 2021, against the last day of each pay period: the day itself, and the day after.
    struct Case {
        const char* enumb;
        const char* payPeriod;
        QDate paid;
        bool counts;
    };
    const std::vector<Case> cases{
        {"00001", "W", {2021, 12, 12}, true},  {"00002", "W", {2021, 12, 18}, true},
        {"00003", "W", {2021, 12, 19}, false}, {"00004", "W", {2021, 12, 11}, false},
        {"00005", "B", {2021, 12, 25}, true},  {"00006", "B", {2021, 12, 26}, false},
        {"00007", "S", {2021, 12, 26}, true},  {"00008", "S", {2021, 12, 27}, false},
        {"00009", "M", {2022, 1, 11}, true},   {"00010", "M", {2022, 1, 12}, false},
        {"00011", "M", {2021, 12, 12}, true},  {"00012", "S", {2021, 12, 11}, false},
    };
    for (const Case& c : cases) payWeek(c.enumb);
    printAndUpdate();
    for (const Case& c : cases) {
        change(emp::table, {{emp::epayperiod, c.payPeriod}}, emp::enumb == c.enumb);
        addRow(payhrs::table,
               {{payhrs::comp, "01"}, {payhrs::enumb, c.enumb}, {payhrs::upd_date, c.paid}, {payhrs::totpay, 400}});
    }
    const std::optional<Form941> form =
        quarterReturn(session, rebuilt(), {.selection = {.comp = "01"}, .quarter = 4, .year = 2021});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->paidOnTheTwelfth, std::ranges::count_if(cases, [](const Case& c) { return c.counts; }));
    // The number is written out as well, so that a case changed in the table above does not
    // quietly change what is expected.
    EXPECT_EQ(form->paidOnTheTwelfth, 6);
    // The taxes booked stay those of everyone with anything in the quarter.
    EXPECT_EQ(form->coempcount, 12);
    // The 400.00 in the added hours brings no tax: the amount is twelve times that of the one
    // check.
    EXPECT_EQ(form->codeposit, 12 * 105.35_d);
    EXPECT_EQ(formValues(dataFile(quarter().form941))["f1_12"], "6");
}

// A 941 without its Schedule B would be half a return, so the missing blank of the schedule keeps
// the 941 from being written too. No data file and no copy of either may remain.
TEST_F(FederalForms, AMissingBlankOrAnOddCompanyCodeWritesNothing)
{
    payWeek("00001");
    printAndUpdate();
    QFile::remove(QDir(programPath()).filePath(blankScheduleB));
    EXPECT_TRUE(quarter().form941.isEmpty());
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("f941sb21.pdf not found."));
    EXPECT_TRUE(QDir(dataPath()).entryList({"*941*"}).isEmpty());
    // The company code becomes part of the file names, so one with path characters is an error
    // that throws, not a refusal with a message.
    EXPECT_THROW(quarter({.comp = "../"}), Error);
}

// The amount is rounded to the cent before it is split, so 1.999 gives 2 and 00, not 1 and 99. The
// cents keep their leading zero, as in 0.02. An EIN of seven digits gives no parts at all.
TEST(FederalFormAmounts, AreWholeDollarsAndTwoDigitCents)
{
    const std::vector<std::tuple<Decimal, QString, QString>> cases{{12345.60_d, "12345", "60"}, {-0.03_d, "0", "03"},
                                                                   {-1.25_d, "-1", "25"},       {0.02_d, "0", "02"},
                                                                   {2.0_d, "2", "00"},          {1.999_d, "2", "00"}};
    for (const auto& [amount, dollars, cents] : cases)
        EXPECT_EQ(amountPair(amount), std::pair(dollars, cents)) << qPrintable(amount.toString());
    EXPECT_EQ(einParts("12-3456789"), std::pair(QString("12"), QString("3456789")));
    EXPECT_FALSE(einParts("12-34567"));
}

// January 10, 2021 belongs to 2020 and must not appear in the first quarter, while January 10,
// 2022 fills the fourth. April 10 stays in the quarter of its own date.
TEST_F(FederalForms, AJanuaryAccrualCountsInTheFourthQuarterOfTheYearBefore)
{
    payWeek("00001");
    printAndUpdate();
    const QString futa = rows(install::table)[0][install::futagl];
    int id = 900;
    const auto accrue = [&](QDate day, double amount) {
        addRow(tran::table, {{tran::comp, "01"},
                             {tran::glnum, futa},
                             {tran::cd, "C"},
                             {tran::doctype, 9},
                             {tran::gltranamt, Decimal::fromDouble(amount)},
                             {tran::trandt, day},
                             {tran::tran_code, 1},
                             {tran::tran_id, ++id}});
    };
    accrue({2021, 1, 10}, 1);  // the last year's fourth quarter
    accrue({2021, 4, 10}, 2);
    accrue({2022, 1, 10}, 2.4);  // this year's
    // The structure is taken, not the file: the quarters add up to 4.40 against a tax of 2.40, a
    // difference for which payeoy_940 writes no form.
    const Form940 form = yearReturn(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    EXPECT_THAT(form.quarterLiability, ElementsAre(0, 2, 0, 2.40_d));
}

TEST_F(FederalForms, Line17OfThe940IsLine12OrNoFormIsWritten)
{
    // Thirteen employees at the limit of 7,000.00: 91,000.00 of FUTA wages and 546.00 of tax, above 500.00, so that
    // the form shows the quarters.
    for (int n = 1; n <= 13; ++n)
        payWeek(QString("%1").arg(n, 5, 10, QChar('0')),
                {{paqtrytd::tregpay, 7000}, {paqtrytd::ttotpay, 7000}, {paqtrytd::tnetpay, 6925.25_d}});
    printAndUpdate();
    const QString futa = rows(install::table)[0][install::futagl];
    int id = 900;
    const auto accrue = [&](QDate day, const Decimal& amount) {
        addRow(tran::table, {{tran::comp, "01"},
                             {tran::glnum, futa},
                             {tran::cd, "C"},
                             {tran::doctype, 9},
                             {tran::gltranamt, amount},
                             {tran::trandt, day},
                             {tran::tran_code, 1},
                             {tran::tran_id, ++id}});
    };
    const auto write940 = [&] {
        return payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    };
    // The accruals of two quarters, each rounded to the cent, a cent above the tax on the year's wages.
    accrue({2021, 7, 10}, 300.01_d);
    accrue({2021, 10, 10}, 246);
    auto f = formValues(dataFile(write940()));
    EXPECT_EQ(page1Amount(f, 39), "546.00");                   // line 12
    EXPECT_EQ(f.at("f2_5") + "." + f.at("f2_6"), "0.00");      // the second quarter
    EXPECT_EQ(f.at("f2_7") + "." + f.at("f2_8"), "300.01");    // the third
    EXPECT_EQ(f.at("f2_9") + "." + f.at("f2_10"), "245.99");   // the fourth takes the cent
    EXPECT_EQ(f.at("f2_11") + "." + f.at("f2_12"), "546.00");  // line 17

    // A quarter that was never accrued is in the books: no form, and words that say what to do.
    const QByteArray written = dataFile(form940FileName("01", 2021));
    // Takes the 246.00 of October to zero, leaving 300.01 accrued against 546.00 of tax. The file
    // was read before this, to show that the refusal does not touch it.
    session.update(tran::table, tran::tran_id == id, [](Record& row) { row.set(tran::gltranamt, Decimal()); });
    EXPECT_TRUE(write940().isEmpty());
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_TRUE(shown.contains("comes to 300.01, but the tax on the year's FUTA wages, line 12 of the Form 940, is "
                               "546.00"))
        << qPrintable(shown);
    EXPECT_TRUE(shown.contains("Update GL for FUTA/SUTA Tax")) << qPrintable(shown);
    EXPECT_EQ(dataFile(form940FileName("01", 2021)), written);
}

// The date of the checks decides the quarter, not the day of the update. The liability falls on
// March 31, the third month, and the second quarter has nothing to report.
TEST_F(FederalForms, ChecksDatedMarch31stAndUpdatedOnApril1stAreTheFirstQuartersOnThe941AndScheduleB)
{
    // Set before the entry, so that the week is entered and updated on April 1.
    workplace.today = QDate(2021, 4, 1);
    payWeek("00001");
    week.printAndUpdate(false, QDate(2021, 3, 31));  // on the day the update proposes, the checks' own

    // One number goes to both the rebuild and the return, so that the two cannot differ.
    const auto run = [&](int quarter) {
        return quarterReturn(session, rebuilt(QString::number(quarter)),
                             {.selection = {.comp = "01"}, .quarter = quarter, .year = 2021});
    };
    const std::optional<Form941> first = run(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->coqtotpay, 400);
    EXPECT_EQ(first->lntottaxafteradj, 105.35_d);
    EXPECT_THAT(first->liabilities, ElementsAre(std::pair(QDate(2021, 3, 31), 105.35_d)));
    EXPECT_THAT(first->monthLiability(), ElementsAre(0, 0, 105.35_d));
    // Drops what the first quarter showed, so that the message below can only come from the
    // second.
    dialogs.takeShown();
    EXPECT_FALSE(run(2));
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("Qtr values are zero for the specified conditions."));
}

TEST_F(FederalForms, AnEmployeeMadeInactiveAfterHisLastCheckKeepsHisFutaInHisQuartersAccrualAndThe940IsMade)
{
    // Twelve employees paid 7,000.00 in the first quarter, one made inactive after it: 84,000.00 of FUTA wages at
    // 0.6 per cent, 504.00, of which his 42.00. In the second quarter a new hand is paid 2,000.00 and made inactive
    // too: 12.00 more. Line 12 is 86,000.00 at 0.6 per cent, 516.00, and the quarters' accruals add up to it.
    for (int n = 1; n <= 12; ++n)
        payWeek(QString("%1").arg(n, 5, 10, QChar('0')),
                {{paqtrytd::tregpay, 7000}, {paqtrytd::ttotpay, 7000}, {paqtrytd::tnetpay, 6925.25_d}});
    week.printAndUpdate(false, QDate(2021, 3, 31));
    // Made inactive after his check is updated and before the quarter is reported, the order in
    // which his wages could get lost.
    change(emp::table, {{emp::epaytype, "I"}}, emp::enumb == "00012");
    payWeek("00013", {{paqtrytd::tregpay, 2000}, {paqtrytd::ttotpay, 2000}, {paqtrytd::tnetpay, 1925.25_d}});
    week.printAndUpdate(false, QDate(2021, 5, 14));
    change(emp::table, {{emp::epaytype, "I"}}, emp::enumb == "00013");

    Employees employees(session);
    const Cursor firstQuarter = employees.getReport_WagesTaxes(rebuilt("1"), "QTR", {});
    // The inactive listed are those paid in the quarter: 00012, and not 00013.
    const auto listed = [](const Cursor& rows, const QString& enumb) {
        return std::ranges::any_of(rows, [&](const Record& row) { return row[qtrytd::enumb] == enumb; });
    };
    EXPECT_EQ(firstQuarter.size(), 12);
    EXPECT_TRUE(listed(firstQuarter, "00012"));
    EXPECT_FALSE(listed(firstQuarter, "00013"));
    EXPECT_EQ(firstQuarter.sum(view::funemwag), 84'000);
    // Posts the quarter's tax to the ledger under the quarter's last day, where the 940 finds it
    // again. A failure ends the test, as the form depends on both accruals.
    ASSERT_TRUE(employees.updateFutaSutaToTran(firstQuarter, QDate(2021, 3, 31)));
    const Cursor secondQuarter = employees.getReport_WagesTaxes(rebuilt("2"), "QTR", {});
    EXPECT_EQ(secondQuarter.sum(view::funemwag), 2'000);
    EXPECT_TRUE(listed(secondQuarter, "00013"));
    EXPECT_FALSE(listed(secondQuarter, "00012"));
    ASSERT_TRUE(employees.updateFutaSutaToTran(secondQuarter, QDate(2021, 6, 30)));
    const QString futa = rows(install::table)[0][install::futagl];
    QStringList accrued;
    for (const Record& row : session.select(tran::table, tran::glnum == futa))
        accrued << dateText(row[tran::trandt]) + ' ' + Decimal(row[tran::gltranamt]).toString(2);
    EXPECT_THAT(accrued, ElementsAre("03/31/2021 504.00", "06/30/2021 12.00"));

    const QString name = payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
    ASSERT_EQ(name, form940FileName("01", 2021)) << qPrintable(dialogs.takeShown().join('\n'));
    const auto f = formValues(dataFile(name));
    EXPECT_EQ(page1Amount(f, 39), "516.00");                   // line 12
    EXPECT_EQ(f.at("f2_3") + "." + f.at("f2_4"), "504.00");    // the first quarter
    EXPECT_EQ(f.at("f2_5") + "." + f.at("f2_6"), "12.00");     // the second
    EXPECT_EQ(f.at("f2_11") + "." + f.at("f2_12"), "516.00");  // line 17
}

// Deleting a saved form removes its data file and the PDF copy that it names, but the copy only if
// it lies in the data directory under a plain name.
TEST_F(FederalForms, TheListShowsTheSavedFormsAndDeletesOnlyPlainCopies)
{
    payWeek("00001");
    printAndUpdate();
    quarter();
    const auto list = formFiles(session, FormList::Form941, [](const QString&) { return true; });
    // The first row stands for the current form, so saved files begin at index 1. The file of
    // Schedule B, whose name also begins with F941, is not listed here but under its own kind.
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].isCurrent());
    EXPECT_EQ(list[1].company, "01");
    EXPECT_EQ(list[1].period, "2021 (Qtr 4)");
    EXPECT_EQ(list[1].pdfFile, "f941_01_21_4.pdf");
    const auto schedules = formFiles(session, FormList::ScheduleB, [](const QString&) { return true; });
    ASSERT_EQ(schedules.size(), 2);
    EXPECT_EQ(schedules[1].period, "2021 (Qtr 4)");

    // A data file that names a copy outside the data directory goes alone.
    const QString outside = QDir(programPath()).filePath("keep.pdf");
    QFile(outside).open(QIODevice::WriteOnly);
    QFile planted(QDir(dataPath()).filePath("F941_01_20_1.xfdf"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    // Written by hand with the two lines that matter here: the company, and a copy whose path
    // climbs out of the data directory.
    planted.write("<!--COMP=01-->\r\n<pdf href=\"./../keep.pdf\" />\r\n");
    planted.close();
    auto rows = formFiles(session, FormList::Form941, [](const QString&) { return true; });
    ASSERT_EQ(rows.size(), 3);
    // Row 1 is the planted form of 2020, listed ahead of the one of 2021. The rows are read again
    // after the deletion, and the same index then means the 2021 form, whose PDF does go with it.
    deleteFormFile(session, rows, 1);
    EXPECT_FALSE(planted.exists());
    EXPECT_TRUE(QFile::exists(outside));
    rows = formFiles(session, FormList::Form941, [](const QString&) { return true; });
    deleteFormFile(session, rows, 1);
    EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath("f941_01_21_4.pdf")));
}

}  // namespace
}  // namespace talvo
