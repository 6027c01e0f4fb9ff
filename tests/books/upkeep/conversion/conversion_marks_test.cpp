// A conversion's marks decide nothing outside the folder that they lie in: one laid in the shared books by another
// user acts on nothing beside them and keeps nobody out, and a move is finished only on the proof of the token that
// the conversion kept in the folder whose place its books take. That folder keeps what it was to others.
#include "conversion_test.h"

#include "base/paths.h"
#include "books/upkeep/conversion/folder_moves.h"
#include "support/desks.h"
#include "support/files.h"
#include "xbase/errors.h"

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr char token[] = "0123456789abcdef0123456789abcdef";

class ConversionMarks : public ConversionTest {
protected:
    ConversionMarks()
    {
        // Books that a group shares, beside a private folder of the user's that has the work folder's name.
        ::chmod(QFile::encodeName(programPath()).constData(), 0755);
        putFile(books + "/TRAN.DBF", "the shared ledger");
        putFile(books + "/VENDOR.DBF", "the shared vendors");
        std::ignore = desks::letWrite(books);
        putFile(privateFolder + "/TRAN.DBF", "the user's ledger");
        putFile(privateFolder + "/VENDOR.DBF", "the user's vendors");
        putFile(privateFolder + "/letter.txt", "a private letter");
        ::chmod(QFile::encodeName(privateFolder).constData(), 0700);
    }

    const QString books = programPath() + "/Shared";
    const QString privateFolder = books + "-converting";
};

TEST_F(ConversionMarks, AMarkLaidInTheBooksByAnotherUserActsOnNothingBesideThem)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const std::map<QString, QByteArray> kept = folderContents(privateFolder);
    struct Laid {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> files;
        bool told;
    };
    const QByteArray books = desks::identityText(this->books);
    const QByteArray beside = desks::identityText(privateFolder);
    const std::vector<Laid> cases{
        {"a mark of the earlier form", {{"REPLACING.RUN", "talvo " + books + ' ' + beside + '\n'}}, true},
        {"a mark with a token, and the token in the books",
         {{"REPLACING.RUN", "talvo " + books + ' ' + beside + ' ' + token + '\n'},
          {"REPLACED.RUN", "talvo " + books + ' ' + token + '\n'}},
         true},
        {"the token alone, naming the books", {{"REPLACED.RUN", "talvo " + books + ' ' + token + '\n'}}, false},
        {"the mark of a work folder", {{"CONVERTING.RUN", "talvo " + books + '\n'}}, false},
    };
    for (const Laid& laid : cases) {
        SCOPED_TRACE(laid.what);
        ASSERT_EQ(desks::asDesk(desks::deskA,
                                [&] {
                                    std::string faults;
                                    for (const auto& [name, bytes] : laid.files)
                                        faults += desks::layFile(this->books + '/' + name, bytes);
                                    return faults;
                                }),
                  "");
        const std::map<QString, QByteArray> shared = folderContents(this->books);

        const QString told = finishReplacing(this->books);
        EXPECT_EQ(folderContents(privateFolder), kept);
        EXPECT_EQ(folderContents(this->books), shared);
        if (laid.told)
            EXPECT_THAT(told.toStdString(), testing::HasSubstr("but nothing proves that the conversion laid it"));
        else
            EXPECT_EQ(told, QString());
        for (const auto& [name, bytes] : laid.files) QFile::remove(this->books + '/' + name);
    }
}

// A folder of the group at the name of a conversion's work folder, in which another user laid the mark of a work
// folder: the conversion takes it for no work folder of its own, and removes nothing of it.
TEST_F(ConversionMarks, AWorkFoldersMarkThatAnotherUserLaidRemovesNothing)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    const QString work = target() + "-converting";
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    putFile(work + "/notes.txt", "the group's notes");
    ASSERT_TRUE(desks::letWrite(work));
    const QByteArray mark = "talvo " + desks::identityText(work) + '\n';
    ASSERT_EQ(desks::asDesk(desks::deskA,
                            [&] {
                                return desks::layFile(work + "/CONVERTING.RUN", mark) +
                                       desks::layFile(work + "/TRAN.DBF", "the colleague's file");
                            }),
              "");
    const std::map<QString, QByteArray> laid = folderContents(work);

    EXPECT_FALSE(convert());
    EXPECT_THAT(failure.toStdString(), testing::HasSubstr("which is not the conversion's own"));
    EXPECT_EQ(folderContents(work), laid);
    EXPECT_FALSE(existsIn(target(), "TRAN.DBF"));
}

