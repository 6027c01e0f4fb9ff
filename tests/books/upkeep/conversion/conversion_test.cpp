/*
 * Builds small sets of books in an earlier edition's layout, converts them and compares the tables
 * that come out with figures worked out by hand. Rows go in through `EarlierBooks::add`. The
 * conversion is then run by `convert()`, by a `Conversion` of the test's own or by the start-up
 * check, and `rowsOf` reads the rows back from the target folder. Many expectations index those
 * rows by position, so the order in which rows are added matters as much as their content. The
 * answer to the state tax question has to be queued before the run that asks it. Two tests also
 * call `upgradeEarlierTables` directly, to see what a further pass over the same tables does.
 */
#include "conversion_test.h"

#include "books/upkeep/conversion/conversion.h"
#include "books/upkeep/conversion/earlier_upgrade.h"
#include "books/upkeep/data_check.h"

#include "catalogue/bank.h"
#include "catalogue/chksetup.h"
#include "catalogue/jibhist.h"
#include "catalogue/repfmt.h"
#include "catalogue/tran.h"
#include "support/earlier_edition.h"
#include "support/test_books.h"
#include "xbase/tables/directory.h"

#include <QCryptographicHash>
#include <QDir>

namespace talvo {
namespace {

using testing::IsEmpty;

// Puts one example of many kinds of row through a single conversion. The checks pick ledger rows
// by document number, reference or deletion mark and read BANK, jibhist, UNIT and CUST whole, so a
// row added here must not reuse `1001`, `2002`, `J1` or `E1`, nor enlarge those tables, unless the
// expected counts change with it.
TEST_F(ConversionTest, ConvertsPostingsOpenItemsHistoryAndPayroll)
{
    // Two companies are set up because the earlier account numbers carry the company in their last
    // two digits: `7100002` is account 71000 of company 02.
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}, {"payupd", "03/31/2021"}});
    earlier.add("GLMHED", {{"compnum", "02"}, {"fiscalyear", "12/31/2021"}, {"payupd", "03/31/2021"}});
    earlier.add("INSTALL", {{"fedtaxgl", "21040"}});
    addPostedInvoice("01", "1001", "500.00");
    addPostedInvoice("02", "1001", "500.00");
    // A row whose type was never written, and one that the earlier edition marked deleted.
    earlier.add("TRAN", {{"glnum", "6000001"},
                         {"reference", "memo"},
                         {"typ", "V"},
                         {"docnum", "J1"},
                         {"trandt", "04/20/2021"},
                         {"cd", "D"},
                         {"gltranamt", "12.00"},
                         {"desc", "CK#123456 AP 00123"}});
    earlier.add("TRAN",
                {{"glnum", "6000001"},
                 {"reference", "gone"},
                 {"typ", "G"},
                 {"docnum", "J2"},
                 {"trandt", "04/20/2021"},
                 {"doctype", "3"},
                 {"cd", "D"},
                 {"gltranamt", "7.00"},
                 {"desc", "CK#654321 VOID"}},
                true);
    earlier.add("BANK", {{"glnum", "1110001"}, {"chknum", "123456"}, {"trandt", "04/30/2021"}, {"reference", "V100"}});
    // The bank line without a check number is the counterpart of the one above, whose six digits
    // are to be widened.
    earlier.add("BANK", {{"glnum", "1110001"}, {"trandt", "04/30/2021"}, {"reference", "deposit"}});
    // An open invoice of 300.00 that was never posted, numbered wider than the earlier ledger's column.
    earlier.add("APDET", {{"apven", "V200"},
                          {"apinv", "INV-2021-000300"},
                          {"apglnum", "7100001"},
                          {"aptyp", "0"},
                          {"apamt", "300.00"},
                          {"apdat", "04/01/2021"},
                          {"aptrandt", "04/01/2021"},
                          {"apdue", "05/01/2021"},
                          {"apddt", "04/10/2021"},
                          {"apdsc", "6.00"}});
    // One open invoice on two units, one account and one date.
    for (const auto& [unit, amount] : {std::pair{"A", "300.00"}, std::pair{"B", "200.00"}})
        earlier.add("APDET", {{"apven", "V300"},
                              {"apinv", "2002"},
                              {"apglnum", "7100001"},
                              {"aptyp", "0"},
                              {"apamt", amount},
                              {"apdat", "04/02/2021"},
                              {"aptrandt", "04/02/2021"},
                              {"apdue", "05/02/2021"},
                              {"apleas", unit}});
    // One row with revenue, tax, expense and prepayment figures together, from which a single
    // history row is expected below.
    earlier.add("DOI", {{"comp", "01"},
                        {"owner", "10001"},
                        {"lnumber", "A"},
                        {"suspense", "N"},
                        {"updexp", "03/31/2021"},
                        {"updrev", "04/30/2021"},
                        {"grevrelytd", "1200.00"},
                        {"taxrelytd", "84.00"},
                        {"exp71ytd", "300.00"},
                        {"orgpre", "500.00"},
                        {"balpre", "200.00"}});
    // The year's 900.00 includes the quarter's 300.00, so the conversion has to separate the two
    // rather than post both.
    earlier.add("QTRYTD", {{"comp", "01"}, {"enumb", "E1"}, {"yfedtax", "900.00"}, {"qfedtax", "300.00"}});
    earlier.add("UNIT", {{"comp", "01"}, {"number", "A"}, {"oilltd", "10000.00"}, {"st", "OK"}});
    earlier.add("CUST", {{"comp", "01"},
                         {"number", "10001"},
                         {"name", "TEXAS OWNER"},
                         {"st", "TX"},
                         {"taxwhd", "Y"},
                         {"taxwhdamt", "6.00"},
                         {"fedid", "12-3456789"}});
    earlier.add("CUST", {{"comp", "01"},
                         {"number", "10002"},
                         {"name", "OKLAHOMA OWNER"},
                         {"st", "OK"},
                         {"taxwhd", "Y"},
                         {"taxwhdamt", "4.00"},
                         {"fedid", "123-45-6789"}});
    // The 4000.00 units sold here are part of unit A's 10000.00 above; the check on `oe_oilltd`
    // depends on that overlap.
    earlier.add("YTDTRAN", {{"glnum", "3100001"},
                            {"reference", "P1"},
                            {"typ", "G"},
                            {"docnum", "R1"},
                            {"trandt", "02/28/2021"},
                            {"doctype", "0"},
                            {"cd", "C"},
                            {"gltranamt", "100.00"},
                            {"lease", "A"},
                            {"prod", "O"},
                            {"produnits", "4000.00"},
                            {"status", "1"}});
    // Taken after the last row is added, so any later difference comes from the conversion.
    // Comparing the two maps also reveals a file that appeared or vanished, though files in
    // subfolders are not looked at.
    const auto before = contentsOf(earlier.path());

    // Yes means that the owners' State Tax was used as Oklahoma non-resident tax; the expectations
    // on the two CUST rows at the end rest on this answer.
    ASSERT_TRUE(convert(Answer::Yes)) << failure.toStdString();
    EXPECT_EQ(contentsOf(earlier.path()), before);
    // The conversion works in a folder beside the target, which must be gone once it has
    // succeeded.
    EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(target())));

    const auto open = rowsOf("TRAN.DBF", [](const Record& row) { return row[tran::docnum] == "INV-2021-000300"; });
    // An open item without a posting gets a pair of ledger rows: the debit on its own account and
    // a credit on 21000 marked as the offset. The count is asserted first because the next lines
    // index both rows.
    ASSERT_EQ(open.size(), 2U);
    EXPECT_EQ(open[0][tran::glnum], "71000");
    EXPECT_EQ(open[0][tran::cd], "D");
    EXPECT_EQ(open[0][tran::dis_amt], 6.00_d);
    EXPECT_EQ(open[1][tran::glnum], "21000");
    EXPECT_EQ(open[1][tran::cd], "C");
    EXPECT_TRUE(open[1][tran::is_offset]);
    for (const Record& row : open) {
        EXPECT_EQ(row[tran::gltranamt], 300.00_d);
        EXPECT_EQ(static_cast<int>(row[tran::tran_code1]), 999915);
        EXPECT_EQ(row[tran::tran_code], TranCode::AP);
        EXPECT_EQ(row[tran::due_date], QDate(2021, 5, 1));
        // A document's number is the `tran_id` of its first row, which the other rows of the
        // document repeat in `inv_id`.
        EXPECT_EQ(row[tran::inv_id], open[0][tran::tran_id]);
    }

    // Both units of the one open invoice are kept, as one document payable 500.00.
    const auto twoUnits = rowsOf("TRAN.DBF", [](const Record& row) { return row[tran::docnum] == "2002"; });
    // The two items differ in unit and amount alone, so matching them without the unit would lose
    // one. Two expense lines and two offsets make four rows.
    ASSERT_EQ(twoUnits.size(), 4U);
    Decimal payable;
    for (const Record& row : twoUnits) {
        EXPECT_EQ(row[tran::inv_id], twoUnits[0][tran::inv_id]);
        // Only offsets are summed, 300.00 + 200.00 = 500.00; taking in the expense lines would
        // count the invoice twice.
        if (row[tran::is_offset]) payable += row[tran::gltranamt];
    }
    EXPECT_EQ(payable, 500.00_d);

    // One invoice number in two companies stays two documents.
    const auto numbered = rowsOf("TRAN.DBF", [](const Record& row) { return row[tran::docnum] == "1001"; });
    // Each call of `addPostedInvoice` wrote an expense line and its payable, so two companies give
    // four rows.
    ASSERT_EQ(numbered.size(), 4U);
    for (const Record& row : numbered) {
        // Relies on company 01's two rows coming before company 02's, as they were added: index 0
        // starts the first document and index 2 the second.
        const Record& first = row[tran::comp] == "01" ? numbered[0] : numbered[2];
        EXPECT_EQ(row[tran::inv_id], first[tran::inv_id]) << row[tran::comp].toStdString();
    }
    EXPECT_NE(numbered[0][tran::inv_id], numbered[2][tran::inv_id]);
    EXPECT_EQ(numbered[2][tran::comp], "02");

    const auto untyped = rowsOf("TRAN.DBF", [](const Record& row) { return row[tran::docnum] == "J1"; });
    ASSERT_EQ(untyped.size(), 1U);
    // `J1` was written with `typ` V but no `doctype`, and it must end as a general ledger entry,
    // not as a payable.
    EXPECT_EQ(untyped[0][tran::tran_code], TranCode::GL);
    // Six-digit check numbers in descriptions are widened to ten, also in deleted rows.
    EXPECT_EQ(untyped[0][tran::desc], "CK#0000123456 AP 00123");
    // `rowsOf` returns deleted rows too, so a deleted row survives the conversion with its mark,
    // and a filter by document number would find it as well.
    const auto deleted = rowsOf("TRAN.DBF", [](const Record& row) { return row.isDeleted(); });
    ASSERT_EQ(deleted.size(), 1U);
    EXPECT_EQ(deleted[0][tran::desc], "CK#0000654321 VOID");

    const auto checks = rowsOf("BANK.DBF");
    ASSERT_EQ(checks.size(), 2U);
    EXPECT_EQ(checks[0][bank::chknum], "0000123456");
    EXPECT_EQ(checks[0][bank::comp], "01");
    // A blank check number stays blank; padding it like the others would turn a deposit into a
    // check numbered with ten zeros.
    EXPECT_EQ(checks[1][bank::chknum], "");

    const auto history = rowsOf("jibhist.dbf");
    // The DOI totals become one row in which revenue keeps its sign while tax and expense turn
    // negative: 84.00 gives -84.00 and 300.00 gives -300.00. The prepayment is what has been used
    // of it, 500.00 - 200.00 = 300.00. The date is the 04/30 of `updrev`, not the earlier
    // `updexp`.
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0][jibhist::rev], 1200.00_d);
    EXPECT_EQ(history[0][jibhist::tax], -84.00_d);
    EXPECT_EQ(history[0].number(history[0].schema().at("exp71")), -300.00_d);
    EXPECT_EQ(history[0][jibhist::prepay], 300.00_d);
    EXPECT_EQ(history[0][jibhist::erb], "B");
    EXPECT_EQ(history[0][jibhist::upd_date], QDate(2021, 4, 30));

    const auto taxes = rowsOf("TRAN.DBF", [](const Record& row) { return row[tran::reference] == "E1"; });
    // The year's 900.00 is split into what came before the quarter, 900.00 - 300.00 = 600.00,
    // dated the first day of the year, and the quarter's own 300.00, dated the first day of April.
    // Both rows are found by the employee's number in `reference`.
    ASSERT_EQ(taxes.size(), 2U);
    EXPECT_EQ(taxes[0][tran::gltranamt], 600.00_d);
    EXPECT_EQ(taxes[0][tran::trandt], QDate(2021, 1, 1));
    EXPECT_EQ(taxes[0][tran::cd], "C");
    EXPECT_EQ(taxes[1][tran::gltranamt], 300.00_d);
    EXPECT_EQ(taxes[1][tran::trandt], QDate(2021, 4, 1));

    const auto units = rowsOf("UNIT.DBF");
    ASSERT_EQ(units.size(), 1U);
    // What the converted history does not account for is kept apart: 10000.00 less the 4000.00
    // sold in YTDTRAN leaves 6000.00.
    EXPECT_EQ(units[0].number(units[0].schema().at("oe_oilltd")), 6000.00_d);

    // Withholding moves to non-resident tax for owners outside Oklahoma; the identification types are told apart.
    const auto owners = rowsOf("CUST.DBF");
    ASSERT_EQ(owners.size(), 2U);
    const auto value = [](const Record& row, const char* column) { return row.value(QString(column)).text(); };
    // Both owners had `taxwhd` set, so the state decides here: the Texas owner's 6.00 moves to the
    // non-resident columns and his own flag goes to N, while the Oklahoma owner's 4.00 stays where
    // it was.
    EXPECT_EQ(value(owners[0], "nonrsttaxg"), "Y");
    EXPECT_EQ(owners[0].number(owners[0].schema().at("nonrtaxgwh")), 6.00_d);
    EXPECT_EQ(value(owners[0], "taxwhd"), "N");
    EXPECT_EQ(value(owners[0], "irsname"), "TEXAS OWNER");
    EXPECT_EQ(value(owners[1], "taxwhd"), "Y");
    EXPECT_EQ(owners[1].number(owners[1].schema().at("taxwhdamt")), 4.00_d);
    // A number written as 12-3456789 gets type 1, one written as 123-45-6789 type 2.
    EXPECT_EQ(owners[0].integer(owners[0].schema().at("fedidtype")), 1);
    EXPECT_EQ(owners[1].integer(owners[1].schema().at("fedidtype")), 2);
}

