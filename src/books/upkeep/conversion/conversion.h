// The conversion of a data directory of the earlier edition into books of this system.
//
// The earlier books are copied into a work folder beside the target and converted there: postings, bank rows, the
// A/P and A/R registers and open items, recurring entries, owners' history, master files and payroll history; then
// Expand brings every table to this version's layout and rebuilds the indexes. Only when every step succeeded does the
// work folder become the target, so that a conversion cut short leaves no books that the program would open.
#pragma once

#include "books/upkeep/conversion/folder_moves.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace talvo {

class DataSession;

/// The accounts by which the earlier edition's open A/R items show a JIB offset and a revenue check.
struct ConversionAccounts {
    QString jibOffset = "76320";
    QString revenueOffset = "76330";
};

class Conversion {
public:
    explicit Conversion(DataSession& session, ConversionAccounts accounts = {});
    ~Conversion();

    /// Why `source` cannot be converted, in words; empty when it can. It looks only, and opens every table that the
    /// conversion reads, so that a missing or held one is named before anything changes.
    QString refusal(const QString& source) const;

    /// Converts `source` into `target`, which may be `source` itself (the books are then replaced by their converted
    /// form). `copied` runs on the work folder right after the copy, before any table changes. False, with
    /// `failure()` in words, when the conversion was refused or a step failed; `target` is then as it was.
    bool run(const QString& source, const QString& target, const std::function<void(const QString&)>& copied = {});
    /// The same into a target held since it was judged, which is judged again by what its folders are now, so that
    /// the books go where they were meant to whatever becomes of its path meanwhile. The work folder is made in the
    /// target's parent, and `copied` is given a path that leads to it.
    bool run(const QString& source, const HeldTarget& target, const std::function<void(const QString&)>& copied = {});

    /// Removes the "*.bak" files of the target of a conversion that succeeded.
    void removeBackupFiles() const;

    const QString& failure() const { return failure_; }

    /// The folder in which a conversion into `target` works.
    static QString workFolderFor(const QString& target);
    /// True for a work folder whose conversion has not finished, whose books are no books yet.
    static bool isUnfinished(const QString& folder);

private:
    DataSession& session_;
    ConversionAccounts accounts_;
    QString failure_;
    std::optional<HeldFolder> placed_;  ///< The converted books, in the target's place.
};

}  // namespace talvo
