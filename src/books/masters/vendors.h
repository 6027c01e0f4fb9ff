// Vendors: who they are, what is owed to them, and what they were paid in a year for their 1099 forms.
#pragma once

#include "catalogue/vendor.h"
#include "data/bo.h"
#include "data/param_object.h"

namespace talvo {

/// The date of a correction to a vendor's 1099 totals, and the account for each box.
struct Adjustment1099 {
    QDate trandt;
    QString serviceGL;
    QString rentalGL;
    QString otherGL;
    QString attyPrcdsGL;
    QString subPymntsGL;
};

class b_Vendors : public bo {
public:
    explicit b_Vendors(DataSession& session);

    /// Adds an invoice's total to what is owed and to the year's purchases. False when there is no such vendor.
    bool updateBalance(const QString& comp, const QString& number, const Decimal& amount);
    Decimal calcFedWhd(const QString& comp, const QString& number, const Decimal& amount) const;
    Decimal calcStWhd(const QString& comp, const QString& number, const Decimal& amount) const;
    /// A warning when a required insurance certificate is missing, has expired or is about to; otherwise empty.
    QString getInsuranceMessage(const QString& comp, const QString& number) const;

    bool doesCompHaveVendors(const QString& comp) const;
    bool copyVendorsToCompanyCheck(const QString& toComp) const { return !doesCompHaveVendors(toComp); }
    /// Copies those that the target lacks, without their balances. False when the source has none.
    bool copySetOfVendor(const QString& fromComp, const QString& toComp);
    void copyVendorsToCompany(const QString& fromComp, const QString& toComp) { copySetOfVendor(fromComp, toComp); }
    /// These mark the company's live vendors deleted, or its deleted ones live, and answer how many they changed.
    int deleteVendorForCompany(const QString& comp);
    int recallVendorForCompany(const QString& comp);
    /// Gives the vendor another number wherever it is used.
    void keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo);

    /// Every vendor, in key order, with the totals of the calendar year of `params.date`, and zeros for those outside
    /// its ranges; with `isFileMaint`, outside `params.where`. They are stored too.
    Cursor calcBalances(const ParamObject& params, bool isFileMaint = false);
    void zeroBalances();
    /// Posts the differences in the withheld and 1099 totals, so that the next calculation of that year gives `after`.
    void adjustValues(const Adjustment1099& adjustment, const Record& before, const Record& after);

    /// The maintenance form's `rows` with `compname`, `country1`, `country2` and fresh totals as `ytdbal`, `rental`,
    /// `service` and `other`.
    Cursor getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order = {vendor::comp, vendor::number});
};

}  // namespace talvo
