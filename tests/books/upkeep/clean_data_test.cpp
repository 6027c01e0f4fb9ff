/*
 * Empties one company with `cleanData` and checks that the other company's rows stay, and that
 * nothing changes while another workstation has a table open. The fixture lays the same rows for
 * companies 01 and 02, and a stored statement run for 01 alone.
 */
#include "books/upkeep/clean_data.h"

#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class CleanDataTest : public BooksTest {
protected:
    CleanDataTest()
    {
        addCompany("02");
        // Unit and owner numbers are the same in both companies, so only the company column can
        // keep their rows apart.
        for (const QString& comp : {"01", "02"}) {
            addUnit("WELL1", {{unit::comp, comp}});
            addOwner("10001", {{cust::comp, comp}});
            addInterest("10001", "WELL1", ownerType::working, 1, 1, {{doi::comp, comp}, {doi::orgpre, 40}});
            addRow(tran::table,
                   {{tran::tran_id, comp.toInt()}, {tran::comp, comp}, {tran::glnum, "10100"}, {tran::gltranamt, 5}});
        }
        // Company 01's statements are printed, and wait for their update.
        addRow(revtotal::table, {{revtotal::rcomp, "01"}, {revtotal::rowner, "10001"}});
        // A row without a company: it must outlast the cleaning of 02 and go with the run of 01.
        addRow(revtotal::table, {});
        addRow(revstub::table, {{revstub::scomp, "01"}, {revstub::sowner, "10001"}});
    }

    // Keeps the table's row order, which `ElementsAre` compares as well.
    std::vector<QString> companiesOf(const TableDef& table, const Column<QString>& comp)
    {
        std::vector<QString> found;
        for (const Record& row : rows(table)) found.push_back(row[comp]);
        return found;
    }
};

TEST_F(CleanDataTest, EmptiesOneCompanyAndKeepsAnotherCompanysStoredRun)
{
    ASSERT_TRUE(cleanData(session, "02"));
    EXPECT_THAT(companiesOf(tran::table, tran::comp), ElementsAre("01"));
    EXPECT_THAT(companiesOf(doihist::table, doi::comp), ElementsAre("02"));
    EXPECT_EQ(rows(revtotal::table).size(), 2);
    EXPECT_EQ(rows(revstub::table).size(), 1);
    // The interest row itself stays; its amount goes from 40 to 0, while company 01 keeps 40.
    EXPECT_EQ(session.locate(doi::table, doi::comp == "02")->value(doi::orgpre).number(), Decimal(0));
    EXPECT_EQ(session.locate(doi::table, doi::comp == "01")->value(doi::orgpre).number(), Decimal(40));
    EXPECT_EQ(session.count(cust::table, {}), 2);

    ASSERT_TRUE(cleanData(session, "01"));
    EXPECT_TRUE(rows(tran::table).empty());
    EXPECT_TRUE(rows(revtotal::table).empty());
    EXPECT_TRUE(rows(revstub::table).empty());
}

TEST_F(CleanDataTest, ATableOpenElsewhereStopsItBeforeAnyChange)
{
    auto colleague = otherWorkstation();
    // The table stays open until the test ends, because `colleague` lives that long.
    colleague->session.table(doi::table);
    EXPECT_FALSE(cleanData(session, "02"));
    EXPECT_THAT(dialogs.takeShown().size(), 1);
    EXPECT_EQ(rows(tran::table).size(), 2);
}

}  // namespace
}  // namespace talvo
