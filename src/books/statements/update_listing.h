// What a statement update prints or shows: each step and posting owner by owner, then the sums by account.
// It collects while the update posts, and comes out at the end.
#pragma once

#include "books/statements/opupd.h"
#include "output/old_print.h"

#include <array>

namespace talvo {

/// What holds for all of one update.
struct StatementUpdate {
    UpdateRequest request;
    RunTrailer run;
    QString comp;
    QString prodMonth;
    QString stamp;
    Record settings;
};

/// The part that an account plays in the update, in the order of the G/L summary. Two roles may share an account.
enum class Role {
    Prepayment,
    Suspense,
    MinimumCheck,
    FederalBackup,
    StateTax,
    OkNonResident,
    NmNonResident,
    OkPassThrough,
    Receivable,
    Cash,
    JibOffset,
    RevenueOffset,
};

class UpdateListing {
public:
    UpdateListing(DataSession& session, Printers& printers, const StatementUpdate& update);

    const QString& accountOf(Role role) const { return roles_[static_cast<size_t>(role)].glnum; }

    /// False when the listing is to be printed and the user chose no printer.
    bool begin();
    /// After a blank line.
    void heading(const QString& text);
    void line(const QString& text);
    void amount(const QString& label, const Decimal& amount, int labelWidth = 34);
    void amountIfAny(const QString& label, const Decimal& amount);
    void leg(Role role, const QString& cd, const Decimal& amount, const QString& desc);
    /// Has the summary show withholding that was given back as less withheld, and not on the other side.
    void countAsReversal(Role withholding, const Decimal& amount);
    void endOwner(const QString& nettedOut);
    /// Adds the G/L summary, and prints or shows it all.
    void finish();

private:
    struct RoleTotal {
        QString glnum;
        QString label;
        Decimal debit;
        Decimal credit;
    };

    RoleTotal& totalOf(Role role) { return roles_[static_cast<size_t>(role)]; }
    void prtHed();
    void conditions(const QString& opening);
    void summary();

    const StatementUpdate& update_;
    OldPrint oprint_;
    std::array<RoleTotal, 12> roles_;
    Decimal debits_;
    Decimal credits_;
    Decimal ownerBalance_;
};

}  // namespace talvo
