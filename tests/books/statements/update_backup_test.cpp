/*
 * Posts runs of statements with the update and takes them back with its restore, checking after
 * each step what stands in the ledger, the bank register, the owner history and the files beside
 * them. The counts expected come from the March run: twelve postings, three checks and three
 * history rows. Two tests repeat the update on fresh copies of the books in a child process that
 * is killed one change later each time, then open the copy from another workstation to see what
 * was left. Others make a write fail for want of space, which has to leave either nothing posted
 * or an update that the next call finishes.
 */
#include "update_test.h"

#include "books/ledger/op_stamp.h"
#include "books/mods/m_afe.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_invoice_ar.h"
#include "books/statements/statement_files.h"
#include "catalogue/afe.h"
#include "catalogue/bank.h"
#include "catalogue/doi.h"
#include "catalogue/gl.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "support/child_checks.h"
#include "support/fatal_disk.h"
#include "support/full_disk.h"

#include <QDir>

#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

using namespace revtotal;

class RestoreTest : public UpdateTest {
public:
    // Adds a ledger entry and a bank row that points to it, both under `key`, and answers the
    // ledger row so that a test can also append it to jibrec. The key has to be positive, as
    // liveBankRows() counts only such rows.
    Record addEntry(int key)
    {
        addRow(bank::table, {{bank::b_id, key}, {bank::b_fk_tran, key}});
        return addRow(
            tran::table,
            {{tran::tran_id, key}, {tran::inv_id, key}, {tran::tran_code, TranCode::GL}, {tran::glnum, "76110"}});
    }
    int liveBankRows() { return session.count(bank::table, bank::b_id > 0); }
};

TEST_F(RestoreTest, WithdrawsTheUpdateAndThePaymentsOnItOnceAndKeepsOtherEntries)
{
    // An entry listed in jibrec belongs to the run: the update marks it in opupd and the restore
    // takes the mark away, but the entry itself is no posting of the update and stays live.
    table(jibrec::table).append(addEntry(9000));
    storeMarchRun();
    ASSERT_TRUE(update());
    EXPECT_EQ(rows(tran::table)[0][tran::opupd], 1);

    InvoiceAR invoices(session);
    const int invoice = (*session.locate(tran::table, tran::docnum == "JIB103102"))[tran::inv_id];
    Record payment = invoices.newInvoiceJE(invoice, DocType::Payment);
    // The stamp ties the payment to the update just posted. The entry 9001 below is given none and
    // has to survive the restore.
    payment.set(tran::glnum, "10100").set(tran::gltranamt, 50).set(tran::upd_stamp, getCurrentOpStamp(session));
    invoices.addInvoicePay({payment});
    addEntry(9001);
    // One row each for the entries 9000 and 9001, three checks of the run and one for the payment.
    ASSERT_EQ(liveBankRows(), 6);

    // The predicate answers no for the March run, so nothing is restored, and the backup still
    // serves the call after it.
    EXPECT_FALSE(restoreUpdateBackup(session, [](const RunTrailer& run) { return run.endDate != "03/31/2021"; }));
    ASSERT_TRUE(restore()) << qPrintable(dialogs.takeShown().join('\n'));
    EXPECT_EQ(livePostings(), 2);
    EXPECT_EQ(liveBankRows(), 2);
    EXPECT_EQ(rows(tran::table)[0][tran::opupd], 0);
    EXPECT_EQ(static_cast<int>(rows(tran::table)[1][tran::tran_code]), -6006);
    EXPECT_TRUE(rows(jibhist::table).empty());
    EXPECT_FALSE(restore());

    // The restore has brought the run back, so it can be posted again: twelve postings and the two
    // entries make 14. JIB103102 is open in full because the payment of 50 went with the first
    // update.
    ASSERT_TRUE(update());
    EXPECT_EQ(livePostings(), 14);
    EXPECT_EQ(openAR(), (Balances{{"JIB103102", 150.01_d}}));
}

