// The division of interest: each owner's fractions of a unit, and the running figures of that interest.
//
// Every `save` also takes a snapshot of the row's fractions, in the same transaction.
#pragma once

#include "books/ledger/invoice.h"
#include "books/masters/apply_to_ar.h"
#include "catalogue/doi.h"
#include "data/param_object.h"

namespace talvo {

class Customers;
class DoiHistory;
class Invoice;
class Units;

struct UnitKey {
    QString comp;
    QString number;
};

/// The kinds of interest that an operation takes.
struct OwnerTypes {
    bool royalty = false;
    bool overriding = false;
    bool working = false;
};

/// The kinds of fraction that it takes.
struct FractionKinds {
    bool rev = false;
    bool tax = false;
    bool exp = false;
};

/// The kind of owner that a unit has already.
enum class CopyCheck { Clear = 1, HasRoyalty = -1, HasWorking = -2, HasOverride = -3 };

/// A company's interests and owners, in key order, with their figures as just calculated.
struct JibValues {
    Cursor interests;
    Cursor owners;
};

/// What the history rows of an adjustment carry besides the amounts.
struct HistoryEntry {
    QString comp;
    QString owner;
    QString lnumber;
    QDate upd_date;
    QString upd_code;
    QString stamp;
    Suspense suspense = Suspense::None;
};

struct DoiListingOptions {
    int nStatus = 0;         ///< The deck; 0 for all.
    bool bZeroP = false;     ///< Also those without a fraction in it.
    bool bInactive = false;  ///< Also closed units.
};

class b_DOI : public bo {
public:
    explicit b_DOI(DataSession& session);

    // ---- The interests. Rows marked deleted count like any other; an owner whom the target has is not copied again.

    bool unitHasOwners(const QString& comp, const QString& unit) const;
    /// For a new unit: takes snapshots, and gives another company the owners that it lacks. Answers how many interests
    /// of these kinds the source has.
    int copySetOfDOIOwners(const UnitKey& from, const UnitKey& to, const OwnerTypes& types);
    CopyCheck copyOwnersToUnitCheck(const UnitKey& to, const OwnerTypes& types) const;
    void copyOwnersToUnit(const UnitKey& from, const UnitKey& to, const OwnerTypes& types);
    void deleteOwnersForUnit(const UnitKey& unit, const OwnerTypes& types);
    /// These mark the unit's live rows deleted, or its deleted rows live, and answer how many they changed.
    int deleteDOIforUnit(const QString& unit, const QString& comp);
    int recallDOIforUnit(const QString& unit, const QString& comp);
    /// Expense fractions are copied only when working interests are among the `types`.
    void copyStatusToStatus(const UnitKey& unit, int statusFrom, int statusTo, const OwnerTypes& types,
                            const FractionKinds& kinds);
    /// The unit's first deck that would add up to neither 1 nor 0 with this row, as "Revenue 3 (0.9500000000)"; empty
    /// when there is none.
    QString isValidPercent(const Record& interest) const;

    // ---- The running figures, which are worked out from the owners' history

    // `calcPrepay` and `calcSuspense` turn these off for good. The owners' figures are then as last stored.
    bool needCalcMinCheckValues = true;
    bool needCalcTaxValues = true;

    /// For the calendar year and month of `params.date`. All of the company's rows are answered, and stored too; those
    /// outside the ranges have zeros and their whole prepayment.
    JibValues calcJibValues(const ParamObject& params);
    JibValues calcPrepay(const ParamObject& params);
    JibValues calcSuspense(const ParamObject& params) { return calcPrepay(params); }
    void zeroJibValues(const QString& comp);
    /// Turns an edit of the figures into history rows, so that the next calculation of that year gives `after`.
    void adjustValues(const HistoryEntry& entry, const Record& before, const Record& after);

    // ---- Prepayments and suspense

    /// False, with nothing posted, when the owner has no interest in the unit.
    bool addPrepay(const Prepayment& received, const QString& glCash);
    void transferPrepay(const Prepayment& moved, const QString& unitTo);
    /// Pays the owner's invoices of the unit out of its prepayment, which lies on `glnum`.
    Applied applyPrepayToAR(const UnitKey& unit, const QString& owner, QDate trandt, const QString& glnum);
    /// Likewise with all the net revenue that is in suspense.
    Applied applySuspenseToAR(const UnitKey& unit, const QString& owner, QDate trandt);

    // ---- Reports, all with `compname`

    /// The maintenance form's `rows` with fresh figures, `unitname`, `closed`, `status`, `custname`, the owner's
    /// address, `ph` and `fedid`, and the decks' names as `revdesc1` ...
    Cursor getReport_FileMaint(const Cursor& rows, const DoiListingOptions& options,
                               const std::vector<SortKey>& order = {doi::comp, doi::lnumber, doi::owner});
    /// Calculates, and lists the prepayments that meet `params.where`, with `name` and `uname`, by owner and unit.
    Cursor getReport_Prepay(const ParamObject& params, bool includeZero);
    /// The history rows in the ranges, with `uname`, by date.
    Cursor getReport_JibHist(const ParamObject& params);
    /// What `addPrepay` has posted in this object's life, with `name`, `uname` and `i_type`.
    Cursor getReport_AddPrepay();

    Child<Units> oUnit{session()};
    Child<Customers> oCustomer{session()};
    Child<DoiHistory> oDoiHist{session()};

protected:
    bool beforeSave() override;
    void onSave() override;

private:
    Cursor copiesOf(const UnitKey& from, const UnitKey& to, const OwnerTypes& types);
    Cursor calcInterests(const ParamObject& params);
    bool addToPrepayment(const QString& comp, const QString& owner, const QString& unit, const Decimal& amount);

    Child<Invoice> oPrepayments_{session()};
};

}  // namespace talvo
