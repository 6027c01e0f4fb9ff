// Books chosen in Tools, Change Data Directory on a network file system are told of as the start tells of them.
#include "screen_support/screen_test.h"
#include "support/file_server.h"

#include <QTemporaryDir>

namespace talvo {
namespace {

class BooksOnAShare : public ScreenTest {
protected:
    const QTemporaryDir served;
    FileServer server{served.path()};
};

TEST_F(BooksOnAShare, ChangeDataDirectoryTellsWhatTheStartTells)
{
    if (server.whyNot()) GTEST_SKIP() << "No network file system can be tried here: " << *server.whyNot();
    for (const QString& cache : FileServer::volumeCaches) ASSERT_TRUE(server.set(cache, "off")) << server.said();
    // One workstation's client keeps the system's pages of the files, the other's reads them from the server.
    const std::optional<QString> caching = server.mount("caching");
    const std::optional<QString> reading = server.mount("reading", FileServer::uncachedMount);
    if (!caching || !reading) GTEST_SKIP() << "FUSE would not mount the volume here: " << server.said();
    session.closeTables();
    ASSERT_TRUE(QDir(*reading).mkdir("books"));
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), *reading + "/books/" + file.fileName()));

    menu("Tools > Change Data Directory");
    press("Find New Directory");
    chooseFile(*caching + "/books");
    const QString reader = "You may read these books and not change them.";
    expectMessage(*caching + "/books/\n" + reader);
    press("OK");
    expectMessage("Data Directory has been changed to " + *caching + "/books/");
    expectMessage("The books in '" + *caching +
                  "/books/' may only be read on this workstation: they lie on a network file system (fuse.glusterfs) "
                  "whose client here answers from its cache, since it was mounted without direct-io-mode=enable, "
                  "attribute-timeout=0, entry-timeout=0 and negative-timeout=0");

    // Through a client that reads from the server, nothing more is said.
    menu("Tools > Change Data Directory");
    expectMessage(*caching + "/books/\n" + reader);
    press("Find New Directory");
    chooseFile(*reading + "/books");
    press("OK");
    expectMessage("Data Directory has been changed to " + *reading + "/books/");
}

}  // namespace
}  // namespace talvo
