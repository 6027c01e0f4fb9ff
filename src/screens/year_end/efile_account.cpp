// What the e-file service asks of the user besides a batch: a new user ID or password, and a card to pay with.
#include "books/efile/wage_filer.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

#include <QRegularExpression>

namespace talvo {
namespace {

// Two dialogs gather text for the e-file service, one for new credentials and one for a card
// payment. Each checks its fields in onOk, where the first problem found is shown and false is
// returned with no result set. When the checks pass, the values go out through vRetVal as a list
// of strings. Its order is the contract with whoever opens the form, since the entries carry no
// names.
constexpr int entryLength = 25;

class efile_change_idpasswd : public frm_dialog {
public:
    explicit efile_change_idpasswd(const QString& oldUserId)
        : frm_dialog({.caption = "Change User ID and / or Password"})
    {
        body().note("To change your User ID and/or Password, provide the following information and then select OK.");
        body().add<txtlabel>("Old User ID", entryLength).initially(oldUserId);
        newUserId_ = &body().add<txt>("New User ID", entryLength);
        body().beside().note(R"((Leave blank for no change)  (Cannot begin with "TST"))");
        oldPassword_ = &body().add<txt>("Password", entryLength).secret();
        body().beside().note("(Required.  Can be same password)");
        newPassword_ = &body().add<txt>("New Password", entryLength).secret();
        body().beside().note("(Leave blank for no change)");
        retyped_ = &body().add<txt>("Re-enter New Password", entryLength).secret();
        body().beside().note("(Required)");
    }

private:
    bool onOk() override
    {
        // Blank means no change, so surrounding spaces are dropped before the test; an entry of
        // spaces alone skips the checks below.
        const QString userId = newUserId_->get_value().trimmed();
        const QString password = newPassword_->get_value().trimmed();
        // The first condition that holds picks the message, and the user ID comes before the
        // password. The match is tested before the strength: "abc" retyped as "abd" is told that
        // the passwords differ, while "abc" typed twice goes on to validate().
        const char* refusal = !userId.isEmpty() && !WageFiler::validate("UserID", userId)
                                  ? "Invalid User ID.  ID must be at least 6 characters long, can contain only "
                                    "letters and numbers and cannot begin with 'TST'."
                              : !password.isEmpty() && password != retyped_->get_value().trimmed()
                                  ? "Passwords don't match."
                              : !password.isEmpty() && !WageFiler::validate("Password", password)
                                  ? "Password must be at least 10 characters long, have at least one upper and one "
                                    "lower case letter and have at least one number"
                                  : nullptr;
        if (refusal) {
            dialogs().stop(refusal);
            return false;
        }
        // The order is new user ID, new password, old password, which is not the order on the
        // screen.
        vRetVal = QStringList{newUserId_->get_value(), newPassword_->get_value(), oldPassword_->get_value()};
        return true;
    }

    // These point at controls that the body made in the constructor; this class does not delete
    // them.
    txt* newUserId_;
    txt* oldPassword_;
    txt* newPassword_;
    txt* retyped_;
};

/// A card payment: what the order confirms with when the user pays at once.
class efile_pay : public frm_dialog {
public:
    efile_pay() : frm_dialog({.caption = "Payment"})
    {
        body().note("Please complete ALL of the following fields with your credit card information as it appears "
                    "exactly on your credit card.");
        name_ = &body().add<txt>("Cardholder Name", 40);
        number_ = &body().add<txt>("Credit Card Number", 20).picture("99999999999999999999");
        zip_ = &body().add<txt>("Cardholder Zip Code", 10).picture("99999-9999");
        expires_ = &body().add<txt>("Expiration Date", 5).picture("99/99");
        type_ = &body().add<cbo>("Credit Card Type", Choices{"American Express", "MasterCard", "Visa", "Discover"});
        body().note("Select the Pay button to authorize a charge to your credit card.");
        cmdOk.caption("  Pay");
        cmdCancel.caption("  Cancel");
        // January of next year.
        expires_->set_value("01/" + today().addDays(365).toString("yy"));
    }

private:
    bool onOk() override
    {
        // The pictures put a hyphen among the digits, and blanks may remain. Without them
        // 12345-6789 becomes 123456789, and a zip code of nothing but its hyphen becomes empty and
        // counts as missing.
        static const QRegularExpression punctuation(R"([()\- ])");
        const QString zip = zip_->get_value().remove(punctuation);
        const QString number = number_->get_value().remove(punctuation);
        // The slash goes first, so that an unfilled date is reduced to blanks and trims to
        // nothing.
        const QString expires = expires_->get_value().remove('/').trimmed();
        // Emptiness is the sole test here, and the first empty field in this order names the
        // message, such as "Invalid Zip Code".
        const char* missing = name_->get_value().trimmed().isEmpty() ? "Name"
                              : zip.isEmpty()                        ? "Zip Code"
                              : number.isEmpty()                     ? "Credit Card Number"
                              : expires.isEmpty()                    ? "Expiration Date"
                                                                     : nullptr;
        if (missing) {
            dialogs().stop(QString("Invalid ") + missing);
            return false;
        }
        // The order is name, zip code, number, card type, expiry. The slash of the expiry gives
        // way to the century, so 01/23 is handed over as 012023.
        vRetVal = QStringList{name_->get_value().trimmed(), zip, number, type_->shownText(),
                              expires_->get_value().replace("/", "20")};
        return true;
    }

    txt* name_;
    txt* number_;
    txt* zip_;
    txt* expires_;
    cbo* type_;
};

const FormClass<efile_change_idpasswd, QString> change{"efile_change_idpasswd"};
const FormClass<efile_pay> pay{"efile_pay"};

}  // namespace
}  // namespace talvo
