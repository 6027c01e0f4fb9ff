// The mobile merge: what was changed on a mobile copy of the books goes back into the master copy. Each table of the
// mobile copy marks its rows in `sync`; every row that has been merged is marked done, so a second run changes
// nothing.
//
// A mobile copy made before a key code change of the master books still holds the old numbers. Before it writes
// anything, a merge holds every row that it would add or write against the master books: one that names a number
// that the master books gave up in a change the copy has not had, or a master that the master books do not have,
// stops the whole merge in words, and nothing is written.
#pragma once

#include "data/session.h"

#include <QHash>

#include <memory>

namespace talvo {

class MobileMerge {
public:
    /// On the books in `masterFolder`, from those in `mobileFolder`. Questions go to the dialogs of `workplace`.
    MobileMerge(Workplace& workplace, const QString& masterFolder, const QString& mobileFolder);

    /// Vendors added or changed on the mobile copy. False, after the user has been told why, when the copy cannot
    /// be merged: nothing has been written then.
    bool syncMaint();
    /// Postings, then the bank rows, whose links to the postings follow them to their new keys. False as above.
    bool syncTran();
    bool syncBank();

private:
    struct Pending;
    struct Numbers;

    bool isClashAccepted();
    /// True when every row of `pending` may be written; otherwise tells the user why not.
    bool mayWrite(const std::vector<Pending>& pending);
    /// True when the master's `stored` row took, in a change that the mobile copy has not had, a new number that
    /// the mobile `row` does not hold: it has changed in the master, whatever its marks say.
    bool isRenumbered(const TableDef& table, const Record& stored, const Record& row);
    Numbers& numbers();
    /// The mobile copy's bank rows that a merge would add or write.
    std::vector<Pending> bankRowsToWrite();
    void mergeBank();

    Workplace master_;
    DataSession session_;
    Directory mobile_;
    /// The keys that merged postings had on the mobile copy, and their keys in the master.
    QHash<int, int> newTranIds_;
    std::shared_ptr<Numbers> numbers_;
};

}  // namespace talvo
