// What the programs that work a period on a copy of the books share: their command line, the copy itself, and the
// program worked over it, which leaves a screenshot of where it stopped.
#pragma once

#include "tools/driver/scripted_runs.h"

#include <QCommandLineOption>
#include <QDir>

#include <functional>
#include <stdexcept>

class QCommandLineParser;

namespace talvo {

/// Thrown by a tool's work when the books show that it had been done already: `what()` is said, and it succeeds.
class AlreadyDone : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CopyRunTool {
    QString name;                       ///< As its failures begin: "month".
    QString description;                ///< Of the whole program, for --help.
    QString out;                        ///< What OUT gets.
    QList<QCommandLineOption> options;  ///< Its own, after --books.
    QString done;                       ///< Said when the work is done, of OUT: "The checks are in %1".
};

/// Reads the command line and runs `work` with the data directory that --books names (empty for the sample books) and
/// OUT. Answers the exit code: 1 when `work` throws, which is said behind the program's name, save `AlreadyDone`.
int runCopyTool(
    int argc, char** argv, const CopyRunTool& tool,
    const std::function<void(const QCommandLineParser& parser, const QString& original, const QDir& out)>& work);

/// Lays the copy in OUT/books, of `original`, or fresh sample books of `clock`'s day where none is named, and works the
/// program over it through `steps`, with `settings` added to its talvo.conf. A step that stops on what it did not
/// expect leaves a screenshot of the screen as OUT/stopped.png. Throws `Error` when OUT/books is there already.
void workCopy(const QString& original, const QDir& out, ManualClock& clock, const QString& settings,
              const std::function<void(Driver& driver, const QString& books)>& steps);

}  // namespace talvo
