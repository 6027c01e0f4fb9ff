/*
 * Tests the Division of Interest screen on one unit of the sample books: its checks on saving, the
 * snapshots it writes to doihist, its filter, its listings and its history report. Most tests open
 * the screen through openOn, which fills in the filter and fetches the rows, then act on what is
 * shown. Where a test changes a table directly, the point in the sequence matters, since the
 * screen may already hold an older copy of the row.
 */
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/unit.h"
#include "masters_test.h"

namespace talvo {
namespace {

using testing::Each;
using testing::HasSubstr;

class Interests : public MastersTest {
protected:
    // An empty owner leaves that filter open, so all owners of the unit are fetched.
    void openOn(const QString& owner)
    {
        menu("File Maintenance > Division of Interest");
        type("Company", "01");
        type("Unit Number", brandt);
        type("Owner Number", owner);
        press("Get Data");
    }
    Condition of(const QString& owner) const { return doi::lnumber == brandt && doi::owner == owner; }

    const QString brandt = "BRANDT-1";
};

TEST_F(Interests, AnEditIsCheckedAndTheUnitsFollowOnClosing)
{
    const Record before = stored(doi::table, of("99999"));
    openOn("99999");
    press("Edit");
    type("Revenue 1", "0.5");
    tick("Suspense");
    // 126 letters and 12 more characters make 138; the comment must come back whole after the
    // save.
    const QString comment = QString(126, 'a') + " second half";
    type("Comment", comment);
    shot("doi-edit");
    press("Save");
    expectRefusal("Need to put in Beginning Suspense Date");
    tick("Suspense", false);
    press("Save");
    // Answering No stops this save, and the form stays in edit. The next Save gets as far as the
    // 100% question, where Yes lets the uneven total through.
    expectMessage("Status for Revenue 1 (", No);
    expectMessage("Form is missing");
    press("Save");
    expectMessage("is not equal to 100%.", Yes);
    EXPECT_EQ(text("Comment"), comment);
    // A new revenue share must leave the tax figure beside it as it was.
    EXPECT_EQ(stored(doi::table, of("99999"))[doi::tax[1]], before[doi::tax[1]]);
    press("Close");
    // Read only after Close, because the unit's figure follows when the screen is closed.
    EXPECT_EQ(stored(unit::table, unit::number == brandt)[unit::crev[1]], 0.5_d);
}

TEST_F(Interests, ARefusedSaveLeavesNoSnapshot)
{
    openOn("20004");
    press("Edit");
    // Counted after Edit is pressed, so that only what Save adds can make a difference.
    const auto snapshots = rows(doihist::table).size();
    // The form was loaded before this, so its save_id no longer matches the stored 7.
    change(doi::table, {{doi::save_id, 7}}, of("20004"));
    press("Save");
    expectMessage("Record has been modified");
    EXPECT_EQ(rows(doihist::table).size(), snapshots);
    press("Cancel");
    press("Edit");
    press("Save");
    EXPECT_GT(rows(doihist::table).size(), snapshots);
}

TEST_F(Interests, TheFilterWithPullDowns)
{
    change(install::table, {{install::doiuodrop, true}}, {});
    openOn("");
    tick("Royalty");
    press("Get Data");
    shot("doi-list");
    EXPECT_THAT(column("Owner Type"), Each("R"));
    EXPECT_THAT(column("Unit"), Each(brandt));
    tick("Suspense");
    press("Get Data");
    // Royalty is still ticked, so this owner meets both conditions.
    EXPECT_EQ(column("Owner"), QStringList{"20004"});
}

TEST_F(Interests, EveryListingPrints)
{
    openOn("");
    for (const QString order : {"Owner Number Order", "Unit Number Order"}) {
        for (const QString detail : {"Print All Detail Information", "Print Percentage only",
                                     "Print Bottom Line Total Only", "Print Owner Information"}) {
            press("Print");
            choose(order);
            choose(detail);
            if (detail.contains("Detail")) tick("Print Released YTD Total");
            press("OK");
            // The name is built from the order's first letter and three letters of the detail:
            // "Owner Number Order" with "Print All Detail Information" gives doi-OAll. The eight
            // combinations give eight different names.
            const std::string listing = printed("doi-" + order.left(1) + detail.mid(6, 3));
            EXPECT_THAT(listing, HasSubstr(order.startsWith("Unit") ? "1.0000000000 1.0000000000" : "20004"));
        }
    }
    press("Print");
    tick(R"(Print Only Name\Address\Percentage\Type)");
    press("OK");
    EXPECT_THAT(printed("doi-short"), HasSubstr("Names, addresses and percentages"));
}

TEST_F(Interests, TheHistoryReportCoversTheWorkingYear)
{
    const auto addHistory = [this](QDate date) {
        addRow(jibhist::table, {{jibhist::comp, "01"},
                                {jibhist::owner, "20004"},
                                {jibhist::lnumber, brandt},
                                {jibhist::upd_date, date},
                                {jibhist::rev, 1200},
                                {jibhist::tax, -84}});
    };
    // The last day before 2021 must not count, and the first day of 2021 must; the two dates pin
    // the lower edge of the report's range.
    addHistory(QDate(2020, 12, 31));
    openOn("20004");
    press("View Jib History Report");
    expectMessage("Nothing to print");
    addHistory(QDate(2021, 1, 1));
    press("View Jib History Report");
    shot("JibHist");
    closeWindow();
    EXPECT_EQ(caption(), "Division of Interest File");
}

}  // namespace
}  // namespace talvo
