// Books chosen in Tools, Change Data Directory on a network file system are told of as the start tells of them.
#include "screen_support/screen_test.h"
#include "support/file_server.h"
#include "tools/driver/scripted_runs.h"
#include "ui/app/application.h"

#include <QTemporaryDir>
#include <QThread>

namespace talvo {
namespace {

class BooksOnAShare : public ScreenTest {
protected:
    /// The volume with its caches off, mounted as "caching" without the client's options and as "reading" with them,
    /// and the test's books copied to "books" on it.
    void serve()
    {
        if (server.whyNot()) GTEST_SKIP() << "No network file system can be tried here: " << *server.whyNot();
        for (const QString& cache : FileServer::volumeCaches) ASSERT_TRUE(server.set(cache, "off")) << server.said();
        // One workstation's client keeps the system's pages of the files, the other's reads them from the server.
        const std::optional<QString> cachingMount = server.mount("caching");
        const std::optional<QString> readingMount = server.mount("reading", FileServer::uncachedMount);
        if (!cachingMount || !readingMount) GTEST_SKIP() << "FUSE would not mount the volume here: " << server.said();
        caching = *cachingMount;
        reading = *readingMount;
        session.closeTables();
        ASSERT_TRUE(QDir(reading).mkdir("books"));
        for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(), reading + "/books/" + file.fileName()));
    }

    const QTemporaryDir served;
    FileServer server{served.path()};
    QString caching;
    QString reading;
};

TEST_F(BooksOnAShare, ChangeDataDirectoryTellsWhatTheStartTells)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    if (IsSkipped()) return;

    menu("Tools > Change Data Directory");
    press("Find New Directory");
    chooseFile(caching + "/books");
    const QString reader = "You may read these books and not change them.";
    expectMessage(caching + "/books/\n" + reader);
    press("OK");
    expectMessage("Data Directory has been changed to " + caching + "/books/");
    expectMessage("The books in '" + caching +
                  "/books/' may only be read on this workstation: they lie on a network file system (fuse.glusterfs) "
                  "whose client here answers from its cache, since it was mounted without direct-io-mode=enable, "
                  "attribute-timeout=0, entry-timeout=0 and negative-timeout=0");

    // Through a client that reads from the server, nothing more is said.
    menu("Tools > Change Data Directory");
    expectMessage(caching + "/books/\n" + reader);
    press("Find New Directory");
    chooseFile(reading + "/books");
    press("OK");
    expectMessage("Data Directory has been changed to " + reading + "/books/");
}

// A folder on a mount whose client has ended is told as lost, in the system's words as the start tells it, not as a
// folder that is not there.
TEST_F(BooksOnAShare, ChangeDataDirectoryOntoAMountWhoseClientEndedSaysTheConnectionIsLost)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    if (IsSkipped()) return;
    server.killClient("reading");
    const QString books = reading + "/books";
    for (int wait = 0; wait < 50 && QFileInfo::exists(books); ++wait) QThread::msleep(100);

    menu("Tools > Change Data Directory");
    press("Find New Directory");
    chooseFile(books);
    const QString said = expectMessage("Transport endpoint is not connected.", Answer::No);
    EXPECT_THAT(said.toStdString(), testing::StartsWith(books.toStdString() + "/\nFile '" + books.toStdString()));
    EXPECT_THAT(said.toStdString(), testing::EndsWith("Do you want to try another directory?"));
    press("Cancel");
    EXPECT_EQ(QDir::cleanPath(oApp().cDataDirectory()), QDir::cleanPath(dataPath()));
}

// The month, the pay run and the year's forms, worked by script, stop at the start where the books may only be read,
// in the words that say why, and go on where the client reads from the server.
TEST_F(BooksOnAShare, AScriptedRunStopsWhereTheBooksMayOnlyBeRead)
{
    ASSERT_NO_FATAL_FAILURE(serve());
    if (IsSkipped()) return;

    setup.dataDirectory = caching + "/books";
    try {
        startDeclining(*this, "JIB > Operating Statements");
        ADD_FAILURE() << "the run went on";
    } catch (const Error& error) {
        EXPECT_THAT(error.message().toStdString(),
                    testing::StartsWith("The books in '" + caching.toStdString() +
                                        "/books' may only be read on this workstation: they lie on a network file "
                                        "system (fuse.glusterfs) whose client here answers from its cache, since it "
                                        "was mounted without direct-io-mode=enable"));
    }
    stop();

    setup.dataDirectory = reading + "/books";
    startDeclining(*this, "JIB > Operating Statements");
    EXPECT_TRUE(isMenuEnabled("JIB > Operating Statements"));
}

}  // namespace
}  // namespace talvo
