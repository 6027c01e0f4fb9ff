/*
 * Sets up the program's folder for a screen test, names the pictures and PDFs it leaves, and
 * closes the program at the end. A message nobody answered fails a test that had passed until
 * then.
 */
#include "screen_support/screen_test.h"

#include "support/programs.h"

#include <filesystem>

namespace talvo {

ScreenTest::ScreenTest(Kind kind) : BooksTest(kind), Driver({programPath(), dataPath(), clock})
{
    const auto install = [this](const QString& source) {
        if (!QFileInfo::exists(sourcePath(source))) return;
        using enum std::filesystem::copy_options;
        // Files already there are kept, and `recursive` brings the whole reports folder.
        std::filesystem::copy(sourcePath(source).toStdString(),
                              QDir(programPath()).filePath(QFileInfo(source).fileName()).toStdString(),
                              recursive | skip_existing);
    };
    install("reports");
    install("assets/talvo.conf");
    install("assets/STax.txt");
    install("assets/Monthly.txt");
}

void ScreenTest::shot(const QString& name)
{
    const QString folder = qEnvironmentVariable("TALVO_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    screenshot(QDir(folder).filePath(name + ".png"));
}

QString ScreenTest::printToPdf()
{
    const QString path = QDir(programPath()).filePath(QString("printed%1.pdf").arg(++printed_));
    // This is the `Driver`'s overload, which takes a path.
    printToPdf(path);
    return path;
}

void ScreenTest::TearDown()
{
    if (!isRunning()) return;
    // Taken before `stop`, while there is still a screen. Names of parameterised tests hold a
    // slash, which would read as a folder: "Opens/0" becomes "Opens_0".
    shot(QString(testing::UnitTest::GetInstance()->current_test_info()->name()).replace('/', '_'));
    if (!HasFailure()) EXPECT_EQ(message(), "") << "Nobody answered this message.";
    stop();
}

/// The test's own look at the books must not keep the program from having a table to itself.
void ScreenTest::beforeStep()
{
    session.closeTables();
}

}  // namespace talvo
