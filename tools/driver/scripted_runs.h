// What the programs that work a period through the screens share: a copy of the books and of the program directory,
// and answers to the messages that they expect.
#pragma once

#include "tools/driver/driver.h"

#include <QDir>
#include <QTemporaryDir>

namespace talvo {

/// The copy can be written to, also when the original cannot.
void copyFolder(const QString& from, const QString& to);

/// A program directory with the layouts and settings of the source tree, for as long as it lives.
class ProgramCopy {
public:
    /// `settings` are lines added to talvo.conf.
    explicit ProgramCopy(const QString& sourceDirectory, const QString& settings = {});

    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

/// Company 01, on which the month and the pay run are worked: the account that their checks are drawn on, and the
/// number of the first check that they print.
namespace scripted {
inline const QString company = "01";
inline const QString cashAccount = "10100";
inline const QString firstCheck = "1001";
}  // namespace scripted

/// Screenshots in a folder, numbered in the order taken: "1-start.png", "2-statements.png".
class Screenshots {
public:
    Screenshots(Driver& driver, const QString& folder) : driver_(driver), folder_(folder) {}

    void take(const QString& name);

private:
    Driver& driver_;
    QDir folder_;
    int taken_ = 0;
};

struct Reply {
    QString text;
    Answer answer = Answer::Ok;
};

/// Answers messages for as long as they are among `replies`. Tells whether there was one.
bool reply(Driver& driver, const std::vector<Reply>& replies);

/// Starts the program, and declines what it offers at start-up until `menuEntry` can be chosen.
void startDeclining(Driver& driver, const QString& menuEntry);

}  // namespace talvo