// Converts in place: the earlier books lie in the session's own data folder, so neither `earlier`
// nor `target()` plays a part. The check is run twice, because books that are already converted
// must be recognised and left alone.
TEST_F(ConversionTest, TheStartUpCheckConvertsEarlierBooksWhereTheyAreOnce)
{
    // The session has to let go of its tables before their files are removed beneath it.
    session.closeTables();
    // Clears out the fixture's current tables, which would otherwise lie mixed with those of the
    // earlier edition.
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files)) QFile::remove(file.filePath());
    EarlierBooks books(dataPath());
    books.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    books.add("INSTALL", {});
    // Both sides of one invoice: the account beginning with 7 takes the debit, the other the
    // credit.
    for (const char* account : {"7100001", "2100001"})
        books.add("TRAN", {{"glnum", account},
                           {"reference", "V100"},
                           {"typ", "V"},
                           {"docnum", "1001"},
                           {"trandt", "04/15/2021"},
                           {"doctype", "0"},
                           {"cd", account[0] == '7' ? "D" : "C"},
                           {"gltranamt", "500.00"}});
    // A work folder left behind by a conversion that was cut short is no set of books and is made again.
    QDir().mkpath(Conversion::workFolderFor(dataPath()));

    // One answer for the one question expected; the second check further down gets none, since it
    // must not ask again.
    dialogs.willAnswer({Answer::No});
    checkOnStartUp(session);
    EXPECT_EQ(dialogs.takeShown(), QStringList{"Have you been using State Tax as Oklahoma Non-Resident State Tax?"});
    EXPECT_FALSE(QFileInfo::exists(Conversion::workFolderFor(dataPath())));
    const Table ledger = session.dataDirectory().open("TRAN.DBF");
    // The `tran_id` column is the sign that the ledger was converted and not merely left in place.
    ASSERT_TRUE(ledger.schema().find(tran::tran_id));
    ASSERT_EQ(ledger.count(), 2);
    // Records are read by number, counted from 1. The two sides of the invoice must share one
    // document number.
    EXPECT_EQ(ledger.read(1)[tran::inv_id], ledger.read(2)[tran::inv_id]);
    EXPECT_EQ(ledger.read(2)[tran::glnum], "21000");

    // The messages of the first check were taken above, so whatever is shown now would come from
    // this second one.
    checkOnStartUp(session);
    EXPECT_THAT(dialogs.takeShown(), IsEmpty());
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

