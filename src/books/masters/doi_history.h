// Snapshots of the owners' fractions, by which reports on past statement updates share as those did.
#pragma once

#include "data/bo.h"

namespace talvo {

class DoiHistory : public bo {
public:
    explicit DoiHistory(DataSession& session);

    /// Notes the fractions that a row of the division of interest has from now on.
    void takeSnapshot(const Record& interest);
    /// The same, after beginning the history if it is empty.
    void saveDoiHist(const Record& interest);
    /// Begins an empty history with a snapshot of every stored interest.
    void createDoiHistBaselineRecords();
};

}  // namespace talvo
