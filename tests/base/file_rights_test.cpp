/*
 * Makes files and folders as different users in scratch books, and reads back the mode, group and
 * access list that giveSharedRights leaves on them. Each test lays out the books first, sets their
 * owners and modes, and then acts as a desk through asDesk, where an empty string means success
 * and other text tells what went wrong. The results are then read by stat and aclOf outside
 * asDesk. Tests are skipped where the user cannot be changed, and those that set access lists also
 * where the file system keeps none.
 */
#include "base/file_rights.h"

#include "support/desks.h"
#include "xbase/files/file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

/// A folder of the group, maybe with the books' ledger in it, where the first desk makes a file or a folder.
struct RightsCase {
    const char* what;
    // Set once more after share, so this is the mode in force when the desk makes something.
    mode_t folderMode;
    std::optional<mode_t> ledgerMode;  ///< TRAN.DBF, of the group unless `foreignGroup`.
    Made made;
    // Compared over all of 07777, so a set-group bit that a new folder should have must be written
    // here too, as in 02775.
    mode_t expected;
    bool foreignGroup = false;   ///< Then the file keeps the group that the desk gave it.
    const char* name = nullptr;  ///< What is made, where it is not MADE.DBF or MADE.
    mode_t umask = 022;          ///< The desk's.
};

// With a ledger, a new file takes the ledger's mode, and a new folder adds search wherever the
// ledger gives reading: 0664 becomes 0775, and 0600 becomes 0700. Without one, the books' folder
// lends its mode, less the execute bits for a file: 0775 gives 0664, and 0755 gives 0644.
const RightsCase rightsCases[] = {
    {"a new file of shared books", 0775, 0664, Made::File, 0664},
    {"a new file of shared books, set-group folder", 02775, 0664, Made::File, 0664},
    {"a new folder of shared books", 0775, 0664, Made::Folder, 0775},
    {"a new folder of shared books, set-group folder", 02775, 0664, Made::Folder, 02775},
    {"a new file of books the group may only read", 0775, 0640, Made::File, 0640},
    {"a new file of private books", 0775, 0600, Made::File, 0600},
    {"a new folder of private books", 0775, 0600, Made::Folder, 0700},
    {"new books in a folder the group may write", 0775, std::nullopt, Made::File, 0664},
    {"new books in a folder the group may only read", 0755, std::nullopt, Made::File, 0644},
    {"a folder of new books in a folder the group may write", 0775, std::nullopt, Made::Folder, 0775},
    // The ledger is the first table of new books: it lends itself nothing.
    {"the ledger of new books in a folder the group may write", 0775, std::nullopt, Made::File, 0664, false,
     "TRAN.DBF"},
    // The group keeps its rights by an entry of its own; the desk's own group has those of others.
    {"books of a group the desk is not in", 0777, 0664, Made::File, 0664, true},
    // A umask takes from others what the books' tables give them, never from the group.
    {"a new file of shared books, umask 027", 0775, 0664, Made::File, 0660, false, nullptr, 027},
    {"a new file of shared books, umask 077", 02775, 0664, Made::File, 0660, false, nullptr, 077},
    {"a new folder of shared books, umask 027", 0775, 0664, Made::Folder, 0770, false, nullptr, 027},
    {"new books in a folder the group may write, umask 027", 0775, std::nullopt, Made::File, 0660, false, nullptr, 027},
};

