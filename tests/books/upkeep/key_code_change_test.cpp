/*
 * Runs changeKeyCode against small test books and checks where the new number turns up: in table
 * rows, notes files, zipped e-mail runs and the backups of the last updates. KeyCodeChangeTest
 * seeds the rows, and the fixtures derived from it add one further kind of holder, while
 * EveryCodeColumn takes its rows from the catalogue's own list of code columns. The tests tell
 * three outcomes apart: true for a change that is through, false with a message for one that is
 * refused, and an Error for one that breaks off. After the last two the old number must still
 * stand where it stood. Messages gather in `dialogs` until takeShown empties it, so a test that
 * checks them has to clear the earlier ones first.
 */
#include "books/upkeep/key_code_change.h"

#include "base/paths.h"
#include "books/masters/master_rows.h"
#include "books/masters/note_file.h"
#include "books/mods/m_customers.h"
#include "books/statements/jib_emailer.h"
#include "books/statements/statement_files.h"
#include "books/statements/update_backup.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "books/upkeep/mailing_labels.h"
#include "catalogue/catalogue.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/keychg.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytran.h"
#include "catalogue/revtotal.h"
#include "catalogue/scanned.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "data/cursor_file.h"
#include "outside/zippy.h"
#include "support/full_disk.h"
#include "support/paid_week.h"
#include "support/test_books.h"

#include <set>

namespace talvo {
namespace {

using testing::ElementsAre;

// Two owners are seeded so that one can move while the other shows that nobody else is touched.
// Owner 00010 is named in all the tables that uses() counts, owner 00030 only by a posting and a
// master row.
class KeyCodeChangeTest : public BooksTest {
protected:
    KeyCodeChangeTest()
    {
        addUnit("WELL1");
        addOwner("00010");
        addOwner("00030");
        // This is what gives owner 00010 the one division of interest row that uses() expects;
        // owner 00030 gets none.
        addInterest("00010", "WELL1", ownerType::working, 0.5_d, 1);
        // The posting's id is the owner's number as an integer, so the two rows get 10 and 30.
        // Tests that add postings of their own use 90 or start at 101 to stay clear of these.
        for (const QString& owner : {"00010", "00030"}) {
            addRow(tran::table, {{tran::tran_id, owner.toInt()},
                                 {tran::comp, "01"},
                                 {tran::reference, owner},
                                 {tran::typ, source::owner},
                                 {tran::glnum, "10100"},
                                 {tran::gltranamt, 100},
                                 {tran::cd, "D"}});
        }
        addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::owner, "00010"}, {jibhist::lnumber, "WELL1"}});
        addRow(scanned::table, {{scanned::comp, "01"}, {scanned::reference, "00010"}, {scanned::typ, "O"}});
        // Same number and company as the scan above, but of another type, so only the type column
        // can keep it from moving with the owner.
        addRow(scanned::table, {{scanned::comp, "01"}, {scanned::reference, "00010"}, {scanned::typ, "V"}});
        // The converted receivables have their own table name but the layout of the ledger, so the
        // ledger's column constants work on them. The table must be created before a row can be
        // added.
        session.dataDirectory().create(convertedReceivables.name, tran::table.schema());
        addRow(convertedReceivables, {{tran::comp, "01"}, {tran::reference, "00010"}, {tran::typ, source::owner}});
        // Names the same account as the two postings above, so that one account change has to
        // reach both the ledger and the printed payroll.
        addRow(paytran::table, {{paytran::tcomp, "01"}, {paytran::tglnum, "10100"}});
    }

    /// How many rows of these tables name the owner.
    std::vector<int> uses(const QString& owner)
    {
        // The order is ledger, interests, JIB history, owner's scans, converted receivables and
        // master, and the tests' lists of six follow it. The counts do not look at the company, so
        // a fixture that adds the same number to company 02 has to count the master rows itself.
        return {session.count(tran::table, tran::reference == owner),
                session.count(doi::table, doi::owner == owner),
                session.count(jibhist::table, jibhist::owner == owner),
                session.count(scanned::table, scanned::reference == owner && scanned::typ == "O"),
                session.count(convertedReceivables, tran::reference == owner),
                session.count(cust::table, cust::number == owner)};
    }

    // The usual request of these tests: none of the rows seeded above uses 00020, so it is free to
    // be taken.
    KeyCodeRequest owner10To20{CodeKind::Owner, "01", "00010", "00020"};
};

