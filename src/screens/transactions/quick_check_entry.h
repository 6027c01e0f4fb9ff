// What the screens that write a check on the spot have in common: the cash account, the printer, the face of the check
// and its lines. A screen adds the payee.
#pragma once

#include "books/checks/quickchk.h"
#include "ui/templates/invoice_add.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

class quick_check_entry : public invoice_add {
public:
    explicit quick_check_entry(const QString& caption);

protected:
    /// The check as it stands on the screen. A screen adds its payee.
    virtual QuickCheckPrint check() const;
    virtual Decimal checkAmount() const { return document().getInvoiceItemsBalance(); }
    /// The account to propose for a line; empty for none.
    virtual QString usualAccount() const = 0;

    /// Call it once the fields that come before it are declared.
    void addCashAccount();
    void proposeAccount();
    void showAmount();
    CheckStock stock() const;
    /// True when a check has been printed, or the user goes on without.
    bool confirmUnprinted(const QString& before, const QString& doing) const;

    void onNewInvoice() override;
    void onItemEdit(const Record& line) override;
    void onResetInputItems() override { line_.clear(); }
    void onItemActionComplete(ItemAction action) override;

    bool bHasPrinted = false;

private:
    Panel& top_ = heading().row();

protected:
    Panel& left_ = top_.column();
    Panel& right_ = top_.column();
    lookup::company& company_ = left_.add<lookup::company>("Company Number").displayName("Company").remembered();
    lookup::gl* cashGl_ = nullptr;

private:
    opt& laserDot_;
    Panel& face_ = heading().section("Check");
    Panel& faceRow_ = face_.row();

protected:
    PostTo postTo_{right_};
    Panel& payee_ = faceRow_.column();
    Panel& figures_ = faceRow_.column();
    txt& checkNumber_ = figures_.add<txt>("Check Number").picture("9999999999").required();
    txtnumeric& amount_ = figures_.beside().amount("$");
    txt& memo_ = figures_.add<txt>("Memo", 40);
    ExpenseLine line_{*this};

private:
    txt& dollars_ = face_.add<txtlabel>("Dollars", wordsLength);

    static constexpr int wordsLength = 115;
};

}  // namespace talvo
