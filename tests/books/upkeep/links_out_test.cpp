// A colleague who may write the books folder lays a link at the name of a table, a memo or an index there, to that
// file of the user's other company in a folder of her own that he cannot read: whatever she then does with the books
// refuses it in words that say where it leads, her private file stays byte for byte as it was, and none of its bytes
// reaches the books or a backup of them. A link within the books is taken as before.
#include "books/mods/m_index_pack.h"
#include "books/statements/jib_emailer.h"
#include "books/statements/opstmt_convert.h"
#include "books/statements/statement_files.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/new_directory.h"
#include "catalogue/land.h"
#include "catalogue/vendor.h"
#include "support/desks.h"
#include "support/test_books.h"
#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

#include <QDirIterator>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::HasSubstr;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The plain files in `folder` and below that hold `marker`, or are `whole` itself, links not followed.
QStringList holding(const QString& folder, const QByteArray& marker, const QByteArray& whole = {})
{
    QStringList found;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isSymLink()) continue;
        const QByteArray bytes = bytesOf(entry.filePath());
        if ((!marker.isEmpty() && bytes.contains(marker)) || (!whole.isEmpty() && bytes == whole))
            found << entry.filePath();
    }
    return found;
}

struct LinkedFile {
    const char* name;   ///< Of the books, where the link is laid.
    const char* table;  ///< Whose file it is.
    QByteArray marker;  ///< What the other company's file holds and the books' do not, where it can be told.
    /// Adds a row to `books` that writes the file, as an entry does.
    std::function<void(const Directory& books, const QString& number, const QByteArray& words)> enter;
};

const std::vector<LinkedFile>& linkedFiles()
{
    const auto vendor = [](const Directory& books, const QString& number, const QByteArray&) {
        MasterFiles(books).addVendor(number);
    };
    static const std::vector<LinkedFile> all{
        {"VENDOR.DBF", "VENDOR", "PRIV9", vendor},
        {"VENDOR.CDX", "VENDOR", "", vendor},
        {"LAND.FPT", "LAND", "PRIVATE WORDS",
         [](const Directory& books, const QString& number, const QByteArray& words) {
             MasterFiles(books).addRow(
                 land::table, {{land::comp, "01"}, {land::lnum, number}, {land::comment, QString::fromLatin1(words)}});
         }},
    };
    return all;
}

class LinksOut : public BooksTest {
protected:
    void SetUp() override
    {
        if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
        // The backup, made before the colleague's work, and restored later.
        ASSERT_TRUE(QDir().mkpath(backup) && QDir().mkpath(another));
        ASSERT_TRUE(CompleteBackup(session).backUpTo(backup)) << dialogs.takeShown().join('\n').toStdString();
        dialogs.takeShown();
        ASSERT_TRUE(desks::letWrite(dataPath()));
        desks::letPass(mine);
    }

    /// The other company's files of `linked`'s table in the private folder, with a row of its own, and the colleague's
    /// link at the name in the books to the one named.
    QString layLink(const LinkedFile& linked)
    {
        for (const QString& file : QDir(dataPath()).entryList({QString(linked.table) + ".*"}, QDir::Files)) {
            QFile::remove(mine + '/' + file);
            EXPECT_TRUE(QFile::copy(dataPath() + '/' + file, mine + '/' + file)) << file.toStdString();
        }
        linked.enter(Directory(mine), "PRIV9", linked.marker);
        const QString at = dataPath() + '/' + linked.name;
        QFile::remove(kept());
        EXPECT_TRUE(QFile::rename(at, kept()));
        EXPECT_EQ(desks::linkAs(desks::deskB, mine + '/' + linked.name, at), "");
        return mine + '/' + linked.name;
    }

    /// Where the books' own file is kept while the link lies in its place.
    QString kept() const { return programPath() + "/kept"; }

    /// What the act said, thrown or shown.
    QString saidBy(const std::function<bool()>& act)
    {
        session.closeTables();
        QString said;
        try {
            if (act()) said = "done";
        } catch (const Error& failure) {
            said = failure.message();
        }
        said += '\n' + dialogs.takeShown().join('\n');
        session.closeTables();
        return said;
    }

