// Saving what a user typed into a master record, while others work on the same file.
//
// Each record carries a save counter. An edit is refused when the counter has moved since it began. Postings change
// master records without counting, so an edit writes only the fields that it changed.
#pragma once

#include "data/bo.h"

namespace talvo {

inline constexpr Column<int> save_id{"save_id"};

struct MasterSave {
    enum Outcome {
        Saved,
        Duplicate,  ///< The new record's key is on file.
        Modified,   ///< Someone else has saved the record since the edit began.
        Gone,
        Refused,  ///< By the business object.
    };
    Outcome outcome;
    Record stored;
};

/// Gets the stored record, inside the transaction that wrote it.
using AlongWithSave = std::function<void(const Record& stored)>;

/// Generates the key if the object does that.
MasterSave addMaster(bo& master, const Record& typed, const AlongWithSave& alongWith);
MasterSave saveMaster(bo& master, const Record& before, const Record& typed, const AlongWithSave& alongWith);

/// The columns of `after` that hold something else than in `before`.
std::vector<Field> changedFields(const Record& before, const Record& after);

}  // namespace talvo
