// The mobile merge: what was changed on a mobile copy of the books goes back into the master copy. Each table of the
// mobile copy marks its rows in `sync`; every row that has been merged is marked done, so a second run changes
// nothing.
#pragma once

#include "data/session.h"

#include <QHash>

namespace talvo {

class MobileMerge {
public:
    /// On the books in `masterFolder`, from those in `mobileFolder`. Questions go to the dialogs of `workplace`.
    MobileMerge(Workplace& workplace, const QString& masterFolder, const QString& mobileFolder);

    /// Vendors added or changed on the mobile copy.
    void syncMaint();
    /// Postings, then the bank rows, whose links to the postings follow them to their new keys.
    void syncTran();
    void syncBank();

private:
    bool isClashAccepted();

    Workplace master_;
    DataSession session_;
    Directory mobile_;
    /// The keys that merged postings had on the mobile copy, and their keys in the master.
    QHash<int, int> newTranIds_;
};

}  // namespace talvo
