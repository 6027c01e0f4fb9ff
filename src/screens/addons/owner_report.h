// The request for a report to a range of owners, which can also be mailed to each of them.
#pragma once

#include "screens/financials/financial_report.h"

namespace talvo {

enum class MailedReport;

class owner_report : public financial_report {
protected:
    struct Mailing {
        ReportMode mode;
        MailedReport kind;
        Column<bool> wanted;  ///< In the owner's record.
        QString folder;       ///< Of the data directory.
        QString filePrefix;
    };

    /// A statement update hands over what it covered as `update`, which then cannot be changed.
    owner_report(const FormOptions& options, Mailing mailing, const ParamObject& update);

    /// The last fields of the form.
    void addMailFields();
    /// Puts the rows of `getReport_OwnerShares` in the layout's order, and adds what else it needs.
    virtual Cursor arrange(Cursor shares) = 0;
    virtual QString title() const { return {}; }
    /// 1 for a listing by unit.
    virtual int reportType() const { return 1; }
    virtual bool isRecap() const { return false; }

private:
    void onAfterFormCreated() override;
    Cursor gather(ReportManager& variables) final;
    void reportIt_EmailOwner(const Report& report, ReportMode mode) override;

    ParamObject selection() const;
    Cursor rowsFor(Cursor shares);
    void tellSelection(ReportManager& variables) const;
    void mailOwners();
    bool mailOwner(const Record& owner, Cursor shares);

    Mailing mailing_;
    ParamObject update_;
    Range<lookup::owner> owners_;
    Range<lookup::unit> units_;
    Range<txt> accounts_;
    txt* subject_ = nullptr;
    txt* copyTo_ = nullptr;
    QString cToEmail_;
    bool bWasEmailSent_ = false;
};

}  // namespace talvo
