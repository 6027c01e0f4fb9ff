// The mark of a payroll restore, met at the next start beside a posted run: finished only when nobody holds it and it
// names the backup that lies there; otherwise the postings stay as they are.
#include "books/upkeep/backup/payroll_restore.h"
#include "books/upkeep/data_check.h"
#include "catalogue/bank.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytran.h"
#include "support/desks.h"
#include "support/paid_week.h"
#include "support/test_books.h"

#include <QDir>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

enum class Planted { Touched, Stamped, OtherStamp, TableBytes };

struct MarkCase {
    const char* name;
    Planted mark;
    bool backupsLeft;                   ///< False when a whole restore has used the backup up.
    std::optional<Answer> answer = {};  ///< To the one question asked, when one is.
    bool restored = false;
    const char* words = "";
};

/// Books with a posted pay run and its backups beside them.
class PostedRun : public BooksTest {
protected:
    PostedRun()
    {
        week_.enter("00001");
        week_.enter("00002");
        week_.printAndUpdate(true);
        posted_ = state();
        restored_ = {0, 0, 0, session.dataDirectory().open("PAYTRAN.PAC").count()};
        stamp_ = session.dataDirectory().open("PAYTRAN.PAC").first().value()[paytran::upd_stamp].trimmed();
    }

    /// The run's postings, bank rows and history, and the printed run waiting to be updated.
    std::array<int, 4> state()
    {
        return {session.count(tran::table, tran::tran_id > 0), session.count(bank::table, bank::b_id > 0),
                session.table(payhrs::table).count(), session.table(paytran::table).count()};
    }

    void plant(Planted kind)
    {
        QFile mark(QDir(dataPath()).filePath(payrollRestoreMark));
        switch (kind) {
        case Planted::Touched: ASSERT_TRUE(mark.open(QIODevice::WriteOnly)); break;
        case Planted::Stamped: RestoreMark::place(dataPath(), {.stamp = stamp_, .workstation = "DESK5"}); break;
        case Planted::OtherStamp:
            RestoreMark::place(dataPath(), {.stamp = "2459400-100", .workstation = "DESK5"});
            break;
        case Planted::TableBytes: ASSERT_TRUE(QFile::copy(QDir(dataPath()).filePath("PAYTRAN.DBF"), mark.fileName()));
        }
    }

    PaidWeeks week_{*this};
    std::array<int, 4> posted_{};
    std::array<int, 4> restored_{};
    QString stamp_;
};

class RestoreMarks : public PostedRun, public testing::WithParamInterface<MarkCase> {};

TEST_P(RestoreMarks, AreFinishedOnlyWhenTheyNameTheBackupBesideThem)
{
    const MarkCase& c = GetParam();
    if (!c.backupsLeft) {
        dialogs.willAnswer({Answer::Yes});
        ASSERT_TRUE(payRest(session));
        dialogs.takeShown();
    }
    const auto before = state();
    ASSERT_EQ(before, c.backupsLeft ? posted_ : restored_);
    plant(c.mark);
    if (c.answer) dialogs.willAnswer({*c.answer});

    session.closeTables();
    checkOnStartUp(session);
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr(c.words));
    EXPECT_FALSE(isPayrollRestoreUnfinished(session));
    EXPECT_EQ(state(), c.restored ? restored_ : before);
    const bool setAside = !c.restored && !(c.mark == Planted::Stamped && !c.backupsLeft);
    EXPECT_EQ(QFile::exists(QDir(dataPath()).filePath(setAsideRestoreMark)), setAside);
    if (setAside) EXPECT_THAT(shown.toStdString(), testing::HasSubstr("No payroll posting has been changed"));

    // The backup that was left alone can still be restored, once; and the run that is back is posted once.
    if (state() == posted_) {
        dialogs.willAnswer({Answer::Yes});
        ASSERT_TRUE(payRest(session));
    }
    ASSERT_EQ(state(), restored_);
    clock.advance(60);
    Invoice posting(session);
    ASSERT_TRUE(payupd(posting, {.comp = "01", .trandate = paidWeekDay}));
    EXPECT_EQ(state(), posted_);
}

