// What is changed on a settings form shows on the next paper.
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "reports_test.h"

namespace talvo {
namespace {

using SettingsEffects = ReportsTest;

TEST_F(SettingsEffects, AChangedOptionChangesTheNextStatement)
{
    // Changes the option on its form, then builds the statement by calling the books directly, so
    // the option has to reach opstmthtml through what the form saved.
    const auto statementWithDescriptions = [this](bool wanted) {
        menu("File > Setup Options > Operating Statement Setup");
        tick("User-defined description", wanted);
        press("OK");
        // One day is range enough: the July entries are all dated the 10th, and June stays out.
        const RunParameters month{.mcompnum = "01",
                                  .begdate = july,
                                  .enddate = july,
                                  .prodmonth = "07/2021",
                                  .opmonth = "07/2021",
                                  .stmdate = "07/31/2021"};
        const JibValues values = DOI(session).calcJibValues({.comp = "01"});
        QByteArray pages;
        for (const QString& path : opstmthtml(session, ReportType::Statements, month, values).aprintfiles) {
            if (QFile file(path); file.open(QFile::ReadOnly)) pages += file.readAll();
        }
        return pages.replace("&nbsp;", " ");
    };
    // The text is the description that post gives the 74100 entry. Finding it first also proves
    // that pages were read, since a file that fails to open adds nothing and would satisfy the
    // second check by itself.
    EXPECT_TRUE(statementWithDescriptions(true).contains("Entry for 74100"));
    EXPECT_FALSE(statementWithDescriptions(false).contains("Entry for 74100"));
}

TEST_F(SettingsEffects, AChangedLayoutMovesThePrintedItem)
{
    const auto dateOnLine = [this](const QString& line, const QString& checkNumber) {
        menu("File > Setup Options > Check Setup");
        choose("Check Type", "G/L Quick Check");
        typeCell(findRow("CHEKDATE"), "Line", line);
        press("OK");

        menu("Transactions > Quick Checks");
        type("Company Number", "01");
        type("Cash Account", "10100");
        type("Pay to the Order of", "County Clerk");
        type("Check Number", checkNumber);
        type("G/L Account", "76110");
        type("Amount", "25");
        press("Add Line");
        press("Print");
        expectMessage("DO NOT LOAD CHECKS");
        // The paper comes before the questions about it, which are answered below until the count
        // of checks is asked.
        const QString pdf = printToPdf();
        while (!message().contains("Total Checks required")) expectMessage("", message().contains('?') ? No : Ok);
        expectMessage("Total Checks required", Yes);
        stop();
        start();
        const std::vector<PdfWord> words = pdfWords(pdf);
        // Measured from the payee, so the page margins cancel out. Positions grow downwards, so a
        // date above the payee gives a negative number.
        return pdfWord(words, "07/15/2021").box.top() - pdfWord(words, "County").box.top();
    };
    // The payee is on line 6, and a line is 12 points high.
    EXPECT_NEAR(dateOnLine("4", "1"), -24, 1);
    // One line above the payee: (5 - 6) x 12 = -12.
    EXPECT_NEAR(dateOnLine("5", "2"), -12, 1);
}

}  // namespace
}  // namespace talvo
