// June's books of the earlier edition, converted by the wizard, then July through the screens: the owners'
// statements and checks, the update and the trial balance.
#include "journeys/month_entries.h"
#include "screen_support/conversion_wizard.h"
#include "screen_support/screen_test.h"
#include "support/earlier_edition.h"
#include "support/pdf.h"
#include "tools/month_end/month_end.h"

#include <QDir>

namespace talvo {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

class ConvertedMonth : public ScreenTest {
protected:
    ConvertedMonth() : earlier(programPath() + "/Earlier") { addJuneOfAnOperator(earlier); }

    QStringList lines(const QString& pdf) { return pdfLines(QDir(programPath()).filePath(pdf)); }

    void convert()
    {
        startConversion(*this, earlier.path(), target);
        expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", No);
        expectMessage("A copy of Data Directory " + earlier.path() + " has been made in " + target);
    }

    EarlierBooks earlier;
    const QString target = programPath() + "/Converted";
};

TEST_F(ConvertedMonth, RunsJulyOnTheConvertedJune)
{
    MonthEnd july(*this, today, programPath());
    july.open();
    convert();
    journey::enterInvoice(*this, "PUMP1", "77");
    journey::enterRunCheck(*this);
    const QString vendorChecks = journey::payVendors(*this, {"Red River Hauling", "Mesa Pumping"});
    EXPECT_THAT(pdfText(vendorChecks).toStdString(), AllOf(HasSubstr("Red River Hauling"), HasSubstr("Mesa Pumping")));

    // The working owner's share of July's revenue pays her share of July's pumping and the June bill she still owes.
    july.printStatements();
    const QStringList statements = lines("statements.pdf");
    EXPECT_THAT(statements, IsSupersetOf({"Prior Balances -300.00", "Total Amount You Owe 600.00",
                                          "Total Amount You Receive 100.00"}));
    EXPECT_EQ(std::ranges::count_if(statements, [](const QString& line) { return line.startsWith("Page "); }), 2)
        << "a page for each owner";
    july.printChecks();
    const QStringList checks = lines("checks.pdf");
    EXPECT_THAT(checks, Contains("Cora O'Hara $******100.00"));
    EXPECT_THAT(checks.join('\n').toStdString(), Not(HasSubstr("Ada Reyes $")));
    july.update();

    // June's bank balance, less both vendors' checks and the royalty check; June's payable paid, and her bill netted.
    july.printTrialBalance();
    EXPECT_THAT(lines("trial-balance.pdf"),
                IsSupersetOf({"10100 Cash - Operating 5,000.00 800.00 1,400.00 4,400.00",
                              "11300 Accounts Receivable 300.00 1,000.00 700.00 600.00",
                              "21000 Accounts Payable (300.00) 1,300.00 1,000.00 0.00",
                              "25100 Capital (5,000.00) 0.00 0.00 (5,000.00)", "Total 0.00 4,900.00 4,900.00 0.00"}));
}

}  // namespace
}  // namespace talvo
