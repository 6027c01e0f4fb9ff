// What the program writes from a file of the books gives no one a right that the way to that file did not give him:
// her own link to a table in a folder of hers that no one else may pass, a table of another group, a table that its
// access list keeps from the group, the payroll tables kept from the rest of the office. Her colleague, another user
// of the books' group, reads none of her rows in what Pack, the index, the backups and the copies make of them.
#include "books/mods/m_index_pack.h"
#include "books/statements/update_backup.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/new_directory.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "outside/zippy.h"
#include "support/desks.h"
#include "support/test_books.h"
#include "xbase/tables/directory.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::HasSubstr;

constexpr char marker[] = "PRIV9";

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Which of `paths` the user may open for reading, one a line.
std::string readableBy(uid_t user, const QStringList& paths)
{
    return desks::asDesk(user, [&] {
        std::string opened;
        for (const QString& path : paths) {
            const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (file < 0) continue;
            ::close(file);
            opened += path.toStdString() + '\n';
        }
        return opened;
    });
}

class CopyPrivacy : public BooksTest {
protected:
    void SetUp() override
    {
        if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
        ASSERT_TRUE(desks::letWrite(dataPath()));
        desks::letPass(dataPath() + "/x");
        ASSERT_TRUE(QDir().mkpath(copies));
        ASSERT_TRUE(desks::letWrite(copies));
    }

    /// The plain files in `folder` and below, and the members of its archives, that hold her row, each named by the
    /// file that he would have to read.
    QStringList holdingHerRow(const QString& folder)
    {
        QStringList found;
        QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            if (entry.isSymLink()) continue;
            if (entry.suffix().compare("zip", Qt::CaseInsensitive) == 0) {
                const QTemporaryDir unpacked;
                Zippy(session.progress()).unzip(entry.filePath(), unpacked.path(), Zippy::Holds::Backup);
                if (!holdingHerRow(unpacked.path()).isEmpty()) found << entry.filePath();
            } else if (bytesOf(entry.filePath()).contains(marker)) {
                found << entry.filePath();
            }
        }
        return found;
    }

    /// Moves the vendors' files into `folder`, gives them a row of hers there, and lays her own links at their names
    /// in the books, leading there as `prefix` says.
    void hideVendors(const QString& folder, const QString& prefix)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        const QStringList files = QDir(dataPath()).entryList({"VENDOR.*"}, QDir::Files);
        for (const QString& file : files) ASSERT_TRUE(QFile::rename(dataPath() + '/' + file, folder + '/' + file));
        MasterFiles(Directory(folder)).addVendor(marker);
        for (const QString& file : files) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder + '/' + file).constData(), 0644), 0);
            ASSERT_TRUE(QFile::link(prefix + file, dataPath() + '/' + file));
        }
    }

    /// Runs `act`, which must succeed.
    void done(const std::function<bool()>& act)
    {
        session.closeTables();
        EXPECT_TRUE(act()) << dialogs.takeShown().join('\n').toStdString();
        dialogs.takeShown();
        session.closeTables();
    }

    const QString copies = programPath() + "/copies";
};

struct Act {
    const char* name;
    /// What it writes, from the program folder on.
    const char* into;
    std::function<bool(BooksTest&, const QString& copies)> run;
};

const Act acts[] = {
    {"Pack", "Books",
     [](BooksTest& books, const QString&) {
         IndexPack rebuild{books.session};
         rebuild.bPack = true;
         books.dialogs.willAnswer({Answer::Ignore, Answer::Ignore});
         return rebuild.index("ALL");
     }},
    {"Index", "Books",
     [](BooksTest& books, const QString&) {
         books.dialogs.willAnswer({Answer::Ignore, Answer::Ignore});
         return IndexPack{books.session}.index("ALL");
     }},
    {"CompleteBackup", "copies",
     [](BooksTest& books, const QString& copies) { return CompleteBackup(books.session).backUpTo(copies); }},
    {"AutomaticBackup", "Books/AutoBack",
     [](BooksTest& books, const QString&) { return AutoBackup(books.session).makeBackup(); }},
    {"CreateCopy", "copies",
     [](BooksTest& books, const QString& copies) {
         return copyAllFiles(books.session, copies, [](const QString&) {});
     }},
};

