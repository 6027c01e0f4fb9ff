/*
 * Checks that notes are read and written inside the NOTES folder and nowhere else. Names that
 * climb out are refused when the object is made, while links are judged at reading and writing, by
 * who laid them. The second fixture therefore needs a second system user.
 */
#include "books/masters/note_file.h"

#include "support/desks.h"
#include "support/files.h"
#include "support/test_books.h"

#include <QDir>

namespace talvo {
namespace {

using testing::HasSubstr;

class NoteFileTest : public BooksTest {
protected:
    // Gives the message of the Error that was thrown, or an empty string if the act went through,
    // so an expected refusal that does not come fails the text check.
    QString refusalOf(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const Error& refusal) {
            return refusal.message();
        }
        return {};
    }
};

TEST_F(NoteFileTest, ANameThatLeadsOutOfNotesIsRefusedWhileACodeWithASlashStaysInside)
{
    for (const QString& name : {"../.profile", "/etc/passwd", "..\\TRAN.DBF", "C:\\notes.txt", "a/../../x.txt", ".."}) {
        EXPECT_THAT(refusalOf([&] { NoteFile(dataPath(), name); }).toStdString(),
                    HasSubstr(QString(R"("%1" cannot be the name of a notes file)").arg(name).toStdString()));
        EXPECT_EQ(NoteFile::nameOf(name), "");
    }
    EXPECT_FALSE(QFile::exists(programPath() + "/.profile"));

    NoteFile(dataPath(), "CUST_01_1/2_NOTE.txt").write("Half of the lease");
    // The slash is stored as %2F, so the code makes one file name instead of a folder and a file.
    EXPECT_EQ(QDir(dataPath() + "/NOTES").entryList(QDir::Files), QStringList{"CUST_01_1%2F2_NOTE.txt"});
    EXPECT_EQ(NoteFile(dataPath(), "CUST_01_1/2_NOTE.txt").read(), "Half of the lease");
}

class NotesOfAColleague : public NoteFileTest {
protected:
    void SetUp() override
    {
        // Skipping here also keeps the test body from running, where laying a link as another user
        // would fail.
        if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
        ASSERT_TRUE(desks::letWrite(dataPath()));
    }

    const QString mine = desks::privateFolder(programPath() + "/mine", ".profile", "export PATH");
};

TEST_F(NotesOfAColleague, HisLinkInPlaceOfNotesOrAtANoteIsNeitherReadNorWrittenThrough)
{
    // In place of the folder: refused, naming him.
    ASSERT_EQ(desks::linkAs(desks::deskB, mine, dataPath() + "/NOTES"), "");
    // The name matches the file in the private folder, so a write that followed the link would
    // overwrite "export PATH".
    const QString refused = refusalOf([&] { NoteFile(dataPath(), ".profile").write("paid in full"); });
    EXPECT_THAT(refused.toStdString(), HasSubstr((dataPath() + "/NOTES is a link of").toStdString()));
    EXPECT_THAT(refused.toStdString(), HasSubstr("user 65534"));
    EXPECT_EQ(fileContent(mine + "/.profile"), "export PATH");

    // At a note's name in the folder: not read, and saving puts the notes in the link's place.
    ASSERT_EQ(::unlink(QFile::encodeName(dataPath() + "/NOTES").constData()), 0);
    ASSERT_TRUE(QDir(dataPath()).mkdir("NOTES"));
    ASSERT_TRUE(desks::letWrite(dataPath() + "/NOTES"));
    ASSERT_EQ(desks::linkAs(desks::deskB, mine + "/.profile", dataPath() + "/NOTES/.profile"), "");
    const NoteFile note(dataPath(), ".profile");
    EXPECT_THAT(refusalOf([&] { note.read(); }).toStdString(), HasSubstr("is a link"));
    // Reading is refused but writing is not: the link is replaced by a plain file, and what it
    // pointed to keeps its text.
    note.write("paid in full");
    EXPECT_EQ(note.read(), "paid in full");
    EXPECT_FALSE(QFileInfo(dataPath() + "/NOTES/.profile").isSymLink());
    EXPECT_EQ(fileContent(mine + "/.profile"), "export PATH");

    // A link of the user's own in place of the folder is his to follow.
    QDir(dataPath() + "/NOTES").removeRecursively();
    ASSERT_TRUE(QFile::link(mine, dataPath() + "/NOTES"));
    NoteFile(dataPath(), "VENDOR_01_V1_NOTE.txt").write("Pays by wire");
    EXPECT_EQ(fileContent(mine + "/VENDOR_01_V1_NOTE.txt"), "Pays by wire");
}

}  // namespace
}  // namespace talvo
