// Expand Data Files: brings the tables of a set of books, kept by any earlier version, to this version's layout.
//
// It only adds: missing tables and seed rows, missing columns, wider and retyped columns. Each table is rewritten at
// most once, in one piece, so that a run cut short leaves every table in its old layout or its new one. The books are
// marked as expanded only when every change they needed was made, and a run on current books changes nothing.
#pragma once

#include "xbase/records/record.h"

#include <optional>

namespace talvo {

class DataSession;

/// True when the settings row shows the layout of this version or of a later one.
bool isExpanded(const std::optional<Record>& install);

class b_Expand {
public:
    /// On the session's own books, or on those in `directory`.
    explicit b_Expand(DataSession& session);
    b_Expand(DataSession& session, QString directory);
    virtual ~b_Expand() = default;

    /// Runs every step and rebuilds every index. `isConverting` leaves out the opening and the closing message.
    /// True when the books are now marked as expanded.
    bool run(bool isConverting = false);

    /// Tells the run that the ledger's descriptions carry ten-digit check numbers already, as the conversion writes
    /// them, so that the ledger need not be rewritten for them.
    void takeLedgerAsWidened() { ledgerWidened_ = true; }

    /// Names the books' folder `folder` in its messages, where they lie in a folder reached by another path, and
    /// each staged file by the name that it takes.
    void showAs(QString folder) { shownAs_ = std::move(folder); }

    /// The tables that needed a change and did not get it, in capitals.
    const QStringList& failed() const { return failed_; }

protected:
    /// Runs after the last table has been brought up to date; a customer's build adds its own changes here.
    virtual void m_update() {}

private:
    DataSession& session_;
    QString directory_;
    QStringList failed_;
    bool ledgerWidened_ = false;
    QString shownAs_;
};

/// Makes the payroll hours history when the books lack it, as the conversion of the earlier edition needs.
bool createPayHrs(DataSession& session);

/// The payroll tax table's step alone, for after a new tax table was copied in. True when it is current.
bool expandPayTax(DataSession& session);

}  // namespace talvo
