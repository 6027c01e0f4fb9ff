// The units' charts of accounts: the revenue, tax and billable expense accounts that each unit carries, with their
// budgets and balances. The reports made from them are in "books/financials/well_reports.h".
#pragma once

#include "books/masters/gl.h"
#include "catalogue/afe.h"

namespace talvo {

struct UnitBalanceOptions {
    bool checkSanity = false;
    /// Takes out what was carried over from the earlier edition.
    bool useLtdFromOE = false;
    /// Only the accounts that `ParamObject::where`, a condition on the unit chart, chooses.
    bool isFileMaint = false;
    /// Life to date ends on `ParamObject::endDate`, whatever the settings say.
    bool isWellCost = false;
};

class b_AFE : public bo {
public:
    explicit b_AFE(DataSession& session);

    bool unitHasAFE(const QString& comp, const QString& unit) const;
    /// Gives the account to each unit of the company that lacks it.
    void addGLToAFE(const QString& comp, const QString& glnum, const QString& description);

    // These answer how many rows they wrote. A copy takes account and description, of the accounts that the target
    // does not have yet.
    int editDescription(const QString& comp, const QString& glnum, const QString& description);
    int copySetOfAFEFromUnit(const QString& fromComp, const QString& fromUnit, const QString& toUnit,
                             const QString& toComp);
    /// The unit-level accounts of the company's chart, with their headings and totals.
    int copySetOfAFEFromComp(const QString& fromComp, const QString& toUnit, const QString& toComp);
    /// Fills a unit's chart that is empty with the unit-level accounts of a company's chart. False, copying nothing,
    /// when the unit has accounts: the test and the copy are one transaction, so two workstations cannot both fill it.
    bool copyGLFromCompanyToUnit(const QString& fromComp, const QString& toComp, const QString& toUnit);
    /// These mark the unit's live rows deleted, or its deleted rows live, and answer how many they changed.
    int deleteAFEforUnit(const QString& unit, const QString& comp);
    int recallAFEforUnit(const QString& unit, const QString& comp);

    /// Every row of every unit's chart, in key order, with the balances that `params` asks for, credits positive, and
    /// zeros elsewhere. They are stored too.
    CheckedReport calcBalances(const ParamObject& params, const UnitBalanceOptions& options = {});
    /// Every row's balances of every unit to zero, what was carried over from the earlier edition aside.
    void zeroBalances();

    /// The maintenance form's `rows` with `compname`, `unitname` and fresh balances as `afebal1`, `afemonbal1` ...
    CheckedReport getReport_FileMaint(const Cursor& rows,
                                      const std::vector<SortKey>& order = {afe::comp, afe::afenumber, afe::afenum});

private:
    bool addAccount(const QString& comp, const QString& unit, const QString& glnum, const QString& description);
};

/// Of the period, the year and the unit's life: gross, the company's share, the working interest's.
inline const std::vector<Column<Decimal>> afeBalances{afe::afemonbal, afe::afeytdbal, afe::afebal,
                                                      afe::compmtd,   afe::compytd,   afe::compltd,
                                                      afe::workmtd,   afe::workytd,   afe::workltd};

}  // namespace talvo
