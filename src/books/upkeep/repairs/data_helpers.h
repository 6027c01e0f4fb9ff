// The data helpers: one-time repairs of rows that earlier releases or the conversion from the earlier edition left in
// a form that today's posting code no longer writes.
//
// Each repair is one transaction, all of it or none. Those that keep a flag refuse to run a second time; the flag is
// set in the same transaction as the work. Rows are marked with fixed codes, never removed. From the Tools menu a
// repair first asks for a backup; at start-up it runs unasked and says nothing when it is done.
#pragma once

#include "xbase/tables/table.h"

#include <functional>

namespace talvo {

class DataSession;

/// A check payment's description with the ten-digit number that the listings expect, in place of an old six-digit one:
/// "CK#123456 AP 00123" becomes "CK#0000123456 AP 00123". Others stay as they are.
QString withTenDigitCheckNumber(const QString& description);

class DataHelpers {
public:
    explicit DataHelpers(DataSession& session, bool onStartUp = false) : session_(session), onStartUp_(onStartUp) {}

    // From the Tools menu, and at start-up for those that run there. Each answers whether it did its work.
    bool FIX_6181();       ///< Payments of A/P invoices take their invoice's unit.
    bool FIX_6363();       ///< Converted quarter payroll rows are dated by the last payroll quarter.
    bool FIX_6369();       ///< Bank rows of A/R deposits agree with their postings.
    bool Fix_ApBank();     ///< Bank rows of A/P checks agree with their postings.
    bool FIX_6393();       ///< Units added with this system lose the earlier edition's balances.
    bool FIX_6395();       ///< Converted rows of units that are gone are withdrawn, unit by unit as the user says.
    bool FIX_6504();       ///< Bank rows of quick checks agree with their postings.
    bool FIX_6465();       ///< Net-out payments without a unit: those that repeat a payment are withdrawn.
    bool FIX_NegRev();     ///< Repeated negative-revenue payments are withdrawn.
    bool FIX_6553();       ///< Suspense releases posted as A/R rows become JIB rows.
    bool FIX_6553a();      ///< Zero payments of A/R from suspense are withdrawn.
    bool TRAN_DESC_FIX();  ///< Check numbers in descriptions get ten digits.
    bool lbFix_7612();     ///< Held minimum-check amounts are recomputed by today's rules.
    bool FIX_6242(QDate updateDate, const QString& type);  ///< The history rows of one update take its kind.
    bool FIX_6842();  ///< History rows take the year of their update's ledger rows.

    // For one company, which `chooseCompany` asks for.
    bool FIX_07_UpdDateTo_08();  ///< The 2020 history of owners without manual adjustments moves to 2021.
    bool FIX_6510b();            ///< As `FIX_6510`, for one company.
    bool FIX_LeftOutRevenue();   ///< Released revenue of owners in suspense that the conversion left out.
    /// Owners of the earlier edition whose only balances are taxes get their history rows. The earlier edition's
    /// division of interest comes from an archive that `chooseArchive` asks for.
    bool FIX_6510();

    /// How the repairs ask for a company and for an archive; none when the user chose none.
    std::function<std::optional<QString>()> chooseCompany;
    std::function<std::optional<QString>(const QString& folder)> chooseArchive;

    /// The start-up listing of net-out payments without a unit; its rows, which the caller shows.
    std::optional<std::vector<Record>> Check_6465();

    /// The repairs that start-up runs while their flags are unset. The listing's rows are handed to `showListing`.
    void convdataCheckOnStartUp();
    void dataHelpersCheckOnStartUp(const std::function<void(const std::vector<Record>&)>& showListing);

private:
    bool helperAsk();
    void helperDone();
    void helperErrorOpen(const QString& table);

    /// The frame of a repair that keeps a flag in the settings. `work` does what may ask or read, and answers what
    /// is to be written, or none to end without the flag; the writes and the flag are then one transaction.
    bool flagged(const AnyColumn& flag, const std::function<std::optional<std::function<void()>>()>& work);
    /// The same for a repair that keeps no flag.
    bool unflagged(const std::function<std::optional<std::function<void()>>()>& work);
    /// The frame of a repair of one company's history, which keeps its flag in the company's heading. `work` is given
    /// the company and answers the writes and what to tell when they are done.
    struct CompanyWork {
        std::function<void()> writes;
        QString told;
    };
    bool forCompany(const AnyColumn& flag, bool testsFlag,
                    const std::function<std::optional<CompanyWork>(const QString& company)>& work);
    /// The earlier edition's division of interest, unpacked from the chosen archive into `folder`.
    std::optional<std::vector<Record>> earlierInterests(const QString& folder);
    std::vector<Record> taxOnlyOwners(const std::vector<Record>& interests, const QString& company,
                                      const QString& code);

    DataSession& session_;
    bool onStartUp_;
};

}  // namespace talvo
