/*
 * Builds the common frame of the money dialogs, the party on top and a titled section below it
 * that derived dialogs fill through `fields()`, and supplies the heading and the insurance
 * question.
 */
#include "screens/trade/item_dialog.h"

#include "books/mods/m_vendors.h"
#include "catalogue/tran.h"
#include "screens/trade/party_box.h"

namespace talvo {

QString invoiceHeading(const Record& invoice, const Decimal& balance)
{
    return "Invoice Number: " + invoice[tran::docnum] + "        Invoice Balance: " + balance.grouped();
}

bool confirmInsurance(frm& form, const Record& invoice)
{
    const QString warning = Vendors(form.session()).getInsuranceMessage(invoice[tran::comp], invoice[tran::reference]);
    // Without a warning the answer is true and nothing is asked.
    return warning.isEmpty() || form.dialogs().ask(warning + "\nDo you want to pay this invoice?");
}

item_dialog::item_dialog(const QString& caption, const TradeLedger& ledger, const Record& item, const QString& heading)
    : frm_dialog({.caption = caption})
{
    oRecord = item;
    cCompany = item[tran::comp];
    addPartyBox(body(), ledger, item);
    fields_ = &body().section(heading);
}

}  // namespace talvo