    const QString mine = desks::privateFolder(programPath() + "/mine", "note.txt", "her own");
    const QString backup = programPath() + "/backup";
    const QString another = programPath() + "/another";
};

TEST_F(LinksOut, EveryActOnTheBooksRefusesALinkOutOfThemAndTakesNothingThroughIt)
{
    for (const LinkedFile& linked : linkedFiles()) {
        SCOPED_TRACE(linked.name);
        const QString secret = layLink(linked);
        const QByteArray before = bytesOf(secret);
        ASSERT_TRUE(before.contains(linked.marker));
        const QString at = dataPath() + '/' + linked.name;
        struct Act {
            const char* what;
            std::function<bool()> act;
            bool readsIndexes = true;  ///< A complete backup takes none: they are rebuilt after its restore.
        };
        const std::vector<Act> acts{
            {"an entry",
             [&] {
                 linked.enter(session.dataDirectory(), "B0001", "her entry");
                 return true;
             }},
            {"a pack",
             [&] {
                 IndexPack rebuild{session};
                 rebuild.bPack = true;
                 // Told for the old index as it is checked and again as the table is packed.
                 dialogs.willAnswer({Answer::Ignore, Answer::Ignore});
                 return rebuild.index("ALL");
             }},
            {"a complete backup", [&] { return CompleteBackup(session).backUpTo(another); }, false},
        };
        const bool isIndex = QString(linked.name).endsWith(".CDX");
        for (const Act& act : acts) {
            SCOPED_TRACE(act.what);
            // A rebuilt index takes the place of a link at its name, as it takes that of any file there.
            if (!QFileInfo(at).isSymLink()) {
                ASSERT_TRUE(isIndex && QFile::remove(at));
                ASSERT_EQ(desks::linkAs(desks::deskB, secret, at), "");
            }
            const QString said = saidBy(act.act);
            if (!isIndex || act.readsIndexes)
                EXPECT_THAT(said.toStdString(), HasSubstr(QString("File '%1' is a link to %2, out of the folder %3")
                                                              .arg(at, secret, dataPath())
                                                              .toStdString()));
            EXPECT_EQ(bytesOf(secret), before);
            EXPECT_TRUE(isIndex || QFileInfo(at).isSymLink());
            EXPECT_EQ(holding(dataPath(), linked.marker, before), QStringList());
            EXPECT_EQ(holding(another, linked.marker, before), QStringList());
        }
        ASSERT_TRUE(QFile::remove(at));
        ASSERT_TRUE(QFile::rename(kept(), at));
    }
}

