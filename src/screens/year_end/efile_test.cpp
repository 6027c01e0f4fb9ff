// A developer's window for calling the e-file service one operation at a time and reading its raw answers. Nothing
// in the menus opens it; it carries no credentials of its own, and never shows or logs a password.
#include "books/efile/wage_filer.h"
#include "screens/year_end/efile_dialogs.h"
#include "ui/app/application.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Builds a window of sections, each with its own input boxes and a button that passes their text
// to one handler. A handler creates a new WageFiler, makes a single call and formats the rows of
// the reply as plain text. The handlers share nothing but the Results box, which show()
// overwrites, so an answer stays there until a later one replaces it. A few outcomes go to a
// message box instead.
constexpr int entryLength = 30;

class efile_test : public frm {
public:
    efile_test() : frm({.caption = "E-File Testing", .modal = true})
    {
        body().heading("THIS IS ONLY USED FOR DEBUGGING");
        Panel& sides = body().row();
        Panel& left = sides.column();
        Panel& right = sides.column();

        Panel& email = left.section("Email Credentials");
        const txt* ecUser = &email.add<txt>("UserID", entryLength);
        email.add<txt>("Email Address", 60);
        // This lambda and those below copy the pointers, not the text, so a click reads what the
        // box holds at that moment. The pointers are locals of the constructor; captured by
        // reference they would dangle once it returns.
        email.button("Email Credentials", [=, this] { emailCredentials(ecUser->get_value()); });

        Panel& data = left.section("Retrieve User Data");
        const txt* userEmail = &data.add<txt>("Email Address", 60);
        data.button("Retrieve User Data", [=, this] { retrieveUserData(userEmail->get_value()); });

        Panel& general = left.section("General Status Check");
        const txt* gcUser = &general.add<txt>("UserID", entryLength);
        const txt* gcPassword = &general.add<txt>("Password", entryLength).secret();
        const txt* gcOids = &general.add<txt>("List of Oids", 60);
        general.button("General Status Check",
                       [=, this] { generalStatus(gcUser->get_value(), gcPassword->get_value(), gcOids->get_value()); });

        Panel& detailed = right.section("Detailed Status Check");
        const txt* dcUser = &detailed.add<txt>("UserID", entryLength);
        const txt* dcPassword = &detailed.add<txt>("Password", entryLength).secret();
        const txt* dcOid = &detailed.add<txt>("Oid", 15);
        detailed.button("Detailed Status Check", [=, this] {
            detailedStatus(dcUser->get_value(), dcPassword->get_value(), dcOid->get_value());
        });

        Panel& confirm = right.section("Confirm");
        const txt* cUser = &confirm.add<txt>("UserID", entryLength);
        const txt* cPassword = &confirm.add<txt>("Password", entryLength).secret();
        const txt* cOid = &confirm.add<txt>("Oid", 15);
        confirm.button("Confirm",
                       [=, this] { confirmBatch(cUser->get_value(), cPassword->get_value(), cOid->get_value()); });

        Panel& account = right.section("Get User Account Data");
        const txt* uadUser = &account.add<txt>("UserID", entryLength);
        const txt* uadPassword = &account.add<txt>("Password", entryLength).secret();
        account.button("Get User Account Data",
                       [=, this] { userAccountData(uadUser->get_value(), uadPassword->get_value()); });

        Panel& elsewhere = body().section("Done elsewhere");
        elsewhere.note("Account Setup: Use - File \\ Setup Options \\ E-File Setup");
        elsewhere.note("Transmit: Use - Close \\ Calendar Year Close Reports \\ 1099 Forms");
        // Set after the buttons are built. The handlers reach it through this only when clicked,
        // so they find it filled in.
        results_ = &body().add<edt>("Results", 10).readOnly();
        addCloseButton();
    }

private:
    // Each operation gets its own client, so no reply or status code carries over from the call
    // before. The caller owns it and keeps it until the reply has been read.
    std::unique_ptr<WageFiler> client()
    {
        return std::make_unique<WageFiler>(session(), eFileSettings(), oApp().wageFilerLogging);
    }

    void show(const QString& text) { results_->set_value(text); }

    // Shows the numeric result as it comes, padded to ten characters, without interpreting it.
    // Results is left alone.
    void emailCredentials(const QString& userId)
    {
        const int code =
            client()->emailCredentials(userId, "Veldmarsh Systems, Inc. - E-File test", "WageFiler server");
        dialogs().show({QString::number(code).rightJustified(10), Icon::None, Buttons::Ok, {}});
    }

