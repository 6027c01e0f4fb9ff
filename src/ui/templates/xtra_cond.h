// The dialog that asks for a master-file listing's options. They are remembered once it has been left by OK.
//
//     gl_xtra_cond() : xtra_cond("GL Chart of Accounts Report")
//     {
//         option("Show Zero Balance Accounts", "bPrtZero");
//         reportOrder({{"G/L Number Order", {gl::comp, gl::glnum}, "gl__rept"}, {"Display Order", {}, "gl__other"}});
//     }
#pragma once

#include "output/report/report.h"
#include "ui/controls/choices.h"
#include "ui/forms/frm_dialog.h"

namespace talvo {

class xtra_cond : public frm_dialog {
public:
    explicit xtra_cond(const QString& caption = "Extra Report Conditions");

    /// Tells the layout what was chosen.
    virtual void setVariables(ReportManager& manager) const;
    // Either is empty when the dialog leaves it as it is.
    virtual QString layoutName() const;
    std::vector<SortKey> order() const;

protected:
    struct Order {
        QString caption;
        std::vector<SortKey> keys;
        QString layout;
    };

    Panel& page() const { return page_; }
    /// A check box that the layout knows as `variable`.
    chk& option(const QString& label, const QString& variable) { return option(page_, label, variable); }
    chk& option(Panel& panel, const QString& label, const QString& variable);
    opt& reportOrder(std::vector<Order> orders);

private:
    Panel& page_;
    std::vector<std::pair<QString, const chk*>> variables_;
    std::vector<Order> orders_;
    opt* reportOrder_ = nullptr;
};

}  // namespace talvo