INSTANTIATE_TEST_SUITE_P(
    BesideAPostedRun, RestoreMarks,
    testing::Values(
        MarkCase{"CutShort", Planted::Stamped, true, {}, true, "It has now been finished from the backup."},
        MarkCase{"TouchedDeclined", Planted::Touched, true, Answer::No, false, "has not been restored"},
        MarkCase{"TouchedAccepted", Planted::Touched, true, Answer::Yes, true, "finished from the backup"},
        MarkCase{"OfAnotherBackup", Planted::OtherStamp, true, {}, false, "does not belong to the payroll backup"},
        MarkCase{"WrittenByAnExport", Planted::TableBytes, true, {}, false, "There was nothing to finish."},
        MarkCase{"TouchedWithNoBackupLeft", Planted::Touched, false, {}, false, "no payroll backup is left there"},
        MarkCase{"OfAnotherWithNoBackupLeft", Planted::OtherStamp, false, {}, false, "There was nothing to finish."},
        MarkCase{"CutShortAtItsVeryEnd", Planted::Stamped, false, {}, false, "There was nothing left to do."}),
    [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

// Whoever may write the books may lay a folder of his at the name that a mark is set aside as, and change what lies in
// it while it would be emptied by path, so that a link there leads the removal into the user's own folders: a folder
// there that holds anything is left whole, and the mark that belongs to no backup is removed instead.
TEST_F(RestoreMarks, AFolderOfAColleaguesAtTheSetAsideNameIsLeftWholeAndTheMarkGoes)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()));
    const QString older = QDir(dataPath()).filePath(setAsideRestoreMark);
    ASSERT_EQ(desks::asDesk(desks::deskA,
                            [&]() -> std::string {
                                if (::mkdir(QFile::encodeName(older).constData(), 0775) != 0 ||
                                    ::mkdir(QFile::encodeName(older + "/sub").constData(), 0775) != 0)
                                    return "no folder";
                                return desks::layFile(older + "/sub/his.txt", "his");
                            }),
              "");
    plant(Planted::OtherStamp);
    session.closeTables();
    checkOnStartUp(session);
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("No payroll posting has been changed, and the mark has been "
                                                        "removed: a folder that holds files lies at PAYREST.OLD"));
    EXPECT_TRUE(QFile::exists(older + "/sub/his.txt"));
    EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath(payrollRestoreMark)));
    EXPECT_FALSE(isPayrollRestoreUnfinished(session));
}

TEST_F(RestoreMarks, AMarkOfAnotherBackupIsSetAsideBeforeTheRestoreThatWasAskedFor)
{
    plant(Planted::OtherStamp);
    dialogs.willAnswer({Answer::Yes});
    ASSERT_TRUE(payRest(session));
    const QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_THAT(shown[0].toStdString(), testing::HasSubstr("does not belong to the payroll backup there"));
    EXPECT_THAT(shown[1].toStdString(), testing::HasSubstr("RESTORE this Backup made before Payroll Update?"));
    EXPECT_EQ(state(), restored_);
}

TEST_F(RestoreMarks, AMarkThatIsAFolderOrALinkIsSetAsideLikeAnyOtherAndThePayRunGoesOn)
{
    const QString mark = QDir(dataPath()).filePath(payrollRestoreMark);
    const QString elsewhere = QDir(programPath()).filePath("elsewhere.txt");
    QFile(elsewhere).open(QIODevice::WriteOnly);
    // Each takes the place of the one set aside before it, whatever either is.
    const std::vector<std::function<bool()>> plants{[&] { return QDir().mkpath(mark + "/inside"); },
                                                    [&] { return QFile(mark).open(QIODevice::WriteOnly); },
                                                    [&] { return QDir().mkdir(mark); },
                                                    [&] { return QFile::link(elsewhere, mark); },
                                                    [&] { return QFile::link(dataPath() + "/PAYTRAN.PAC", mark); },
                                                    [&] { return QFile::link(dataPath() + "/nowhere", mark); }};
    for (std::size_t i = 0; i < plants.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(plants[i]());
        session.closeTables();
        // An empty file, or a link to one, is a mark that says nothing of its backup, which is asked about.
        if (i == 1 || i == 3) dialogs.willAnswer({Answer::No});
        checkOnStartUp(session);
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), testing::Not(testing::HasSubstr("could not be finished")));
        // A link that leads nowhere marks nothing, and the next restore's mark takes its place.
        EXPECT_EQ(QFileInfo(mark).isSymLink(), i + 1 == plants.size()) << shown.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mark)) << shown.toStdString();
        EXPECT_EQ(state(), posted_);
        EXPECT_TRUE(mayRunPayroll(session)) << dialogs.takeShown().join('\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo::exists(dataPath() + "/PAYTRAN.PAC"));
}