TEST_F(KeyCodeChangeTest, AnOwnerMovesInEveryTableAndOthersStay)
{
    // Asserted before the change, as the zeros expected afterwards would prove nothing if the rows
    // had not been there.
    ASSERT_THAT(uses("00010"), ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(changeKeyCode(session, owner10To20));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Key Code Change complete."));
    EXPECT_THAT(uses("00010"), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_THAT(uses("00020"), ElementsAre(1, 1, 1, 1, 1, 1));
    // Owner 00030 keeps his posting and his master row, the first and last places of the list, and
    // gains nothing in the four between.
    EXPECT_THAT(uses("00030"), ElementsAre(1, 0, 0, 0, 0, 1));
    // A vendor's scan that happens to carry the same number is not the owner's.
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00010" && scanned::typ == "V"), 1);
}

TEST_F(KeyCodeChangeTest, AnAccountMovesInThePrintedPayroll)
{
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "10100", "10200"}));
    EXPECT_EQ(session.count(paytran::table, paytran::tglnum == "10200"), 1);
    EXPECT_EQ(session.count(tran::table, tran::glnum == "10100"), 0);
}

TEST_F(KeyCodeChangeTest, AnEmployeeTakesHisScansAndPrintedPayrollAlong)
{
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00010"}});
    addRow(paytran::table, {{paytran::tcomp, "01"}, {paytran::treference, "00010"}});
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Employee, "01", "00010", "00020"}));
    EXPECT_EQ(session.count(emp::table, emp::enumb == "00020"), 1);
    EXPECT_EQ(session.count(paytran::table, paytran::treference == "00020"), 1);
    // The owner's scan with that number is not the employee's.
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00010"), 2);
    // The scans seeded so far are an owner's and a vendor's, so the employee gets one of his own
    // here, under the number he took in the first change, for the second change to move.
    addRow(scanned::table, {{scanned::comp, "01"}, {scanned::reference, "00020"}, {scanned::typ, "E"}});
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Employee, "01", "00020", "00030"}));
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00030" && scanned::typ == "E"), 1);
    // A number that another workstation gave meanwhile is not taken twice.
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00040"}});
    // Clears the messages of the two changes that went through, so that the check below sees only
    // what the failing one shows.
    dialogs.takeShown();
    EXPECT_THROW(changeKeyCode(session, {CodeKind::Employee, "01", "00030", "00040"}), Error);
    EXPECT_THAT(dialogs.takeShown(), testing::IsEmpty());
    // The scan and the master are both still under 00030, so the failed change left neither half
    // moved.
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00030" && scanned::typ == "E"), 1);
    EXPECT_EQ(session.count(emp::table, emp::enumb == "00030"), 1);
}

TEST_F(KeyCodeChangeTest, TheBooksKeepARecordOfEachChangeThatWasMade)
{
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00010"}});
    // Takes 00040 in advance, so that the later change to it has to fail.
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00040"}});
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Employee, "01", "00010", "00020"}));
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "10100", "10200"}));
    // One that fails, and one that changes nothing, leave no record.
    EXPECT_THROW(changeKeyCode(session, {CodeKind::Employee, "01", "00020", "00040"}), Error);
    // Old and new number are the same here: the call still reports success, but there is nothing
    // to record.
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "10200", "10200"}));
    std::vector<QString> recorded;
    for (const Record& row : rows(keychg::table)) {
        if (row.isDeleted()) continue;
        // Each record becomes one line of company, kind, old number, new number and time, with the
        // numbers trimmed of the padding of their columns. An employee is recorded as E and an
        // account as G.
        recorded.push_back(QStringList{row[keychg::comp], row[keychg::kind], row[keychg::oldno].trimmed(),
                                       row[keychg::newno].trimmed(), row[keychg::changed].toString(Qt::ISODate)}
                               .join(' '));
    }
    // Exactly two lines in the order of the changes, so a record left by the failed or the empty
    // change would show as an extra one. Both carry the same time, which relies on the clock of
    // the test books standing still.
    EXPECT_THAT(recorded, ElementsAre("01 E 00010 00020 2021-07-15T10:00:00", "01 G 10100 10200 2021-07-15T10:00:00"));
}