struct Placing {
    const char* name;
    bool withinBooks;
};

void PrintTo(const Act& act, std::ostream* out)
{
    *out << act.name;
}

void PrintTo(const Placing& placing, std::ostream* out)
{
    *out << placing.name;
}

class ItsOwnLink : public CopyPrivacy, public testing::WithParamInterface<std::tuple<Placing, Act>> {};

// Her own links at the vendors' names lead to their files in her `0700` folder, within the books or out of them;
// whatever each act makes of them, he reads none of her rows.
TEST_P(ItsOwnLink, GivesHimNoneOfHerRows)
{
    const auto& [placing, act] = GetParam();
    const QString hers = placing.withinBooks ? dataPath() + "/PRIV" : programPath() + "/mine";
    hideVendors(hers, placing.withinBooks ? "PRIV/" : hers + '/');
    done([&] { return act.run(*this, copies); });
    const QString written = programPath() + '/' + act.into;
    const QStringList holding = holdingHerRow(written);
    EXPECT_EQ(readableBy(desks::deskB, holding), "") << holding.join(' ').toStdString();
    // What lies in her folder is as private as before.
    EXPECT_EQ(readableBy(desks::deskB, QDir(hers).entryList(QDir::Files)), "");
}

INSTANTIATE_TEST_SUITE_P(Acts, ItsOwnLink,
                         testing::Combine(testing::Values(Placing{"WithinTheBooks", true}, Placing{"OutOfThem", false}),
                                          testing::ValuesIn(acts)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// Her link, or the table itself, where the table gives others nothing though its mode bits would let its group read
// it: it is another group's, or its access list gives another user what the group lacks. A copy of the books made in
// a folder of his group gives him none of it.
TEST_F(CopyPrivacy, ACopyOfATableThatGivesHisGroupNothingGivesHimNothing)
{
    using namespace desks;
    MasterFiles(session.dataDirectory()).addVendor(marker);
    session.closeTables();
    const QString vendors = dataPath() + "/VENDOR.DBF";
    struct Case {
        const char* name;
        bool atALink;
        std::function<bool()> keep;
    };
    const std::vector<Case> cases{
        {"another group's", false,
         [&] {
             return ::chown(QFile::encodeName(vendors).constData(), 0, sharedGroup + 1) == 0 &&
                    ::chmod(QFile::encodeName(vendors).constData(), 0640) == 0;
         }},
        {"another group's, at her link", true,
         [&] {
             return ::chown(QFile::encodeName(vendors).constData(), 0, sharedGroup + 1) == 0 &&
                    ::chmod(QFile::encodeName(vendors).constData(), 0640) == 0;
         }},
        {"given another user by its list", true,
         [&] {
             return setAcl(vendors, {{ownerEntry, 6, noId},
                                     {userEntry, 6, outsider},
                                     {groupEntry, 0, noId},
                                     {maskEntry, 6, noId},
                                     {otherEntry, 0, noId}});
         }},
    };
    for (const Case& kept : cases) {
        SCOPED_TRACE(kept.name);
        if (!kept.keep()) GTEST_SKIP() << "This file system keeps no access lists.";
        if (kept.atALink) {
            ASSERT_TRUE(QFile::rename(vendors, dataPath() + "/VENDOR.HERS"));
            ASSERT_TRUE(QFile::link("VENDOR.HERS", vendors));
        }
        QDir(copies).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(copies) && letWrite(copies));
        done([&] { return copyAllFiles(session, copies, [](const QString&) {}); });
        ASSERT_TRUE(bytesOf(copies + "/VENDOR.DBF").contains(marker));
        EXPECT_EQ(readableBy(deskB, {copies + "/VENDOR.DBF"}), "");
        if (kept.atALink) {
            ASSERT_TRUE(QFile::remove(vendors));
            ASSERT_TRUE(QFile::rename(dataPath() + "/VENDOR.HERS", vendors));
        }
    }
}

// The payroll tables kept from the rest of the office go into a part of the automatic backup that gives them no more,
// and the backup is restored whole by one who may read them; where every table is kept, so is the whole backup.
TEST_F(CopyPrivacy, TheAutomaticBackupKeepsThePayrollTablesAsTheBooksKeepThem)
{
    MasterFiles(session.dataDirectory()).addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, marker}});
    session.closeTables();
    const QStringList payroll = QDir(dataPath()).entryList({"EMP.*", "PAY*", "QTRYTD.*"}, QDir::Files);
    ASSERT_FALSE(payroll.isEmpty());
    for (const QString& file : payroll)
        ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + '/' + file).constData(), 0600), 0);
    done([&] { return AutoBackup(session).makeBackup(); });
    const QString backups = dataPath() + "/AutoBack";
    const QString whole = backups + "/20210715.zip", kept = backups + "/20210715-private.zip";
    EXPECT_EQ(readableBy(desks::deskB, {whole, kept}), whole.toStdString() + '\n');
    EXPECT_EQ(holdingHerRow(backups), QStringList{kept});
    QStringList listed;
    for (const QFileInfo& archive : AutoBackup(session).backups()) listed << archive.fileName();
    EXPECT_EQ(listed, QStringList{"20210715.zip"});

    // Restored, the payroll tables come back with the rest.
    session.closeTables();
    ASSERT_TRUE(QFile::remove(dataPath() + "/EMP.DBF"));
    ASSERT_TRUE(QFile::copy(dataPath() + "/GL.DBF", dataPath() + "/EMP.DBF"));
    done([&] { return AutoBackup(session).restoreBackup("20210715.zip"); });
    EXPECT_TRUE(bytesOf(dataPath() + "/EMP.DBF").contains(marker));

    // With every table kept, the whole backup is kept, and no private part of an earlier one of the day is left.
    for (const QString& file : QDir(dataPath()).entryList({"*.DBF", "*.FPT"}, QDir::Files))
        ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + '/' + file).constData(), 0600), 0);
    done([&] { return AutoBackup(session).makeBackup(); });
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_EQ(readableBy(desks::deskB, {whole}), "");
}

