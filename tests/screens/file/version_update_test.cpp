/*
 * Runs the update window against a real HTTP server on the loopback address, whose folder the
 * tests fill as they go. offer() lays out a patch together with the version file that announces
 * it, then presses Check Now; the test answers the messages and looks at what was saved. The
 * server must be up and its address written to the configuration before the window opens.
 */
#include "screen_support/screen_test.h"
#include "support/files.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

/// With a web server on this machine that serves the folder "site".
class UpdateCheck : public ScreenTest {
protected:
    void SetUp() override
    {
        serve("~veldmarsh/downloads/connect.tst", "yes");
        server_.start("/usr/bin/python3",
                      {"-u", "-m", "http.server", "0", "-b", "127.0.0.1", "-d", programPath() + "/site"});
        while (!server_.canReadLine()) ASSERT_TRUE(server_.waitForReadyRead());
        address = "http://127.0.0.1:" + QString(server_.readLine()).section(' ', 5, 5).toUtf8();
        putFile(programPath() + "/talvo.conf", "update_version_file = v.txt\nupdate_server = " + address);
        menu("File > WWW Update");
    }
    // Waits after the kill, so that the process is gone before its QProcess is destroyed.
    ~UpdateCheck() override
    {
        server_.kill();
        server_.waitForFinished();
    }

    QString serve(const QString& path, const QByteArray& content)
    {
        return putFile(programPath() + "/site/" + path, content);
    }
    // The content "patch" is 5 bytes long, so "99999,5" tells the truth about the size and
    // "99999,6" announces a byte that never comes. The version file holds one line of address,
    // version and size.
    void offer(const QByteArray& name, const QByteArray& versionAndSize)
    {
        serve(name, "patch");
        serve("~veldmarsh/downloads/patches/v.txt", address + "/" + name + "," + versionAndSize + "\r\n");
        press("Check Now");
    }

    QByteArray address;

private:
    QProcess server_;
};

TEST_F(UpdateCheck, FetchesOnlyAWholePatchUnderAHarmlessName)
{
    press("Check Now");
    // The server's own answer is told too.
    EXPECT_THAT(expectMessage("ERROR: Remote file not found - ").toStdString(),
                testing::HasSubstr("/~veldmarsh/downloads/patches/v.txt answered 404."));
    // This version is no newer than the running program's, so no download is offered; 99999 is.
    offer("fix.run", "20211,5");
    expectMessage("You are currently running the latest version");

    offer("fix.run", "99999,5");
    expectMessage("Would you like to download", Yes);
    expectMessage("successfully downloaded and saved as " + programPath() + "/fix.run");
    EXPECT_EQ(fileContent(programPath() + "/fix.run"), "patch");

    offer("fix.run", "99999,6");
    expectMessage("Would you like to download", Yes);
    expectMessage("did not arrive in full");

    // Names of the program's own files and data, and one that climbs out of the folder with a
    // backslash. The name is refused only after the user agreed to the download.
    for (const char* name : {"kvop.dbf", "talvo", "talvo.conf", "Books", "..\\up.run"}) {
        offer(name, "99999,5");
        expectMessage("Would you like to download", Yes);
        expectMessage("a name that cannot be used");
    }
}

TEST_F(UpdateCheck, APatchNeverReplacesAFileOfTheBooksThroughALink)
{
    const QByteArray ledger = fileContent(dataPath() + "/TRAN.DBF");
    // The name itself is harmless, but writing to it would follow the link into the ledger, whose
    // content is compared at the end.
    ASSERT_TRUE(QFile::link(dataPath() + "/TRAN.DBF", programPath() + "/linked.run"));
    offer("linked.run", "99999,5");
    expectMessage("Would you like to download", Yes);
    expectError("TRAN.DBF is a file of the books and cannot be written over.");
    EXPECT_EQ(fileContent(dataPath() + "/TRAN.DBF"), ledger);
}

TEST_F(UpdateCheck, UsesTheSavedSettings)
{
    tick("Automatically check each time the program starts");
    // The tick takes effect at once, without an OK.
    EXPECT_EQ(fileContent(programPath() + "/AutoCheck.txt"), "Y");
    press("Settings");
    shot("wwwsettings");
    type("Connect", address + "/none.tst");
    press("OK");
    expectMessage("Are you sure, you want to save these changes?", Yes);
    press("Check Now");
    EXPECT_THAT(expectMessage("ERROR: Cannot connect to Server.").toStdString(),
                testing::HasSubstr("/none.tst answered 404."));
}

TEST_F(UpdateCheck, TheMarkOfTheAutomaticCheckTakesThePlaceOfALinkOrAPipeAtItsName)
{
    const QTemporaryDir user;
    const QString letter = putFile(user.filePath("letter.txt"), "the user's own letter\n");
    const QString mark = programPath() + "/AutoCheck.txt";
    // For each case, what lies at the mark's name before the tick, and what the mark must hold
    // afterwards: an ordinary file is added to, while a link or a pipe gives way to a new file.
    const struct {
        const char* laid;
        std::function<void()> lay;
        QByteArray marked;
    } laid[] = {
        {"a mark of its own, which is added to", [&] { putFile(mark, "Y"); }, "YY"},
        {"a link to a file of the user's", [&] { ASSERT_TRUE(QFile::link(letter, mark)); }, "Y"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(mark).constData(), 0600), 0); }, "Y"},
    };
    for (const auto& l : laid) {
        SCOPED_TRACE(l.laid);
        l.lay();
        alarm(20);  // A pipe opened to add to would wait for a reader for good.
        tick("Automatically check each time the program starts");
        // Looks at the kind of file first, since reading a pipe with no writer would block the
        // test itself.
        if (QFileInfo(mark).isFile() && !QFileInfo(mark).isSymLink())
            EXPECT_EQ(fileContent(mark), l.marked);
        else
            ADD_FAILURE() << "the mark is not in place";
        EXPECT_EQ(fileContent(letter), "the user's own letter\n");
        // Stops the timer, which would otherwise end the whole test program later on.
        alarm(0);
        // Unticking removes the mark, so the next case finds its name free.
        tick("Automatically check each time the program starts", false);
        EXPECT_FALSE(QFileInfo::exists(mark));
    }
}

}  // namespace
}  // namespace talvo
