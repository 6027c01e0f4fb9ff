// A request for a report: its conditions, and the buttons that view, print or file it.
//
//     ap_report_register::ap_report_register()
//         : app_frm_data_print({.caption = "Print - A/P Posting Register", .area = Area::AP, .layout =
//         "ApRegister.frx"})
//     {
//         filter().exact<lookup::company>(tran::comp);
//         filter().range<lookup::vendor>("Vendor", tran::reference);
//     }
//
// The dialog then only answers `onGetReportCursor`, as a rule from `filter().createExpr()`.
#pragma once

#include "ui/forms/expression_creator.h"
#include "ui/forms/frm_data.h"

namespace talvo {

class frm_data_print : public frm_data {
public:
    explicit frm_data_print(const FormOptions& options = {});

    expression_creator& filter() { return filter_; }
    bool canDoReport() const override { return true; }
    void doReport() override { cmdPrint.click(); }
    /// Shows the Email button.
    void offerEmail(std::function<void()> send);

    cmd& cmdMargin;
    cmd& cmdPreview;
    cmd& cmdPrint;
    cmd& cmdPrintToFile;
    cmd& cmdPrintToEmail;
    cmd& cmdClose;

protected:
    void request(ReportMode mode) override;
    QString reportConditions() override { return filter_.conditionsText(); }

private:
    bool acceptEntries();

    expression_creator filter_;
};

/// The same with the conditions on a page "Report Filter".
class app_frm_data_print : public frm_data_print {
public:
    explicit app_frm_data_print(const FormOptions& options = {});

    /// For the fields that test no column.
    Panel& page() const { return page_; }

private:
    Panel& page_;
};

}  // namespace talvo