// Stamps compare without the blanks around them, as the owners' history's index has them: a payment on the update
// whose stamp another program wrote with a leading blank is withdrawn with it.
TEST_F(RestoreTest, APaymentOnTheUpdateWhoseStampHasALeadingBlankIsWithdrawnWithIt)
{
    storeMarchRun();
    ASSERT_TRUE(update());
    InvoiceAR invoices(session);
    const int invoice = (*session.locate(tran::table, tran::docnum == "JIB103102"))[tran::inv_id];
    Record payment = invoices.newInvoiceJE(invoice, DocType::Payment);
    payment.set(tran::glnum, "10100").set(tran::gltranamt, 50);
    invoices.addInvoicePay({payment});
    change(tran::table, {{tran::upd_stamp, " " + getCurrentOpStamp(session)}}, tran::gltranamt == 50);
    ASSERT_EQ(session.count(tran::table, tran::upd_stamp == " " + getCurrentOpStamp(session)), 2);
    ASSERT_EQ(livePostings(), 14);
    ASSERT_TRUE(restore()) << qPrintable(dialogs.takeShown().join('\n'));
    EXPECT_EQ(livePostings(), 0);
    EXPECT_EQ(openAR(), Balances{});
}

// The update stores in each posting of its run the unit's shares of it, which the balances then prefer to the unit's
// interests of the day. Its restore puts them back with the rest: after it, the G/L and the unit's chart count a
// posting as before the update, also once the unit's interests are corrected.
TEST_F(RestoreTest, PutsBackTheSharesThatTheUpdateStoredSoThatBalancesAreThoseOfBefore)
{
    addOwner("99999");
    // With the quarters of March's three partners this makes four working interests of 0.25, so
    // the whole 300.01 is shared out and wi_amt comes to 300.01.
    addInterest("99999", "A", ownerType::working, 0.25_d, 0.25_d);
    addRow(afe::table, {{afe::comp, "01"}, {afe::afenumber, "A"}, {afe::afenum, "74100"}});
    const Record cost = addRow(tran::table, {{tran::tran_id, 9000},
                                             {tran::inv_id, 9000},
                                             {tran::tran_code, TranCode::GL},
                                             {tran::comp, "01"},
                                             {tran::lease, "A"},
                                             {tran::status, 1},
                                             {tran::trandt, QDate(2021, 3, 15)},
                                             {tran::glnum, "74100"},
                                             {tran::cd, side::debit},
                                             {tran::gltranamt, 300.01_d}});
    table(jibrec::table).append(cost);
    storeMarchRun();
    // One text holds the account's figure in the chart and two figures of the unit, so a single
    // comparison covers both ways of counting. A missing row gives "none" instead of a null
    // pointer being read.
    const auto balances = [&] {
        const ParamObject march{
            .comp = "01", .begGL = "74100", .endGL = "74100", .begDate = {2021, 3, 1}, .endDate = monthEnd};
        const Cursor chart = GL(session).calcBalances(march).rows;
        const Cursor units = AFE(session).calcBalances(march).rows;
        const Record* account = chart.find(gl::comp == "01" && gl::glnum == "74100");
        const Record* unit = units.find(afe::afenumber == "A" && afe::afenum == "74100");
        if (!account || !unit) return QString("none");
        return QStringList{(*account)[gl::compmtd].toString(), (*unit)[afe::compmtd].toString(),
                           (*unit)[afe::workmtd].toString()}
            .join('|');
    };
    // The partner 10001's share of the unit's costs as it was, and as a correction makes it.
    const auto partnersCosts = [&](const Decimal& fraction) {
        change(doi::table, {{doi::exp[1], fraction}}, doi::owner == "10001" && doi::lnumber == "A");
    };
    const QString before = balances();
    partnersCosts(0.5_d);
    const QString corrected = balances();
    partnersCosts(0.25_d);
    // If both fractions gave the same balances, the comparisons at the end would hold even with
    // the stored shares left in place.
    ASSERT_NE(before, corrected);

    ASSERT_TRUE(update());
    EXPECT_EQ((*session.locate(tran::table, tran::tran_id == 9000))[tran::wi_amt], 300.01_d);
    ASSERT_TRUE(restore()) << qPrintable(dialogs.takeShown().join('\n'));
    const Record restored = *session.locate(tran::table, tran::tran_id == 9000);
    EXPECT_EQ(restored[tran::co_amt], cost[tran::co_amt]);
    EXPECT_EQ(restored[tran::wi_amt], cost[tran::wi_amt]);
    EXPECT_EQ(balances(), before);
    // Stored shares would not follow this change, so a match with the balances taken at 0.5 shows
    // that the posting is counted by the unit's interests again.
    partnersCosts(0.5_d);
    EXPECT_EQ(balances(), corrected);
}