// Recurring entries (TRANP) and recurring invoices (APRTRAN) end in one table, RTRAN, and share
// one run of numbers, entries first.
TEST_F(ConversionTest, RecurringEntriesAndInvoicesAreNumberedFromOneAndGroupedIntoDocuments)
{
    // These books have a folder of their own, so the test runs its own `Conversion`; `convert()`
    // would read the fixture's `earlier` instead.
    EarlierBooks books(programPath() + "/Recurring", {"TRAN_LTD", "ARINVREG", "LAND", "ACTION"});
    books.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    books.add("INSTALL", {});
    // Two entries share the number `RENT` and one stands alone, so grouping by document number has
    // both cases to get right.
    for (const auto& [account, number] :
         {std::pair{"6000001", "RENT"}, std::pair{"1110001", "RENT"}, std::pair{"6100001", "FEES"}})
        books.add("TRANP", {{"glnum", account}, {"docnum", number}, {"typ", "G"}, {"gltranamt", "10.00"}});
    // Two lines of the same vendor and group that differ only in amount, one of them negative;
    // they must become one document.
    for (const char* amount : {"25.00", "-5.00"})
        books.add("APRTRAN", {{"apven", "V100"},
                              {"apglnum", "7100002"},
                              {"apamt", amount},
                              {"group", "7"},
                              {"invtyp", "R"},
                              {"disdays", "10"}});
    dialogs.willAnswer({Answer::No});
    Conversion conversion(session);
    ASSERT_TRUE(conversion.run(books.path(), target())) << conversion.failure().toStdString();

    const auto rows = rowsOf("RTRAN.DBF");
    ASSERT_EQ(rows.size(), 5U);
    // A document takes the number of its first row: rows 1 and 2 are `RENT`, so both hold 1; row 3
    // is `FEES` and holds 3; rows 4 and 5 are the invoice of group 7 and hold 4.
    const std::vector<int> documents{1, 1, 3, 4, 4};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][tran::tran_id], int(i) + 1);
        EXPECT_EQ(rows[i][tran::inv_id], documents[i]) << i;
    }
    EXPECT_EQ(rows[0][tran::glnum], "60000");
    // The company again comes from the end of the account, `7100002`.
    EXPECT_EQ(rows[3][tran::comp], "02");
    EXPECT_EQ(static_cast<int>(rows[3][tran::tran_code1]), 11);
    // The negative line keeps its sign in the converted table.
    EXPECT_EQ(rows[4][tran::gltranamt], -5.00_d);
    const auto keys = rowsOf("NextKey.DBF", [](const Record& row) { return row.value("tablename").text() == "RTRAN"; });
    ASSERT_EQ(keys.size(), 1U);
    // Five rows took the numbers 1 to 5, so the next to hand out is 6. A lower value would give a
    // new entry a number already in use.
    EXPECT_EQ(keys[0].value("nextkey").integer(), 6);
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

