// Finding posted payments and voiding them, one invoice's or a whole check's.
#include "books/mods/m_invoice_ap.h"
#include "screens/trade/item_dialog.h"
#include "ui/screen.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

// Both kinds of void ask through this one dialog and differ only in the heading. The empty
// optional stands for no details given.
std::optional<VoidDetails> askVoidDetails(const Record& payment, const QString& heading)
{
    item_dialog dialog("Debit G/L Number", payables, payment, heading);
    const auto& date = dialog.fields().add<date_calendar>("Transaction Date").required();
    const auto& account = dialog.fields().add<lookup::gl>();
    dialog.fields().beside().note("(Usually Cash Account)");
    const auto& description = dialog.fields().add<txt>("Description", descriptionLength);
    // The controls are read inside the callback, not when it is built, so the result holds what
    // the user entered. The values follow the field order of VoidDetails: account, description,
    // date.
    return dialog.ask([&] { return VoidDetails{account.get_validvalue(), description.get_value(), date.get_value()}; });
}

std::optional<VoidDetails> ap_void_check_get(const VoidRequest& request)
{
    const Record& payment = request.payment;
    return askVoidDetails(payment, "Invoice: " + payment[tran::docnum] + "  Check: " + payment[tran::chknum]);
}

std::optional<VoidDetails> ap_void_check_all(const VoidRequest& request)
{
    return askVoidDetails(request.payment, "Total Checks to Void: " + QString::number(request.count));
}

class ap_void_check : public invoice_list {
public:
    ap_void_check()
        : invoice_list({.caption = "A/P Void Check", .area = Area::AP},
                       {.title = "1) Set Filter", .zeroBalance = false})
    {
        filter()
            .atLeast<date_calendar>("Tran Date Range", tran::trandt)
            .startsAt(DefaultDate::Earliest)
            .remembered(false);
        filter().beside().atMost<date_calendar>("to", tran::trandt).startsAt(DefaultDate::Latest).remembered(false);
        // The field is kept by pointer because getRows() has to read it back at each query.
        number_ = &filter().in(filterRight()).matching<txt>("Check Number", tran::chknum);
        number_->picture(checkNumberPicture).remembered(false);

        grdSummary.column("Invoice", tran::docnum);
        grdSummary.column("Check", tran::chknum);
        grdSummary.column("Vendor #", tran::reference);
        grdSummary.column("Vendor Name", view::name);
        grdSummary.column("Tran Date", tran::trandt);
        grdSummary.column("Amount", tran::gltranamt);

        Panel& actions = page().section("2) Void Check");
        addRowButton(actions, "Void", [this] { invoices_.voidCheck(*grdSummary.current(), ap_void_check_get); });
        // This passes the whole listing, not the current row, so it is enabled only for a listing
        // that was narrowed to one vendor and one check number.
        actions.button("Void All", [this] { invoices_.voidAll(grdSummary.rows(), ap_void_check_all); })
            .enabledWhen([this] { return hasData() && listsOneCheck_; });
    }

private:
    Cursor getRows(const Condition& where) override
    {
        // This is noted when the rows are fetched, not read live by the button. Typing a check
        // number after a wide listing therefore does not open Void All to the rows already shown.
        listsOneCheck_ = !vendor_.get_validvalue().isEmpty() && !isBlank(number_->get_value());
        return invoices_.getView_ChecksToVoid(where);
    }

    InvoiceAP& invoices_ = addBizObj<InvoiceAP>();
    // This initializer runs before the constructor body, so the vendor filter is added ahead of
    // the date range.
    lookup::vendor& vendor_ = filter().exact<lookup::vendor>(tran::reference);
    txt* number_;
    bool listsOneCheck_ = false;
};

const FormClass<ap_void_check> form{"ap_void_check"};

}  // namespace
}  // namespace talvo