// The statement update keeps a copy of each of its tables beside it: the copy of one that the books keep from him is
// kept from him too.
TEST_F(CopyPrivacy, TheUpdatesCopyOfATableKeptFromHimIsKeptFromHim)
{
    MasterFiles(session.dataDirectory()).addRow(doi::table, {{doi::comp, "01"}, {doi::owner, marker}});
    session.closeTables();
    ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + "/DOI.DBF").constData(), 0600), 0);
    done([&] { return makeUpdateBackup(session); });
    ASSERT_TRUE(bytesOf(dataPath() + "/DOI.BAC").contains(marker));
    EXPECT_EQ(readableBy(desks::deskB, {dataPath() + "/DOI.BAC"}), "");
    // The rest of the copies are the group's to read as their tables are.
    EXPECT_EQ(readableBy(desks::deskB, {dataPath() + "/JIBHIST.BAC"}), (dataPath() + "/JIBHIST.BAC\n").toStdString());
}

/// What adding a vendor says: "done", or why it was refused.
std::string addingAVendorSays(BooksTest& books, const QString& number)
{
    books.session.closeTables();
    std::string said = "done";
    try {
        MasterFiles(books.session.dataDirectory()).addVendor(number);
    } catch (const Error& refusal) {
        said = refusal.message().toStdString();
    }
    books.session.closeTables();
    return said;
}