TEST_F(KeyCodeChangeTest, ARestoreOfTheLastStatementUpdateAfterwardsKeepsTheNewNumber)
{
    // The backup is made before the change and therefore holds the old number. It has to be
    // renumbered along with the live tables, or a later restore would bring 00010 back.
    ASSERT_TRUE(makeUpdateBackup(session));
    std::set<std::string> held;
    for (const TableDef& definition : keyCodeTables(session, CodeKind::Owner))
        held.insert(definition.fileName().toStdString());
    EXPECT_TRUE(held.contains("DOI.BAC") && held.contains("JIBHIST.BAC") && held.contains("REVTOTAL.BAC"));
    EXPECT_FALSE(held.contains("TRAN.BAC")) << "the ledger is never put back whole";

    EXPECT_TRUE(changeKeyCode(session, owner10To20));
    dialogs.takeShown();
    // The callback accepts the run whose trailer it is given, so the restore goes ahead.
    ASSERT_TRUE(restoreUpdateBackup(session, [](const RunTrailer&) { return true; }));
    // These are the same counts as after a change without a restore. A backup of the interests or
    // the JIB history that had been passed over would put a 1 back in its place here.
    EXPECT_THAT(uses("00010"), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_THAT(uses("00020"), ElementsAre(1, 1, 1, 1, 1, 1));
}

using KeyCodeAfterPayrollTest = BooksTest;

// The payroll's counterpart of the statement restore: the backup of the last payroll update gets
// both an employee's and an account's new number, and the restore must bring back the run under
// both.
TEST_F(KeyCodeAfterPayrollTest, ARestoreOfTheLastPayrollUpdateAfterwardsKeepsTheNewNumber)
{
    // Two employees are paid so that the restore can be checked for the one renumbered, 00001, and
    // for 00002, who must come back as he was.
    PaidWeeks weeks(*this);
    weeks.enter("00001");
    weeks.enter("00002");
    // The balance is 16 when the update makes its backup and is set to 8 afterwards. Finding 16 at
    // the end shows that the employee's row came out of the backup and was not merely left alone.
    change(emp::table, {{emp::evacbal, 16}}, emp::enumb == "00001");
    weeks.printAndUpdate(true);
    change(emp::table, {{emp::evacbal, 8}}, emp::enumb == "00001");
    std::set<std::string> held;
    for (const TableDef& definition : keyCodeTables(session, CodeKind::Employee))
        held.insert(definition.fileName().toStdString());
    EXPECT_TRUE(held.contains("PAQTRYTD.PAC") && held.contains("PAYHRS.PAC") && held.contains("EMP.PAC"));

    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Employee, "01", "00001", "00009"}));
    // The account is read from the backup itself, so it is certain to be one that the paid run
    // posts to, whatever the settings of the test books say.
    const QString account = session.dataDirectory().open("PAYTRAN.PAC").first().value()[paytran::tglnum];
    ASSERT_FALSE(account.isEmpty());
    // Counted in the backup before the account changes; after the restore the live table must have
    // just as many rows under 77777.
    int accountRows = 0;
    session.dataDirectory().open("PAYTRAN.PAC").scan([&](const Record& row) {
        accountRows += row[paytran::tglnum] == account;
    });
    // A second change on the same backup, which already carries the employee's new number; neither
    // change may undo the other.
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", account, "77777"}));
    // The answer has to be in place before the restore is called, since the restore asks its
    // question while it runs.
    dialogs.willAnswer({Answer::Yes});
    ASSERT_TRUE(payRest(session));
    // The run comes back to be updated again under the number the employee has now, with his leave balance.
    EXPECT_EQ(session.count(paqtrytd::table, paqtrytd::tenumb == "00009"), 1);
    EXPECT_EQ(session.count(paqtrytd::table, paqtrytd::tenumb == "00002"), 1);
    // Columns are given by name so that four tables with differently named employee columns fit in
    // one list. None of them may still name 00001 after the restore.
    for (const auto& [definition, column] : {std::pair{&paqtrytd::table, "tenumb"},
                                             {&paytran::table, "treference"},
                                             {&payhrs::table, "enumb"},
                                             {&emp::table, "enumb"}})
        EXPECT_EQ(session.count(*definition, Condition(column, Comparison::Equal, QString("00001"))), 0)
            << definition->name;
    EXPECT_EQ(session.locate(emp::table, emp::enumb == "00009").value()[emp::evacbal], 16);
    // And the run restored posts to the number that its account was given after the update.
    EXPECT_EQ(session.count(paytran::table, paytran::tglnum == account), 0);
    EXPECT_EQ(session.count(paytran::table, paytran::tglnum == "77777"), accountRows);
}

