// A program directory laid out by the script is found in the desktop's menu, by an entry and an icon of the user's
// own, and the user's own files there stay as they were.
#include "support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace talvo {
namespace {

class LayOut : public testing::Test {
protected:
    /// Answers what the script said.
    QString layOut()
    {
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome());
        script.setProcessEnvironment(environment);
        script.start(TALVO_SOURCE_DIR "/scripts/lay-out", {"--no-books", home(), TALVO_BUILD_DIR});
        EXPECT_TRUE(script.waitForFinished(120'000));
        EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
        return script.readAllStandardOutput();
    }

    /// A folder whose name a desktop entry must escape.
    QString home() const { return root_.filePath("My \"Talvo\" $HOME"); }
    QString dataHome() const { return root_.filePath("share"); }
    QString entry() const { return dataHome() + "/applications/talvo.desktop"; }

    static void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir root_;
};

TEST_F(LayOut, LeavesAValidDesktopEntryThatStartsTheProgram)
{
    const QByteArray others = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
    write(dataHome() + "/applications/other.desktop", others);
    layOut();

    QProcess validator;
    validator.start("desktop-file-validate", {entry()});
    ASSERT_TRUE(validator.waitForFinished());
    EXPECT_EQ(validator.exitCode(), 0) << validator.readAllStandardOutput().toStdString();
    EXPECT_TRUE(validator.readAllStandardOutput().isEmpty());

    const QSettings desktop(entry(), QSettings::IniFormat);
    EXPECT_EQ(desktop.value("Desktop Entry/Name").toString(), "Talvo 2021");
    EXPECT_EQ(desktop.value("Desktop Entry/Icon").toString(), "talvo");
    EXPECT_TRUE(QFile::exists(dataHome() + "/icons/hicolor/scalable/apps/talvo.svg"));
    EXPECT_TRUE(fileContent(entry()).contains(R"(Exec="/)"));
    EXPECT_TRUE(fileContent(entry()).contains(R"(My \\"Talvo\\" \\$HOME/talvo")"))
        << fileContent(entry()).toStdString();
    EXPECT_TRUE(QFileInfo(home() + "/talvo").isExecutable());

    EXPECT_EQ(fileContent(dataHome() + "/applications/other.desktop"), others);
    EXPECT_EQ(QDir(dataHome() + "/applications").entryList(QDir::Files).size(), 2);
}

TEST_F(LayOut, KeepsAnEntryThatTheUserWroteAndRenewsItsOwn)
{
    layOut();
    const QByteArray ours = fileContent(entry());
    write(entry(), "stale\nX-Talvo-Laid-Out=true\n");
    layOut();
    EXPECT_EQ(fileContent(entry()), ours);

    const QByteArray mine = "[Desktop Entry]\nType=Application\nName=Books\nExec=/opt/talvo/talvo\n";
    write(entry(), mine);
    EXPECT_TRUE(layOut().contains("Keeping your"));
    EXPECT_EQ(fileContent(entry()), mine);
}

TEST_F(LayOut, WritesThroughNoLinkOfTheUsersInTheFoldersItFills)
{
    // Links where the script makes its files before moving them into place, or keeps its record.
    const QString mine = root_.filePath("notes.txt");
    write(mine, "the user's own\n");
    const QString links[] = {dataHome() + "/applications/talvo.desktop.new", home() + "/.talvo.new",
                             home() + "/.installed"};
    for (const QString& link : links) {
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(mine, link)) << link.toStdString();
    }
    layOut();
    EXPECT_EQ(fileContent(mine), "the user's own\n");
    EXPECT_FALSE(QFileInfo(entry()).isSymLink());
    EXPECT_TRUE(fileContent(entry()).startsWith("[Desktop Entry]\n"));
    EXPECT_FALSE(QFileInfo(home() + "/.installed").isSymLink());
    EXPECT_TRUE(QFileInfo(home() + "/talvo").isExecutable());

    // The entry itself a link: it is replaced by the script's own, and the file it led to kept.
    QFile::remove(entry());
    write(mine, "[Desktop Entry]\nX-Talvo-Laid-Out=true\n");
    ASSERT_TRUE(QFile::link(mine, entry()));
    layOut();
    EXPECT_EQ(fileContent(mine), "[Desktop Entry]\nX-Talvo-Laid-Out=true\n");
    EXPECT_FALSE(QFileInfo(entry()).isSymLink());
    EXPECT_TRUE(fileContent(entry()).contains("Name=Talvo 2021"));
}

}  // namespace
}  // namespace talvo
