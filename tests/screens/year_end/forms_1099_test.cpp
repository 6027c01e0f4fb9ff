// Printing the year's 1099 forms and Form 1096 from the EOY menu, on books whose figures come from the ledger and the
// owners' history.
#include "catalogue/cust.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"
#include "support/royalty_year.h"

#include <QDir>

namespace talvo {
namespace {

using testing::HasSubstr;

// Sets up a year of royalties and one vendor with two payments. The letter that ends the document
// number sorts them: 700 on 100R goes to the MISC forms, while 650 on 101S stays off them although
// it is above the minimum of 600.
class Forms1099Screens : public ScreenTest {
protected:
    Forms1099Screens()
    {
        addRoyaltyYear(*this);
        addVendor("00100", payee1099());
        pay("00100", "100R", 700);
        pay("00100", "101S", 650);
    }

    // Books a vendor payment as a credit to account 21000, dated within the 2021 tax year that the
    // tests report. Each call draws a fresh key, so payments do not collide.
    void pay(const QString& vendor, const QString& docnum, int amount)
    {
        addRow(tran::table, {{tran::tran_id, getKey(session, "TRAN")},
                             {tran::comp, "01"},
                             {tran::reference, vendor},
                             {tran::typ, source::vendor},
                             {tran::tran_code, TranCode::AP},
                             {tran::doctype, DocType::Payment},
                             {tran::docnum, docnum},
                             {tran::glnum, "21000"},
                             {tran::cd, side::credit},
                             {tran::gltranamt, amount},
                             {tran::trandt, QDate(2021, 5, 1)}});
    }

    // The reminder about the sanity checker comes before the dialog can be filled in, so it is
    // answered first.
    void open(const QString& entry)
    {
        menu("EOY > " + entry);
        expectMessage("Please run the 2021 1099 Sanity Checker", Yes);
        type("Company", "01");
    }