TEST_F(KeyCodeChangeTest, ATableOpenElsewhereOrAFailureHalfWayChangesNothing)
{
    {
        // The other workstation only has the ledger open, which is enough to deny the exclusive
        // use that the change asks for. The block ends its session before the next case begins.
        auto colleague = otherWorkstation();
        colleague->session.table(tran::table);
        EXPECT_FALSE(changeKeyCode(session, owner10To20));
        EXPECT_TRUE(dialogs.takeShown().back().startsWith("Files cannot be opened for Exclusive use."));
    }
    {
        // Here the files can be had, but writing to one of the tables fails, so whatever other
        // tables had already taken the new number must get the old one back.
        const FullDisk disk("JIBHIST.DBF");
        EXPECT_THROW(changeKeyCode(session, owner10To20), Error);
    }
    // One check serves for both cases above, as the refused change and the broken one must each
    // leave the seeded rows in place.
    EXPECT_THAT(uses("00010"), ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_THAT(uses("00020"), ElementsAre(0, 0, 0, 0, 0, 0));
}

/// The last update's totals: the owner's rows in two units, another company's owner of the same number, and the
/// run's filter in its two trailer rows, which name the owner and the unit as its bounds.
class LastUpdateTest : public KeyCodeChangeTest {
protected:
    LastUpdateTest()
    {
        addUnit("WELL2");
        // Gives company 02 an owner of the same number, so that a change made without regard to
        // the company would be noticed.
        addOwner("00010", {{cust::comp, "02"}});
        // The base class has already added WELL1 and both owners when this runs. The copy has its
        // own table name and the layout of the revenue totals.
        Table totals = session.dataDirectory().create(lastUpdateTable, revtotal::table.schema());
        const auto add = [&](const QString& comp, const QString& owner, const QString& unit, const QString& name) {
            totals.append(totals.blank()
                              .set(revtotal::rcomp, comp)
                              .set(revtotal::rowner, owner)
                              .set(revtotal::runit, unit)
                              .set(revtotal::rlname, name));
        };
        // Seven rows follow in a fixed order: owner 00010 in two units and his total, owner 00030,
        // company 02, and two trailers that are told from the rest by their blank company.
        add("01", "00010", "WELL1", "");
        add("01", "00010", "WELL2", "");
        add("01", "00010", "", "OWNER TOTALS");
        add("01", "00030", "WELL1", "");
        add("02", "00010", "WELL1", "");
        add("", "00010", "WELL1", "");
        add("", "00010", "WELL1", "");
        // Taken last, when all seven rows are in, because expectRenumbered compares the table with
        // this copy row by row.
        before_ = rows(lastUpdateTotals);
    }

    /// The rows of the copy, as they were but for the company rows that named `oldNo` in `column`.
    void expectRenumbered(Column<QString> column, const QString& oldNo, const QString& newNo)
    {
        const std::vector<Record> after = rows(lastUpdateTotals);
        // The loop indexes both lists with one counter, so it must not start unless they are
        // equally long.
        ASSERT_EQ(after.size(), before_.size());
        for (std::size_t at = 0; at < after.size(); ++at) {
            SCOPED_TRACE(at + 1);
            Record expected = before_[at];
            // With owner 00010 changed to 00020 the first three of the seven rows are altered in
            // the expectation. With unit WELL1 changed to WELL9 it is the first and the fourth;
            // company 02 and the trailers stay as they are.
            if (expected[revtotal::rcomp] == "01" && expected[column] == oldNo) expected.set(column, newNo);
            // Whole records are compared as bytes, so a change in a column that had no part in the
            // renumbering is found as well.
            EXPECT_EQ(after[at].bytes(), expected.bytes());
        }
    }

    // The rows as they stood before the change under test. A test that makes a second change has
    // to take them anew in between.
    std::vector<Record> before_;
};

TEST_F(LastUpdateTest, AnOwnerOrUnitMovesInTheLastUpdatesTotalsAndItsFilterStays)
{
    // Collects the names on the mailing labels of the last update, which depend on the totals and
    // the owner master agreeing about the number.
    const auto labelled = [&] {
        QStringList names;
        for (const Record& label : lastUpdateAddresses(session)) names << label[cust::name];
        return names;
    };
    const QStringList labels = labelled();
    ASSERT_EQ(labels.size(), 3) << "two owners of company 01, one of 02";
    std::set<std::string> held;
    for (const TableDef& definition : keyCodeTables(session, CodeKind::Owner)) held.insert(definition.name);
    EXPECT_TRUE(held.contains("DUWARN"));

    EXPECT_TRUE(changeKeyCode(session, owner10To20));
    expectRenumbered(revtotal::rowner, "00010", "00020");
    // The labels show names, so they must read the same as before. An owner renumbered in only one
    // of the two tables would fall out of the list.
    EXPECT_EQ(labelled(), labels);

    // The owner's change is now part of the starting point; without this the unit's check would
    // report his three rows as differences.
    before_ = rows(lastUpdateTotals);
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Unit, "01", "WELL1", "WELL9"}));
    expectRenumbered(revtotal::runit, "WELL1", "WELL9");
    EXPECT_EQ(session.count(lastUpdateTotals,
                            revtotal::rcomp == "" && revtotal::rowner == "00010" && revtotal::runit == "WELL1"),
              2)
        << "the run's filter";

    // Neither a vendor's nor an employee's change holds it.
    for (CodeKind other : {CodeKind::Vendor, CodeKind::Employee, CodeKind::Account}) {
        for (const TableDef& definition : keyCodeTables(session, other)) EXPECT_STRNE(definition.name, "DUWARN");
    }
}

