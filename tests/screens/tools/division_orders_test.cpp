/*
 * Prints division order letters and checks their text in the PDF. The fixture lays one owner with
 * one interest in one unit and that unit's land description, and letter() goes from the menu to
 * the printed text. Texts are edited before a letter is printed, since the letter must show them
 * as last saved.
 */
#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "catalogue/divord.h"
#include "catalogue/doi.h"
#include "catalogue/ldesc.h"
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

namespace talvo {
namespace {

using testing::HasSubstr;

class DivisionOrderScreens : public ScreenTest {
protected:
    DivisionOrderScreens()
    {
        addUnit("WELL1", {{unit::name, "Brandt No. 1"}});
        addOwner("10001", {{cust::name, "Ada Lovelace"}});
        addInterest("10001", "WELL1", ownerType::royalty, 0.125_d);
        addRow(ldesc::table, {{ldesc::comp, "01"},
                              {ldesc::unit, "WELL1"},
                              {ldesc::ldesc, "NE/4 of Section 12, Township 3 North, Range 5 West"}});
    }

    // Closes the preview and then cancels the form, so that it can be called again in the same
    // test.
    QString letter()
    {
        menu("Financials > Division Order Letters > Print Letters");
        type("Company", "01");
        press("Print");
        shot("preview");
        press("Print");
        const QString path = printToPdf();
        press("Close");
        press("Cancel");
        return pdfText(path);
    }
};

TEST_F(DivisionOrderScreens, ALetterShowsTheInterestTheDescriptionAndTheTextsAsLastEdited)
{
    menu("Financials > Division Order Letters > Letter Texts");
    for (int place = 1; place <= 10; ++place)
        type(QString("Text %1").arg(place), QString("Clause number %1").arg(place));
    shot("texts");
    press("OK");

    const std::string first = letter().toStdString();
    EXPECT_THAT(first, HasSubstr("DIVISION ORDER"));
    EXPECT_THAT(first, HasSubstr("Ada Lovelace"));
    // The interest of 0.125 is printed with ten decimals.
    EXPECT_THAT(first, HasSubstr("0.1250000000"));
    EXPECT_THAT(first, HasSubstr("NE/4 of Section 12"));
    EXPECT_THAT(first, HasSubstr("Clause number 10"));

    menu("Financials > Division Order Letters > Letter Texts");
    type("Text 3", "Payments are made monthly");
    press("OK");
    EXPECT_THAT(letter().toStdString(), HasSubstr("Payments are made monthly"));
    // Saving the texts a second time changed the row that was there and did not add another.
    EXPECT_EQ(rows(divord::table).size(), 1);
}

}  // namespace
}  // namespace talvo
