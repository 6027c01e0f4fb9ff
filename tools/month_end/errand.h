// What every errand run through the program off-screen shares: its copy of the books and of the program directory,
// the messages that it knows how to answer, and its screenshots.
#pragma once

#include "tools/driver/driver.h"

#include <QDir>
#include <QTemporaryDir>

namespace talvo {

/// The copy can be written to, also when the original cannot.
void copyFolder(const QString& from, const QString& to);

/// A program directory with the layouts and settings of this source tree, for as long as the object lives.
class ProgramCopy {
public:
    ProgramCopy();

    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

/// Each step leaves its screenshots and PDFs in `out`. A message that it does not know throws `DriverError`.
class Errand {
public:
    Errand(Driver& driver, const QString& out) : driver_(driver), out_(out) {}

    /// Starts the program, and declines what it offers at start-up, until `menu` can be chosen.
    void open(const QString& menu);

protected:
    struct Reply {
        QString text;
        Answer answer = Answer::Ok;
    };

    /// Answers messages for as long as they are among `replies`. Tells whether there was one.
    bool reply(const std::vector<Reply>& replies);
    void shot(const QString& name);

    Driver& driver_;
    QDir out_;

private:
    int shots_ = 0;
};

}  // namespace talvo