// The copy of the last update's totals is held to the same rule as the ledger: if it cannot be had
// exclusively, the master may not change either.
TEST_F(LastUpdateTest, ALastUpdateOpenElsewhereChangesNothing)
{
    auto colleague = otherWorkstation();
    colleague->session.table(lastUpdateTotals);
    EXPECT_FALSE(changeKeyCode(session, owner10To20));
    EXPECT_TRUE(dialogs.takeShown().back().startsWith("Files cannot be opened for Exclusive use."));
    // The company is part of the condition because company 02 has an owner 00010 too, and a count
    // by number alone would give 2.
    EXPECT_EQ(session.count(cust::table, cust::number == "00010" && cust::comp == "01"), 1);
    // With the same number given as old and new, the helper expects all the rows to be byte for
    // byte as they were.
    expectRenumbered(revtotal::rowner, "00010", "00010");
}

TEST_F(KeyCodeChangeTest, AnAccountMovesInEverySettingThatNamesIt)
{
    // The payroll's accounts and the owners' state withholding: none may go on naming a number the chart has lost.
    std::vector<QString> accounts;
    // The account settings are found by their shape, as text columns five wide whose names end in
    // "gl", so the test needs no list of its own.
    for (const Field& field : install::table.schema().fields())
        if (field.isText() && field.width == 5 && field.name.ends_with("gl"))
            accounts.push_back(QString::fromStdString(std::string(field.name)));
    // The fixed count keeps the loops below from passing on an empty or shortened list, and makes
    // an account column added to the settings show up here.
    ASSERT_EQ(accounts.size(), 25U);
    // All 25 settings are given one number, so that a single change has to reach them all.
    session.update(install::table, {}, [&](Record& settings) {
        for (const QString& account : accounts) settings.setValue(account, QString("22999"));
    });
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "22999", "22998"}));
    const Record settings = session.table(install::table).first().value();
    for (const QString& account : accounts)
        EXPECT_EQ(settings.text(settings.schema().at(account)), "22998") << account.toStdString();
}

// Moving the postings is not enough: the balance is worked out from those on the account that the
// settings name, so posting and setting have to move together for the figure to stay the same.
TEST_F(KeyCodeChangeTest, AnOwnersStateWithholdingIsAsMuchUnderTheAccountsNewNumber)
{
    const QString withheld = session.table(install::table).first().value()[install::ok_nr_gl];
    ASSERT_FALSE(withheld.isEmpty());
    addRow(tran::table, {{tran::tran_id, 90},
                         {tran::comp, "01"},
                         {tran::reference, "00010"},
                         {tran::typ, source::owner},
                         {tran::glnum, withheld},
                         {tran::tran_code, TranCode::JIB},
                         {tran::gltranamt, 12.34_d},
                         {tran::cd, "C"},
                         {tran::trandt, today}});
    // Recalculates the balances of company 01 and reads the owner's withholding from his master
    // row, so the figure before and the one after are got in the same way.
    const auto heldFromOwner = [&] {
        ParamObject params;
        params.comp = "01";
        params.date = today;
        Customers(session).calcBalances(params, true);
        return session.locate(cust::table, cust::comp == "01" && cust::number == "00010").value()[cust::nonrtaxgwh];
    };
    // Shows that the posting is really what the figure comes from; otherwise an unchanged value
    // later on would say nothing.
    ASSERT_EQ(heldFromOwner(), 12.34_d);
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", withheld, "22997"}));
    EXPECT_EQ(heldFromOwner(), 12.34_d);
}

TEST_F(KeyCodeChangeTest, TheAccountsThatTheProgramPostsToByNumberKeepTheirNumbers)
{
    // Raised before each use, so the eleven postings get the ids 101 to 111, beyond the 10 and 30
    // of the fixture.
    int posting = 100;
    for (const QString& own :
         {"11300", "21000", "21010", "21011", "21040", "21045", "23200", "23300", "25300", "29700", "44444"}) {
        SCOPED_TRACE(own.toStdString());
        addRow(tran::table, {{tran::tran_id, ++posting},
                             {tran::comp, "01"},
                             {tran::glnum, own},
                             {tran::gltranamt, 5},
                             {tran::cd, "C"}});
        // Counted beforehand rather than assumed, so the test holds whether or not the chart of
        // the test books has this account.
        const int accounts = session.count(gl::table, gl::comp == "01" && gl::glnum == own);
        EXPECT_FALSE(changeKeyCode(session, {CodeKind::Account, "01", own, "99123"}));
        // Taking the messages also empties the list, so each account is checked against its own
        // single refusal.
        EXPECT_THAT(
            dialogs.takeShown(),
            ElementsAre("G/L Number " + own + " is one that the program itself posts to, and cannot be changed."));
        EXPECT_EQ(session.count(tran::table, tran::glnum == own), 1);
        EXPECT_EQ(session.count(gl::table, gl::comp == "01" && gl::glnum == own), accounts);
    }
    EXPECT_EQ(session.count(tran::table, tran::glnum == "99123"), 0);
    // Those that forms only propose may be given other numbers.
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "21015", "21016"}));
}

