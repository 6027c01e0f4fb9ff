// The statement engine: divides a period among the owners, writes their statements, and records the run.
#pragma once

#include "base/error.h"
#include "books/statements/run_parameters.h"

#include <QStringList>

namespace talvo {

class DataSession;
struct JibValues;

struct StatementRun {
    /// HTML, beginning with the filter page. They lie in the program directory, and the caller removes them.
    QStringList aprintfiles;
    int owncnt = 0;        ///< The owners whose statement was written.
    bool refused = false;  ///< Its update could not post it: it was said why, and nothing was stored.
};

/// The user abandoned the run.
class OpHalt : public Halted {};

/// `values` is what `calcJibValues` has just answered for the company and the ranges.
///
/// A run of statements replaces the rows of `REVTOTAL`, `REVSTUB` and `JIBREC` when it is complete. One that fails or
/// is abandoned leaves them empty, and no files. A suspense report stores nothing, but the one of released suspense
/// offers to clear the dates that it went by.
StatementRun opstmthtml(DataSession& session, ReportType reptype, const RunParameters& parameters,
                        const JibValues& values);

}  // namespace talvo
