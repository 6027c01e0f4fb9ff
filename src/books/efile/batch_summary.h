// What the review forms show of a saved batch: its envelope's values and one row for each payee.
#pragma once

#include "books/efile/replies.h"

#include <optional>

namespace talvo {

struct BatchSummary {
    QString quantity, mmState, serviceNum, formType, filingYear, userConsent;
    QString form1099MiscAgencies, form1099NecAgencies;  ///< Of the last payee.
    bool hasOkPayer = false;
    bool hasForm1099Misc = false;
    /// payernum, payername, payertin, payercity, payerst, then the payee's columns of its kind.
    ReplyTable payees;
};

/// None when the file does not load, and then `refusal` gets the words of what lies at its name.
std::optional<BatchSummary> summariseBatch(const QString& path, bool w2, QString* refusal = nullptr);

}  // namespace talvo