TEST_F(RestoreTest, AfterAnUpdateWithoutPostingsItLeavesTheOneBeforeAlone)
{
    storeMarchRun();
    const StatementFiles files(dataPath());
    files.append(StatementFiles::pendingPages, {});
    ASSERT_TRUE(opupd(session, printers, {.trandate = monthEnd, .glcash = "10100", .storedName = "March"}));
    // This owner has revenue of 100 but no expenses and no check, which gives the second update
    // nothing to post to the ledger or the bank.
    addPartner("99990", "C");
    unitRow("99990", "A", "C", {{rostotrev, 100}});
    ownerRow("99990", "C", {});
    endRun();
    ASSERT_TRUE(update());
    addEntry(9001);

    ASSERT_TRUE(restore());
    EXPECT_EQ(livePostings(), 13);
    EXPECT_EQ(liveBankRows(), 4);
    EXPECT_TRUE(files.exists("March.OPS"));
    EXPECT_EQ(rows(jibhist::table).size(), 3);
}

/// March's run posted, then a second run that `storeRun` stores: an update that fills a register with no row only
/// clears it, so the one of the update before stays, with the current operation stamp, and so does the copy that it
/// retired. A restore then withdraws the second update alone, and moves the e-mail lists back.
void expectEmptyRegistersCleared(RestoreTest& test, const std::function<void()>& storeRun, const QStringList& changed,
                                 int postings)
{
    const QStringList files{"_JIBTRAN.DBF", "_JIBBANK.DBF", "TRAN1.BAC", "BANK1.BAC"};
    // A file that is not there reads as "(none)", so its appearing or vanishing shows as a change
    // too.
    const auto contents = [&](const QString& name) {
        QFile file(test.dataPath() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    test.storeMarchRun();
    ASSERT_TRUE(test.update());
    DataSession& session = test.session;
    const QString stamp = getCurrentOpStamp(session);
    const int march = test.livePostings();
    ASSERT_EQ(test.liveBankRows(), 3);
    std::map<QString, QByteArray> before;
    for (const QString& name : files) before[name] = contents(name);
    const StatementFiles mail(test.dataPath());
    mail.writeLines(StatementFiles::pendingEmail, {"April's e-mail"});

    storeRun();
    test.endRun();
    ASSERT_TRUE(test.update());
    EXPECT_EQ(test.livePostings(), march + postings);
    // Checked in both directions: a file named in `changed` has to differ from its state after
    // March, and the others have to be the same to the byte.
    for (const QString& name : files)
        EXPECT_EQ(contents(name) == before[name], !changed.contains(name)) << name.toStdString();
    // An update with postings retires the ledger's copy from TRAN.BAC to TRAN1.BAC; without any,
    // the copy stays at its first name and TRAN1.BAC remains March's. Neither caller's run writes
    // a check, so BANK.BAC is there in both cases.
    EXPECT_EQ(session.dataDirectory().exists("TRAN.BAC"), postings == 0);
    EXPECT_TRUE(session.dataDirectory().exists("BANK.BAC"));
    if (postings == 0) EXPECT_EQ(getCurrentOpStamp(session), stamp);

    ASSERT_TRUE(test.restore()) << qPrintable(test.dialogs.takeShown().join('\n'));
    EXPECT_EQ(test.livePostings(), march);
    EXPECT_EQ(test.liveBankRows(), 3);
    EXPECT_EQ(mail.readLines(StatementFiles::pendingEmail), QStringList{"April's e-mail"});
}

TEST_F(RestoreTest, AnUpdateWithoutPostingsLeavesBothRegistersOfTheOneBefore)
{
    expectEmptyRegistersCleared(
        *this,
        [this] {
            addPartner("99990", "C");
            unitRow("99990", "A", "C", {{rostotrev, 100}});
            ownerRow("99990", "C", {});
        },
        {}, 0);
}

TEST_F(RestoreTest, AnUpdateWithoutChecksLeavesTheBankRegisterOfTheOneBefore)
{
    expectEmptyRegistersCleared(
        *this,
        [this] {
            // An expense of 20 without revenue gives an invoice of two legs and no check, so the
            // ledger's files change and the bank's do not.
            addPartner("10004", "N");
            unitRow("10004", "A", "N", {{rostot[74], -20}, {rostotexp, -20}, {rinvnum, "JIB103104"}});
            ownerRow("10004", "N", {});
        },
        {"_JIBTRAN.DBF", "TRAN1.BAC"}, 2);
}

TEST_F(RestoreTest, IsRefusedAfterALaterUpdateWithoutABackup)
{
    storeMarchRun();
    ASSERT_TRUE(update());
    // The first pass has no backup, and the restore must not fall back on March's. The second has
    // its own. Each check of 10 adds two postings: 12 + 2 = 14 stay after the first pass, and 14 +
    // 2 go back to 14 in the second.
    for (const bool backup : {false, true}) {
        unitRow("10001", "A", "N", {{rostotrev, 10}, {rcheckamt, 10}});
        ownerRow("10001", "N", {{rcheckamt, 10}});
        endRun();
        ASSERT_TRUE(update(backup));
        EXPECT_EQ(restore(), backup);
        EXPECT_EQ(livePostings(), 14);
        EXPECT_EQ(rows(jibhist::table).size(), 4);
    }
}

TEST_F(RestoreTest, AnUpdateThatFailsPostsNothingAndLeavesNoBackupToLoseEntriesBy)
{
    storeMarchRun();
    // The owner history cannot be written: the posting fails half way.
    {
        // The disk is full only inside this block, so the checks after it work on books that can
        // be written again.
        const FullDisk full("JIBHIST.DBF");
        EXPECT_THROW(update(), Error);
    }
    EXPECT_EQ(livePostings(), 0);
    EXPECT_EQ(session.count(revtotal::table, hasupdated == "Y"), 0);
    EXPECT_FALSE(restore());
}

/// Updates a copy of the books `from` in `folder`, in a process that is killed at the change `moment`. Answers its
/// status.
int updateKilledAt(int moment, const BooksTest& from, const QString& folder, const UpdateRequest& request,
                   Printers& printers)
{
    const QString programPath = from.programPath();
    for (const QFileInfo& file : QDir(from.dataPath()).entryInfoList(QDir::Files))
        QFile::copy(file.filePath(), folder + '/' + file.fileName());
    const pid_t child = forkChecked();
    if (child == 0) {
        Workstation doomed(folder, programPath, 2);
        // Replaced only once the workstation is open, so that `moment` counts the changes of the
        // update alone.
        const FatalDisk disk(moment);
        // _exit leaves out the destructors and the test framework's own ending, which are the
        // parent's business. Success becomes 0, so a status of 0 means that the update ended
        // before its fatal change was reached.
        _exit(!opupd(doomed.session, printers, request));
    }
    int status = -1;
    waitChecked(child, &status);
    return status;
}

TEST_F(RestoreTest, KilledAtAnyMomentTheUpdateIsWholeOrAbsentAndIsNeverPostedTwice)
{
    storeMarchRun();
    const UpdateRequest request{.trandate = monthEnd, .glcash = "10100"};
    std::set<int> outcomes;
    for (int moment = 0;; ++moment) {
        SCOPED_TRACE(moment);
        const QTemporaryDir books;
        const int status = updateKilledAt(moment, *this, books.path(), request, printers);

        Workstation next(books.path(), programPath(), 3);
        const auto state = [&next] {
            return std::array{next.session.count(tran::table, isLive()),
                              next.session.count(bank::table, bank::b_id > 0),
                              next.session.table(jibhist::table).count()};
        };
        // Live postings, live bank rows and history rows. Any mixture of the two sets would be a
        // half-posted update.
        constexpr std::array absent{0, 0, 0}, whole{12, 3, 3};
        const bool wasPosted = state() == whole;
        ASSERT_TRUE(wasPosted || state() == absent);
        outcomes.insert(wasPosted);

        // A minute later the update gets another stamp, so it is not the stamp alone that stops a
        // second posting. It has to be refused if the killed one was posted and has to post if
        // not.
        next.clock.advance(60);
        ASSERT_EQ(opupd(next.session, printers, request), !wasPosted);
        ASSERT_EQ(state(), whole);
        if (wasPosted) {
            // An entry made after the update outlives its restore, whether the update came to its end or not.
            Table ledger = next.session.table(tran::table);
            Record later = ledger.blank().set(tran::tran_id, 900'000).set(tran::inv_id, 900'000);
            ledger.append(later.set(tran::tran_code, TranCode::GL).set(tran::glnum, "76110"));
            ASSERT_TRUE(restoreUpdateBackup(next.session, [](const RunTrailer&) { return true; }));
            ASSERT_EQ(state(), (std::array{1, 0, 0}));
        }
        if (status == 0) break;
        ASSERT_EQ(WEXITSTATUS(status), FatalDisk::killed);
    }
    // Both endings must have been seen, or the kills all fell on one side of the posting.
    EXPECT_EQ(outcomes.size(), 2);
}

/// What an update with a backup leaves when it comes to its end: the registers of its twelve postings and three
/// checks, which its restore reads, and the copies of the ledger and the bank register retired.
void expectRegistersKept(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    for (const QString& name : {"TRAN.BAC", "BANK.BAC"}) EXPECT_FALSE(books.exists(name)) << name.toStdString();
    for (const QString& name : {"TRAN1.BAC", "BANK1.BAC"}) EXPECT_TRUE(books.exists(name)) << name.toStdString();
    const Cursor postings = session.select(tran::table, isLive());
    // Guards postings[0] below. A failed assertion ends only this helper, and the test that called
    // it goes on.
    ASSERT_FALSE(postings.empty());
    std::set<int> keys;
    for (const Record& posting : postings) keys.insert(posting[tran::tran_id]);
    std::set<int> registered;
    books.open("_JIBTRAN").scan([&](const Record& row) {
        EXPECT_EQ(row[tran::upd_stamp], postings[0][tran::upd_stamp]);
        registered.insert(row[tran::tran_id]);
    });
    EXPECT_EQ(registered, keys);
    EXPECT_EQ(books.open("_JIBBANK").count(), 3);
}

TEST_F(RestoreTest, KilledAfterItsPostingTheUpdateIsFinishedAndKeepsTheStoredStatementWhole)
{
    storeMarchRun();
    const QString pages = "<html>March's statements</html>\n";
    {
        QFile pending(dataPath() + "/" + StatementFiles::pendingPages);
        ASSERT_TRUE(pending.open(QIODevice::WriteOnly));
        pending.write(pages.toUtf8());
    }
    const UpdateRequest request{.trandate = monthEnd, .glcash = "10100", .storedName = "March"};
    int afterPosting = 0;
    for (int moment = 0;; ++moment) {
        SCOPED_TRACE(moment);
        const QTemporaryDir books;
        const int status = updateKilledAt(moment, *this, books.path(), request, printers);

        Workstation next(books.path(), programPath(), 3);
        const bool wasPosted = next.session.count(tran::table, isLive()) > 0;
        if (wasPosted && status != 0) {
            ++afterPosting;
            // After the posting the run is either still stored and marked as posted, or already
            // cleared. This is looked at first, because the next call clears it.
            ASSERT_TRUE(isPostedRun(next.session) || !next.session.table(revtotal::table).count());
            // False, as nothing new is posted, yet the call finishes what the killed update left:
            // the registers, the stored statement and the clearing of the run.
            EXPECT_FALSE(opupd(next.session, printers, request));
        }
        if (wasPosted) expectRegistersKept(next.session);
        const StatementFiles files(books.path());
        if (wasPosted) {
            ASSERT_TRUE(files.exists("March.OPS"));
            QFile stored(files.path("March.OPS"));
            stored.open(QIODevice::ReadOnly);
            ASSERT_EQ(QString::fromUtf8(stored.readAll()), pages);
            ASSERT_EQ(next.session.table(revtotal::table).count(), 0);
        }
        if (status == 0) break;
        ASSERT_EQ(WEXITSTATUS(status), FatalDisk::killed);
    }
    EXPECT_GT(afterPosting, 5);
}

TEST_F(RestoreTest, AFullDiskAfterThePostingLeavesAnUpdateThatIsFinishedWithItsRegisters)
{
    storeMarchRun();
    // Each register is written under a name of its own before it takes its place; the run's totals are kept last.
    for (const char* file : {"_JIBBANK.DBF.talvo-new", "_JIBTRAN.DBF.talvo-new", "DUWARN.DBF.talvo-new"}) {
        SCOPED_TRACE(file);
        {
            const FullDisk disk(file);
            // Whether the update throws or answers is left open; the message shown to the user is
            // what counts.
            try {
                update();
            } catch (const Error&) {
            }
        }
        EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                    testing::HasSubstr("The update has been posted, but could not be finished."));
        ASSERT_EQ(livePostings(), 12);
        EXPECT_FALSE(update());
        expectRegistersKept(session);

        // The restore stores the run again, so the next pass can post it without another
        // storeMarchRun().
        ASSERT_TRUE(restore());
        EXPECT_EQ(livePostings(), 0);
        EXPECT_EQ(liveBankRows(), 0);
        dialogs.takeShown();
    }
}

}  // namespace
}  // namespace talvo
