/*
 * These tests run the repair tasks of DataHelpers on small books laid for the purpose. A test adds
 * its rows, queues the user's answers in `dialogs`, calls the task, then reads back the rows and
 * the messages shown. Answers must be queued before the call that asks for them, and reading the
 * messages also empties their list. Flags in the install and glmhed tables record that a task has
 * run, so a test first sets to false those of the tasks it wants to run. The later tests add an
 * archive of earlier books to read from, and a second user of the machine.
 */
#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/bank.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "outside/zippy.h"
#include "support/desks.h"
#include "support/files.h"
#include "support/test_books.h"
#include "xbase/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace talvo {
namespace {

using testing::ElementsAre;

class DataHelpersTest : public BooksTest {
protected:
    /// A posting of one A/R deposit on the cash account.
    Record post(int id, const QString& cd, const Decimal& amount, const Values& more = {})
    {
        // The id serves as both the row's key and its invoice number, unless `more` gives another
        // invoice number, as the revenue payments below do.
        Values values{{tran::tran_id, id},          {tran::inv_id, id},
                      {tran::comp, "01"},           {tran::glnum, "10000"},
                      {tran::reference, "10001"},   {tran::typ, "O"},
                      {tran::desc, "Deposit"},      {tran::cd, cd},
                      {tran::gltranamt, amount},    {tran::trandt, QDate(2021, 3, 5)},
                      {tran::chknum, "0000001234"}, {tran::tran_code, TranCode::AR}};
        // The extra values come after the defaults, and the tests count on the later one winning
        // where both name a field: a description in `more` takes the place of "Deposit".
        values.insert(values.end(), more.begin(), more.end());
        return addRow(tran::table, values);
    }
    // Adds the bank row that matches a posting of `post`, tied to the ledger row by `b_fk_tran`.
    // Its own key is fixed at 1, so a second one needs an emptied table first. The amount is free,
    // so a test can make it disagree with the ledger.
    void addBankRow(int linkedTo, const Decimal& amount)
    {
        addRow(bank::table, {{bank::b_id, 1},
                             {bank::b_fk_tran, linkedTo},
                             {bank::comp, "01"},
                             {bank::glnum, "10000"},
                             {bank::reference, "10001"},
                             {bank::typ, "O"},
                             {bank::desc, "Deposit"},
                             {bank::cd, "D"},
                             {bank::gltranamt, amount},
                             {bank::trandt, QDate(2021, 3, 5)},
                             {bank::chknum, "0000001234"},
                             {bank::chktype, "D"}});
    }

