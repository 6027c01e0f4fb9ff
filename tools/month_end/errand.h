// What every errand run through the program off-screen shares, beside the copies of books and program directory and
// the answers to messages: its screenshots.
#pragma once

#include "tools/driver/scripted_runs.h"

#include <QDir>

namespace talvo {

/// Each step leaves its screenshots and PDFs in `out`. A message that it does not know throws `DriverError`.
class Errand {
public:
    Errand(Driver& driver, const QString& out) : driver_(driver), out_(out) {}

    /// Starts the program, and declines what it offers at start-up, until `menu` can be chosen.
    void open(const QString& menu) { startDeclining(driver_, menu); }

protected:
    /// Answers messages for as long as they are among `replies`. Tells whether there was one.
    bool reply(const std::vector<Reply>& replies) { return talvo::reply(driver_, replies); }
    void shot(const QString& name);

    Driver& driver_;
    QDir out_;

private:
    int shots_ = 0;
};

}  // namespace talvo