// As a conversion killed right after it swapped the folders leaves them: the new books at the folder's name, marked,
// and the folder as it was at the work folder's name. Only the token that the old folder holds lets the move finish.
TEST_F(ConversionMarks, ABooksMoveCutOffIsFinishedOnlyWhereTheOldFolderHoldsTheMarksToken)
{
    const QString target = programPath() + "/Converted";
    const QString old = target + "-converting";
    struct Case {
        const char* what;
        QByteArray markToken;  // Empty for a mark of the earlier form.
        QByteArray keptToken;  // What the old folder holds at REPLACED.RUN; empty for nothing.
        bool finished;
    };
    for (const Case& shape :
         {Case{"the same token in both", token, token, true}, Case{"a mark of the earlier form", {}, {}, false},
          Case{"no token in the old folder", token, {}, false},
          Case{"another token there", token, "ffffffffffffffffffffffffffffffff", false}}) {
        SCOPED_TRACE(shape.what);
        QDir(target).removeRecursively();
        QDir(old).removeRecursively();
        putFile(target + "/TRAN.DBF", "the new ledger");
        putFile(old + "/TRAN.DBF", "the old ledger");
        putFile(old + "/notes.txt", "the user's notes");
        if (!shape.keptToken.isEmpty())
            putFile(old + "/REPLACED.RUN", "talvo " + desks::identityText(old) + ' ' + shape.keptToken + '\n');
        putFile(target + "/REPLACING.RUN", "talvo " + desks::identityText(target) + ' ' + desks::identityText(old) +
                                               (shape.markToken.isEmpty() ? "" : ' ' + shape.markToken) + '\n');
        const std::map<QString, QByteArray> before = folderContents(target);
        const std::map<QString, QByteArray> oldBefore = folderContents(old);

        const QString told = finishReplacing(target);
        if (shape.finished) {
            EXPECT_EQ(told, QString());
            EXPECT_EQ(folderContents(target), (std::map<QString, QByteArray>{{"TRAN.DBF", "the new ledger"},
                                                                             {"notes.txt", "the user's notes"}}));
            EXPECT_FALSE(QFileInfo::exists(old));
        } else {
            EXPECT_THAT(told.toStdString(), testing::HasSubstr(target.toStdString() + "/REPLACING.RUN says that"));
            EXPECT_EQ(folderContents(target), before);
            EXPECT_EQ(folderContents(old), oldBefore);
        }
    }
}

// The converted books take the place of a folder that a group shares: the folder keeps its owner, group and mode, the
// set-group bit included, so that the others of the group go on writing in it.
TEST_F(ConversionMarks, BooksConvertedIntoAFolderOfTheGroupLeaveItItsOwnerGroupAndMode)
{
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    for (const mode_t mode : {mode_t(02775), mode_t(0770)}) {
        SCOPED_TRACE(mode);
        QDir(target()).removeRecursively();
        putFile(target() + "/notes.txt", "the group's notes");
        const QByteArray path = QFile::encodeName(target());
        if (::chown(path.constData(), ::geteuid(), desks::sharedGroup) != 0)
            GTEST_SKIP() << "This process cannot give a folder the group " << desks::sharedGroup << ".";
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);

        ASSERT_TRUE(convert()) << failure.toStdString();
        session.closeTables();
        struct stat after {};
        ASSERT_EQ(::stat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(fileContent(target() + "/notes.txt"), "the group's notes");
        EXPECT_TRUE(existsIn(target(), "jibhist.dbf"));
        EXPECT_FALSE(QFileInfo::exists(target() + "/REPLACED.RUN"));
        EXPECT_FALSE(QFileInfo::exists(target() + "/REPLACING.RUN"));
    }
}

// One who may only read an earlier edition's books, another user's folder, converts them into a folder of his own, and
// they stay as they were to the byte; where he may not make the folder, he is told the system's cause.
TEST_F(ConversionMarks, OneWhoMayOnlyReadTheEarlierBooksConvertsThemIntoAFolderOfHisOwn)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
    earlier.add("INSTALL", {});
    addPostedInvoice("01", "INV1", "125.00");
    session.closeTables();
    // The program's folder and the books are the group's, as an installation that the desks share.
    desks::share(programPath(), 02775);
    // The earlier books' owner has had them open, so that their lock file lies there too.
    ASSERT_EQ(desks::asDesk(desks::deskA,
                            [&] {
                                static_cast<void>(Directory(earlier.path()).open("GLMHED.DBF"));
                                return std::string();
                            }),
              "");
    desks::leaveTo(desks::deskA, earlier.path());
    ASSERT_TRUE(QFileInfo::exists(earlier.path() + "/TALVO.LCK"));
    const std::map<QString, QByteArray> before = folderContents(earlier.path());
    const QString own = programPath() + "/Own";
    const QString locked = programPath() + "/Locked";
    for (const QString& folder : {own, locked}) ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), desks::deskB, desks::deskB), 0);
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    const auto convertAs = [&](const QString& into) {
        return desks::asDesk(desks::deskB, [&]() -> std::string {
            Workstation desk(dataPath(), programPath(), 3);
            desk.dialogs.willAnswer({Answer::No});
            Conversion conversion(desk.session);
            if (conversion.run(earlier.path(), into)) return {};
            return (conversion.failure() + "\n" + desk.dialogs.takeShown().join("\n")).toStdString();
        });
    };
    EXPECT_EQ(convertAs(own + "/Converted"), "");
    EXPECT_TRUE(existsIn(own + "/Converted", "jibhist.dbf"));
    const std::string refused = convertAs(locked + "/Converted");
    EXPECT_THAT(refused, testing::HasSubstr("cannot be made"));
    EXPECT_THAT(refused, testing::HasSubstr("Permission denied"));
    EXPECT_THAT(refused, testing::Not(testing::HasSubstr(readOnlyBooks)));
    EXPECT_THAT(changedFiles(earlier.path(), before), testing::IsEmpty());
}

}  // namespace
}  // namespace talvo