// `X1` has an open item with a due date and a discount, `Y1` has none. They are alike in vendor,
// accounts, date and unit, so values left over from `X1` would show up on `Y1`.
TEST_F(ConversionTest, ADueDateFoundForOneInvoiceIsNotHandedToTheNext)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    // The order matters: `X1` is added first, so that `Y1` is the invoice that follows a
    // successful search.
    for (const auto& [number, amount] : {std::pair{"X1", "100.00"}, std::pair{"Y1", "50.00"}}) {
        earlier.add("TRAN", {{"glnum", "7100001"},
                             {"reference", "V100"},
                             {"typ", "V"},
                             {"docnum", number},
                             {"trandt", "04/15/2021"},
                             {"doctype", "0"},
                             {"cd", "D"},
                             {"gltranamt", amount},
                             {"lease", "U1"}});
        earlier.add("TRAN", {{"glnum", "2100001"},
                             {"reference", "V100"},
                             {"typ", "V"},
                             {"docnum", number},
                             {"trandt", "04/15/2021"},
                             {"doctype", "0"},
                             {"cd", "C"},
                             {"gltranamt", amount}});
    }
    // Open without a unit, so that only the second search, which leaves the unit out, finds its posting.
    earlier.add("APDET", {{"apven", "V100"},
                          {"apinv", "X1"},
                          {"apglnum", "7100001"},
                          {"aptyp", "0"},
                          {"apamt", "100.00"},
                          {"apdat", "04/15/2021"},
                          {"aptrandt", "04/15/2021"},
                          {"apdue", "06/01/2021"},
                          {"apdsc", "2.00"}});
    ASSERT_TRUE(convert()) << failure.toStdString();

    // Leaving out the offsets keeps the two expense lines, `X1` at index 0 and `Y1` at index 1.
    const auto lines = rowsOf("TRAN.DBF", [](const Record& row) { return !row[tran::is_offset]; });
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0][tran::due_date], QDate(2021, 6, 1));
    EXPECT_EQ(lines[0][tran::dis_amt], 2.00_d);
    // No open item means no due date and no discount: a null date and zero, not the 06/01/2021 and
    // 2.00 of the line before.
    EXPECT_EQ(lines[1][tran::due_date], QDate());
    EXPECT_EQ(lines[1][tran::dis_amt], Decimal());
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

