#include "books/ledger/posting.h"
#include "books/mods/m_bank.h"
#include "books/mods/m_invoice.h"
#include "catalogue/unit.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;

const QString cash = "10100";
const QString pumping = "74100";

class GlEntry : public BooksTest {
protected:
    GlEntry() { entry.oHeading = {.comp = "01", .docnum = "JE1", .trandt = today}; }

    static void addLine(Invoice& document, const QString& glnum, const QString& cd, const Decimal& amount,
                        const Decimal& volume = 0)
    {
        document.addInvoiceItem(document.newInvoiceItem()
                                    .set(tran::glnum, glnum)
                                    .set(tran::cd, cd)
                                    .set(tran::gltranamt, amount)
                                    .set(tran::produnits, volume));
    }

    int postPumping(const Decimal& amount)
    {
        addLine(entry, pumping, side::debit, amount);
        addLine(entry, cash, side::credit, amount);
        return entry.addInvoice();
    }

    template <class T>
    std::vector<T> column(const TableDef& table, const Column<T>& column, const Condition& where = {})
    {
        std::vector<T> values;
        session.scan(table, where, [&](const Record& row) { values.push_back(row[column]); });
        return values;
    }

    std::vector<Decimal> liveBankAmounts() { return column(bank::table, bank::gltranamt, bank::b_id > 0); }

    Invoice entry{session};
};

TEST(Spread, TheLastShareTakesTheRemainderButIsNeverNegative)
{
    EXPECT_THAT(spreadEvenly(100, 3), ElementsAre(33.33_d, 33.33_d, 33.34_d));
    EXPECT_THAT(spreadEvenly(0.01_d, 3), ElementsAre(0, 0, 0.01_d));
    const std::vector<Decimal> shares = spreadEvenly(10.50_d, 100);
    EXPECT_EQ(shares.front(), 0.10_d);
    EXPECT_EQ(shares.back(), 0.60_d);
}

TEST_F(GlEntry, ASpreadEntrySplitsAmountAndVolumeOverOpenUnitsAndBanksItsCashOnce)
{
    for (const char* number : {"A", "B", "C"}) addUnit(number);
    addUnit("D", {{unit::closed, 1}});
    addLine(entry, "30100", side::credit, 100, 300);
    addLine(entry, cash, side::debit, 100);
    entry.nUnitType = UnitType::AllUnits;
    ASSERT_EQ(entry.getUnitsToAdd("01", ""), 3);
    const int key = entry.addInvoice();

    EXPECT_THAT(column(tran::table, tran::gltranamt, tran::inv_id == key), ElementsAre(33.33_d, 33.33_d, 33.34_d, 100));
    EXPECT_THAT(column(tran::table, tran::produnits), ElementsAre(100, 100, 100, 0));
    EXPECT_THAT(column(tran::table, tran::lease), ElementsAre("A", "B", "C", ""));
    EXPECT_THAT(column(bank::table, bank::chktype), ElementsAre(checkState::deposit));
}

TEST_F(GlEntry, AFailureLeavesNothingInTheBooksOrTheRegister)
{
    addLine(entry, cash, side::credit, 100);
    addLine(entry, pumping, side::debit, 100);
    entry.nUnitType = UnitType::AllUnits;

    EXPECT_THROW(entry.addInvoice(), Error);
    EXPECT_TRUE(rows(tran::table).empty());
    EXPECT_TRUE(rows(bank::table).empty());
    EXPECT_TRUE(entry.curRegister().empty());
}

TEST_F(GlEntry, TheBankRegisterFollowsEditsAndDeletion)
{
    const int key = postPumping(100);
    entry.getInvoice(key);
    entry.saveInvoiceItem(entry.getInvoiceItem(2).set(tran::gltranamt, 80));
    addLine(entry, cash, side::credit, 20);
    ASSERT_TRUE(entry.saveInvoice());
    EXPECT_THAT(liveBankAmounts(), ElementsAre(80, 20));
    EXPECT_EQ(entry.getInvoiceBal(key), 0);

    entry.saveInvoiceItem(entry.getInvoiceItem(3).set(tran::glnum, pumping));
    ASSERT_TRUE(entry.saveInvoice());
    EXPECT_THAT(liveBankAmounts(), ElementsAre(80));

    EXPECT_TRUE(entry.deleteInvoice(key));
    EXPECT_TRUE(liveBankAmounts().empty());
    EXPECT_EQ(session.count(tran::table, isLive()), 0);
    EXPECT_TRUE(dialogs.takeShown().isEmpty());
}

TEST_F(GlEntry, TheSecondWorkstationToSaveIsRefused)
{
    const int key = postPumping(100);
    const auto other = otherWorkstation();
    Invoice theirs(other->session);
    entry.getInvoice(key);
    theirs.getInvoice(key);
    theirs.oHeading.docnum = "THEIRS";
    entry.oHeading.docnum = "MINE";

    EXPECT_TRUE(theirs.saveInvoice());
    EXPECT_FALSE(entry.saveInvoice());
    EXPECT_THAT(column(tran::table, tran::docnum), ElementsAre("THEIRS", "THEIRS"));

    entry.getInvoice(key);
    theirs.deleteInvoice(key);
    EXPECT_FALSE(entry.saveInvoice());
}

TEST_F(GlEntry, OnlyTheLastDropCanBeRecalled)
{
    Bank bankRegister(session);
    const StatementPeriod july{"01", cash, {2021, 7, 1}, {2021, 7, 31}};
    bankRegister.addCharge({"01", cash, pumping, today, 15});
    bankRegister.addInterest({"01", cash, "44444", today, 5});
    postPumping(100);
    EXPECT_EQ(bankRegister.getClearedAmount(side::credit, july), 15);
    EXPECT_EQ(bankRegister.getClearedAmount(side::debit, july), 5);

    EXPECT_EQ(bankRegister.dropCleared(DropKind::Checks, july), 1);
    EXPECT_EQ(bankRegister.dropCleared(DropKind::Both, july), 1);
    EXPECT_EQ(bankRegister.dropCleared(DropKind::Both, july), 0);
    dialogs.willAnswer({Answer::Yes});
    bankRegister.recallLastDrop();
    EXPECT_THAT(liveBankAmounts(), ElementsAre(5, 100));
}

TEST_F(GlEntry, ADroppedBankRowStaysDroppedWhenItsLineIsRemoved)
{
    entry.getInvoice(postPumping(100));
    Bank bankRegister(session);
    bankRegister.clear(1, true);
    bankRegister.dropCleared(DropKind::Both, {"01", cash, today, today});

    entry.deleteItem(entry.getInvoiceItem(2));
    EXPECT_TRUE(liveBankAmounts().empty());
}

}  // namespace
}  // namespace talvo
