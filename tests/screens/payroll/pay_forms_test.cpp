// The payroll's quarterly and yearly reports, the federal forms they save and the W-2s, through the menus, on the
// week of 400.00 paid on November 5, 2021.
#include "catalogue/tran.h"
#include "data/session.h"
#include "screen_support/screen_test.h"
#include "support/desks.h"
#include "support/files.h"
#include "support/hostile_files.h"
#include "support/paid_week.h"
#include "xbase/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace talvo {
namespace {

class PayFormsScreens : public ScreenTest {
protected:
    PayFormsScreens()
    {
        week.addBlanks({"f941_22.pdf", "f941sb21.pdf", "f940_21.pdf"});
        week.enter("00001");
        week.printAndUpdate();
    }

    bool saved(const QString& name) { return QFile::exists(QDir(dataPath()).filePath(name)); }

    PaidWeeks week{*this};
};

TEST_F(PayFormsScreens, TheQuarterlyReportSavesThe941AndTheListOpensIt)
{
    menu("Payroll > Quarterly Reports > QTR Report");
    type("Company", "01");
    choose("Quarter/Year", "4 (Oct - Dec)");
    shot("quarter");
    press("View");
    press("Close");
    expectMessage("The Form 941 and its Schedule B have been saved as F941_01_21_4.xfdf");
    EXPECT_TRUE(saved("F941_01_21_4.xfdf"));
    EXPECT_TRUE(saved("F941b_01_21_4.xfdf"));

    // For one employee the saved forms stay as they were.
    QFile::remove(QDir(dataPath()).filePath("F941_01_21_4.xfdf"));
    type("Employee", "00001");
    press("View");
    press("Close");
    expectMessage("not written for part of it");
    EXPECT_FALSE(saved("F941_01_21_4.xfdf"));
    press("Close");

    menu("Add-Ons > Reports/Forms > Federal Payroll Reports/Forms > Form 941 (Schedule B)");
    EXPECT_EQ(cell(0, "Year (Qtr)"), "Current Qtr");
    EXPECT_EQ(cell(1, "Year (Qtr)"), "2021 (Qtr 4)");
    EXPECT_EQ(cell(1, "PDF Filename"), "f941b_01_21_4.pdf");
    shot("schedule-b-list");
    selectRow(1);
    press("View");
    EXPECT_EQ(QFileInfo(desktop.opened.value(0)).fileName(), "F941b_01_21_4.xfdf");
    selectRow(0);
    press("Delete");
    expectMessage("You can only delete past reports.");
    selectRow(1);
    press("Delete");
    expectMessage("Are you sure you want to delete the selected report?", Yes);
    EXPECT_FALSE(saved("F941b_01_21_4.xfdf"));
    EXPECT_FALSE(saved("f941b_01_21_4.pdf"));
}

// One who may only read the books runs the quarter's report and views the current Form 940 from the list: both are
// written to a folder of his own, as a colleague's are saved among the books, and not a byte of the books changes.
TEST_F(PayFormsScreens, OneWhoMayOnlyReadTheBooksGetsTheFederalFormsInAFolderOfHisOwn)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    session.closeTables();
    const QTemporaryDir shared;
    const QString books = desks::shareWithAReader(programPath(), shared.path());
    setup.programDirectory = shared.path();
    setup.dataDirectory = books;
    setup.computer = "DESK3";
    clock.set({QDate(2021, 12, 1), QTime(9, 0)});
    const std::map<QString, QByteArray> before = folderContents(books);
    const std::string his = desks::asDesk(desks::deskB, [&]() -> std::string {
        expectMessage(readOnlyBooks);
        menu("Payroll > Quarterly Reports > QTR Report");
        type("Company", "01");
        choose("Quarter/Year", "4 (Oct - Dec)");
        press("View");
        press("Close");
        const QString told = expectMessage("These books may only be read, so the Form 941 and its Schedule B have been "
                                           "written as F941_01_21_4.xfdf and F941b_01_21_4.xfdf to ");
        press("Close");
        const QString folder = told.section(" to ", 1).section(", a folder of your own", 0, 0);
        menu("Add-Ons > Reports/Forms > Federal Payroll Reports/Forms > Form 940");
        selectRow(0);
        press("View");
        const QString preview = desktop.opened.value(0);
        const QString waiting = message();
        stop();
        if (QFileInfo(preview).path() != folder || QFileInfo(preview).fileName() != "x_F940_01_2021.xfdf")
            return "the preview " + preview.toStdString() + " is not in " + folder.toStdString() + ": " +
                   waiting.toStdString();
        if ((QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther)) != 0)
            return folder.toStdString() + " may be read by others";
        return "form:" + fileContent(folder + "/F941_01_21_4.xfdf").toStdString();
    });
    ASSERT_TRUE(his.starts_with("form:<?xml")) << his;
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());

    menu("Payroll > Quarterly Reports > QTR Report");
    type("Company", "01");
    choose("Quarter/Year", "4 (Oct - Dec)");
    press("View");
    press("Close");
    expectMessage("The Form 941 and its Schedule B have been saved as F941_01_21_4.xfdf");
    EXPECT_EQ(his.substr(5), fileContent(books + "/F941_01_21_4.xfdf").toStdString()) << "as a colleague saves it";
}