// Checks how an earlier total is divided into the part that the converted history explains and a
// remainder in the `oe_` column, so that the two together still give the earlier figure.
TEST_F(ConversionTest, SettlesUnitsAndUnitChartsAgainstTheConvertedHistory)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    earlier.add("UNIT",
                {{"comp", "01"}, {"number", "A"}, {"oilltd", "10000.00"}, {"gasltd", "800.00"}, {"oilytd", "99.00"}});
    // Unit B has neither history nor an owner, the opposite of unit A in both respects.
    earlier.add("UNIT", {{"comp", "01"}, {"number", "B"}, {"oilltd", "300.00"}});
    // The owner is entered without any share, which is why unit A's `crev1` is expected to be zero
    // and not one.
    earlier.add("DOI", {{"comp", "01"}, {"owner", "10001"}, {"lnumber", "A"}});
    // The account 31000 has sales in the history below; the 71000 of the next row has no postings
    // at all.
    earlier.add("AFE", {{"afenum", "3100001"}, {"afenumber", "A"}, {"afebal", "-500.00"}, {"workmtd", "50.00"}});
    earlier.add("AFE", {{"afenum", "7100001"}, {"afenumber", "A"}, {"afebal", "-70.00"}});
    // Oil and gas sold from unit A in the history, and a sale of the current ledger, which the earlier edition's
    // figures do not hold yet.
    const auto sale = [](const char* product, const char* volume, const char* amount) {
        // The rows differ only in product, volume and amount, so the same sale can be put into the
        // history or into the current ledger.
        return std::map<QString, QString>{{"glnum", "3100001"}, {"reference", "P1"},      {"typ", "G"},
                                          {"docnum", "R1"},     {"trandt", "02/28/2021"}, {"doctype", "0"},
                                          {"cd", "C"},          {"gltranamt", amount},    {"lease", "A"},
                                          {"prod", product},    {"produnits", volume},    {"status", "1"}};
    };
    earlier.add("YTDTRAN", sale("O", "4000.00", "100.00"));
    earlier.add("YTDTRAN", sale("G", "300.00", "20.00"));
    // Were this sale counted, oil would come to 4007.00 and the balance to 121.00, so the figures
    // below would fail.
    earlier.add("TRAN", sale("O", "7.00", "1.00"));
    ASSERT_TRUE(convert()) << failure.toStdString();

    const auto units = rowsOf("UNIT.DBF");
    ASSERT_EQ(units.size(), 2U);
    const auto figure = [](const Record& row, const char* column) { return row.number(row.schema().at(column)); };
    // Oil: 4000.00 from the history and 10000.00 - 4000.00 = 6000.00 remaining. Gas: 300.00 and
    // 800.00 - 300.00 = 500.00.
    EXPECT_EQ(figure(units[0], "oilltd"), 4000.00_d);
    EXPECT_EQ(figure(units[0], "oe_oilltd"), 6000.00_d);
    EXPECT_EQ(figure(units[0], "gasltd"), 300.00_d);
    EXPECT_EQ(figure(units[0], "oe_gasltd"), 500.00_d);
    // The earlier year-to-date figure of 99.00 is not carried over.
    EXPECT_EQ(figure(units[0], "oilytd"), Decimal());
    // Without history the whole 300.00 is remainder.
    EXPECT_EQ(figure(units[1], "oe_oilltd"), 300.00_d);
    // A unit with owners holds the shares they give it, one without owners holds all of it.
    EXPECT_EQ(figure(units[0], "crev1"), Decimal());
    EXPECT_EQ(figure(units[1], "crev1"), 1);

    const auto accounts = rowsOf("AFE.DBF");
    ASSERT_EQ(accounts.size(), 2U);
    // The two sales credit 100.00 + 20.00 = 120.00. Taken out of the earlier -500.00, they leave
    // -380.00 as the remainder.
    EXPECT_EQ(figure(accounts[0], "afebal"), 120.00_d);
    EXPECT_EQ(figure(accounts[0], "oe_afebal"), -380.00_d);
    EXPECT_EQ(figure(accounts[0], "workmtd"), Decimal());
    EXPECT_EQ(figure(accounts[1], "afebal"), Decimal());
    // With nothing posted to the account, its balance is zero and the earlier -70.00 is kept whole
    // as remainder.
    EXPECT_EQ(figure(accounts[1], "oe_afebal"), -70.00_d);
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