// He lays a second name of her table at the vendors' name while she lets everyone write it; once she keeps it to
// herself, her books refuse the name, and her file is as it was. A second name in a folder elsewhere stops nothing.
TEST_F(CopyPrivacy, ATableWhoseOtherNameIsAnotherFileOfTheBooksIsRefused)
{
    const QString hers = dataPath() + "/HERS.DBF", vendors = dataPath() + "/VENDOR.DBF";
    ASSERT_TRUE(QFile::copy(vendors, hers));
    ASSERT_EQ(::chmod(QFile::encodeName(hers).constData(), 0666), 0);
    ASSERT_TRUE(QFile::rename(vendors, programPath() + "/kept"));
    ASSERT_EQ(
        desks::asDesk(desks::deskB,
                      [&]() -> std::string {
                          if (::link(QFile::encodeName(hers).constData(), QFile::encodeName(vendors).constData()) == 0)
                              return {};
                          return std::strerror(errno);
                      }),
        "");
    ASSERT_EQ(::chmod(QFile::encodeName(hers).constData(), 0600), 0);
    const QByteArray before = bytesOf(hers);
    const std::string said = addingAVendorSays(*this, "B0003");
    EXPECT_THAT(said, HasSubstr(QString("File '%1' is another name of '%2'").arg(vendors, hers).toStdString()));
    EXPECT_THAT(said, HasSubstr("Remove the name that does not belong there"));
    EXPECT_EQ(bytesOf(hers), before);

    ASSERT_TRUE(QFile::remove(vendors) && QFile::rename(programPath() + "/kept", vendors));
    ASSERT_TRUE(QDir().mkpath(programPath() + "/his"));
    ASSERT_EQ(
        ::link(QFile::encodeName(vendors).constData(), QFile::encodeName(programPath() + "/his/V.DBF").constData()), 0);
    EXPECT_EQ(addingAVendorSays(*this, "B0004"), "done");
}

// Her table's access list keeps it from him among some 600 entries, longer than 4 KB, on a file system that holds
// such a list: his link to it is judged by the whole list, and refused.
TEST_F(CopyPrivacy, AnAccessListOfSixHundredEntriesIsReadWhole)
{
    using namespace desks;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "No mount namespace of the test's own can be made here.";
    const QString folder = dataPath() + "/PRIV";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray mounted = QFile::encodeName(folder);
    if (::mount("tmpfs", mounted.constData(), "tmpfs", 0, "mode=0755,size=16m") != 0)
        GTEST_SKIP() << "No memory file system can be mounted here.";
    const auto unmounted = qScopeGuard([&] { ::umount2(mounted.constData(), MNT_DETACH); });
    const QString file = folder + "/VENDOR.DBF", vendors = dataPath() + "/VENDOR.DBF";
    ASSERT_TRUE(QFile::copy(vendors, file));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    std::vector<AclEntry> entries{{ownerEntry, 6, noId}};
    for (quint32 user = 100000; user < 100600; ++user) entries.push_back({userEntry, 6, user});
    entries.push_back({userEntry, 0, deskB});
    for (const AclEntry entry : {AclEntry{groupEntry, 6, noId}, {maskEntry, 6, noId}, {otherEntry, 6, noId}})
        entries.push_back(entry);
    std::ranges::sort(entries, [](const AclEntry& a, const AclEntry& b) {
        return std::pair(a.kind, a.id) < std::pair(b.kind, b.id);
    });
    if (!setAcl(file, entries)) GTEST_SKIP() << "The memory file system keeps no access lists here.";
    ASSERT_GT(::getxattr(QFile::encodeName(file).constData(), accessList, nullptr, 0), 4096);
    ASSERT_NE(readableBy(deskB, {file}), file.toStdString() + '\n');

    ASSERT_TRUE(QFile::rename(vendors, programPath() + "/kept"));
    ASSERT_EQ(linkAs(deskB, "PRIV/VENDOR.DBF", vendors), "");
    const QByteArray before = bytesOf(file);
    EXPECT_THAT(addingAVendorSays(*this, "B0003"),
                HasSubstr(QString("who may not read and write %1 himself").arg(file).toStdString()));
    EXPECT_EQ(bytesOf(file), before);
    ASSERT_TRUE(QFile::remove(vendors) && QFile::rename(programPath() + "/kept", vendors));
}

}  // namespace
}  // namespace talvo