    // Shares the fixture's session, so a task sees the rows that the test added. The start-up test
    // makes its own object instead, with a second argument of true.
    DataHelpers helpers{session};
};

// The right bank amount is the debits less the credits of the live rows: 400 + 250 - 50 = 600.
// Counting the withdrawn row of 250 as well would give 850, and taking the linked row alone would
// leave 400 or give 50.
TEST_F(DataHelpersTest, TheDepositRepairNetsTheLiveRowsWhicheverTheBankRowIsLinkedTo)
{
    // Row 1 is a debit and row 3 the credit, so the result may depend neither on the side nor on
    // the amount of the row that the bank row points to.
    for (const int linkedTo : {1, 3}) {
        SCOPED_TRACE(linkedTo);
        // The session lets go of its tables before they are emptied through handles opened
        // directly on the directory. Without the emptying, the second pass would add keys 1 to 3
        // and the bank row a second time.
        session.closeTables();
        for (const char* table : {"tran", "bank"}) session.dataDirectory().open(table).zap();
        // The first pass ends with the task marked as run, so the flag has to be cleared again or
        // the second pass would be refused.
        change(install::table, {{install::fixed6369, false}});
        post(1, "D", 400);
        post(2, "D", 250);
        post(3, "C", 50);
        post(-4, "D", 250, {{tran::tran_code, static_cast<TranCode>(-2)}});  // a withdrawn duplicate
        addBankRow(linkedTo, 400);

        dialogs.willAnswer({Answer::Yes});
        EXPECT_TRUE(helpers.FIX_6369());
        const Record repaired = rows(bank::table).front();
        EXPECT_EQ(repaired[bank::gltranamt], 600);
        EXPECT_EQ(static_cast<int>(repaired[bank::tran_code1]), 999994);
        EXPECT_THAT(dialogs.takeShown(),
                    ElementsAre("Make sure you have made a backup, before using data Helpers.",
                                "I have made a backup and would like to run data Helper now.", "Task completed."));

        // The answer is queued again and only the last message compared, so the test leaves open
        // whether the backup question comes before the refusal.
        dialogs.willAnswer({Answer::Yes});
        EXPECT_FALSE(helpers.FIX_6369());
        EXPECT_EQ(dialogs.takeShown().last(), "Task has already been run for this data directory.");
    }
}

TEST_F(DataHelpersTest, AnsweringNoToTheBackupQuestionChangesNothing)
{
    // Both tasks must count as not yet run. Otherwise a false result could come from the flag and
    // would say nothing about the answer No.
    change(install::table, {{install::fixed6369, false}, {install::fixedapbnk, false}});
    post(1, "D", 400);
    // The bank row says 10 and its posting 400, which gives a repair something to change if it ran
    // in spite of the answer.
    addBankRow(1, 10);
    dialogs.willAnswer({Answer::No, Answer::No});
    EXPECT_FALSE(helpers.Fix_ApBank());
    EXPECT_FALSE(helpers.FIX_6369());
    EXPECT_EQ(rows(bank::table).front()[bank::gltranamt], 10);
    // A declined task must not be marked as run, or the user could not run it after making his
    // backup.
    EXPECT_FALSE(rows(install::table).front()[install::fixed6369]);
}

// Three runs of one task: the first makes the list, the second meets a list that may not be
// written and must throw, the third succeeds once the right is given back.
TEST_F(DataHelpersTest, TheListOfUpdateStampsIsReplacedWholeAndOneThatTheUserMayNotWriteIsLeftAsItWas)
{
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::stamp, "20210105 1200"}, {jibhist::upd_date, today}});
    dialogs.willAnswer({Answer::Yes});
    ASSERT_TRUE(helpers.FIX_6842());
    EXPECT_EQ(session.dataDirectory().open("stamps").count(), 1);
    const QString listed = dataPath() + "/stamps.DBF";
    // Reads the file afresh at each call. Mode 0444 still lets its owner read it, so the bytes can
    // be compared while it is read-only.
    const auto bytes = [&] {
        QFile file(listed);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray earlier = bytes();
    ASSERT_EQ(::chmod(QFile::encodeName(listed).constData(), 0444), 0);
    // A second stamp makes the new list differ from the old one. Without it, a list that was
    // wrongly replaced could have the same bytes and pass unnoticed.
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::stamp, "20210205 1200"}, {jibhist::upd_date, today}});
    dialogs.willAnswer({Answer::Yes});
    try {
        helpers.FIX_6842();
        // Reached only if the call did not throw. It records the failure and lets the test go on,
        // so the file's mode is still restored below.
        ADD_FAILURE() << "the list was replaced";
    } catch (const Error& refused) {
        EXPECT_THAT(refused.message().toStdString(), testing::HasSubstr("is read-only for this user"));
    }
    EXPECT_EQ(bytes(), earlier);
    ASSERT_EQ(::chmod(QFile::encodeName(listed).constData(), 0644), 0);
    dialogs.willAnswer({Answer::Yes});
    // The count tells replacing from appending: the list held 1 stamp and the history now has 2,
    // so a list that was added to would hold 3.
    ASSERT_TRUE(helpers.FIX_6842());
    EXPECT_EQ(session.dataDirectory().open("stamps").count(), 2);
}

