// The companies' charts of accounts, and their balances. The statements made from them are in "books/financials/".
//
// Balances are not posted to. They are worked out from the ledger, with credits positive, whenever they are needed.
#pragma once

#include "catalogue/gl.h"
#include "data/bo.h"
#include "data/param_object.h"

namespace talvo {

/// The rows of a report, and the postings that it could not place (see `PostingFaults`).
struct CheckedReport {
    Cursor rows;
    Cursor faults;
};

struct BalanceOptions {
    bool useLtd = false;  ///< The year to date covers all earlier years too.
    bool skipPayrollTransactions = false;
    bool checkSanity = false;
    /// Only the accounts that `ParamObject::where`, a condition on the chart, chooses.
    bool isFileMaint = false;
};

class b_GL : public bo {
public:
    explicit b_GL(DataSession& session);

    bool doesCompHaveGLs(const QString& comp) const;
    /// Copies the chart without its balances; false when there is none. It does not look at the target.
    bool copySetOfGL(const QString& fromComp, const QString& toComp);
    /// These mark the company's live accounts deleted, or its deleted ones live, and answer how many they changed.
    int deleteGLForCompany(const QString& comp);
    int recallGLForCompany(const QString& comp);

    /// Every row of every chart, in key order, with the balances that `params` asks for and zeros elsewhere.
    /// They are stored too.
    CheckedReport calcBalances(const ParamObject& params, const BalanceOptions& options = {});
    void zeroBalances();

    /// The maintenance form's `rows` with `compname` and fresh balances as `glbal1`, `ytdbal1`, `compmtd1`, `compytd1`.
    CheckedReport getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order = {gl::comp, gl::glnum});

    /// Where the companies' charts disagree about an account, so that a consolidated statement would list it twice.
    Cursor sanity_Consolidated();

    /// Gives the account another number wherever it is used. When that number exists the two accounts become one.
    void keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo);
    /// Moves the payroll postings of one kind, such as "FICA" or "DED1", to a new account, which every chart gets.
    void changeSetupPayrollGL(const QString& kind, bool forCompany, const QString& oldNo, const QString& newNo);
};

/// The four balances of an account.
inline const std::vector<Column<Decimal>> glBalances{gl::glbal, gl::ytdbal, gl::compmtd, gl::compytd};

}  // namespace talvo
