// What the requests for financial and owner reports have in common: a company, a period, and a choice of layouts.
#pragma once

#include "data/param_object.h"
#include "ui/screen.h"

namespace talvo {

class financial_report : public app_frm_data_print {
protected:
    explicit financial_report(const FormOptions& options) : app_frm_data_print(options) {}

    /// Both start in the working date's month.
    void addPeriod();
    void addEndingDate();
    /// Options, each a caption and the layout that it prints.
    opt& addLayouts(const std::vector<std::pair<QString, QString>>& layouts);
    /// The company and the dates.
    ParamObject params() const;

    /// The layout also gets the variables `Bdate` and `Edate`, and `Period`: both in words.
    virtual Cursor gather(ReportManager& variables) = 0;
    void tellPeriod(ReportManager& variables) const;

    bool onBeforeReportIt() override;
    QString reportCompany() override;
    /// Warns, and answers false.
    bool refuse(Control& field, const QString& reason);

    lookup::company& company_ = page().add<lookup::company>().remembered();
    date_calendar* begDate_ = nullptr;
    date_calendar* endDate_ = nullptr;

private:
    Cursor onGetReportCursor(ReportManager& variables) final;

    opt* layoutChoice_ = nullptr;
    QStringList layouts_;
};

}  // namespace talvo
