// The division of a period's postings among the owners: every figure of a statement run, and no output.
//
//     Distribution distribution(session, ReportType::Statements, run, values);
//     while (const std::optional<OwnerStatement> owner = distribution.next()) ...
//
// Rows marked deleted are absent here, in every table.
#pragma once

#include "books/masters/doi.h"
#include "books/statements/shares.h"
#include "books/statements/taxes.h"

#include <QHash>

namespace talvo {

/// A ledger row of a unit, read once for all of its owners.
struct UnitPosting {
    Record row;
    QString glnum;
    QString gdesc;     ///< The account's description.
    int category = 0;  ///< `revenueCategory`, `taxCategory`, or the first two digits of an expense account.
    int status = 0;
    QDate trandt;
    Decimal tamount;  ///< Credits are positive.
};

struct SharedPosting {
    const UnitPosting* posting;
    Decimal percent;
    Decimal osamt;
    bool isListed;  ///< On statement and stub. A share that rounds to nothing is usually not.
};

struct UnitStatement : Shares {
    const Record* interest = nullptr;
    const Record* unit = nullptr;  ///< Null when the unit is not on file.
    QString number;
    QString owntyp;
    bool ownsusp = false;
    QString code;   ///< See `nettingCode`.
    QDate begdate;  ///< The dates that it covers.
    QDate enddate;
    QDate begtran;  ///< Of its first posting.
    /// By account. None when the unit only releases suspense.
    std::vector<SharedPosting> lines;
    Decimal unitrev;  ///< The gross of the listed revenue and taxes,
    Decimal unitexp;  ///< and of the listed expenses.
    Decimal prepay;
    Decimal unitbalfwd;  ///< What the owner owed on it before; only for an owner who nets each unit.
    QString invnum;
    QString neginv;

    bool hasRevenue() const { return !lines.empty() && lines.front().posting->category < firstExpenseGroup; }
    bool netsBalance() const { return code == netting::eachUnit; }
};

struct OwnerStatement : Shares, MinimumCheck {
    const Record* owner = nullptr;
    QString number;
    QString hownetout;
    /// None when only a held balance is released.
    std::vector<UnitStatement> units;
    const Record* lastInterest = nullptr;
    Decimal totbalfwd;  ///< The whole prior balance; positive when the owner owes.
    Decimal nettedbal;  ///< The part of it that was netted unit by unit.
    Decimal obalfwd;    ///< The part that was netted in either way.
    Decimal whdbal;     ///< Held under the minimum check before this run.
    Decimal minchkamt;
    Decimal oprioramtpaid;  ///< Received in the 30 days before the period, if the statements show that.
};

class Distribution {
public:
    /// `values` are the interests and owners as just calculated. They and the distribution outlive the statements.
    /// With `listZeroRevenue`, revenue is listed even where its share rounds to nothing.
    Distribution(DataSession& session, ReportType reptype, RunParameters run, const JibValues& values,
                 bool listZeroRevenue = false);
    Distribution(const Distribution&) = delete;

    /// The parameters in force: open ends are closed, and a suspense report has its fixed choices.
    const RunParameters& run() const { return run_; }
    ReportType reptype() const { return reptype_; }
    /// The `INSTALL` row.
    const Record& settings() const { return settings_; }
    /// The heading of a category: the name of its first account.
    QString title(int category) const;
    int ownerCount() const { return static_cast<int>(owners_.size()); }
    int ownersDone() const { return nextOwner_; }

    /// The next owner, by number, who has anything in this run. Tells the user of one who is not on file.
    std::optional<OwnerStatement> next();

private:
    using Interests = std::vector<const Record*>;

    bool isStatementRun() const { return reptype_ == ReportType::Statements; }
    void chooseInterests(const Cursor& interests);
    std::pair<QDate, QDate> periodOf(const Record& interest) const;
    void readPostings();
    void readReceivables();
    void readRecentPayments();

    std::optional<OwnerStatement> distribute(const Record& owner, const Interests& interests);
    UnitStatement startUnit(const Record& interest, const OwnerStatement& owner) const;
    void shareOut(UnitStatement& unit) const;
    bool admits(const UnitStatement& unit, const UnitPosting& posting) const;
    void closeRevenue(UnitStatement& unit, const Record& owner) const;
    void closeUnit(UnitStatement& unit, const OwnerStatement& owner);

    DataSession& session_;
    ReportType reptype_;
    RunParameters run_;
    bool listZeroRevenue_;
    Record settings_;
    JIB_StateTax otax_;
    InvoiceNumbers invoiceNumbers_;

    std::vector<Interests> owners_;
    int nextOwner_ = 0;
    QHash<QString, const Record*> ownerRows_;
    QHash<QString, Record> units_;
    QHash<QString, QString> accountNames_;
    QHash<QString, std::vector<UnitPosting>> postings_;  // By unit, and there by account.
    QHash<QString, QHash<QString, Decimal>> balances_;   // By owner and unit.
    QHash<QString, Decimal> recentPayments_;
};

}  // namespace talvo
