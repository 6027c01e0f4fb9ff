// The inputs and grid columns of a line of an invoice to an owner or customer.
#pragma once

#include "ui/controls/date_calendar.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

inline constexpr int longestSalesNumber = 11;

class SalesLine {
public:
    SalesLine(invoice_master& form, const QString& amountPicture);

    /// For `onItemEdit`, ahead of the template's.
    void prepareFor(const Record& line);
    /// The production date stays for the next line.
    void clear();

    /// Another account was chosen, or none. Merely passing over the field changes nothing.
    std::function<void()> onAccountChosen;

private:
    void accountEntered();
    void enableProduction();
    void extend();

    Panel& row_;
    Panel& left_ = row_.column();
    Panel& production_ = row_.section("Production").row();

public:
    lookup::gl& account;
    txt& description;
    status& level;

private:
    cntcalculator& amount_;
    Panel& when_ = production_.column();
    date_calendar& date_;
    txt& type_;
    Panel& quantity_ = production_.column();
    txtnumeric& volume_;
    txtnumeric& price_;
    QString chosen_;
    std::pair<Decimal, Decimal> extended_;  // The volume and price that the amount was last made from.
};

}  // namespace talvo
