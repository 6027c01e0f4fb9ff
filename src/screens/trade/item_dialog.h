// The base of the dialogs that ask about money for an invoice: its party above a section of fields.
#pragma once

#include "screens/trade/trade_ledger.h"
#include "ui/forms/frm_dialog.h"

namespace talvo {

/// What may be typed as a posting's description.
inline constexpr int descriptionLength = 30;
inline constexpr char checkNumberPicture[] = "9999999999";

/// "Invoice Number: 1234        Invoice Balance: 1,000.00"
QString invoiceHeading(const Record& invoice, const Decimal& balance);
/// Shows the vendor's insurance warning, if there is one, and asks whether to pay all the same.
bool confirmInsurance(frm& form, const Record& invoice);

class item_dialog : public frm_dialog {
public:
    /// `item` becomes `oRecord`. It names the party, and the company whose accounts and units are offered.
    item_dialog(const QString& caption, const TradeLedger& ledger, const Record& item, const QString& heading);

    Panel& fields() const { return *fields_; }

private:
    Panel* fields_;
};

}  // namespace talvo
