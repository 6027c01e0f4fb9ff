// The lines that were held under the owners' minimum checks: their report, and the drop of those that were released.
#pragma once

#include "data/session.h"

namespace talvo {

class OldPrint;

struct MinCheckRequest {
    QString mcompnum;
    QDate mbegdate;  ///< Of the days on which lines were held or released. An empty end selects nothing.
    QDate menddate;
    QString begown;
    QString endown;
    bool prtrel = false;    ///< Released lines only.
    bool clearwhd = false;  ///< The released lines are to be dropped afterwards.
    QDate mreldate;         ///< When given: only the lines released that day, and none are dropped.
};

class MinCheckDetail {
public:
    MinCheckDetail(DataSession& session, MinCheckRequest request);

    /// Prints the report. True when the drop may follow; others are then kept out of the table while this lives.
    bool whdinfo(OldPrint& oprint);
    /// Asks, and removes the released lines of the ranges for good.
    void zwhdinfo();

private:
    Condition inRanges() const;

    DataSession& session_;
    MinCheckRequest request_;
    std::optional<std::vector<Table>> exclusive_;
};

}  // namespace talvo