// Row 1 is an old suspense row and is recoded. Row 2 has no amount and is withdrawn, its key
// turned to -2. Row 3 has the sub code and document type of row 1 but is a debit with the default
// description, and must stay as it was.
TEST_F(DataHelpersTest, TheStartUpRunRecodesOldSuspenseRowsOnceAndSaysNothing)
{
    // The flag of 7612 is set to true beforehand, so that task counts as done and the two of 6553
    // are left to run.
    change(install::table, {{install::fixed6553, false}, {install::fixed6553a, false}, {install::fixed7612, true}});
    post(1, "C", 10,
         {{tran::tran_code1, SubCode::StatementUpdate},
          {tran::doctype, DocType::FedTaxWithheld},
          {tran::desc, "Positive Suspense Released"}});
    post(2, "D", 0,
         {{tran::tran_code1, SubCode::PaidFromSuspense},
          {tran::doctype, DocType::Payment},
          {tran::desc, "Pay A/R from LTD in Susp."}});
    post(3, "D", 5, {{tran::tran_code1, SubCode::StatementUpdate}, {tran::doctype, DocType::FedTaxWithheld}});

    // No answer is queued, since a start-up run has nobody to ask.
    DataHelpers(session, true).dataHelpersCheckOnStartUp({});
    const std::vector<Record> ledger = rows(tran::table);
    EXPECT_EQ(ledger[0][tran::tran_code], TranCode::JIB);
    EXPECT_EQ(ledger[0][tran::misc], 999990);
    EXPECT_EQ(ledger[1][tran::tran_id], -2);
    EXPECT_EQ(ledger[1][tran::tran_code1], SubCode::ZeroSuspense);
    EXPECT_EQ(ledger[2][tran::tran_code], TranCode::AR);
    EXPECT_TRUE(rows(install::table).front()[install::fixed6553]);
    // The filter keeps any message containing "Task", which covers both "Task completed." and the
    // one saying that a task has already been run.
    EXPECT_THAT(dialogs.takeShown().filter("Task"), testing::IsEmpty());
}

// Of the four rows of the day, R and B become E, while X and the blank type stay, hence 2 changed.
// The R of the next day stays too, since the date must match exactly.
TEST_F(DataHelpersTest, TheUpdateTypeLeavesAdjustmentsAndConvertedSuspenseRowsAlone)
{
    const QDate day(2021, 2, 1);
    for (const char* erb : {"R", "X", "", "B"})
        addRow(jibhist::table, {{jibhist::owner, "10001"}, {jibhist::upd_date, day}, {jibhist::erb, QString(erb)}});
    addRow(jibhist::table, {{jibhist::owner, "10001"}, {jibhist::upd_date, day.addDays(1)}, {jibhist::erb, "R"}});

    dialogs.willAnswer({Answer::Yes});
    EXPECT_TRUE(helpers.FIX_6242(day, "E"));
    QStringList kinds;
    for (const Record& row : rows(jibhist::table)) kinds << row[jibhist::erb];
    EXPECT_EQ(kinds, QStringList({"E", "X", "", "E", "R"}));
    EXPECT_TRUE(dialogs.takeShown().contains("2 records were changed."));
}

// The task needs the history table to itself, so it fails while another workstation has it open.
// After that, answering No changes nothing, and answering Yes changes the one row of that date
// whose type differs.
TEST_F(DataHelpersTest, TheUpdateTypeChangesOnlyOnThatUpdatesRowsAndNotWhileTheHistoryIsOpenElsewhere)
{
    const QDate update(2021, 6, 30);
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::upd_date, update}, {jibhist::erb, "B"}});
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::upd_date, update}, {jibhist::erb, "R"}});
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::upd_date, update.addDays(-30)}, {jibhist::erb, "B"}});
    {
        // The other workstation lives only as long as this block. Its end closes the table there,
        // without which the runs below would be refused as well.
        auto colleague = otherWorkstation();
        colleague->session.table(jibhist::table);
        dialogs.willAnswer({Answer::Yes});
        EXPECT_FALSE(helpers.FIX_6242(update, "R"));
        EXPECT_EQ(dialogs.takeShown().back(),
                  "Could not open JIBHIST for exclusive use.  Close all open Talvo forms and try again");
    }
    dialogs.willAnswer({Answer::No});
    EXPECT_FALSE(helpers.FIX_6242(update, "R"));
    dialogs.willAnswer({Answer::Yes});
    EXPECT_TRUE(helpers.FIX_6242(update, "R"));
    // The two backup messages appear twice, once for the run answered No and once for the one
    // answered Yes; those of the refused run were taken above. The count is 1 and not 2 because
    // the second row already had type R.
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Make sure you have made a backup, before using data Helpers.",
                                                 "I have made a backup and would like to run data Helper now.",
                                                 "Make sure you have made a backup, before using data Helpers.",
                                                 "I have made a backup and would like to run data Helper now.",
                                                 "1 records were changed.", "Task completed."));
    std::vector<QString> types;
    for (const Record& row : rows(jibhist::table)) types.push_back(row[jibhist::erb]);
    EXPECT_THAT(types, ElementsAre("R", "R", "B"));
}

