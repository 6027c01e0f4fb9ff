// The conditions dialogs of the master-file listings. Each names the variables that it gives its layouts.
#pragma once

#include "books/masters/land.h"
#include "ui/controls/date_calendar.h"
#include "ui/controls/selectors.h"
#include "ui/controls/txt.h"
#include "ui/templates/xtra_cond.h"

namespace talvo {

/// `bPrtZero`.
class afe_xtra_cond : public xtra_cond {
public:
    afe_xtra_cond();
};

/// `bPrtZero`, `bPrtAmts`.
class gl_xtra_cond : public xtra_cond {
public:
    gl_xtra_cond();
    void setVariables(ReportManager& manager) const override;

private:
    chk* glOnly_;
};

/// Of owners and vendors: `bPrintAll`, `bSecAdd`, `bPrtInact`.
class party_xtra_cond : public xtra_cond {
public:
    void setVariables(ReportManager& manager) const override;
    QString layoutName() const override;

protected:
    /// `layouts` begins the names of its three layouts.
    party_xtra_cond(const QString& noun, const QString& plural, QString layouts);

private:
    opt& printType_;
    QString layouts_;
};

class cust_xtra_cond : public party_xtra_cond {
public:
    cust_xtra_cond() : party_xtra_cond("Owner/Customer", "Owners", "cus") {}
};

class vendor_xtra_cond : public party_xtra_cond {
public:
    vendor_xtra_cond() : party_xtra_cond("Vendor", "Vendors", "ven") {}
};

/// `bPrtCom`, `Qtr`, `Year`.
class emp_xtra_cond : public xtra_cond {
public:
    emp_xtra_cond();
    void setVariables(ReportManager& manager) const override;

    int quarter() const { return quarter_->get_value().toInt(); }
    int year() const { return year_->get_value(); }
    bool printComment() const { return printComment_->get_value(); }

private:
    chk* printComment_;
    employee_qtr* quarter_;
    spn* year_;
};

/// `bPrintAll`, `bPrtMonth`, `bPrtInact`.
class unit_xtra_cond : public xtra_cond {
public:
    unit_xtra_cond();
    void setVariables(ReportManager& manager) const override;

private:
    void onAfterFormCreated() override;

    opt& printType_;
    chk& production_;
};

/// `nStatus`, `nDetail`, `bRev`, `bTax`, `bExp`, `bComments`, `bZeroP`, `bInactive`, `PRYtdTot`.
class doi_xtra_cond : public xtra_cond {
public:
    doi_xtra_cond();
    void setVariables(ReportManager& manager) const override;
    QString layoutName() const override;

    /// 0 for all.
    int status() const { return status_.get_value().toInt(); }
    bool printsZeroInterests() const { return zeroInterests_.get_value(); }
    bool printsInactiveWells() const { return inactive_.get_value(); }

private:
    enum Detail { AllDetail = 1, Percentages, BottomLine, OwnerInformation };
    enum { OwnerOrder = 1, UnitOrder };

    void onAfterFormCreated() override { interlock(); }
    void onAfterChange(Control&) override;
    void interlock();
    bool isShortList() const { return detail_.get_value() == OwnerInformation && shortList_.get_value(); }

    txt& status_;
    opt& detail_;
    chk& shortList_;
    std::array<chk*, 3> percentages_;
    chk& comments_;
    chk& zeroInterests_;
    chk& inactive_;
    opt* order_;
};

/// `bLstLoc`, `bLstTrm`, `bLstInt`, `bLstCom`, `bLstRec`, `bLstRen`, `bLstAcr`.
class land_xtra_cond : public xtra_cond {
public:
    land_xtra_cond();
    QString layoutName() const override;

    LandListingDates dates() const;

private:
    chk* onePerPage_;
    std::array<date_calendar*, 4> dates_;
};

}  // namespace talvo
