// The three reports to owners.
#include "base/error.h"
#include "books/financials/owner_reports.h"
#include "books/mail/report_mail.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/tran.h"
#include "output/pie_chart.h"
#include "screens/addons/owner_report.h"

#include <QTemporaryDir>

namespace talvo {
namespace {

class addon_reports_ownerdetail : public owner_report {
public:
    explicit addon_reports_ownerdetail(const ParamObject& update)
        : owner_report({.caption = update.comp.isEmpty() ? "Owner Detail Report"
                                                         : "Print -  Owner Statement Report after JIB Update"},
                       {ReportMode::EmailOwnerDetail, MailedReport::OwnerDetail, cust::emailowdet, "OwnerDetailReports",
                        "OwnDetail_"},
                       update)
    {
        // The order matters: reportType and isRecap work from the position chosen, counted from 1,
        // so a layout added or moved here changes what they answer.
        type_ = &addLayouts({{"Jib Listing", "OwnerDetail"},
                             {"Period to Period", "OwnerDetail_Period"},
                             {"Jib Listing (Recap)", "OwnerDetail_Recap"},
                             {"Period To Period (Recap)", "OwnerDetail_Period_Recap"}});
        addMailFields();
    }

private:
    // Odd positions are the Jib listings and even ones the period reports: 1 and 3 give 1, 2 and 4
    // give 2.
    int reportType() const override { return type_->get_value() % 2 == 1 ? 1 : 2; }
    bool isRecap() const override { return type_->get_value() > 2; }
    QString title() const override
    {
        // Only the second layout, the period report without recap, gets the fixed text; the other
        // three use the text shown for the choice.
        return reportType() == 1 || isRecap() ? type_->shownText() : " - Period to Period";
    }

    Cursor arrange(Cursor shares) override
    {
        // The period layouts need each owner's rows together and in order of period; the listings
        // keep the order in which the rows arrive.
        if (reportType() != 1) shares.sortBy({doi::owner, ownerReport::period, tran::glnum});
        return shares;
    }

    opt* type_;
};

class addon_reports_ownerpnl : public owner_report {
public:
    addon_reports_ownerpnl()
        : owner_report(
              {.caption = "Owner P&L Statement"},
              {ReportMode::EmailOwnerPnl, MailedReport::OwnerPnl, cust::emailowpnl, "OwnerDetailReports", "OwnPNL_"},
              {})
    {
        type_ = &addLayouts({{"Detail (By Unit)", "OwnerPnL"}, {"Summary (All Units)", "OwnerPnL_Sum"}});
        addMailFields();
    }

private:
    // With just two layouts the position serves directly as the type: 1 by unit, 2 for the
    // summary.
    int reportType() const override { return type_->get_value(); }
    QString title() const override { return type_->shownText(); }

    Cursor arrange(Cursor shares) override
    {
        // Sorting without regard to the unit brings an owner's rows of one glnum together for the
        // summary.
        if (reportType() != 1) shares.sortBy({doi::owner, tran::glnum});
        return shares;
    }

    opt* type_;
};

class addon_reports_quintara : public owner_report {
public:
    explicit addon_reports_quintara(const ParamObject& update)
        : owner_report(
              {.caption = "Owner Summary Chart", .layout = "OwnerChart.frx"},
              {ReportMode::EmailOwnerSummary, MailedReport::OwnerSummary, cust::emailquin, "OwnerSummaryCharts", ""},
              update)
    {
        bModal = false;
        bPdfOnly = true;
        addMailFields();
    }

private:
    /// Each owner's first row gets the path of that owner's pie.
    Cursor arrange(Cursor shares) override
    {
        constexpr Column<QString> chart{"chart", 254};
        // The loops below find owners and categories by comparing neighbouring rows, so this sort
        // must come first.
        shares.widen({chart}).sortBy({doi::owner, ownerReport::category});
        // Each pass takes one owner's run of rows. The inner loop always accepts the row at first,
        // so row moves on and slices is never empty.
        for (int first = 0, row = 0; first < shares.size(); first = row) {
            std::vector<PieSlice> slices;
            for (; row < shares.size() && shares[row][doi::owner] == shares[first][doi::owner]; ++row) {
                // A slice starts at the owner's first row and at each change of category: amounts
                // 10 and 5 in one category and 7 in the next give slices of 15 and 7. Its label is
                // the footer of the row that starts it.
                if (row == first || shares[row][ownerReport::category] != shares[row - 1][ownerReport::category])
                    slices.push_back({shares[row][ownerReport::footer], 0});
                slices.back().amount += shares[row][tran::gltranamt];
            }
            // The counter belongs to the object and is not reset, so a further call does not
            // overwrite earlier pictures.
            const QString path = pictures_.filePath(QString("%1.png").arg(++drawn_));
            if (!pictures_.isValid() || !drawChart(slices).save(path))
                throw Error("Cannot write the chart " + path + ".");
            shares[first].set(chart, path);
        }
        return shares;
    }

    // The directory and its pictures are deleted with this object, so the paths put into the rows
    // hold only while it lives.
    QTemporaryDir pictures_;
    int drawn_ = 0;
};

const FormClass<addon_reports_ownerdetail, ParamObject> detailForm{"addon_reports_ownerdetail"};
const FormClass<addon_reports_ownerpnl> profitForm{"addon_reports_ownerpnl"};
const FormClass<addon_reports_quintara, ParamObject> chartForm{"addon_reports_quintara"};

}  // namespace
}  // namespace talvo