// Only a six-digit number followed by the AP part is padded: 123456 becomes 0000123456. A number
// of seven digits stays, and so does one of six with nothing after it.
TEST_F(DataHelpersTest, OldCheckNumbersInDescriptionsGetTenDigits)
{
    post(1, "D", 1, {{tran::desc, "CK#123456 AP 00123"}});
    post(2, "D", 1, {{tran::desc, "CK#1234567 AP 00123"}});
    post(3, "D", 1, {{tran::desc, "CK#123456"}});
    EXPECT_TRUE(helpers.TRAN_DESC_FIX());
    QStringList descriptions;
    for (const Record& row : rows(tran::table)) descriptions << row[tran::desc];
    EXPECT_EQ(descriptions, QStringList({"CK#0000123456 AP 00123", "CK#1234567 AP 00123", "CK#123456"}));
}

// A withdrawn row keeps its place in the table and has its key negated, so keys 1 to 5 come back
// in the same order with some of them below zero.
TEST_F(DataHelpersTest, ConvertedRowsOfAGoneUnitAreWithdrawnOnlyWhereTheUserSaysSo)
{
    change(install::table, {{install::fixed6395, false}});
    addUnit("KEPT");
    post(1, "D", 10, {{tran::lease, "GONE1"}, {tran::isconvert, true}});
    post(2, "D", 20, {{tran::lease, "GONE2"}, {tran::isconvert, true}});
    post(3, "D", 30, {{tran::lease, "GONE2"}});
    post(4, "D", 40, {{tran::lease, "KEPT"}, {tran::isconvert, true}});
    // A unit of "0" is not in the unit file either, yet its row must stay, and no answer is queued
    // for it.
    post(5, "D", 50, {{tran::lease, "0"}, {tran::isconvert, true}});

    // The answers are used in order: Yes to the backup, No for GONE1, Yes for GONE2.
    dialogs.willAnswer({Answer::Yes, Answer::No, Answer::Yes});
    EXPECT_TRUE(helpers.FIX_6395());
    std::vector<int> keys;
    for (const Record& row : rows(tran::table)) keys.push_back(row[tran::tran_id]);
    EXPECT_THAT(keys, ElementsAre(1, -2, -3, 4, 5));  // GONE2's rows go, converted or not.
    EXPECT_EQ(rows(tran::table)[2][tran::tran_code1], SubCode::UnitGone);
    // GONE1 is followed by four blanks in the message, as it is when the unit is padded to eight
    // characters and one blank comes after it.
    EXPECT_TRUE(dialogs.takeShown().contains("Company 01 Unit GONE1    is not found in your current UNIT file.\r\n\r\n"
                                             "Do you want to delete these tranactions?"));
}