/// A master with notes of its own, as its form names them when it is added.
class NotesTest : public KeyCodeChangeTest {
protected:
    // Looks under the name that follows from the number, not under the one in the master's row,
    // and gives an empty text if there is no such file. The row's own entry is read by namedInRow.
    QString notesOf(const TableDef& master, const QString& number)
    {
        const QString name = notesFileName(master, "01", number);
        return QFile::exists(NoteFile::pathOf(dataPath(), name)) ? NoteFile(dataPath(), name).read() : QString();
    }

    // Puts both halves in place: the row names the file and the file holds the text. A test that
    // needs only one of them has to set it up itself.
    void giveNotes(const TableDef& master, Column<QString> number, const QString& code, const QString& text)
    {
        const QString name = notesFileName(master, "01", code);
        session.update(master, Condition(QString::fromLatin1(number.name), Comparison::Equal, code),
                       [&](Record& row) { row.setValue(QString("notes"), name); });
        NoteFile(dataPath(), name).write(text);
    }

    QString namedInRow(const TableDef& master, Column<QString> number, const QString& code)
    {
        return session.locate(master, Condition(QString::fromLatin1(number.name), Comparison::Equal, code))
            .value()
            .text(master.schema().at(QString("notes")))
            .trimmed();
    }
};

TEST_F(NotesTest, AMastersNotesGoWithItsNewNumberAndTheOldNumberGetsNoneOfThem)
{
    // The fixture has only owners and a unit, so the vendor and the employee have to be added
    // before their cases run.
    addVendor("50010");
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00070"}});
    const struct {
        CodeKind kind;
        const TableDef& master;
        Column<QString> number;
        QString oldNo, newNo;
    } cases[] = {{CodeKind::Owner, cust::table, cust::number, "00010", "00020"},
                 {CodeKind::Vendor, vendor::table, vendor::number, "50010", "50020"},
                 {CodeKind::Unit, unit::table, unit::number, "WELL1", "WELL0009"},
                 {CodeKind::Employee, emp::table, emp::enumb, "00070", "00080"}};
    // The names are bound in the order of the struct's members. The unit goes from five characters
    // to eight, so the new file name cannot be had by overwriting the old number in place.
    for (const auto& [kind, master, number, oldNo, newNo] : cases) {
        SCOPED_TRACE(master.name);
        giveNotes(master, number, oldNo, "Pays by wire; call Ann first.");
        ASSERT_TRUE(changeKeyCode(session, {kind, "01", oldNo, newNo}));
        EXPECT_EQ(namedInRow(master, number, newNo), notesFileName(master, "01", newNo));
        EXPECT_EQ(notesOf(master, newNo), "Pays by wire; call Ann first.");
        EXPECT_EQ(notesOf(master, oldNo), "") << "left for whoever is given the old number next";
    }
}

TEST_F(NotesTest, NotesThatTheRowDoesNotNameGoWithTheNumberAsWell)
{
    // Those of a row without the name, which the form opens by the number.
    change(cust::table, {{cust::notes, ""}}, cust::number == "00010");
    // Only the file is written while the row's entry is blank, so the change has to find the notes
    // by the number and then fill in the entry.
    NoteFile(dataPath(), notesFileName(cust::table, "01", "00010")).write("His notes");
    ASSERT_TRUE(changeKeyCode(session, owner10To20));
    EXPECT_EQ(namedInRow(cust::table, cust::number, "00020"), notesFileName(cust::table, "01", "00020"));
    EXPECT_EQ(notesOf(cust::table, "00020"), "His notes");
    EXPECT_EQ(notesOf(cust::table, "00010"), "");
}

TEST_F(NotesTest, AChangeThatFailsLeavesTheNotesWhereTheyWereAndALeftoverAtTheNewNameIsKeptApart)
{
    giveNotes(cust::table, cust::number, "00010", "His notes");
    {
        // The failure strikes at the master itself, so the row goes on naming the old file; had
        // the notes been moved, it would point to nothing.
        const FullDisk disk("CUST.DBF");
        EXPECT_THROW(changeKeyCode(session, owner10To20), Error);
    }
    EXPECT_EQ(namedInRow(cust::table, cust::number, "00010"), notesFileName(cust::table, "01", "00010"));
    EXPECT_EQ(notesOf(cust::table, "00010"), "His notes");
    EXPECT_EQ(notesOf(cust::table, "00020"), "");

    // A file already lies under the name that the new number would give, though no owner 00020
    // exists.
    NoteFile(dataPath(), notesFileName(cust::table, "01", "00020")).write("Of an owner deleted long ago");
    ASSERT_TRUE(changeKeyCode(session, owner10To20));
    // As the plain name is taken, the notes go to one ending in _1 and the row names that file.
    // The leftover text is neither overwritten nor mixed in.
    EXPECT_EQ(namedInRow(cust::table, cust::number, "00020"), "CUST_01_00020_NOTE_1.txt");
    EXPECT_EQ(NoteFile(dataPath(), "CUST_01_00020_NOTE_1.txt").read(), "His notes");
    EXPECT_EQ(notesOf(cust::table, "00020"), "Of an owner deleted long ago");
    EXPECT_EQ(notesOf(cust::table, "00010"), "");
}