TEST(FileRights, WhatADeskMakesTakesTheGroupAndRightsOfTheBooksOrOfTheFolder)
{
    // Giving files to other users and acting as them takes privileges that an ordinary run lacks,
    // so such a run skips the test and does not fail it.
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    for (const RightsCase& rule : rightsCases) {
        SCOPED_TRACE(rule.what);
        // A fresh folder for each case: a ledger left from the case before would change the rule
        // under test, and the exclusive open below would refuse a name already made.
        const QTemporaryDir root;
        const QString books = root.filePath("Books");
        ASSERT_TRUE(QDir().mkpath(books));
        if (rule.ledgerMode) {
            QFile ledger(books + "/TRAN.DBF");
            ASSERT_TRUE(ledger.open(QIODevice::WriteOnly));
        }
        desks::share(books, rule.folderMode);
        // The desk's own folder, which the group may write or not.
        ::chown(QFile::encodeName(books).constData(), desks::deskA, desks::sharedGroup);
        ::chmod(QFile::encodeName(books).constData(), rule.folderMode);
        if (rule.ledgerMode) {
            const QByteArray ledger = QFile::encodeName(books + "/TRAN.DBF");
            ::chmod(ledger.constData(), *rule.ledgerMode);
            // The desk is neither the owner nor in this group, so it cannot give its file the
            // group by a plain chown. The group's rights then have to travel in an access list
            // entry.
            if (rule.foreignGroup) ::chown(ledger.constData(), 0, desks::sharedGroup + 1);
        }
        // A name in the case wins over the kind, which lets one case make TRAN.DBF itself.
        const QString made = books + '/' + (rule.name ? rule.name : rule.made == Made::File ? "MADE.DBF" : "MADE");
        struct stat status {};
        // The modes asked for here are cut by the umask: under 022 a file starts as 0644 and a
        // folder as 0755. Any group write bit expected in the table must therefore come from
        // giveSharedRights or, for the folder, from what it does after mkdir.
        const auto makeIt = [&]() -> std::string {
            const QByteArray name = QFile::encodeName(made);
            if (rule.made == Made::Folder && ::mkdir(name.constData(), 0777) != 0) return std::string("no folder");
            // Both kinds end as an open descriptor, which giveSharedRights takes. An open cannot
            // make a folder, so that one is made by mkdir above and only opened here.
            const int opened = rule.made == Made::File
                                   ? ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666)
                                   : ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (opened < 0) return std::string("not made");
            // No value means that the rights were given; a value holds the reason why not.
            const auto refusal = giveSharedRights(made, opened, rule.made);
            ::close(opened);
            return refusal ? refusal->toStdString() : std::string();
        };
        EXPECT_EQ(desks::asDesk(desks::deskA, makeIt, rule.umask), "");
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, rule.expected) << std::oct << (status.st_mode & 07777);
        // In the foreign case the folder has no set-group bit, so the file starts with the desk's
        // own group, whose number is the same as the desk's user number, and keeps it.
        EXPECT_EQ(status.st_gid, rule.foreignGroup ? gid_t(desks::deskA) : desks::sharedGroup);
        // The 6 is read and write, the group digit of the ledger's 0664.
        if (rule.foreignGroup)
            EXPECT_THAT(desks::aclOf(made),
                        testing::Contains(desks::AclEntry{desks::namedGroupEntry, 6, desks::sharedGroup + 1}));
    }
}