// Three equal payments of 25 stand under one document number and invoice. The first stays with its
// offset 11; the second and third are withdrawn together with 12 and 13.
TEST_F(DataHelpersTest, RepeatedNegativeRevenuePaymentsGoWithTheirOffsetsAndBankRows)
{
    const Values netOut{
        {tran::docnum, "NEG1"}, {tran::tran_code1, SubCode::PaidFromRevenue}, {tran::doctype, DocType::Payment}};
    // Posts a pair: the credit names its offset by `offset_id`, and the debit is marked as an
    // offset. Both get invoice 7 in place of their own ids, which makes the three payments repeats
    // of one another.
    const auto payment = [&](int id, int offset) {
        Values values = netOut;
        values.insert(values.end(), {{tran::inv_id, 7}, {tran::offset_id, offset}});
        post(id, "C", 25, values);
        Values offsets = netOut;
        offsets.insert(offsets.end(), {{tran::inv_id, 7}, {tran::is_offset, true}});
        post(offset, "D", 25, offsets);
    };
    payment(1, 11);
    payment(2, 12);
    payment(3, 13);
    // The bank row is linked to -2, the key that the second payment has only after it is
    // withdrawn.
    addBankRow(-2, 25);

    dialogs.willAnswer({Answer::Yes});
    EXPECT_TRUE(helpers.FIX_NegRev());
    std::vector<int> keys;
    for (const Record& row : rows(tran::table)) keys.push_back(row[tran::tran_id]);
    EXPECT_THAT(keys, ElementsAre(1, 11, -2, -12, -3, -13));
    EXPECT_EQ(rows(bank::table).front()[bank::tran_code1], SubCode::RepairedBankRow);
}

/// An archive of the earlier edition's division of interest, as the conversion leaves it beside the books.
class EarlierEditionTest : public DataHelpersTest {
protected:
    struct Interest {
        const char* owner;
        Decimal released;  // revenue, with the owner in suspense
        Decimal taxReleased;
    };

    // Writes a `doi` table with one row for each interest, all of company 01 and unit U1, zips it
    // into the books' folder and answers the archive's path. Fields that are not set here keep
    // their blank values.
    QString archiveOf(const std::vector<Interest>& interests)
    {
        const QString folder = programPath() + "/earlier";
        QDir{}.mkpath(folder);
        // The update dates are character fields holding text such as 02/28/2007, so a task has to
        // turn them into dates itself.
        std::vector<Field> fields{{"comp", FieldType::Character, 2},     {"owner", FieldType::Character, 5},
                                  {"lnumber", FieldType::Character, 8},  {"updexp", FieldType::Character, 10},
                                  {"updrev", FieldType::Character, 10},  {"begsusp", FieldType::Character, 10},
                                  {"endsusp", FieldType::Character, 10}, {"suspense", FieldType::Character, 1}};
        for (const char* amount : {"grevrelytd", "grssusltd", "netsusltd", "taxsusltd", "taxrelytd", "exp71ytd",
                                   "exp72ytd", "exp73ytd", "exp74ytd", "exp75ytd", "orgpre", "balpre"})
            fields.emplace_back(amount, FieldType::Numeric, 12, 2);
        Table doi = Directory(folder).create("doi", Schema(fields));
        for (const Interest& interest : interests) {
            Record row = doi.blank();
            row.setValue("comp", "01").setValue("owner", interest.owner).setValue("lnumber", "U1");
            row.setValue("updexp", "01/31/2007").setValue("updrev", "02/28/2007");
            // Suspense is Y only for an owner with released revenue. One with released tax alone
            // gets N, which is the case that the tests of 6510 need.
            row.setValue("suspense", interest.released != 0 ? "Y" : "N").setValue("grevrelytd", interest.released);
            row.setValue("taxrelytd", interest.taxReleased);
            doi.append(row);
        }
        const QString archive = dataPath() + "/OEData.zip";
        Zippy(progress).zip({folder + "/doi.dbf"}, archive);
        return archive;
    }
    // Uses the same company and unit as the archive's rows, so that a history row and an interest
    // of the same owner belong together.
    void addHistory(const char* owner, const Values& values)
    {
        Values all{{jibhist::comp, "01"}, {jibhist::owner, owner}, {jibhist::lnumber, "U1"}};
        all.insert(all.end(), values.begin(), values.end());
        addRow(jibhist::table, all);
    }
    // An empty list means that the owner has no history row. A list with one empty string means
    // that he has a row without an update code, as a row laid by a test may be.
    QStringList codesOf(const char* owner)
    {
        QStringList codes;
        for (const Record& row : rows(jibhist::table)) {
            if (row[jibhist::owner] == owner) codes << row[jibhist::upd_code];
        }
        return codes;
    }