// The backup's folder is hers to give: one that the group may write may hold the colleague's link as well.
TEST_F(LinksOut, ARestoreRefusesALinkOutOfTheBackupAndChangesNothing)
{
    const LinkedFile& linked = linkedFiles().front();
    for (const QString& file : QDir(dataPath()).entryList({"VENDOR.*"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(dataPath() + '/' + file, mine + '/' + file));
    linked.enter(Directory(mine), "PRIV9", linked.marker);
    const QString secret = mine + "/VENDOR.DBF";
    const QByteArray before = bytesOf(secret);
    ASSERT_TRUE(desks::letWrite(backup));
    ASSERT_TRUE(QFile::remove(backup + "/VENDOR.DBF"));
    ASSERT_EQ(desks::linkAs(desks::deskB, secret, backup + "/VENDOR.DBF"), "");
    const QByteArray books = bytesOf(dataPath() + "/VENDOR.DBF");

    const QString said = saidBy([&] { return CompleteBackup(session).restoreFrom(backup); });
    EXPECT_THAT(said.toStdString(), HasSubstr("VENDOR.DBF is a link to " + secret.toStdString()));
    EXPECT_EQ(bytesOf(secret), before);
    EXPECT_EQ(bytesOf(dataPath() + "/VENDOR.DBF"), books);
    EXPECT_EQ(holding(dataPath(), linked.marker), QStringList());
}

// His link to a file of the books that he may read and write himself gives him nothing that he could not reach.
TEST_F(LinksOut, ALinkWithinTheBooksIsReadAndWrittenAsBefore)
{
    const QString at = dataPath() + "/VENDOR.DBF";
    ASSERT_TRUE(QFile::rename(at, dataPath() + "/VENDOR.KEPT"));
    ASSERT_EQ(::chown(QFile::encodeName(dataPath() + "/VENDOR.KEPT").constData(), desks::deskB, desks::sharedGroup), 0);
    ASSERT_EQ(desks::linkAs(desks::deskB, "VENDOR.KEPT", at), "");
    MasterFiles(session.dataDirectory()).addVendor("B0002");
    session.closeTables();
    EXPECT_TRUE(bytesOf(dataPath() + "/VENDOR.KEPT").contains("B0002"));
    EXPECT_TRUE(QFileInfo(at).isSymLink());
    EXPECT_TRUE(session.locate(vendor::table, vendor::number == "B0002").has_value());
}

// The run's pages, a stored statement, an e-mailed run and the note of an update cut off are the books' files too: a
// link laid at one of their names to her other company's is neither listed, nor read, nor mailed.
TEST_F(LinksOut, TheFilesOfAStatementRunAreNeverReadThroughALinkOutOfTheBooks)
{
    const QByteArray secretPages = "<HTML>HER-PRIVATE-PAGES</HTML>";
    const QByteArray secretLines = "OP2021-01-31\n1\n2021-01-31\nPRIVATE\n";
    QFile own(mine + "/her.OPS"), note(mine + "/her.UPD");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write(secretPages) > 0);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write(secretLines) > 0);
    own.close();
    note.close();
    ASSERT_TRUE(QFile::copy(mine + "/her.OPS", mine + "/her.jib"));
    const StatementFiles files(dataPath());
    const auto lay = [&](const QString& target, const QString& name) {
        ASSERT_EQ(desks::linkAs(desks::deskB, mine + '/' + target, files.path(name)), "") << name.toStdString();
    };
    lay("her.OPS", StatementFiles::pendingPages);
    lay("her.OPS", "OP2021-01-31.OPS");
    lay("her.jib", "file1.jib");
    lay("her.UPD", StatementFiles::pendingUpdate);
    const auto refusalOf = [&](const QString& name, const QString& target) {
        return QString("File '%1' is a link to %2, out of the folder %3")
            .arg(files.path(name), mine + '/' + target, dataPath());
    };

    JIB_Emailer mailer(session);
    EXPECT_THAT(saidBy([&] {
                    mailer.email_OpRunToEmail(StatementFiles::pendingPages);
                    return true;
                }).toStdString(),
                HasSubstr(refusalOf(StatementFiles::pendingPages, "her.OPS").toStdString()));
    EXPECT_FALSE(files.exists(StatementFiles::pendingEmail));

    EXPECT_TRUE(files.storedStatements().isEmpty());
    EXPECT_THAT(saidBy([&] { return !readLines(files.path("OP2021-01-31.OPS"), 80).isEmpty(); }).toStdString(),
                HasSubstr(refusalOf("OP2021-01-31.OPS", "her.OPS").toStdString()));

    EXPECT_TRUE(files.emailedStatements().isEmpty());
    EXPECT_THAT(saidBy([&] {
                    mailer.email_LoadData(files.path("file1.jib"));
                    return true;
                }).toStdString(),
                HasSubstr(refusalOf("file1.jib", "her.jib").toStdString()));
    EXPECT_TRUE(mailer.curEmailOwners.empty());

    EXPECT_EQ(files.readLines(StatementFiles::pendingUpdate), QStringList());
    EXPECT_EQ(bytesOf(mine + "/her.OPS"), secretPages);
    EXPECT_EQ(bytesOf(mine + "/her.UPD"), secretLines);
    EXPECT_EQ(holding(dataPath(), "HER-PRIVATE"), QStringList());
}