// A colleague who may write the books lays a link at the mark's name to a file of the user's elsewhere, which he
// cannot read: it is no mark of the program's, read no more than a folder there, and set aside; the pay run goes on.
TEST_F(RestoreMarks, AColleaguesLinkOutOfTheBooksAtTheMarksNameIsSetAsideUnread)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()));
    const QString mine = desks::privateFolder(programPath() + "/mine", "mark.txt", "her own words");
    const QString mark = QDir(dataPath()).filePath(payrollRestoreMark);
    ASSERT_EQ(desks::linkAs(desks::deskB, mine + "/mark.txt", mark), "");
    session.closeTables();
    checkOnStartUp(session);
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(), testing::Not(testing::HasSubstr("could not be finished")));
    EXPECT_FALSE(QFileInfo::exists(mark) || QFileInfo(mark).isSymLink()) << shown.toStdString();
    EXPECT_EQ(state(), posted_);
    EXPECT_TRUE(mayRunPayroll(session)) << dialogs.takeShown().join('\n').toStdString();
    QFile kept(mine + "/mark.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "her own words");
}

TEST_F(PostedRun, AMarkIsNeverWrittenThroughALinkWhereItIsLaidFirst)
{
    const QString users = QDir(programPath()).filePath("users.txt");
    QFile file(users);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own");
    file.close();
    ASSERT_TRUE(QFile::link(users, QDir(dataPath()).filePath(newRestoreMark)));

    std::optional<RestoreMark> mark = RestoreMark::place(dataPath(), {.stamp = stamp_, .workstation = "DESK5"});
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->state(), RestoreMark::State::Held);
    EXPECT_FALSE(QFileInfo(QDir(dataPath()).filePath(payrollRestoreMark)).isSymLink());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the user's own");
}

/// With the mark writable, or one that the other workstation can only read.
class UnderWay : public PostedRun, public testing::WithParamInterface<bool> {};

/// Lets another workstation start while the restore is under way, as soon as the restore first says how it is doing.
class Interrupted : public SilentProgress {
public:
    std::function<void()> meanwhile;

    void say(const QString&, const QString&) override
    {
        if (meanwhile) std::exchange(meanwhile, {})();
    }
};

/// Makes the file one that can be opened only for reading: by its mode, and for the superuser, whom the mode does not
/// stop, by the file system's flag. False where neither holds.
bool canOnlyBeRead(const QString& path, bool readOnly)
{
    const QByteArray name = QFile::encodeName(path);
    ::chmod(name.constData(), readOnly ? 0444 : 0644);
    if (const int descriptor = ::open(name.constData(), O_RDONLY); descriptor >= 0) {
        int flags = 0;
        if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = readOnly ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
        }
        ::close(descriptor);
    }
    const int writable = ::open(name.constData(), O_RDWR);
    if (writable >= 0) ::close(writable);
    return (writable < 0) == readOnly;
}

TEST_P(UnderWay, ARestoreUnderWayIsNotRunByAnotherWorkstationThatStarts)
{
    const bool readOnly = GetParam();
    if (readOnly) {
        const QString probe = QDir(dataPath()).filePath("PROBE.TXT");
        QFile(probe).open(QIODevice::WriteOnly);
        const bool possible = canOnlyBeRead(probe, true);
        canOnlyBeRead(probe, false);
        QFile::remove(probe);
        if (!possible) GTEST_SKIP() << "no file here can be made one that can only be read";
    }
    Interrupted progress;
    Workplace restoring{dialogs, progress, clock, dataPath(), programPath(), today, "DESK7", 7};
    DataSession desk7(restoring);
    const auto colleague = otherWorkstation();
    const QString mark = QDir(dataPath()).filePath(payrollRestoreMark);
    // Whatever fails, the books are left as files that can be removed.
    const std::unique_ptr<const QString, void (*)(const QString*)> writableAgain(&mark, [](const QString* path) {
        if (QFileInfo::exists(*path)) canOnlyBeRead(*path, false);
    });
    progress.meanwhile = [&] {
        // A mark that the colleague can only read is held all the same.
        if (readOnly) ASSERT_TRUE(canOnlyBeRead(mark, true));
        checkOnStartUp(colleague->session);
        Invoice posting(colleague->session);
        EXPECT_FALSE(payupd(posting, {.comp = "01", .trandate = paidWeekDay}));
        const QString shown = colleague->dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), testing::HasSubstr("under way on the workstation DESK7"));
        EXPECT_TRUE(isPayrollRestoreUnfinished(colleague->session));
        EXPECT_EQ(colleague->session.count(tran::table, tran::tran_id > 0), posted_[0]);
        colleague->session.closeTables();
        if (readOnly) ASSERT_TRUE(canOnlyBeRead(mark, false));
    };

    session.closeTables();
    dialogs.willAnswer({Answer::Yes});
    ASSERT_TRUE(payRest(desk7));
    EXPECT_FALSE(progress.meanwhile);
    EXPECT_FALSE(isPayrollRestoreUnfinished(session));
    EXPECT_EQ(state(), restored_);
}

INSTANTIATE_TEST_SUITE_P(ByItsMark, UnderWay, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ReadOnly" : "Writable"; });

}  // namespace
}  // namespace talvo
