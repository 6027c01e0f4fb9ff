// The save counter of each document, by which an edit finds out that someone else saved or deleted it meanwhile.
#pragma once

#include "data/bo.h"

namespace talvo {

class LogTran : public bo {
public:
    explicit LogTran(DataSession& session);

    /// None for a document that was never counted.
    std::optional<int> getLog(int invId) const;
    /// Counts one save or deletion, and answers the new count.
    int log(int invId);
};

}  // namespace talvo