/// The e-mail files of the pending run and of an earlier one, each with the owner's pages and another owner's, and of a
/// run of company 02, whose owner of the same number has his own; both get their statements by e-mail.
class EmailedRunsTest : public KeyCodeChangeTest {
protected:
    EmailedRunsTest()
    {
        change(cust::table, {{cust::emailop, flag::yes}, {cust::email, "lee@example.com"}},
               cust::comp == "01" && cust::number == "00010");
        // The same number in company 02, with an address of his own, so that a mix-up between the
        // companies shows as a wrong recipient.
        addOwner("00010", {{cust::comp, "02"}, {cust::emailop, flag::yes}, {cust::email, "ann@example.com"}});
        for (const auto& [name, comp] :
             {std::pair{StatementFiles::pendingEmail, "01"}, {"file1.jib", "01"}, {"file2.jib", "02"}}) {
            Cursor lines(Schema({info, issummary, owner, tcomp, emailOwner::status}));
            // Owner 00030 is in each file too, but is given no e-mail address here, so he is not
            // among those offered.
            for (const QString number : {"00010", "00030"}) {
                // The owner's number stands both in the owner column and in a marker within the
                // text of the line.
                lines.append()
                    .set(info, QString("<!--^OWNERID=%1^--> Statement of %1").arg(number))
                    .set(owner, number)
                    .set(tcomp, comp)
                    .set(emailOwner::status, "Sent");
            }
            // The table has the same file name inside all three archives, so each pass works in a
            // directory of its own, which is removed when the pass ends.
            const QTemporaryDir work;
            saveCursor(lines, Directory(work.path()), "JibEmail.dbf");
            // The books keep the run as an archive, so a change has to reach the table inside it.
            Zippy(progress).zip({work.filePath("JibEmail.dbf")}, pathIn(dataPath(), name));
        }
    }

    /// Whom the e-mail form offers the run's statements to, and what it would send them.
    QStringList offered(const QString& name)
    {
        // Goes through the emailer instead of reading the archive, so the tests see what a user
        // would be offered, with the address and status that go with each owner.
        JIB_Emailer emailer(session);
        emailer.email_LoadData(pathIn(dataPath(), name));
        QStringList owners;
        for (const Record& row : emailer.curEmailOwners)
            owners << row[cust::number] + " " + row[cust::email] + " " + row[emailOwner::status];
        return owners;
    }

    static constexpr Column<QString> info{"info", 150};
    static constexpr Column<bool> issummary{"issummary"};
    static constexpr Column<QString> owner{"owner", 5};
    static constexpr Column<QString> tcomp{"tcomp", 2};
};

TEST_F(EmailedRunsTest, AnOwnersStatementsAreMailedToHimUnderHisNewNumberAndNeverToWhoeverTakesTheOld)
{
    ASSERT_THAT(offered(StatementFiles::pendingEmail), ElementsAre("00010 lee@example.com Sent"));
    {
        // A failure at the master must leave the archives as they were too, or the run would name
        // an owner 00020 who does not exist.
        const FullDisk disk("CUST.DBF");
        EXPECT_THROW(changeKeyCode(session, owner10To20), Error);
    }
    EXPECT_THAT(offered(StatementFiles::pendingEmail), ElementsAre("00010 lee@example.com Sent"));

    ASSERT_TRUE(changeKeyCode(session, owner10To20));
    // The old number is given out again at once, to someone who also takes statements by e-mail.
    // He would be offered the earlier owner's pages if a run still named 00010.
    addOwner("00010", {{cust::emailop, flag::yes}, {cust::email, "new@example.com"}});
    for (const QString& name : {StatementFiles::pendingEmail, "file1.jib"}) {
        SCOPED_TRACE(name.toStdString());
        // One entry only: the same person under his new number, with his address and the status
        // Sent kept, and nothing for the new holder of 00010.
        EXPECT_THAT(offered(name), ElementsAre("00020 lee@example.com Sent"));
    }
    EXPECT_THAT(offered("file2.jib"), ElementsAre("00010 ann@example.com Sent")) << "of company 02";
}

// One kind of code with a change to try on it. The numbers must fit the columns that hold such a
// code, and `held` is the full set of table names, not a selection.
struct KindOfCode {
    const char* name;
    CodeKind kind;
    QString typ;  ///< What a posting or a scan says that its `reference` is.
    QString oldNo;
    QString newNo;
    std::set<std::string> held;
};

