#include "ui/forms/frm_data_print.h"

namespace talvo {

frm_data_print::frm_data_print(const FormOptions& options)
    : frm_data(options), cmdMargin(addDataButton(leftButtons(), DataButton::Margin)),
      cmdPreview(addDataButton(DataButton::View)), cmdPrint(addDataButton(DataButton::Print)),
      cmdPrintToFile(addDataButton(DataButton::File)), cmdPrintToEmail(addButton("Email")), cmdClose(addCloseButton()),
      filter_(body())
{
    bModal = true;
    options_.saveState = true;
    cmdPrintToEmail.hide();
    // The last condition leads to View.
    cmdMargin.setFocusPolicy(Qt::ClickFocus);
}

void frm_data_print::offerEmail(std::function<void()> send)
{
    cmdPrintToEmail.show();
    cmdPrintToEmail.onClick([this, send = std::move(send)] {
        if (!acceptEntries()) return;
        send();
        get_controlsState();
    });
}

void frm_data_print::request(ReportMode mode)
{
    if (acceptEntries()) frm_data::request(mode);
}

/// Only what was typed is checked: a company that was left empty stands for all of them.
bool frm_data_print::acceptEntries()
{
    return std::ranges::all_of(controls(), [this](Control* field) {
        enterField(field);
        return leaveField();
    });
}

app_frm_data_print::app_frm_data_print(const FormOptions& options)
    : frm_data_print(options), page_(body().pages().page("Report Filter"))
{
    filter().in(page_);
}

}  // namespace talvo
