/*
 * Pairs each option's check box with the variable its layout reads, and the group of report orders
 * with the keys and layout behind each order.
 */
#include "ui/templates/xtra_cond.h"

namespace talvo {

xtra_cond::xtra_cond(const QString& caption)
    : frm_dialog({.caption = caption, .saveState = true}), page_(body().pages().page("Extra Conditions").remembered())
{
}

void xtra_cond::setVariables(ReportManager& manager) const
{
    for (const auto& [name, box] : variables_) manager.set(name, box->get_value());
}

QString xtra_cond::layoutName() const
{
    // The choice counts from 1 and the list from 0, so choice 2 reads `orders_[1]`; `at` throws
    // for a choice outside the list. Without a report order the name stays empty.
    return reportOrder_ ? orders_.at(reportOrder_->get_value() - 1).layout : QString();
}

std::vector<SortKey> xtra_cond::order() const
{
    return reportOrder_ ? orders_.at(reportOrder_->get_value() - 1).keys : std::vector<SortKey>();
}

chk& xtra_cond::option(Panel& panel, const QString& label, const QString& variable)
{
    chk& box = panel.add<chk>(label);
    variables_.emplace_back(variable, &box);
    return box;
}

opt& xtra_cond::reportOrder(std::vector<Order> orders)
{
    orders_ = std::move(orders);
    QStringList captions;
    for (const Order& order : orders_) captions << order.caption;
    reportOrder_ = &page_.section("Report Order").add<opt>("").options(captions);
    reportOrder_->setObjectName("ReportOrder");
    return *reportOrder_;
}

}  // namespace talvo