class EveryCodeColumn : public BooksTest, public testing::WithParamInterface<KindOfCode> {
protected:
    /// Puts the old number in a row of its own, of company "01", or in the settings' one row.
    void place(const TableDef& definition, const QString& column)
    {
        const QString number = GetParam().oldNo;
        // The settings are a single row, so the number is put into that row; a second row of
        // settings would be one that the books do not expect.
        if (&definition == &install::table) {
            session.update(install::table, {}, [&](Record& row) { row.setValue(column, number); });
            return;
        }
        Table stored = table(definition);
        Record row = stored.blank();
        // Fills in what a change may go by besides the number: the company in two-wide columns
        // ending in "comp", the type of the reference, and numeric ids that differ from row to
        // row.
        for (const Field& field : row.schema().fields()) {
            if (field.width == 2 && field.name.ends_with("comp")) row.setValue(field, firstCompany);
            if (field.name == "typ") row.setValue(field, GetParam().typ);
            if (field.name.ends_with("_id") && !field.isText()) row.setValue(field, ++rows_);
        }
        // The number goes in last, so that nothing set in the loop can replace it.
        stored.append(row.setValue(column, number));
    }

private:
    int rows_ = 0;  // Of those placed, so that each has keys of its own.
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// KindOfCode. Without it a failing case would be printed as raw bytes.
void PrintTo(const KindOfCode& kind, std::ostream* out)
{
    *out << kind.name;
}

TEST_P(EveryCodeColumn, TakesTheNewNumberOrKeepsTheOldAsTheCatalogueSays)
{
    const auto& [name, kind, typ, oldNo, newNo, held] = GetParam();
    std::set<std::string> tables;
    for (const TableDef& definition : keyCodeTables(session, kind)) tables.insert(definition.name);
    // The sets must be equal, so a table too many fails just as one missing does. DUWARN is not
    // among the owner's here because these books were given no copy of the last update's totals.
    EXPECT_EQ(tables, held);

    // Remembers where a number was put and whether the catalogue says that it follows the change,
    // to be checked once the change is made.
    struct Placed {
        const TableDef& definition;
        QString column;
        bool follows;
    };
    std::vector<Placed> placed;
    for (const TableDef* definition : allTables()) {
        // A table without code columns may have no function to list them, so an empty list takes
        // its place.
        for (const CodeUse& use : definition->codes ? definition->codes() : CodeUses{}) {
            // A column can name this kind and still not be renumbered for it; such a column is
            // placed as well, and must keep the old number.
            if (std::ranges::find(use.kinds, kind) == use.kinds.end()) continue;
            placed.push_back({*definition, QString::fromLatin1(use.column), use.renumbers(kind)});
            place(*definition, placed.back().column);
        }
    }
    ASSERT_TRUE(changeKeyCode(session, {kind, firstCompany, oldNo, newNo}));
    for (const auto& [definition, column, follows] : placed) {
        // The inner parentheses make a std::string first; the name and the dot are both plain
        // character pointers and could not be added to each other.
        SCOPED_TRACE(definition.name + ("." + column.toStdString()));
        // Outside the settings each column got a row of its own, so exactly one row should match
        // in it: under the new number if the column follows, under the old one if not.
        EXPECT_EQ(session.count(definition, Condition(column, Comparison::Equal, follows ? newNo : oldNo)), 1);
    }
}

// The tables of each change, as the change has always held them.
const KindOfCode kinds[] = {
    {"Owner",
     CodeKind::Owner,
     "O",
     "00010",
     "00020",
     {"CUST", "TRAN", "BANK", "RTRAN", "DOI", "DOIHIST", "REVTOTAL", "REVSTUB", "WHDINFO", "JIBHIST", "SCANNED"}},
    {"Vendor", CodeKind::Vendor, "V", "50010", "50020", {"VENDOR", "TRAN", "BANK", "RTRAN", "APCHECK", "SCANNED"}},
    {"Employee",
     CodeKind::Employee,
     "E",
     "00010",
     "00020",
     {"EMP", "TRAN", "BANK", "QTRYTD", "PAQTRYTD", "PAYHRS", "PAYREG", "PAYTRAN", "SCANNED"}},
    {"Unit",
     CodeKind::Unit,
     "U",
     "WELL0001",
     "WELL0002",
     {"UNIT", "TRAN", "RTRAN", "DOI", "DOIHIST", "LDESC", "JIBHIST", "AFE", "REVTOTAL", "REVSTUB", "WHDINFO",
      "SCANNED"}},
    {"Account", CodeKind::Account, "", "99001", "99002", {"GL", "TRAN", "BANK", "RTRAN", "PAYTRAN", "AFE", "VENDOR"}},
};
// The last argument names the cases after their kind, as in Kinds/EveryCodeColumn with the ending
// /Owner. The names must differ and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryCodeColumn, testing::ValuesIn(kinds),
                         [](const testing::TestParamInfo<KindOfCode>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvo
