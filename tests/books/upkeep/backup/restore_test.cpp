/*
 * Tries restores of the books from a backup folder and of a payroll update from its `.PAC` copies,
 * and checks what each leaves behind when it succeeds, is refused or is cut short. The refusals
 * are tested by changing the books after the backup, so that a restore that went through would
 * show in the row counts. Answers to dialogs are queued before the call that asks, and shown
 * messages are taken off before the next step, so the order of those calls matters. The kill test
 * cuts the payroll restore off at each change and lets a second workstation finish it. The last
 * test only formats times.
 */
#include "base/paths.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "books/upkeep/data_check.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytran.h"
#include "catalogue/vendor.h"
#include "support/killed_runs.h"
#include "support/paid_week.h"
#include "support/test_books.h"
#include "xbase/files/file.h"

#include <QCryptographicHash>
#include <QDir>

#include <unistd.h>

namespace talvo {
namespace {

// Fails like a disk that runs full partway through. The object is the disk in use for as long as
// it lives, so its scope bounds the fault.
class FillingDisk : public Disk {
public:
    explicit FillingDisk(int writes) : writesLeft_(writes) { Disk::use(this); }
    ~FillingDisk() override { Disk::use(nullptr); }

    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        // The count is compared before it is lowered: with 2, the first two writes see 2 and 1 and
        // pass, the third sees 0 and fails. It then goes on below zero, so later writes fail too.
        if (writesLeft_-- > 0) return Disk::write(path, descriptor, offset, bytes);
        errno = ENOSPC;
        return -1;
    }

private:
    int writesLeft_;
};

using Restores = BooksTest;
using testing::HasSubstr;

TEST_F(Restores, ATableInUseAFullDiskOrATruncatedBackupLeavesTheBooksAsTheyWere)
{
    const QTemporaryDir folder;
    CompleteBackup backup(session);
    // OLD is in the backup; NEW, the vendor and the owner alike, is only in the books. A restore
    // that took effect would lose both of the later rows.
    addVendor("OLD");
    ASSERT_TRUE(backup.backUpTo(folder.path()));
    addVendor("NEW");
    addOwner("NEW");

    // The other workstation holds the vendor table open during the first attempt only; it has to
    // be gone before the next one, or that would be refused for the same reason.
    auto colleague = otherWorkstation();
    colleague->session.table(vendor::table);
    dialogs.willAnswer({Answer::No});
    EXPECT_FALSE(backup.restoreFrom(folder.path()));
    colleague.reset();
    {
        // Thirty writes pass, so the restore fails after it has begun to write, not at its first
        // write.
        const FillingDisk disk(30);
        EXPECT_THROW(backup.restoreFrom(folder.path()), Error);
    }
    QFile vendors(folder.filePath("VENDOR.DBF"));
    // This damages the backup itself, so it has to come after the attempts that need a whole one.
    vendors.resize(vendors.size() - 100);
    EXPECT_FALSE(backup.restoreFrom(folder.path()));

    // Checked once after all three attempts: a change by any of them would show here.
    EXPECT_EQ(rows(vendor::table).size(), 2);
    EXPECT_EQ(session.table("CUST").count(), 1);
}

/// Each file of the folder with a digest of its bytes.
std::map<QString, QString> filesIn(const QString& folder)
{
    std::map<QString, QString> files;
    // `QDir::System` is needed for links whose target does not exist, such as LINKED.DBF below;
    // without it they would be left out of the list.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        QFile file(entry.filePath());
        // What cannot be opened, such as a folder or a dangling link, still gets an entry, so that
        // its removal shows when two maps are compared.
        files[entry.fileName()] =
            file.open(QIODevice::ReadOnly)
                ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex())
                : QString("unreadable");
    }
    return files;
}

TEST_F(Restores, AFolderWhoseTablesAreTheBooksOwnOrTwiceNamedIsRefusedByNameAndLeftAsItWas)
{
    addVendor("OLD");
    // Puts a symbolic link to the books' own file in place of the backup's copy. The copy goes
    // first because `QFile::link` does not overwrite.
    const auto linkTo = [this](const QString& folder, const QString& file) {
        QFile::remove(pathIn(folder, file));
        ASSERT_TRUE(QFile::link(pathIn(dataPath(), file), pathIn(folder, file)));
    };
    // A hard link has no target to read: both names are the same file, which can be told only by
    // comparing the files' identity.
    const auto hardLinkTo = [this](const QString& folder, const QString& file) {
        QFile::remove(pathIn(folder, file));
        ASSERT_EQ(::link(QFile::encodeName(pathIn(dataPath(), file)).constData(),
                         QFile::encodeName(pathIn(folder, file)).constData()),
                  0);
    };
    // Each case spoils a fresh backup in one way and gives the words that the refusal must
    // contain.
    const struct {
        std::function<void(const QString& folder)> lay;
        QString says;
    } cases[] = {
        {[&](const QString& folder) { linkTo(folder, "TRAN.DBF"); }, "TRAN.DBF is a link to "},
        {[&](const QString& folder) { linkTo(folder, "LDESC.FPT"); }, "LDESC.FPT is a link to "},
        // A relative link is told as it reads from the folder that the user gave, wherever the program holds it.
        {[](const QString& folder) { ASSERT_TRUE(QFile::link("../elsewhere/SECRET.DBF", folder + "/LINKED.DBF")); },
         "LINKED.DBF is a link to " + QDir::cleanPath(QDir::tempPath()) + "/elsewhere/SECRET.DBF, and"},
        {[this](const QString& folder) {
             // The link is relative but leads to the books' own table, and the message must give
             // the full path.
             QFile::remove(folder + "/TRAN.DBF");
             ASSERT_TRUE(QFile::link(QDir(folder).relativeFilePath(dataPath() + "/TRAN.DBF"), folder + "/TRAN.DBF"));
         },
         "TRAN.DBF is a link to " + dataPath() + "/TRAN.DBF, and"},
        {[&](const QString& folder) { hardLinkTo(folder, "TRAN.DBF"); }, "TRAN.DBF is another name of "},
        {[&](const QString& folder) { hardLinkTo(folder, "VENDOR.DBF"); }, "VENDOR.DBF is another name of "},
        {[](const QString& folder) { ASSERT_TRUE(QFile::copy(folder + "/VENDOR.DBF", folder + "/vendor.dbf")); },
         "VENDOR.DBF and vendor.dbf, which differ in letter case only"},
    };
    // Each case adds an owner with a number of its own, 10001, 10002 and so on, after the backup
    // is made. The books then hold one owner more than the backup, and a restore would show in the
    // count.
    int owner = 10001;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        const QTemporaryDir folder;
        CompleteBackup backup(session);
        ASSERT_TRUE(backup.backUpTo(folder.path()));
        // Drops what the backup showed, so that the single message counted below is the restore's.
        dialogs.takeShown();
        QFile::remove(pathIn(folder.path(), "TALVO.LCK"));  // as in a backup copied by hand
        c.lay(folder.path());
        addOwner(QString::number(owner++));
        const size_t owners = rows(cust::table).size();
        // Taken without the lock file, so the comparison below also fails if the refused restore
        // leaves one in the folder.
        const auto before = filesIn(folder.path());
        EXPECT_FALSE(backup.restoreFrom(folder.path()));
        const QStringList shown = dialogs.takeShown();
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_THAT(shown[0].toStdString(), HasSubstr(c.says.toStdString()));
        EXPECT_THAT(shown[0].toStdString(), HasSubstr("No files have been restored"));
        EXPECT_EQ(filesIn(folder.path()), before);
        EXPECT_EQ(rows(cust::table).size(), owners);
    }
}

// The update to withdraw is known by its stamp: the PAYTRAN copy carries LAST, and of the two
// payroll transactions only the second has that stamp.
TEST_F(Restores, ThePayrollRestoreWithdrawsItsOwnUpdateOnlyAndWorksOnce)
{
    addRow(paytran::table, {{paytran::ttrandt, today}, {paytran::upd_stamp, "LAST"}});
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00001"}, {emp::evacbal, 40}});
    const Directory& books = session.dataDirectory();
    // The copies hold the state before the update, with a balance of 40. Emptying PAYTRAN and
    // lowering the balance to 32 afterwards stands for the update itself.
    for (const QString name : {"PAYTRAN", "PAQTRYTD", "PAYHRS", "EMP"}) books.copy({{books.open(name), name + ".PAC"}});
    table(paytran::table).zap();
    change(emp::table, {{emp::evacbal, 32}});
    for (const int key : {1, 2}) {
        Record pay = table(tran::table).blank();
        pay.set(tran::tran_id, key).set(tran::inv_id, key).set(tran::tran_code, TranCode::Payroll);
        pay.set(tran::glnum, "10100").set(tran::trandt, today).set(tran::gltranamt, 500).set(tran::typ, "E");
        table(tran::table).append(pay.set(tran::upd_stamp, key == 1 ? "EARLIER" : "LAST"));
        addRow(bank::table, {{bank::b_id, key},
                             {bank::b_fk_tran, key},
                             {bank::glnum, "10100"},
                             {bank::typ, "E"},
                             {bank::trandt, today},
                             {bank::gltranamt, 500}});
    }

    dialogs.willAnswer({Answer::Yes});
    ASSERT_TRUE(payRest(session));
    EXPECT_EQ(rows(tran::table)[0][tran::tran_id], 1);
    // A withdrawn transaction keeps its row with its key negated, 2 becoming -2, and the bank
    // row's reference to it follows.
    EXPECT_EQ(rows(tran::table)[1][tran::tran_id], -2);
    EXPECT_EQ(rows(bank::table)[0][bank::b_id], 1);
    EXPECT_EQ(rows(bank::table)[1][bank::b_fk_tran], -2);
    EXPECT_EQ(rows(emp::table)[0][emp::evacbal], 40);
    EXPECT_EQ(rows(paytran::table).size(), 1);
    // The copies are used up by the restore; the second call finds none and returns false.
    EXPECT_TRUE(QDir(dataPath()).entryList({"*.PA?"}).isEmpty());
    EXPECT_FALSE(payRest(session));
}

