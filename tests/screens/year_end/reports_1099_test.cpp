// The owner 1099 reports from the EOY menu, on the figures of the owners' history.
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/jibhist.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

#include <QFile>

namespace talvo {
namespace {

// Gives company 01 a federal ID and one royalty owner whose history holds two revenue entries in
// 2021. The tests read their expected figures off these rows.
class Reports1099Screens : public ScreenTest {
protected:
    Reports1099Screens()
    {
        change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"}, {glmhed::compid, "75-1234567"}});
        addUnit("WELL1", {{unit::st, "TX"}});
        addOwner("10001", {{cust::irsname, "PAT PAYEE"},
                           {cust::fedid, "123-45-6789"},
                           {cust::add1, "12 Elm St"},
                           {cust::city, "Dallas"},
                           {cust::st, "TX"},
                           {cust::zip, "75201"}});
        // The interest of a tenth does not scale the reported figure: the statement shows the full
        // sum of the history rows.
        addInterest("10001", "WELL1", ownerType::royalty, 0.1_d);
        // Two updates of the year, which together pass ten million.
        for (const QDate day : {QDate(2021, 3, 31), QDate(2021, 9, 30)}) {
            // 2 x 6,172,839.45 = 12,345,678.90, an amount wide enough to fill its column on the
            // detail line.
            addRow(jibhist::table, {{jibhist::comp, "01"},
                                    {jibhist::owner, "10001"},
                                    {jibhist::lnumber, "WELL1"},
                                    {jibhist::upd_date, day},
                                    {jibhist::rev, 6172839.45_d},
                                    {jibhist::erb, "B"}});
        }
    }

    // Leaves the company to the caller, so that a test can try the report without one or see which
    // one the dialog remembers.
    void open()
    {
        menu("EOY > 1099-MISC Report");
        expectMessage("Please run the 2021 1099 Sanity Checker before printing your 1099's.", Yes);
    }
};

TEST_F(Reports1099Screens, TheOwnerStatementOfAYearAsAPdf)
{
    open();
    // Pressed with no company on purpose: the dialog asks for it and stays open.
    press("View");
    expectMessage("Company");
    type("Company", "01");
    EXPECT_EQ(text("Company Federal ID Number"), "75-1234567");
    type("Min 1099 Amount for Royalty/Override Interest", "10");
    shot("report-1099");
    press("View");
    EXPECT_EQ(caption(), "Print Preview");
    press("Print");
    const QString pdf = printToPdf();
    closeWindow();
    const QString printed = pdfText(pdf);
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("BOX 2 Royalties 12,345,678.90"));
    // On the detail line the amount has no thousands separators and stands right against the text
    // before it, yet no digit may be lost.
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("WELL1 Unit WELL1 Royl12345678.90"));
    // The frame is drawn with line characters, and they have to come through into the text of the
    // PDF.
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("┌"));
    // A copy for looking at, placed in the folder named by TALVO_SHOTS or in /tmp if that is not
    // set. No check depends on it.
    QFile::copy(pdf, qEnvironmentVariable("TALVO_SHOTS", "/tmp") + "/owner-statement.pdf");

    // The summary.
    tick("Summary Report");
    press("View");
    EXPECT_EQ(caption(), "Print Preview");
    closeWindow();
    press("Close");
    // Opened again, the company comes back with its federal ID.
    open();
    EXPECT_EQ(text("Company Federal ID Number"), "75-1234567");
}

TEST_F(Reports1099Screens, TheVendorStatementPrintsThePayerIdOfItsCompany)
{
    // The vendor is marked for the NEC form, and its one payment of 650 lies above the minimum of
    // 600 typed below, so it is reported.
    addVendor("00100", {{vendor::irsname, "SERVICES LLC"}, {vendor::prt1099nec, "Y"}});
    addRow(tran::table, {{tran::tran_id, getKey(session, "TRAN")},
                         {tran::comp, "01"},
                         {tran::reference, "00100"},
                         {tran::typ, source::vendor},
                         {tran::tran_code, TranCode::AP},
                         {tran::doctype, DocType::Payment},
                         {tran::docnum, "1234S"},
                         {tran::glnum, "21000"},
                         {tran::cd, side::credit},
                         {tran::gltranamt, 650},
                         {tran::trandt, QDate(2021, 5, 1)}});
    const auto view = [&] {
        menu("EOY > 1099-NEC Report");
        expectMessage("Please run the 2021 1099 Sanity Checker", Yes);
        // The page is turned first so that the entries that follow go to the vendor filter.
        page("Vendor 1099-NEC Report Filter");
    };
    view();
    type("Company", "01");
    EXPECT_EQ(text("Company Federal ID Number"), "75-1234567");
    type("Min 1099 Service Amount", "600");
    shot("report-1099nec-vendors");
    press("View");
    EXPECT_EQ(caption(), "Print Preview");
    press("Print");
    const QString printed = pdfText(printToPdf());
    closeWindow();
    // This number comes from the company's row, as the vendor is given no tax ID here.
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("TAX ID: 75-1234567"));
    EXPECT_THAT(printed.toStdString(), testing::HasSubstr("Box 1 Nonemployee compensation 650.00"));
}

TEST_F(Reports1099Screens, NoOwnerTypeChosenHasNothingToPrint)
{
    open();
    type("Company", "01");
    // Both types start out ticked and are cleared here. The owner still has royalties for the
    // year, so the message is due to the choice of types and not to empty books.
    tick("Royalty", false);
    tick("Override", false);
    press("View");
    expectMessage("Nothing to print for specified conditions.");
}

}  // namespace
}  // namespace talvo