/// The colleague's swap of the folder `sub` for his link to `to`, laid the first time that the opener opens it: in the
/// moment between its judging and its opening.
class SwapAsOpened : public Disk {
public:
    SwapAsOpened(QString sub, QString to) : sub_(std::move(sub)), to_(std::move(to)) { use(this); }
    ~SwapAsOpened() override { use(nullptr); }
    int openAt(int folder, const QString& path, int flags) override
    {
        if (!swapped_ && path == sub_) {
            swapped_ = true;
            swapFolder(sub_, to_);
        }
        return Disk::openAt(folder, path, flags);
    }
    static void swapFolder(const QString& sub, const QString& to)
    {
        EXPECT_EQ(desks::asDesk(desks::deskB,
                                [&]() -> std::string {
                                    if (!QFile::rename(sub, sub + ".old") || !QFile::link(to, sub))
                                        return "not swapped";
                                    return {};
                                }),
                  "");
    }
    bool swapped_ = false;

private:
    QString sub_;
    QString to_;
};

// She keeps her vendors in a folder of the books by a link of her own, and the colleague swaps that folder for his link
// to her private folder, before she starts or in the moment between the judging of the folder and its opening: each
// act refuses it in words naming his link, and her private file stays as it was, none of it in the books.
TEST_F(LinksOut, HerOwnLinkIsFollowedOnlyThroughLinksThatTheRuleTakes)
{
    const LinkedFile& linked = linkedFiles().front();
    const QString secret = layLink(linked);
    const QByteArray before = bytesOf(secret);
    const QString at = dataPath() + "/VENDOR.DBF";
    const QString sub = dataPath() + "/SUB";
    ASSERT_TRUE(QFile::remove(at));
    ASSERT_TRUE(QDir().mkdir(sub));
    ASSERT_TRUE(QFile::rename(kept(), sub + "/VENDOR.DBF"));
    desks::share(sub, 02775);
    for (const bool absolute : {false, true}) {
        SCOPED_TRACE(absolute ? "absolute" : "relative");
        QFile::remove(at);
        ASSERT_TRUE(QFile::link(absolute ? sub + "/VENDOR.DBF" : "SUB/VENDOR.DBF", at));
        // As it is, her link is taken.
        EXPECT_EQ(saidBy([&] {
                      MasterFiles(session.dataDirectory()).addVendor(absolute ? "A0002" : "A0001");
                      return true;
                  }).trimmed(),
                  "done");
        for (const bool raced : {false, true}) {
            SCOPED_TRACE(raced ? "raced" : "before the start");
            const std::vector<std::pair<const char*, std::function<bool()>>> acts{
                {"the start", [&] { return session.locate(vendor::table, vendor::number == "A0001").has_value(); }},
                {"an entry",
                 [&] {
                     MasterFiles(session.dataDirectory()).addVendor("B0001");
                     return true;
                 }},
                {"a pack",
                 [&] {
                     IndexPack rebuild{session};
                     rebuild.bPack = true;
                     dialogs.willAnswer({Answer::Ignore, Answer::Ignore});
                     return rebuild.index("ALL");
                 }},
            };
            for (const auto& [what, act] : acts) {
                SCOPED_TRACE(what);
                std::optional<SwapAsOpened> race;
                if (raced)
                    race.emplace(sub, mine);
                else
                    SwapAsOpened::swapFolder(sub, mine);
                const QString said = saidBy(act);
                EXPECT_TRUE(!race || race->swapped_);
                race.reset();
                EXPECT_THAT(said.toStdString(),
                            HasSubstr(QString("File '%1' is reached through %2, a link to %3, and so leads to %4, "
                                              "out of the folder %5, laid by user nobody")
                                          .arg(at, sub, mine, secret, dataPath())
                                          .toStdString()));
                EXPECT_EQ(bytesOf(secret), before);
                EXPECT_EQ(holding(dataPath(), linked.marker, before), QStringList());
                EXPECT_TRUE(QFileInfo(at).isSymLink());
                ASSERT_TRUE(QFile::remove(sub));
                ASSERT_TRUE(QFile::rename(sub + ".old", sub));
            }
        }
    }
}