TEST_F(Restores, APayrollRestoreKilledAtAnyMomentIsFinishedAtTheNextStartAndTheRunThenPostsOnce)
{
    PaidWeeks weeks(*this);
    weeks.enter("00001");
    weeks.enter("00002");
    weeks.printAndUpdate(true);
    // Withdrawn rows stay in the tables with negative keys, so only positive keys are counted as
    // posted.
    const auto stateOf = [](DataSession& books) {
        return std::array{books.count(tran::table, tran::tran_id > 0), books.count(bank::table, bank::b_id > 0),
                          books.table(payhrs::table).count(), books.table(paytran::table).count(),
                          books.table(paqtrytd::table).count()};
    };
    const auto posted = stateOf(session);
    // The PAYTRAN count is read from its copy now, because a finished restore removes the copies.
    const std::array restored{0, 0, 0, session.dataDirectory().open("PAYTRAN.PAC").count(), 2};
    session.closeTables();

    // Where the kill fell: before the restore's mark was laid, while the mark stood, or after the
    // work was complete.
    enum class Cut { WhileMarking, Unfinished, AtItsEnd };
    std::set<Cut> outcomes;
    const auto restore = [](Workstation& doomed) {
        doomed.dialogs.willAnswer({Answer::Yes});
        return payRest(doomed.session);
    };
    ASSERT_NO_FATAL_FAILURE(
        killAtEachChange(dataPath(), programPath(), restore, [&](Workstation& next, const QString& books) {
            // Has to be read before `checkOnStartUp`, which finishes the restore and so clears
            // this state.
            const bool begun = isPayrollRestoreUnfinished(next.session);
            next.session.table(tran::table).count();  // The first use takes the way back of a removal cut off.
            const QStringList copies = QDir(books).entryList({"*.PA?"});
            if (begun) {
                // Until the restore is finished no run is posted, and the copies it is finished from stay.
                Invoice posting(next.session);
                EXPECT_FALSE(payupd(posting, {.comp = "01", .trandate = paidWeekDay}));
                EXPECT_EQ(QDir(books).entryList({"*.PA?"}), copies);
                next.dialogs.takeShown();
            }
            checkOnStartUp(next.session);
            const QString shown = next.dialogs.takeShown().join('\n');
            // One of the two messages must appear if a restore was begun, and neither may appear
            // if none was.
            EXPECT_EQ(shown.contains("It has now been finished") || shown.contains("nothing left to do"), begun)
                << shown.toStdString();
            EXPECT_FALSE(shown.contains("set aside")) << shown.toStdString();
            EXPECT_FALSE(isPayrollRestoreUnfinished(next.session));
            // Without a mark, the PAYTRAN copy tells the two ends apart: still there, nothing was
            // done; gone, the restore was complete.
            const bool untouched = !begun && copies.contains("PAYTRAN.PAC");
            outcomes.insert(begun ? Cut::Unfinished : untouched ? Cut::WhileMarking : Cut::AtItsEnd);
            if (untouched) {
                // Cut off before its mark was laid: nothing has changed, and it can be begun again.
                ASSERT_EQ(stateOf(next.session), posted);
                // Brings this case to the restored state too, so that the checks below hold for
                // every cut.
                ASSERT_TRUE(restore(next));
            }
            ASSERT_EQ(stateOf(next.session), restored);
            EXPECT_TRUE(QDir(books).entryList({"*.PA?"}).isEmpty());

            next.clock.advance(60);
            Invoice posting(next.session);
            // Posting the same week again must give the counts of the first posting; a row that
            // the restore left behind would make them higher.
            ASSERT_TRUE(payupd(posting, {.comp = "01", .trandate = paidWeekDay}));
            ASSERT_EQ(stateOf(next.session), posted);
        }));
    // Fails if the kills missed one of the three phases, since its checks would then never have
    // run.
    EXPECT_EQ(outcomes.size(), 3);
}

TEST(BackupTime, MorningHoursKeepTheirZero)
{
    // Midnight stays 00 and is not turned into 12, noon stays 12, and 13:05 becomes 1:05pm without
    // a leading zero.
    const QDate day(2021, 3, 5);
    EXPECT_EQ(backupTimeText({day, {0, 15}}), "03/05/2021 at 00:15am");
    EXPECT_EQ(backupTimeText({day, {12, 5}}), "03/05/2021 at 12:05pm");
    EXPECT_EQ(backupTimeText({day, {13, 5}}), "03/05/2021 at 1:05pm");
}

}  // namespace
}  // namespace talvo