    // Puts fixed answers in place of the two choices that a user would make. The archive's path is
    // captured by value because the function is called after this one has returned.
    void choose(const QString& archive)
    {
        helpers.chooseCompany = [] { return std::optional<QString>("01"); };
        helpers.chooseArchive = [archive](const QString&) { return std::optional(archive); };
    }
};

// All three owners have 100 released in the archive. A already has a converted row of that revenue
// and C a row of type X, so only B gets a new one, coded CONV3.
TEST_F(EarlierEditionTest, LeftOutRevenueIsAddedOnceAndNotOverWhatTheConversionWrote)
{
    // This task's flag is kept in the glmhed table, not in install as most others here are.
    change(glmhed::table, {{glmhed::san_misrev, false}});
    choose(archiveOf({{"A", 100, 0}, {"B", 100, 0}, {"C", 100, 0}}));
    addHistory("A", {{jibhist::upd_code, "CONV3C"}, {jibhist::rev, 100}});
    addHistory("C", {{jibhist::erb, "X"}});

    dialogs.willAnswer({Answer::Yes});
    EXPECT_TRUE(helpers.FIX_LeftOutRevenue());
    EXPECT_TRUE(dialogs.takeShown().contains("1 Records were added."));
    EXPECT_EQ(codesOf("A"), QStringList({"CONV3C"}));
    EXPECT_EQ(codesOf("B"), QStringList({"CONV3"}));
    EXPECT_EQ(codesOf("C"), QStringList({""}));

    dialogs.willAnswer({Answer::Yes});
    EXPECT_FALSE(helpers.FIX_LeftOutRevenue());
    EXPECT_EQ(dialogs.takeShown().last(), "Task has already been run for this data directory.");
}

// Two tasks look for the same missing tax, each with a flag in a different table. The first adds
// rows for E and F; the second finds them there and must add 0, not a second set.
TEST_F(EarlierEditionTest, TaxOnlyOwnersGetOneRowWhateverRanBefore)
{
    change(install::table, {{install::fixed6510, false}});
    change(glmhed::table, {{glmhed::fixed6510b, false}});
    choose(archiveOf({{"D", 0, 30}, {"E", 0, 30}, {"F", 0, 30}}));
    // The conversion's own row of the year for D.
    addHistory("D", {{jibhist::upd_date, QDate(2007, 2, 28)}, {jibhist::erb, "B"}, {jibhist::tax, -30}});

    dialogs.willAnswer({Answer::Yes, Answer::Yes});
    EXPECT_TRUE(helpers.FIX_6510());
    EXPECT_TRUE(helpers.FIX_6510b());
    EXPECT_TRUE(dialogs.takeShown().contains("0 Records were added."));
    EXPECT_EQ(codesOf("D"), QStringList({""}));
    EXPECT_EQ(codesOf("E"), QStringList({"CONV2"}));
    // Row 0 is D's, laid above, so row 1 is the first that the task added. Its tax is the
    // archive's 30 with the sign turned, and its date is the archive's revenue update date, not
    // the expense date of 01/31/2007.
    const Record added = rows(jibhist::table)[1];
    EXPECT_EQ(added[jibhist::tax], -30);
    EXPECT_EQ(added[jibhist::upd_date], QDate(2007, 2, 28));
}