    // The lookup uses the client id from the e-file settings together with the address typed here.
    void retrieveUserData(const QString& email)
    {
        const auto filer = client();
        if (!filer->getUserData(eFileSettings().clientId, email))
            return show("Error getting Data.  Check the email address");
        QString text;
        // The user id is padded to 30 characters so that the second column lines up; a longer id
        // is not cut. The asterisks are fixed text, and no password is read from the row.
        for (const auto& row : filer->reply().rows())
            text += "UserID-> " + row.value("userid").leftJustified(30) + "Password-> ********\n";
        show(text);
    }

    // Two separate checks: the call itself must succeed, and then the status code must be 1 before
    // the rows are read. Any other code is shown in place of them. The Oids go out as the single
    // string typed, trimmed at its ends.
    void generalStatus(const QString& userId, const QString& password, const QString& oids)
    {
        const auto filer = client();
        if (!filer->generalStatusCheck(userId.trimmed(), password.trimmed(), oids.trimmed())) return;
        if (filer->statusCode() != "1") return show("Error with credentials.  Error code-> " + filer->statusCode());
        QString text;
        for (const auto& row : filer->reply().rows()) {
            // Spelling out std::pair in the first element settles the type of the whole list; the
            // others are bare braces and could not be deduced without it. Each row gives seven
            // labelled lines, and a blank line closes it.
            for (const auto& [label, column] : {std::pair{"BatchOid", "batchoid"},
                                                {"CustomerID", "customerid"},
                                                {"SrvcRequested", "srvcreq"},
                                                {"ErrorCode", "errorcode"},
                                                {"StatusDesc", "statusdesc"},
                                                {"ApplyDate", "applydate"},
                                                {"RejectionDetail", "rejdet"}})
                text += QString(label) + "-> " + row.value(column) + '\n';
            text += '\n';
        }
        show(text);
    }

    // Follows the same two checks as generalStatus, but for one Oid, and reads two sets of rows
    // from the same client: the status rows of the reply first, then the payer list after a blank
    // line.
    void detailedStatus(const QString& userId, const QString& password, const QString& oid)
    {
        const auto filer = client();
        if (!filer->detailedStatusCheck(userId.trimmed(), password.trimmed(), oid.trimmed())) return;
        if (filer->statusCode() != "1") return show("Error with credentials.  Error code-> " + filer->statusCode());
        QString text;
        for (const auto& row : filer->reply().rows())
            text += row.value("statusdesc") + "  " + row.value("applydate") + "  " + row.value("rejdet") + '\n';
        text += '\n';
        for (const auto& row : filer->payerList().rows())
            text += row.value("payername") + "  " + row.value("payeename") + "  " + row.value("form") + '\n';
        show(text);
    }

    // Sends an actual confirmation, not a query. The request starts from the one the client
    // prepares, and the fields named here are then replaced: the login from the boxes, the rest
    // with fixed values. Errors are reported row by row, so each row shows its own code and detail
    // beside the charge.
    void confirmBatch(const QString& userId, const QString& password, const QString& oid)
    {
        const auto filer = client();
        Request request = filer->confirmRequest();
        request.replace("UserID", userId);
        request.replace("Password", password);
        request.replace("Confirmation", "A");
        request.batchOids(oid);
        request.replace("PayType", "None");
        request.replace("ServiceTypeNum", "6");
        if (!filer->confirm(request)) return;
        QString text;
        for (const auto& row : filer->reply().rows())
            text += "ErrorCode-> " + row.value("errorcode") + "\nErrorDetail-> " + row.value("errdetail") +
                    "\nCharge-> " + row.value("charge") + "\n\n";
        show(text);
    }

    void userAccountData(const QString& userId, const QString& password)
    {
        const auto filer = client();
        // The cast to void discards whatever the message box call returns, which lets a void
        // function return the expression.
        if (!filer->getUserAccountData(userId.trimmed(), password.trimmed()))
            return void(dialogs().show({"was error", Icon::None, Buttons::Ok, {}}));
        QString text;
        // The service's column names double as labels, and a column added to this list is printed
        // with no other change. Rows follow one another without a gap, each starting at ein.
        for (const auto& row : filer->reply().rows())
            for (const char* column :
                 {"ein", "coname", "fname", "lname", "addr1", "addr2", "city", "state", "zip", "phone", "email"})
                text += QString(column) + "-> " + row.value(column) + '\n';
        show(text);
    }

    // Set once by the constructor and written only through show().
    edt* results_;
};

const FormClass<efile_test> form{"efile_test"};

}  // namespace
}  // namespace talvo