    /// Answers the alignment prompt without a sample.
    void noSample(const QString& which)
    {
        // The caption is compared whole, including the blanks at both ends.
        EXPECT_EQ(caption(), " Printer Alignment Of " + which + " Forms ");
        type("Print Alignment " + which + " Form?", "N");
        press("OK");
    }
};

TEST_F(Forms1099Screens, TheMiscFormsThe1096AndTheSnapshot)
{
    open("1099-MISC Forms / E-File");
    type("Min 1099 Amount for Royalty/Override Interest", "10");
    type("Min Rent Amount to Report for Vendor", "600");
    type("Min Other Amount to Report for Vendor", "600");
    shot("misc-forms");
    press("OK");
    expectMessage("DO NOT LOAD FORMS");
    EXPECT_THAT(expectMessage("Would you like to Continue the process?", Yes).toStdString(),
                HasSubstr("Total 1099-MISC Forms to report = 3."));
    shot("alignment");
    // One sample page, two lines lower, then the forms.
    type("Lines to Skip Before Starting to Print ?", "4");
    press("OK");
    const QString sample = printToPdf();
    // The prompt returns after the sample with the number of lines kept; the "N" below ends the
    // sampling and lets the real forms print.
    EXPECT_EQ(text("Lines to Skip Before Starting to Print ?"), "4");
    type("Print Another Alignment 1099-MISC Form?", "N");
    press("OK");
    const QString forms = printToPdf();
    // The 1096 is offered after the forms have printed and has an alignment prompt of its own.
    expectMessage("Would you like to print the 1096 Summary Form?", Yes);
    expectMessage("DO NOT LOAD FORMS");
    expectMessage("Would you like to Print the Form 1096?", Yes);
    noSample("1096");
    const QString form1096 = printToPdf();
    EXPECT_EQ(caption(), "Print - 1099-MISC Forms");
    press("Cancel");

    EXPECT_THAT(pdfText(sample).toStdString(), HasSubstr("My Little Oil Company"));
    // "My" heads the sample and "Mesa" the real forms. Equal tops show that the forms are printed
    // with the same shift as the sample that was approved.
    EXPECT_EQ(pdfWord(pdfWords(sample), "My").box.top(), pdfWord(pdfWords(forms), "Mesa").box.top());
    EXPECT_THAT(pdfText(forms).toStdString(), HasSubstr("1500.00"));
    EXPECT_THAT(pdfText(forms).toStdString(), HasSubstr("700.00"));
    // Two forms are summed up: 1500.00 + 700.00 = 2200.00. The 650 of the other payment is not
    // among them.
    EXPECT_THAT(pdfText(form1096).toStdString(), HasSubstr("75-1234567 2 2200.00"));
    EXPECT_TRUE(QFileInfo::exists(dataPath() + "/012021_1099.zip"));
}

TEST_F(Forms1099Screens, TheNecBatchAndTheChecksOfTheDialog)
{
    open("1099-NEC Forms / E-File");
    type("Tax Year", "2022");
    press("OK");
    expectMessage("Printing/E-Filing for 2022 is not available.");
    type("Tax Year", "2021");
    // The company's own ID, until the user types another.
    EXPECT_EQ(text("Company Federal ID Number"), "75-1234567");
    type("Company Federal ID Number", "");
    choose("Select Report Type", "Count Forms");
    press("OK");
    // "No" stops the run and returns to the dialog, so the missing number can still be entered.
    expectMessage("Company Federal ID Number was not entered.", No);
    // Entering the company again would be the moment to fill in its ID, but a field the user has
    // cleared must stay cleared.
    type("Company", "01");
    EXPECT_EQ(text("Company Federal ID Number"), "");
    type("Company Federal ID Number", "75-1234567");
    press("OK");
    expectMessage("Total 1099-NEC Form Count is : 2");
    // Counting must leave no e-file archive behind, unlike the printing of the MISC forms.
    EXPECT_FALSE(QFileInfo::exists(dataPath() + "/012021_1099.zip"));

    choose("Filing For", "Kansas");
    choose("Select Report Type", "Create State E-File Only");
    expectMessage("All forms for KS must be submitted in the same batch.");
    shot("nec-forms");
    type("Company Federal ID Number", "");
    press("OK");
    // The state number is asked for before the federal one. "Yes" carries on to the next check,
    // and "No" then ends the attempt.
    expectMessage("Company State ID Number was not entered.", Yes);
    expectMessage("Company Federal ID Number was not entered.", No);
}

TEST_F(Forms1099Screens, TheOwnerFormOffersOnceToSplitTheIrsNames)
{
    // The name is stored last name first, which is why the question about the order is answered
    // "No" below: JONES becomes the last name, ROBERT the first and JR the suffix.
    addOwner("00020", {{cust::irsname, "JONES ROBERT JR"}, {cust::fedid, "123-45-6780"}});
    menu("File Maintenance > Owner/Customer File");
    selectRow(findRow("00020"));
    page("View/Edit");
    press("Edit");
    page("Page 2");
    press("?");
    expectMessage("E-Filing requires that the 'Owner/Customer' name be separated");
    expectMessage("Would you like Veldmarsh to try and convert your names for you?", Yes);
    expectMessage("Are Owner/Customer names entered First Name first?", No);
    // The conversion runs over the whole owner file, not just the record on screen, hence two
    // names.
    expectMessage("Owner conversion complete.  2 out of 2 owner names replaced.");
    EXPECT_EQ(caption(), "Print Preview");
    closeWindow();
    const Record jones = *session.locate(cust::table, cust::number == "00020");
    EXPECT_EQ(jones[cust::fname] + "|" + jones[cust::lname] + "|" + jones[cust::suffix], "ROBERT|JONES|JR");
    // The open form shows the converted name without being loaded again.
    EXPECT_EQ(text("Last"), "JONES");

    press("?");
    expectMessage("E-Filing requires that the 'Owner/Customer' name be separated");
    // This time the explanation is not followed by the offer to convert, so the next step is Save
    // at once.
    press("Save");
    // Saving must not put the names from before the conversion back over the new ones.
    EXPECT_EQ((*session.locate(cust::table, cust::number == "00020"))[cust::fname], "ROBERT");
}

}  // namespace
}  // namespace talvo