// The task unpacks the archive in a folder `_6510` within the books. Here another user has laid a
// link of that name to a private folder, and the task must refuse it by name instead of writing
// through it.
TEST_F(EarlierEditionTest, AColleaguesLinkInPlaceOfTheWorkFolderUnpacksNothingOutOfTheBooks)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()));
    const QString mine = desks::privateFolder(programPath() + "/mine", "id_rsa", "PRIVATE KEY");
    ASSERT_EQ(desks::linkAs(desks::deskB, mine, dataPath() + "/_6510"), "");
    change(install::table, {{install::fixed6510, false}});
    choose(archiveOf({{"E", 0, 30}}));

    dialogs.willAnswer({Answer::Yes});
    // The refusal may be thrown or shown in a dialog, so both texts are gathered before the
    // message is looked for.
    QString told;
    try {
        helpers.FIX_6510();
    } catch (const Error& refusal) {
        told = refusal.message();
    }
    told += dialogs.takeShown().join('\n');
    EXPECT_THAT(told.toStdString(), testing::HasSubstr((dataPath() + "/_6510 is a link of").toStdString()));
    // The private folder must still hold its one file alone; the listing includes hidden files, so
    // anything unpacked there would show.
    EXPECT_EQ(QDir(mine).entryList(QDir::Files | QDir::Hidden), QStringList{"id_rsa"});
    EXPECT_TRUE(codesOf("E").isEmpty());
}

// One who may only read the books is refused each data helper once, in the words he was told as they opened, before
// he is asked for a backup or a company, and not a byte of the books changes.
TEST_F(DataHelpersTest, OneWhoMayOnlyReadTheBooksIsRefusedEachHelperOnceInHisWords)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    // A description that TRAN_DESC_FIX would change, so that a task that is not refused has
    // something to alter.
    post(1, "D", 100, {{tran::desc, "CK#123456 AP 00123"}});
    session.closeTables();
    QTemporaryDir shared;
    const QString books = desks::shareWithAReader(programPath(), shared.path());
    // The contents are recorded after the books are shared out and before the reader opens them,
    // so a difference found at the end comes from his work.
    const std::map<QString, QByteArray> before = folderContents(books);
    EXPECT_EQ(desks::asDesk(desks::deskB,
                            [&]() -> std::string {
                                Workstation desk(books, shared.path(), 3);
                                DataHelpers reader(desk.session);
                                reader.chooseCompany = [] { return std::optional<QString>("01"); };
                                reader.chooseArchive = [](const QString&) { return std::optional<QString>(); };
                                const std::pair<const char*, std::function<bool()>> each[] = {
                                    {"TRAN_DESC_FIX", [&] { return reader.TRAN_DESC_FIX(); }},
                                    {"FIX_6181", [&] { return reader.FIX_6181(); }},
                                    {"FIX_6842", [&] { return reader.FIX_6842(); }},
                                    {"FIX_6369", [&] { return reader.FIX_6369(); }},
                                    {"FIX_ApBank", [&] { return reader.Fix_ApBank(); }},
                                    {"FIX_6363", [&] { return reader.FIX_6363(); }},
                                    {"FIX_6395", [&] { return reader.FIX_6395(); }},
                                    {"FIX_6465", [&] { return reader.FIX_6465(); }},
                                    {"FIX_NegRev", [&] { return reader.FIX_NegRev(); }},
                                    {"FIX_6510", [&] { return reader.FIX_6510(); }},
                                    {"FIX_07_UpdDateTo_08", [&] { return reader.FIX_07_UpdDateTo_08(); }},
                                    {"FIX_LeftOutRevenue", [&] { return reader.FIX_LeftOutRevenue(); }},
                                    {"FIX_6510b", [&] { return reader.FIX_6510b(); }},
                                    {"FIX_6242", [&] { return reader.FIX_6242(QDate(2021, 3, 31), "B"); }},
                                };
                                // The faults are gathered as text and handed back, since this part
                                // runs as another user; an empty text means that every helper was
                                // refused properly.
                                std::string faults;
                                for (const auto& [name, helper] : each) {
                                    QStringList told;
                                    bool done = false;
                                    try {
                                        done = helper();
                                    } catch (const Error& error) {
                                        told << error.message();
                                    }
                                    told << desk.dialogs.takeShown();
                                    // A proper refusal is a false result and exactly one message,
                                    // thrown or shown, that begins with the read-only words. The
                                    // count is tested before the first message is read, as there
                                    // may be none.
                                    if (done || told.size() != 1 || !told[0].startsWith(readOnlyBooks))
                                        faults += std::string(name) + ": " + told.join(" / ").toStdString() + "\n";
                                }
                                return faults;
                            }),
              "");
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
}

}  // namespace
}  // namespace talvo