TEST_F(PayFormsScreens, TheQuarterlyReportNamesADepositWhoseTaxTheBooksCannotTell)
{
    // Paid on October 15, before anything was posted to the federal tax's account in the quarter or the one before.
    const int key = getKey(session, tran::table.name);
    addRow(tran::table, {{tran::tran_id, key},
                         {tran::inv_id, key},
                         {tran::comp, "01"},
                         {tran::tran_code, 3},
                         {tran::glnum, "22120"},
                         {tran::cd, "D"},
                         {tran::gltranamt, 250},
                         {tran::desc, "EFTPS"},
                         {tran::trandt, QDate(2021, 10, 15)}});
    menu("Payroll > Quarterly Reports > QTR Report");
    type("Company", "01");
    choose("Quarter/Year", "4 (Oct - Dec)");
    press("View");
    press("Close");
    shot("deposit-warning");
    expectMessage("Account 22120, 10/15/2021, 250.00: no payroll tax had been posted to the account before it.");
    expectMessage("have been saved as F941_01_21_4.xfdf");
}

TEST_F(PayFormsScreens, TheTaxReportPostsFutaAndSutaOnceForEachOpening)
{
    menu("Payroll > Quarterly Reports > QTR Wages/Taxes");
    type("Company", "01");
    choose("Quarter/Year", "4 (Oct - Dec)");
    EXPECT_FALSE(isEnabled("Update GL for FUTA/SUTA Tax"));
    choose("Tax Report");
    tick("Update GL for FUTA/SUTA Tax");
    EXPECT_EQ(text("Tran Date for Update"), "12/31/2021");
    const int before = session.count(tran::table, tran::tran_id > 0);
    press("View");
    press("Close");
    expectMessage("FUTA and SUTA taxes have been posted");
    expectMessage("have been saved as F941_01_21_4.xfdf");
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0), before + 4);
    EXPECT_FALSE(isTicked("Update GL for FUTA/SUTA Tax"));
    press("View");
    press("Close");
    expectMessage("have been saved as F941_01_21_4.xfdf");
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0), before + 4);
}

TEST_F(PayFormsScreens, TheW2EFileBatchIsSavedAndTheYearEndReportWritesThe940)
{
    menu("Payroll > Yearly Reports > W-2 Forms");
    type("Company", "01");
    EXPECT_EQ(text("Company Federal ID Number").trimmed(), "12-3456789");
    focus("Select Report Type");
    key("Tab");
    EXPECT_EQ(focused(), "OK");  // Past the stock and its "?".
    choose("Select Report Type", "Create E-File Only");
    shot("w2");
    press("OK");
    // The batch goes to the review form, from which it is saved or sent.
    EXPECT_EQ(caption(), "W2 Federal E-File");
    EXPECT_TRUE(screenText().contains("Mesa & Sons Oil"));
    shot("w2-review");
    press("Close");
    EXPECT_TRUE(saved("012021_W2.zip"));
    EXPECT_TRUE(QDir(dataPath()).entryList({"wf/*.xml"}).isEmpty());

    menu("Payroll > Yearly Reports > EOY Report");
    type("Company", "01");
    type("Year", "2021");
    tick("Generate 940 Data");
    press("View");
    press("Close");
    expectMessage("The Form 940 has been saved as F940_01_2021.xfdf");
}

// A worksheet is a small text of the data directory: one too large to be one, or gone since the list was made, is
// told in words at View and Print, and no empty preview is shown for it.
TEST_F(PayFormsScreens, AWorksheetThatIsNoSmallPlainFileIsToldInWords)
{
    const QString worksheet = dataPath() + "/eft_01_07152021.eft";
    layHostile(worksheet, Hostile::Oversize, 1 << 20);
    menu("Add-Ons > Reports/Forms > Federal Payroll Reports/Forms > EFTPS Worksheets");
    EXPECT_EQ(cell(0, "Date"), "07/15/2021");
    selectRow(0);
    press("View");
    expectMessage(QDir::toNativeSeparators(worksheet) + " is larger than 1 MB, and is not read.");
    press("Print");
    expectMessage(QDir::toNativeSeparators(worksheet) + " is larger than 1 MB, and is not read.");
    QFile::remove(worksheet);
    press("View");
    expectMessage(QDir::toNativeSeparators(worksheet) + " cannot be found.");
    press("Close");
}

}  // namespace
}  // namespace talvo