TEST(FileRights, AFileInTheFolderOfADefaultAccessListTakesTheBooksGroupKeepsWhatTheListGaveAndAReplacedOneNoSetBits)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QTemporaryDir root;
    const QString books = root.filePath("Books");
    ASSERT_TRUE(QDir().mkpath(books));
    // The ledger is set to 0640 below, narrower than the 0660 that the default list gives a new
    // file. The modes expected later thus show that the list prevails over the ledger, while the
    // group is still that of the books.
    QFile(books + "/TRAN.DBF").open(QIODevice::WriteOnly);
    // Stands for a file about to be replaced: it gets 06775 below, that is 0775 with the set-user
    // and set-group bits.
    QFile(books + "/RUN.SH").open(QIODevice::WriteOnly);
    desks::share(books, 0775);
    ::chmod(QFile::encodeName(books + "/TRAN.DBF").constData(), 0640);
    ::chown(QFile::encodeName(books + "/RUN.SH").constData(), desks::deskA, desks::sharedGroup);
    ::chmod(QFile::encodeName(books + "/RUN.SH").constData(), 06775);
    // user::rwx group::rwx other::--- as the folder's default list: a new file there is 0660, whatever the umask.
    using enum desks::AclKind;
    if (!desks::setAcl(books,
                       {{ownerEntry, 7, desks::noId}, {groupEntry, 7, desks::noId}, {otherEntry, 0, desks::noId}},
                       desks::defaultList))
        GTEST_SKIP() << "This file system keeps no access lists.";
    // Uses the form of giveSharedRights that works from an open folder. `inPlaceOf` is a name
    // within that folder, the file whose place the new one is to take. For a file that replaces
    // nothing, the caller passes the new file's own name.
    const auto made = [&](const QString& path, const QString& inPlaceOf) {
        return desks::asDesk(desks::deskA, [&]() -> std::string {
            const int opened = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const int folder = ::open(QFile::encodeName(books).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const auto refusal = giveSharedRights(folder, inPlaceOf, opened, Made::File, path);
            ::close(opened);
            ::close(folder);
            return refusal ? refusal->toStdString() : std::string();
        });
    };
    // Keeps the set-user, set-group and sticky bits along with the nine permission bits, so that a
    // set bit carried over by mistake would show.
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    };
    const auto groupOf = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_gid;
    };
    EXPECT_EQ(made(books + "/NEW.TXT", "NEW.TXT"), "");
    EXPECT_EQ(modeOf(books + "/NEW.TXT"), 0660);
    // RUN.NEW starts as 0660 by the default list and ends with the 0775 of RUN.SH: the execute
    // bits are taken over from the file it replaces, the two set bits of 06775 are not.
    EXPECT_EQ(made(books + "/RUN.NEW", "RUN.SH"), "");
    EXPECT_EQ(modeOf(books + "/RUN.NEW"), 0775);
    // The notes' folder and the lock file, as the program makes them: the books' group, and what the list gave.
    EXPECT_EQ(desks::asDesk(desks::deskA,
                            [&]() -> std::string {
                                File::create(books + "/TALVO.LCK");
                                QString why;
                                return makeFolders(books + "/NOTES", &why) ? "" : why.toStdString();
                            }),
              "");
    for (const char* name : {"NEW.TXT", "TALVO.LCK", "NOTES"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(groupOf(books + '/' + name), desks::sharedGroup);
        // The same default list gives both numbers: 7, 7 and 0 stay whole for a folder, which
        // needs search, and lose the execute bit for a file.
        EXPECT_EQ(modeOf(books + '/' + name), std::string_view(name) == "NOTES" ? 0770 : 0660);
    }
    // Another member of the group now writes what the first desk made, which proves the rights in
    // use and not only in the mode bits. Names that fail are gathered, so the message tells which
    // file was refused.
    EXPECT_EQ(desks::asDesk(desks::deskB,
                            [&]() -> std::string {
                                std::string refused;
                                for (const char* name : {"NEW.TXT", "TALVO.LCK"}) {
                                    const int opened =
                                        ::open(QFile::encodeName(books + '/' + name).constData(), O_RDWR | O_CLOEXEC);
                                    // The write is tried only on a file that did open, and one
                                    // byte must really go out.
                                    if (opened < 0 || ::write(opened, "B", 1) != 1) refused += name;
                                    if (opened >= 0) ::close(opened);
                                }
                                return refused + desks::layFile(books + "/NOTES/FROM-B.TXT", "a note of B's");
                            }),
              "");

    // One outside the group, whom an entry lets write the folder, cannot give his file the group: it keeps what the
    // list gave it, and the group has what the list gave the group by an entry of its own.
    ASSERT_TRUE(desks::setAcl(books, {{ownerEntry, 7, desks::noId},
                                      {userEntry, 7, desks::outsider},
                                      {groupEntry, 7, desks::noId},
                                      {maskEntry, 7, desks::noId},
                                      {otherEntry, 5, desks::noId}}));
    // The list set just above is given without defaultList, so the earlier default list still
    // stands and decides what OUT.TXT starts with. The 5 for others on the folder does not reach
    // the file.
    EXPECT_EQ(desks::asDesk(desks::outsider,
                            [&]() -> std::string {
                                const QString path = books + "/OUT.TXT";
                                const int opened = ::open(QFile::encodeName(path).constData(),
                                                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                                if (opened < 0) return std::strerror(errno);
                                const auto refusal = giveSharedRights(path, opened);
                                ::close(opened);
                                return refusal ? refusal->toStdString() : std::string();
                            }),
              "");
    // On a file with an access list, the middle digit of the mode shows the mask, not the owning
    // group's entry. The 6 here therefore lets the named entry below count in full.
    EXPECT_EQ(modeOf(books + "/OUT.TXT"), 0660);
    EXPECT_EQ(groupOf(books + "/OUT.TXT"), gid_t(desks::outsider));
    EXPECT_THAT(desks::aclOf(books + "/OUT.TXT"),
                testing::Contains(desks::AclEntry{namedGroupEntry, 6, desks::sharedGroup}));
}

// Follows a table through a replacement by a user outside the group: first VENDOR.DBF, which the
// group's members must still be able to write, then the ledger, from which later files in the
// books take their group and rights.
TEST(FileRights, AFileThatOneOutsideTheGroupPutsInAnothersPlaceKeepsTheGroupsRightsByAnEntryOfItsOwn)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QTemporaryDir root;
    const QString books = root.filePath("Books");
    ASSERT_TRUE(QDir().mkpath(books));
    for (const char* name : {"TRAN.DBF", "VENDOR.DBF"}) QFile(books + '/' + name).open(QIODevice::WriteOnly);
    desks::share(books, 0775);
    ::chown(QFile::encodeName(books + "/VENDOR.DBF").constData(), desks::deskB, desks::sharedGroup);
    // The group's books, which entries of their access lists let one outside the group write.
    using enum desks::AclKind;
    // A rename over a file needs the right to write the folder, not the file, so the outsider's 7
    // here is what lets him put a table in place. The mask of 7 leaves that entry whole.
    if (!desks::setAcl(books, {{ownerEntry, 7, desks::noId},
                               {userEntry, 7, desks::outsider},
                               {groupEntry, 7, desks::noId},
                               {maskEntry, 7, desks::noId},
                               {otherEntry, 5, desks::noId}}))
        GTEST_SKIP() << "This file system keeps no access lists.";
    // Named entries count only as far as the mask allows, so the mask must be 6 for the outsider
    // to read and write the tables.
    for (const char* table : {"TRAN.DBF", "VENDOR.DBF"})
        ASSERT_TRUE(desks::setAcl(books + '/' + table, {{ownerEntry, 6, desks::noId},
                                                        {userEntry, 6, desks::outsider},
                                                        {groupEntry, 6, desks::noId},
                                                        {maskEntry, 6, desks::noId},
                                                        {otherEntry, 4, desks::noId}}));

    // As his Pack or Index puts a table in place: made beside it, given its rights, renamed over it.
    const auto replaced = [&](const QString& table) {
        return desks::asDesk(desks::outsider, [&]() -> std::string {
            const QString made = books + "/REPLACING.NEW";
            // The exclusive open would refuse a REPLACING.NEW that is already there. The rename at
            // the end takes that name away, so the lambda can be used again for the next table.
            const int opened = ::open(QFile::encodeName(made).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const int folder = ::open(QFile::encodeName(books).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (opened < 0 || folder < 0) return std::string("not made");
            // The rights are given before the rename, so the table never stands under its real
            // name with the bare rights of a new file. The old table must also still be there at
            // this point, since its list is what the new one takes over.
            const auto refusal = giveSharedRights(folder, table, opened, Made::File, books + '/' + table);
            ::close(opened);
            ::close(folder);
            // A refusal ends here, before the rename, and the old table stays in place.
            if (refusal) return refusal->toStdString();
            return ::rename(QFile::encodeName(made).constData(), QFile::encodeName(books + '/' + table).constData()) ==
                           0
                       ? std::string()
                       : std::string(std::strerror(errno));
        });
    };
    EXPECT_EQ(replaced("VENDOR.DBF"), "");
    // The new file belongs to the outsider and to his own group. The shared group therefore keeps
    // its 6 by a named entry, his own entry of 6 is carried over, and the owning group, now his,
    // gets only the 4 that others had.
    const std::vector<desks::AclEntry> given = desks::aclOf(books + "/VENDOR.DBF");
    EXPECT_THAT(given, testing::Contains(desks::AclEntry{namedGroupEntry, 6, desks::sharedGroup}));
    EXPECT_THAT(given, testing::Contains(desks::AclEntry{userEntry, 6, desks::outsider}));
    EXPECT_THAT(given, testing::Contains(desks::AclEntry{groupEntry, 4, desks::noId}));
    // Each of them has a different claim to the file now: deskA as a member of the group, deskB as
    // the former owner, who is left with the group's entry, and the outsider as the new owner.
    for (const uid_t desk : {desks::deskA, desks::deskB, desks::outsider}) {
        SCOPED_TRACE(desk);
        EXPECT_EQ(desks::asDesk(desk,
                                [&]() -> std::string {
                                    const int opened = ::open(QFile::encodeName(books + "/VENDOR.DBF").constData(),
                                                              O_RDWR | O_CLOEXEC);
                                    const bool written = opened >= 0 && ::write(opened, "W", 1) == 1;
                                    if (opened >= 0) ::close(opened);
                                    return written ? std::string() : std::string(std::strerror(errno));
                                }),
                  "");
    }

    // Once he has put the ledger in place, what a member makes in the books takes the group of the books' folder,
    // which the ledger's entry names; never one that an entry names beside it.
    const auto madeByB = [&](const QString& name) {
        EXPECT_EQ(desks::asDesk(desks::deskB,
                                [&]() -> std::string {
                                    const QString path = books + '/' + name;
                                    const int opened = ::open(QFile::encodeName(path).constData(),
                                                              O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                                    const auto refusal = giveSharedRights(path, opened);
                                    ::close(opened);
                                    return refusal ? refusal->toStdString() : std::string();
                                }),
                  "");
        struct stat status {};
        ::stat(QFile::encodeName(books + '/' + name).constData(), &status);
        return status;
    };
    // From here on the ledger's owning group is the outsider's, so its plain group no longer tells
    // whose books these are.
    EXPECT_EQ(replaced("TRAN.DBF"), "");
    const struct stat note = madeByB("NOTE.TXT");
    EXPECT_EQ(note.st_gid, desks::sharedGroup);
    // The group's 6 comes from the ledger's entry for the shared group, and the 4 from its entry
    // for others.
    EXPECT_EQ(note.st_mode & 0777, 0664);
    // This list drops the shared group's entry and names a different group in its stead, one that
    // does not own the books' folder. An entry alone must not be enough to choose the group of a
    // new file.
    ASSERT_TRUE(desks::setAcl(books + "/TRAN.DBF", {{ownerEntry, 6, desks::noId},
                                                    {userEntry, 6, desks::outsider},
                                                    {groupEntry, 4, desks::noId},
                                                    {namedGroupEntry, 6, desks::sharedGroup + 1},
                                                    {maskEntry, 6, desks::noId},
                                                    {otherEntry, 4, desks::noId}}));
    EXPECT_NE(madeByB("OTHER.TXT").st_gid, desks::sharedGroup + 1);
    // Nor may the stray group come in by the other way, as a named entry on the new file.
    EXPECT_THAT(desks::aclOf(books + "/OTHER.TXT"),
                testing::Not(testing::Contains(desks::AclEntry{namedGroupEntry, 6, desks::sharedGroup + 1})));
}

}  // namespace
}  // namespace talvo