// The same where she is no superuser: her own link is hers, and the colleague's on its way still is not.
TEST_F(LinksOut, HerOwnLinkAsAnOrdinaryUserIsFollowedOnlyThroughLinksThatTheRuleTakes)
{
    const QString hers = programPath() + "/hers";
    ASSERT_TRUE(QDir().mkdir(hers));
    ASSERT_TRUE(QFile::copy(dataPath() + "/VENDOR.DBF", hers + "/VENDOR.DBF"));
    const QByteArray before = bytesOf(hers + "/VENDOR.DBF");
    ASSERT_EQ(::chown(QFile::encodeName(hers + "/VENDOR.DBF").constData(), desks::deskA, desks::deskA), 0);
    ASSERT_EQ(::chown(QFile::encodeName(hers).constData(), desks::deskA, desks::deskA), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(hers).constData(), 0700), 0);
    const QString at = dataPath() + "/VENDOR.DBF";
    const QString sub = dataPath() + "/SUB";
    ASSERT_TRUE(QDir().mkdir(sub));
    ASSERT_TRUE(QFile::rename(at, sub + "/VENDOR.DBF"));
    desks::share(sub, 02775);
    ASSERT_EQ(desks::linkAs(desks::deskA, "SUB/VENDOR.DBF", at), "");
    const auto opened = [&] {
        return desks::asDesk(desks::deskA, [&] {
            const File file = File::open(at);
            return file.isWritable() ? std::string() : std::string("not for writing");
        });
    };
    EXPECT_EQ(opened(), "");
    SwapAsOpened::swapFolder(sub, hers);
    EXPECT_THAT(opened(), HasSubstr(QString("File '%1' is reached through %2, a link to %3, and so leads to %4, out of "
                                            "the folder %5, laid by user nobody")
                                        .arg(at, sub, hers, hers + "/VENDOR.DBF", dataPath())
                                        .toStdString()));
    EXPECT_EQ(bytesOf(hers + "/VENDOR.DBF"), before);
}

// A colleague's link to a file of hers within the books, which he may not read himself (in a folder of hers, or a file
// no one else may read), or to itself: refused, nothing read or written.
TEST_F(LinksOut, AColleaguesLinkIsTakenOnlyToAFileThatHeMayReadAndWriteHimself)
{
    const QString at = dataPath() + "/VENDOR.DBF";
    ASSERT_TRUE(QFile::rename(at, kept()));
    const QString privateFolder = dataPath() + "/PRIV";
    ASSERT_TRUE(QDir().mkdir(privateFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(privateFolder).constData(), 0700), 0);
    for (const QString& copy : {privateFolder + "/VENDOR.DBF", dataPath() + "/VENDOR.HERS"})
        ASSERT_TRUE(QFile::copy(kept(), copy));
    ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + "/VENDOR.HERS").constData(), 0600), 0);
    // A file of hers that he may read but not write.
    ASSERT_TRUE(QFile::copy(kept(), dataPath() + "/VENDOR.READ"));
    ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + "/VENDOR.READ").constData(), 0644), 0);
    struct Case {
        const char* leadsTo;
        QString words;
        uid_t by = desks::deskB;
    };
    const std::vector<Case> cases{
        {"PRIV/VENDOR.DBF", QString("who may not pass through %1 himself").arg(privateFolder)},
        {"VENDOR.HERS", QString("who may not read and write %1 himself").arg(dataPath() + "/VENDOR.HERS")},
        {"VENDOR.READ", QString("who may not read and write %1 himself").arg(dataPath() + "/VENDOR.READ")},
        {"VENDOR.DBF", QString("File '%1' is a link that leads to no file: it leads to itself").arg(at)},
        // One whom the system does not list cannot be judged.
        {"VENDOR.HERS", "laid by the user of uid 65533, whom the system lists no groups for", desks::deskA},
    };
    for (const Case& laid : cases) {
        SCOPED_TRACE(laid.leadsTo);
        if (laid.by != desks::deskB && ::getpwuid(laid.by)) continue;  // This machine lists him.
        ASSERT_EQ(desks::linkAs(laid.by, laid.leadsTo, at), "");
        const QByteArray before = bytesOf(dataPath() + "/VENDOR.HERS"), read = bytesOf(dataPath() + "/VENDOR.READ");
        const QString said = saidBy([&] {
            MasterFiles(session.dataDirectory()).addVendor("B0003");
            return true;
        });
        EXPECT_THAT(said.toStdString(), HasSubstr(laid.words.toStdString()));
        EXPECT_EQ(bytesOf(dataPath() + "/VENDOR.HERS"), before);
        EXPECT_EQ(bytesOf(dataPath() + "/VENDOR.READ"), read);
        EXPECT_FALSE(bytesOf(privateFolder + "/VENDOR.DBF").contains("B0003"));
        EXPECT_TRUE(QFileInfo(at).isSymLink());
        ASSERT_TRUE(QFile::remove(at));
    }
    // Nor does a list of the books' files offer such a link.
    const StatementFiles files(dataPath());
    ASSERT_TRUE(QFile::copy(dataPath() + "/VENDOR.HERS", privateFolder + "/her.OPS"));
    ASSERT_EQ(desks::linkAs(desks::deskB, "PRIV/her.OPS", files.path("OP2021-01-31.OPS")), "");
    EXPECT_TRUE(files.storedStatements().isEmpty());

    // Given him by her access list, her file is one that he may write himself, and his link to it is taken.
    using namespace desks;
    if (!setAcl(dataPath() + "/VENDOR.HERS", {{ownerEntry, 6, noId},
                                              {userEntry, 6, deskB},
                                              {groupEntry, 0, noId},
                                              {maskEntry, 6, noId},
                                              {otherEntry, 0, noId}}))
        GTEST_SKIP() << "This file system keeps no access lists.";
    ASSERT_EQ(desks::linkAs(desks::deskB, "VENDOR.HERS", at), "");
    EXPECT_EQ(saidBy([&] {
                  MasterFiles(session.dataDirectory()).addVendor("B0004");
                  return true;
              }).trimmed(),
              "done");
    EXPECT_TRUE(bytesOf(dataPath() + "/VENDOR.HERS").contains("B0004"));
    ASSERT_TRUE(QFile::remove(at));
    ASSERT_TRUE(QFile::rename(kept(), at));
}