/// Every line that the status window showed.
struct HeardProgress : SilentProgress {
    // Kept in the order in which they were said, which the search for the phases relies on.
    QStringList lines;
    void say(const QString&, const QString& line) override { lines << line; }
};

// Starts from check layouts that lack the later items and from a report format without borders,
// and also listens to the progress lines, for which it needs a session of its own.
TEST_F(ConversionTest, GivesTheEarlierCheckLayoutsTheirLaterItemsAndShowsEachPhase)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    earlier.add("UNIT", {{"comp", "01"}, {"number", "A"}});
    earlier.add("UNIT", {{"comp", "01"}, {"number", "B"}});
    earlier.create("CHKSETUP");
    // Vendors' checks are laid out for both printers, revenue checks for one, and quick and
    // payroll checks for neither, so both copying a layout and adding single items are exercised.
    for (const auto& [printer, kind] : {std::pair{"DOT", "AP"}, std::pair{"LASER", "AP"}, std::pair{"DOT", "RV"}})
        earlier.add("CHKSETUP", {{"prntype", printer},
                                 {"chktype", kind},
                                 {"chkitem", "PAYTO"},
                                 {"itemrow", "8"},
                                 {"itemcol", "11"},
                                 {"active", "Y"},
                                 {"itemlen", "40"}});
    // The operating statement's look, kept under the earlier edition's name, from before it had borders.
    earlier.create("ReportFmt");
    earlier.add("ReportFmt", {{"reportname", "OPSTMT"}, {"label", "ReportTitle"}, {"fontname", "Times"}});
    earlier.add("APDET", {{"apven", "V200"},
                          {"apinv", "300"},
                          {"apglnum", "7100001"},
                          {"aptyp", "0"},
                          {"apamt", "300.00"},
                          {"apdat", "04/01/2021"},
                          {"aptrandt", "04/01/2021"}});

    HeardProgress heard;
    // The same dialogs, clock and folders as the fixture's workplace, with only the progress
    // replaced. `heard` is declared before the session and so outlives it.
    Workplace listening{dialogs, heard, clock, workplace.cDataDirectory, workplace.cProgramDirectory, workplace.today};
    DataSession watched(listening);
    dialogs.willAnswer({Answer::No});
    Conversion conversion(watched);
    ASSERT_TRUE(conversion.run(earlier.path(), target())) << conversion.failure().toStdString();

    // The order of numbers on every kind of check, quick checks laid out as vendors' checks are with their memo line
    // shown, the memo line of vendors' checks hidden and the volumes on revenue checks.
    std::map<QString, int> items;
    // Counts rows by kind of check, item and active flag; the printer is left out of the key, so a
    // 2 may cover both printers.
    for (const Record& row : rowsOf("CHKSETUP.DBF"))
        ++items[row[chksetup::chktype] + " " + row[chksetup::chkitem] + " " + row[chksetup::active]];
    // The payees of vendors' checks reappear on quick checks, 2 rows, while the revenue payee
    // stays at 1: a printer that lacked it is not filled in. The added items come to 2 even for
    // payroll, which had no layout. The counts add up to the 19 rows expected after the second
    // pass.
    const std::map<QString, int> expected{{"AP PAYTO Y", 2},  {"RV PAYTO Y", 1}, {"RV UPDOWN Y", 2}, {"PR UPDOWN Y", 2},
                                          {"AP UPDOWN Y", 2}, {"QC PAYTO Y", 2}, {"QC UPDOWN Y", 2}, {"QC MEMO Y", 2},
                                          {"AP MEMO N", 2},   {"RV BBLMCF N", 2}};
    EXPECT_EQ(items, expected);
    const auto laserMemo = rowsOf("CHKSETUP.DBF", [](const Record& row) {
        return row[chksetup::chktype] == "QC" && row[chksetup::chkitem] == "MEMO" && row[chksetup::prntype] == "LASER";
    });
    ASSERT_EQ(laserMemo.size(), 1U);
    EXPECT_EQ(laserMemo[0][chksetup::itemrow], 14);
    EXPECT_EQ(laserMemo[0][chksetup::content], "MEMO");
    // Books that have the items are left as they are.
    upgradeEarlierTables(session, Directory(target()));
    EXPECT_EQ(rowsOf("CHKSETUP.DBF").size(), 19U);

    // As many descriptions as there are units.
    EXPECT_EQ(rowsOf("LDESC.DBF").size(), 2U);
    const auto formats = rowsOf("RepFmt.DBF");
    // At least 14, because index 13 is read below; further rows do not matter. The row entered
    // above stays first with its font, and the added ones follow it.
    ASSERT_GE(formats.size(), 14U);
    EXPECT_EQ(formats[0][repfmt::fontname], "Times");
    EXPECT_EQ(formats[1][repfmt::label], "BorderTitle");
    EXPECT_EQ(formats[1][repfmt::bordrwidth], 1);
    EXPECT_EQ(formats[13][repfmt::label], "ReportHeading_Owner_Row");
    EXPECT_EQ(formats[13][repfmt::value], 15);

    // The life-to-date ledger that the earlier books lacked, empty, with their ledger's columns and its last ones.
    const Table lifeToDate = Directory(target()).open("TRAN_LTD.DBF");
    EXPECT_EQ(lifeToDate.count(), 0);
    EXPECT_TRUE(lifeToDate.schema().find(QString("gltranamt")));
    EXPECT_TRUE(lifeToDate.schema().find(QString("btu_factor")));
    // Unlike the converted TRAN, this ledger gets no `tran_id` column.
    EXPECT_FALSE(lifeToDate.schema().find(tran::tran_id));

    QStringList phases{"Checking LTD Tran file...",         "Selecting in A/P Detail Invoice...",
                       "Scanning in A/P Detail Invoice...", "Expanding Check Settings file...",
                       "Expanding CHKSETUP file...",        "Checking Legal Description file..."};
    // Each phase is struck off when its line turns up, and others may lie between. A phase that is
    // missing or out of order blocks those after it, so the list does not run empty.
    for (const QString& line : heard.lines)
        if (!phases.isEmpty() && line == phases.front()) phases.removeFirst();
    EXPECT_THAT(phases, IsEmpty()) << heard.lines.join("\n").toStdString();
}

