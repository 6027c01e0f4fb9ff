// One who may only read the books opens each master file whose listing works its balances out afresh, and the month's
// Operating Statements, and views them: each shows its rows, and not a byte of the books changes.
#include "books/ledger/posting.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "masters_test.h"
#include "support/desks.h"
#include "support/files.h"
#include "xbase/errors.h"

#include <QTemporaryDir>

namespace talvo {
namespace {

class ReaderViews : public MastersTest {
public:
    /// A copy of the program directory and the books that the group shares, whose books a colleague keeps hers to
    /// write.
    QString shareACopy()
    {
        // June's oil and pumping on the first well of company 01, which the month's statements share among its owners.
        const QString well = session.select(unit::table, unit::comp == "01", {unit::number})[0][unit::number];
        for (const auto& [glnum, cd, amount] :
             {std::tuple{"30100", side::credit, 1000.20_d}, std::tuple{"74100", side::debit, 300.01_d}}) {
            const int key = getKey(session, tran::table.name);
            addRow(tran::table, {{tran::tran_id, key},
                                 {tran::inv_id, key},
                                 {tran::tran_code, TranCode::GL},
                                 {tran::comp, "01"},
                                 {tran::lease, well},
                                 {tran::status, 1},
                                 {tran::trandt, QDate(2021, 6, 15)},
                                 {tran::glnum, QString(glnum)},
                                 {tran::cd, QString(cd)},
                                 {tran::gltranamt, amount}});
        }
        session.closeTables();
        const QString books = desks::shareWithAReader(programPath(), shared_.path());
        setup.programDirectory = shared_.path();
        setup.dataDirectory = books;
        return books;
    }

    /// Views the report of the screen in front, and prints the preview into the shared program directory, outside
    /// the books: what it shows.
    std::string viewed() { return previewed(false); }

    /// The same where one who may only read is told, once, that the run is not stored.
    std::string previewed(bool toldOfTheRun)
    {
        press("View");
        if (toldOfTheRun) expectMessage(QString(readOnlyBooks) + " Nothing has been changed");
        if (caption() != "Print Preview") {
            if (isShown("Show Zero Balance Accounts")) tick("Show Zero Balance Accounts");
            press("OK");
        }
        return printedPreview();
    }

    /// Prints the preview in front into the shared program directory, outside the books, and closes it: what it shows.
    std::string printedPreview()
    {
        if (caption() != "Print Preview")
            return "no preview, but " + caption().toStdString() + ": " + message().toStdString();
        press("Print");
        const QString path = shared_.filePath(QString("%1-%2.pdf").arg(run_).arg(++viewed_));
        printToPdf(path);
        closeWindow();
        return pdfText(path).toStdString();
    }

private:
    QTemporaryDir shared_;
    int viewed_ = 0;

public:
    /// Names the previews' files.
    QString run_;
};

/// What `user` sees of each listing and of the month's Operating Statements, with each fault.
std::string whatIsShown(ReaderViews& test, uid_t user, const QString& run)
{
    return desks::asDesk(user, [&]() -> std::string {
        test.setup.computer = user == desks::deskA ? "DESK2" : "DESK3";
        test.run_ = run;
        std::string shown;
        if (user == desks::deskB) test.expectMessage(readOnlyBooks);
        const std::pair<const char*, const char*> screens[] = {{"Company Chart of Accounts", "GL"},
                                                               {"Unit Chart of Accounts", "GL"},
                                                               {"Unit/Well", "Number"},
                                                               {"Division of Interest", "Owner"},
                                                               {"Owner/Customer File", "Number"},
                                                               {"Vendor", "Number"},
                                                               {"Employee", "Number"}};
        for (const auto& [entry, column] : screens) {
            test.menu(QString("File Maintenance > ") + entry);
            const std::string first = test.cell(0, column).toStdString();
            const std::string listed = test.viewed();
            if (first.empty() || listed.find(first) == std::string::npos)
                shown += "FAULT " + std::string(entry) + ": " + first + " is not shown\n";
            shown += listed;
            test.press("Close");
        }
        test.menu("JIB > Operating Statements");
        test.type("Company", "01");
        test.type("Beginning Date", "06/01/2021");
        test.type("Ending Date", "06/30/2021");
        test.type("OPERATING MONTH to show on Statements", "062021");
        shown += "STATEMENTS\n" + test.previewed(user == desks::deskB);
        test.stop();
        return shown + "DONE";
    });
}

/// What `user` sees of June's Statement Summary for each kind of statement, and of the Released Suspense Report.
std::string whatTheJibReportsShow(ReaderViews& test, uid_t user, const QString& run)
{
    return desks::asDesk(user, [&]() -> std::string {
        test.setup.computer = user == desks::deskA ? "DESK2" : "DESK3";
        test.run_ = run;
        if (user == desks::deskB) test.expectMessage(readOnlyBooks);
        std::string shown;
        test.menu("JIB > Preliminary Reports > Statement Summary");
        test.type("Company", "01");
        test.type("Beginning Date", "06/01/2021");
        test.type("Ending Date", "06/30/2021");
        for (const char* kind : {"Revenue", "Expense", "Both"}) {
            test.choose(kind);
            test.press("View");
            test.expectMessage("Verify Sanity of DOI file before Printing?", Answer::No);
            shown += std::string("SUMMARY ") + kind + "\n" + test.printedPreview();
        }
        test.press("Close");
        test.menu("JIB > Other Reports > Released Suspense Report");
        test.type("Company", "01");
        test.press("View");
        // The sample books hold no owner released from suspense: the report says so, and nothing else.
        shown += "RELEASED\n" + test.expectMessage("").toStdString() + "\n";
        test.stop();
        return shown + "DONE";
    });
}

// One who may only read the books views the Statement Summary of each kind and the Released Suspense Report as a
// colleague does, and not a byte of the books changes.
TEST_F(ReaderViews, TheStatementSummaryOfEachKindAndTheReleasedSuspenseReportShowAsToAColleague)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QString books = shareACopy();
    const std::map<QString, QByteArray> before = folderContents(books);
    const std::string his = whatTheJibReportsShow(*this, desks::deskB, "his");
    EXPECT_TRUE(his.ends_with("DONE")) << his;
    EXPECT_THAT(his, testing::HasSubstr("SUMMARY OF ALL OWNERS FOR COMPANY")) << his;
    EXPECT_THAT(his, testing::HasSubstr("RELEASED\nNo Statements to print.\n")) << his;
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
    EXPECT_EQ(whatTheJibReportsShow(*this, desks::deskA, "hers"), his);
}

TEST_F(ReaderViews, EachMasterFilesListingAndTheMonthsStatementsShowTheirRowsAndTheBooksStayAsTheyWere)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QString books = shareACopy();
    const std::map<QString, QByteArray> before = folderContents(books);
    const std::string his = whatIsShown(*this, desks::deskB, "his");
    EXPECT_TRUE(his.ends_with("DONE")) << his;
    EXPECT_THAT(his, testing::Not(testing::HasSubstr("FAULT"))) << his;
    EXPECT_THAT(his, testing::HasSubstr("Total Amount You Receive"));
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
    EXPECT_EQ(whatIsShown(*this, desks::deskB, "again"), his) << "again";
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
    // The colleague who may write the books sees the same.
    EXPECT_EQ(whatIsShown(*this, desks::deskA, "hers"), his);
}

}  // namespace
}  // namespace talvo
