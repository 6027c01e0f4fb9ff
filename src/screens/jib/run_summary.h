// How the forms of the monthly cycle show which statement run they are about.
#pragma once

#include "books/statements/stored_run.h"

#include <vector>

class QLabel;

namespace talvo {

class Panel;
class txt;

/// When the run was made, and its filter in eight fields that cannot be changed.
class RunSummary {
public:
    static constexpr char wereRun[] = " Statements were run on ";
    static constexpr char checksCanBePrinted[] = " Checks can be printed for Statements run on ";

    /// `opening` is what the heading says before the date.
    RunSummary(Panel& panel, QString opening);

    void show(const RunTrailer& run);

private:
    QString opening_;
    QLabel& heading_;
    std::vector<txt*> fields_;
};

/// An exclamation picture, and beside it the panel that this answers.
Panel& addWarning(Panel& panel);

}  // namespace talvo