// Pack writes the table anew in place of her own link to a file of hers that no one else may read: the new file is
// hers alone as well.
TEST_F(LinksOut, APackInPlaceOfHerOwnLinkKeepsTheRightsOfHerFile)
{
    const QString at = dataPath() + "/VENDOR.DBF";
    ASSERT_TRUE(QDir().mkdir(dataPath() + "/SUB"));
    ASSERT_TRUE(QFile::rename(at, dataPath() + "/SUB/VENDOR.DBF"));
    ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + "/SUB/VENDOR.DBF").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("SUB/VENDOR.DBF", at));
    IndexPack rebuild{session};
    rebuild.bPack = true;
    dialogs.willAnswer({Answer::Ignore, Answer::Ignore});
    EXPECT_TRUE(rebuild.index("ALL")) << dialogs.takeShown().join('\n').toStdString();
    session.closeTables();
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 077, 0u);
}

// One colleague's link at a name of no table of the books, and one at a table's: the complete backup of the rest
// completes and names the tables left out, and Create New makes the known one empty and names both.
TEST_F(LinksOut, ARefusedLinkIsLeftOutOfAWholeCopyAndNamed)
{
    const LinkedFile& linked = linkedFiles().front();
    const QString secret = layLink(linked);
    ASSERT_EQ(desks::linkAs(desks::deskB, secret, dataPath() + "/GHOST.DBF"), "");
    const QString refusedGhost =
        QString("File '%1' is a link to %2, out of the folder").arg(dataPath() + "/GHOST.DBF", secret);
    const QString refusedVendor =
        QString("File '%1' is a link to %2, out of the folder").arg(dataPath() + "/VENDOR.DBF", secret);

    const QString backedUp = saidBy([&] { return CompleteBackup(session).backUpTo(another); });
    EXPECT_THAT(backedUp.toStdString(), HasSubstr("done"));
    EXPECT_THAT(backedUp.toStdString(), HasSubstr("left out of the backup"));
    EXPECT_THAT(backedUp.toStdString(), HasSubstr(refusedGhost.toStdString()));
    EXPECT_THAT(backedUp.toStdString(), HasSubstr(refusedVendor.toStdString()));
    EXPECT_TRUE(QFileInfo::exists(another + "/LAND.DBF"));
    EXPECT_FALSE(QFileInfo::exists(another + "/GHOST.DBF"));
    EXPECT_EQ(holding(another, linked.marker, bytesOf(secret)), QStringList());

    const QString made = programPath() + "/new";
    ASSERT_TRUE(QDir().mkpath(made));
    const QString created = saidBy([&] { return copyMasterFiles(session, made, [](const QString&) {}); });
    EXPECT_THAT(created.toStdString(), HasSubstr("done"));
    EXPECT_THAT(created.toStdString(), HasSubstr(refusedGhost.toStdString()));
    EXPECT_THAT(created.toStdString(), HasSubstr(refusedVendor.toStdString()));
    EXPECT_FALSE(QFileInfo::exists(made + "/GHOST.DBF"));
    ASSERT_TRUE(QFileInfo(made + "/VENDOR.DBF").isFile());
    EXPECT_EQ(Directory(made).open("VENDOR").count(), 0);
    EXPECT_EQ(holding(made, linked.marker, bytesOf(secret)), QStringList());
}

