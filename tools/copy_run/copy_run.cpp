#include "tools/copy_run/copy_run.h"

#include "base/error.h"
#include "tools/history/sample_history.h"
#include "xbase/tables/directory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace talvo {

int runCopyTool(
    int argc, char** argv, const CopyRunTool& tool,
    const std::function<void(const QCommandLineParser& parser, const QString& original, const QDir& out)>& work)
{
    startOffScreen();
    const std::unique_ptr<QCoreApplication> toolkit(QCoreApplication::instance());
    QCommandLineParser parser;
    parser.setApplicationDescription(tool.description);
    parser.addHelpOption();
    parser.addPositionalArgument("OUT", tool.out);
    parser.addOption({"books", "A data directory; by default the sample.", "DIR"});
    parser.addOptions(tool.options);
    parser.process(QStringList(argv, argv + argc));
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    skipDiskSyncs();
    const QDir out(parser.positionalArguments()[0]);
    try {
        work(parser, parser.value("books"), out);
    } catch (const AlreadyDone& done) {
        std::printf("%s\n", done.what());
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(tool.name), failure.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(tool.done.arg(out.absolutePath())));
    return 0;
}

void workCopy(const QString& original, const QDir& out, ManualClock& clock, const QString& settings,
              const std::function<void(Driver& driver, const QString& books)>& steps)
{
    const QString books = out.absoluteFilePath("books");
    if (QFileInfo::exists(books)) throw Error(books + " is there already. Remove it, or name another folder.");
    if (original.isEmpty()) {
        // Making the sample posts a year of history, look-up by look-up: on a network file system, where each goes to
        // the server, that takes many times as long as the month itself. So it is made in a private folder on this
        // computer, which goes once the copy is laid.
        const QTemporaryDir scratch;
        if (!scratch.isValid()) throw Error("No folder for the sample books could be made: " + scratch.errorString());
        makeSampleBooks(scratch.filePath("books"), clock.date());
        copyFolder(scratch.filePath("books"), books);
    } else {
        copyFolder(original, books);
    }

    const ProgramCopy program(TALVO_SOURCE_DIR, settings);
    Driver driver(
        {.programDirectory = program.path(), .dataDirectory = books, .clock = clock, .patienceSeconds = 1800});
    try {
        steps(driver, books);
    } catch (const DriverError&) {
        if (driver.isRunning()) driver.screenshot(out.filePath("stopped.png"));
        throw;
    }
}

}  // namespace talvo