// Upgrades the earlier folder directly, without a conversion, and does so twice: once while a
// table is held and once after it has been released.
TEST_F(ConversionTest, AStepWhoseTableAnotherProgramHoldsIsLeftOutWithAWarningAndTheOthersRun)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    earlier.add("CUST", {{"comp", "01"}, {"number", "O100"}, {"name", "Ann Owner"}});
    earlier.create("CHKSETUP");
    earlier.add("CHKSETUP", {{"prntype", "DOT"}, {"chktype", "AP"}, {"chkitem", "PAYTO"}, {"active", "Y"}});
    const Directory books(earlier.path());
    const Schema owners = books.open("CUST.DBF").schema();
    // Shows that the column is absent at first, so that finding it later proves that the step for
    // CUST ran.
    ASSERT_FALSE(owners.find(QString("irsname")));

    {
        const Directory elsewhere(earlier.path());  // another program on the same folder
        // The open table stands in the way of exclusive use until this block ends, so the first
        // upgrade has to stay inside the block.
        const Table held = elsewhere.open("CHKSETUP.DBF");
        dialogs.willAnswer({Answer::No});  // whether the owners' state tax was Oklahoma non-resident tax
        upgradeEarlierTables(session, books);
    }
    const QStringList shown = dialogs.takeShown();
    // `contains` compares whole entries, so the warning must match to the letter, including its
    // double spaces.
    EXPECT_TRUE(shown.contains("CHKSETUP can not be opened for exclusive use.  This table will not be expanded.  Make "
                               "sure all Talvo 2021 modules are closed and try again."))
        << shown.join("\n").toStdString();
    // The held table still has its single row, while CUST, handled in the same pass, has its new
    // column.
    EXPECT_EQ(books.open("CHKSETUP.DBF").count(), 1);
    EXPECT_TRUE(books.open("CUST.DBF").schema().find(QString("irsname")));

    // Once it is let go, the step is done.
    upgradeEarlierTables(session, books);
    EXPECT_GT(books.open("CHKSETUP.DBF").count(), 1);
}

// Covers two ways a mode could be lost: a file already in the target when the books arrive, and
// one that is copied there with them.
TEST_F(ConversionTest, AFileCarriedOverKeepsItsMode)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions program =
        P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    const QFileDevice::Permissions secret = P::ReadOwner | P::WriteOwner;
    // The mode is set last, after the file is written and closed, so the mode given at creation
    // has no influence. A failed assertion leaves only this lambda, though it still fails the
    // test.
    const auto lay = [](const QString& path, QFileDevice::Permissions mode) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(mode));
    };
    // A program already in the target, and a private note among the earlier books, which the conversion copies.
    ASSERT_TRUE(QDir().mkpath(target()));
    lay(target() + "/startup", program);
    lay(earlier.path() + "/keys.txt", secret);
    ASSERT_TRUE(convert()) << failure.toStdString();
    // The mask keeps Qt's owner, group and other bits and drops the bits for the current user,
    // which depend on who runs the test and are not part of the expected values.
    EXPECT_EQ(QFile::permissions(target() + "/startup") & 0x7077, program);
    EXPECT_EQ(QFile::permissions(target() + "/keys.txt") & 0x7077, secret);
}

}  // namespace
}  // namespace talvo