// A refused link is told as what it leads to, a folder as a folder and a chain by where its links end, and with what
// to do about it.
TEST_F(LinksOut, ARefusedLinkIsToldAsWhatItLeadsToAndWhatToDo)
{
    const QString at = dataPath() + "/VENDOR.DBF";
    ASSERT_TRUE(QFile::rename(at, kept()));
    ASSERT_TRUE(QDir().mkdir(dataPath() + "/SUB"));
    ASSERT_TRUE(QFile::copy(kept(), mine + "/VENDOR.DBF"));
    struct Case {
        const char* name;
        std::function<void()> lay;
        QString words;
    };
    const std::vector<Case> cases{
        {"his link to a folder", [&] { ASSERT_EQ(desks::linkAs(desks::deskB, "SUB", at), ""); },
         QString("File '%1' is a link to %2, which is no plain file but a folder.").arg(at, dataPath() + "/SUB")},
        {"her own link to a folder", [&] { ASSERT_TRUE(QFile::link("SUB", at)); },
         QString("File '%1' is no plain file but a folder").arg(at)},
        {"a chain through his link out of the books",
         [&] {
             ASSERT_TRUE(QFile::link(mine + "/VENDOR.DBF", dataPath() + "/PL"));
             ASSERT_EQ(desks::linkAs(desks::deskB, "PL", dataPath() + "/HIS"), "");
             ASSERT_TRUE(QFile::link("HIS", at));
         },
         QString("File '%1' is reached through %2, a link to %3, and so leads to %4, out of the folder")
             .arg(at, dataPath() + "/HIS", dataPath() + "/PL", mine + "/VENDOR.DBF")},
    };
    for (const Case& laid : cases) {
        SCOPED_TRACE(laid.name);
        laid.lay();
        const QString said = saidBy([&] {
            MasterFiles(session.dataDirectory()).addVendor("B0003");
            return true;
        });
        EXPECT_THAT(said.toStdString(), HasSubstr(laid.words.toStdString()));
        EXPECT_THAT(said.toStdString(), HasSubstr("to use it in these books"));
        for (const char* name : {"/VENDOR.DBF", "/HIS", "/PL"}) QFile::remove(dataPath() + name);
    }
    ASSERT_TRUE(QFile::rename(kept(), at));
}

// The backup's notes, laid as links to a file of hers: neither shown nor written into the books.
TEST_F(LinksOut, TheBackupsNotesAreNeverReadThroughALinkOutOfTheirFolder)
{
    const QString secret = mine + "/note.txt";
    const QString lastFolder = dataPath() + "/BAKUPDIR.TXT";
    QFile::remove(lastFolder);
    ASSERT_EQ(desks::linkAs(desks::deskB, secret, lastFolder), "");
    ASSERT_TRUE(desks::letWrite(backup));
    QFile::remove(backup + "/BAKDATA.TXT");
    ASSERT_EQ(desks::linkAs(desks::deskB, secret, backup + "/BAKDATA.TXT"), "");
    CompleteBackup tool(session);
    EXPECT_EQ(tool.lastFolder(), "");
    EXPECT_EQ(CompleteBackup::describe(backup), "Backup Date and Time not found\n ");
    EXPECT_EQ(holding(dataPath(), "her own"), QStringList());
}

}  // namespace
}  // namespace talvo
