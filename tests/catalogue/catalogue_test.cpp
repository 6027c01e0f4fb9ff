/*
 * Checks the table definitions as plain data first and then the tables that are made from them.
 * The tests up to the account classes need no session: they walk allTables() or call the lookup
 * and class functions directly. Those on NewTables run on the books that BooksTest provides and
 * read schemas, tags and starting rows through its session. SCOPED_TRACE and the streamed names
 * matter in the loops, since otherwise a failure would not say which table or column it met.
 */
#include "catalogue/accounts.h"
#include "catalogue/catalogue.h"
#include "catalogue/chksetup.h"
#include "catalogue/country.h"
#include "catalogue/doi.h"
#include "catalogue/paytax.h"
#include "catalogue/rtran.h"
#include "catalogue/unit.h"
#include "support/test_books.h"

#include <algorithm>
#include <set>

namespace talvo {
namespace {

TEST(Catalogue, ColumnNamesFitTheFileFormatAndDoNotRepeat)
{
    for (const TableDef* definition : allTables()) {
        const Schema schema = definition->schema();
        std::set<std::string> names;
        for (const Field& field : schema.fields()) {
            SCOPED_TRACE(definition->name + ("." + field.name));
            // One small letter and at most nine further characters make ten at the longest;
            // exp71ytd, with eight, fits.
            EXPECT_THAT(field.name, testing::MatchesRegex("[a-z][a-z0-9_]{0,9}"));
            // The set is made anew for each table, so two tables may share a column name but one
            // table may not repeat it.
            EXPECT_TRUE(names.insert(field.name).second);
            EXPECT_FALSE(field.isFree());
        }
        EXPECT_LE(names.size(), 255U) << definition->name;
    }
}

TEST(Catalogue, EveryColumnThatMayHoldAMastersNumberSaysWhatTheKeyCodeChangeDoesToIt)
{
    for (const TableDef* definition : allTables()) {
        if (definition->home != Home::DataDirectory) continue;
        const Schema schema = definition->schema();
        // A table without a codes function counts as one that marks nothing, so a column in it
        // that may hold a number still fails below.
        const CodeUses uses = definition->codes ? definition->codes() : CodeUses{};
        std::set<std::pair<std::string, CodeKind>> marked;
        for (const CodeUse& use : uses) {
            SCOPED_TRACE(definition->name + ("." + std::string(use.column)));
            EXPECT_NE(schema.find(QString::fromLatin1(use.column)), nullptr);
            // Both comparisons are between two truths and so hold in both directions: kinds are
            // left out exactly for NoCode, and a reason is left out exactly for Renumbered.
            EXPECT_EQ(use.kinds.empty(), use.reach == CodeUse::NoCode);
            EXPECT_EQ(use.why == nullptr, use.reach == CodeUse::Renumbered);
            // A column may be listed several times as long as the kinds differ.
            for (const CodeKind kind : use.kinds) EXPECT_TRUE(marked.emplace(use.column, kind).second);
        }
        // Owners, vendors, employees and accounts have numbers of five characters and units of eight; a posting's
        // reference holds that of its source.
        for (const Field& field : schema.fields()) {
            const bool mayHoldANumber = field.type == FieldType::Character &&
                                        (field.width == 5 || field.width == 8 || field.name.ends_with("reference"));
            if (mayHoldANumber) {
                EXPECT_TRUE(std::ranges::any_of(uses, [&](const CodeUse& use) { return use.column == field.name; }))
                    << definition->name << "." << field.name << " is marked neither renumbered, kept nor no number";
            }
        }
    }
}

TEST(Catalogue, FindsTablesByNameOrFile)
{
    EXPECT_EQ(findTable("rtran"), &rtran::table);
    EXPECT_EQ(findTable("Tran.dbf"), &tran::table);
    // The extension takes part in the search: bakdat is known as an .fxp file, so the same name
    // with .dbf finds nothing.
    EXPECT_NE(findTable("bakdat.fxp"), nullptr);
    EXPECT_EQ(findTable("bakdat.dbf"), nullptr);
}

TEST(Catalogue, NumberedColumnsGoByTheirOwnNumbers)
{
    // The index is the number in the name, not a position from zero: rev runs from 1 to 8, so 0
    // and 9 both throw, while omonth starts at 0.
    EXPECT_EQ(doi::rev[8].name, "rev8");
    EXPECT_EQ(doi::expytd[71].name, "exp71ytd");
    EXPECT_EQ(unit::omonth[0].name, "omonth0");
    EXPECT_EQ(unit::omonth[10].name, "omonth10");
    EXPECT_THROW(doi::rev[0], std::out_of_range);
    EXPECT_THROW(doi::rev[9], std::out_of_range);
}

TEST(Catalogue, AccountClassesEndWhereTheyShould)
{
    // Runs one class function over numbers on both sides of its limits and joins those it accepts,
    // so the expected text also proves that the others, among them the empty and the one-digit
    // number, are refused.
    const auto among = [](bool (*inClass)(const QString&)) {
        QStringList found;
        for (const char* glnum : {"", "09999", "10000", "11299", "11300", "29999", "30000", "31999", "32000", "40000",
                                  "59999", "7", "70999", "71000", "75999", "76000"})
            if (inClass(glnum)) found << glnum;
        return found.join(' ');
    };
    EXPECT_EQ(among(account::isCash), "10000 11299");
    EXPECT_EQ(among(account::isBillableExpense), "71000 75999");
    EXPECT_EQ(among(account::isUnitLevel), "30000 31999 32000 59999 71000 75999");
    EXPECT_EQ(among(account::isSpreadOverUnits), "30000 31999 59999 71000 75999");
}

using NewTables = BooksTest;

TEST_F(NewTables, HaveTheirColumnsAndTags)
{
    size_t tags = 0;
    for (const TableDef* definition : allTables()) {
        EXPECT_TRUE(session.table(*definition).schema() == definition->schema()) << definition->name;
        tags += session.table(*definition).tags().size();
    }
    EXPECT_EQ(tags, 44U) << "those of the index rebuild, and the transmitter's";
}

TEST_F(NewTables, OnlyMissingOnesAreCreated)
{
    addUnit("WELL1");
    session.dataDirectory().remove(chksetup::table.fileName());

    createMissingTables(session.dataDirectory(), Home::DataDirectory);

    // The unit row added above would be gone if the existing table had been made again.
    EXPECT_EQ(rows(unit::table).size(), 1U);
    EXPECT_FALSE(rows(chksetup::table).empty());
    EXPECT_FALSE(session.dataDirectory().exists(country::table.fileName()));
}

TEST_F(NewTables, NothingOverlapsOnTheFaceOfAnyCheck)
{
    std::map<QString, int> itemsOfLayout;
    std::map<std::pair<QString, int>, int> nextFreeColumn;
    session.table(chksetup::table).scan(chksetup::tag::chksetup, {}, {}, [&](const Record& item) {
        if (item[chksetup::itemcol] == 0) return;
        const QString layout = item[chksetup::prntype] + item[chksetup::chktype];
        // A new key starts at 0. An item at column 10 with length 5 moves this to 15, so a next
        // one at 14 on the same row would fail; the tag must therefore give a row's items from
        // left to right.
        int& free = nextFreeColumn[{layout, item[chksetup::itemrow]}];
        EXPECT_GE(item[chksetup::itemcol], free) << qPrintable(layout + item[chksetup::chkitem]);
        free = item[chksetup::itemcol] + item[chksetup::itemlen];
        // The first free column may be 81, which lets an item end in column 80.
        EXPECT_LE(free, 81);
        ++itemsOfLayout[layout];
    });
    EXPECT_EQ(itemsOfLayout.size(), 8U);
    EXPECT_THAT(itemsOfLayout, testing::Each(testing::Pair(testing::_, testing::Ge(10))));
}

TEST_F(NewTables, HoldThePublishedTaxBracketsAndTheCountries)
{
    const Record rates = rows(paytax::table).at(0);
    EXPECT_EQ(rates[paytax::stax[8]], 157'804.25_d);
    EXPECT_EQ(rates[paytax::mtax[8]], 168'993.50_d);
    EXPECT_EQ(rates[paytax::htax[8]], 156'355);

    EXPECT_EQ(session.locate(country::table, country::code == "CA").value()[country::country], "Canada");
}

}  // namespace
}  // namespace talvo
