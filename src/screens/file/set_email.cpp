// How mail is sent.
#include "base/crypt.h"
#include "catalogue/esetup.h"
#include "outside/mail.h"
#include "screens/file/settings_dialog.h"

#include <QRegularExpression>

namespace talvo {
namespace {

// The settings that choosing a service copies into the server fields.
struct MailService {
    const char* name;
    const char* server;
    int port;
    MailSecurity security;
};

/// `esetup::smtpsertyp` counts these from 1.
constexpr MailService services[]{{"Gmail", "smtp.gmail.com", 465, MailSecurity::Tls},
                                 {"Yahoo Mail", "smtp.mail.yahoo.com", 465, MailSecurity::Tls},
                                 {"Outlook", "smtp.office365.com", 587, MailSecurity::StartTls},
                                 {"AOL Mail", "smtp.aol.com", 465, MailSecurity::Tls}};

// Most fields are bound to columns of oRecord. The password is not, because its column holds the
// scrambled form: it is unscrambled into the field here and scrambled again in onSave().
class set_email : public settings_dialog {
public:
    set_email() : settings_dialog("Email Settings", esetup::table)
    {
        Panel& sender = body().section("Sender");
        sender.add<txt>("Your Name", esetup::name);
        addresses_ = {&sender.add<txt>("Your Email Address", esetup::email),
                      &sender.add<txt>("Reply-To Email Address", esetup::replyemail)};

        Panel& server = body().section("Server");
        Choices known{{Value(), "Other"}};
        // "Other" is already in the list, so its size numbers the services from 1: Gmail gets 1
        // and AOL Mail 4. These numbers are stored, so a new service belongs at the end of the
        // array.
        for (const MailService& service : services) known.emplace_back(static_cast<int>(known.size()), service.name);
        cbo& service = server.add<cbo>("Mail Service", esetup::smtpsertyp, known);
        service.onChange([this] { fillInService(); });
        server.add<txt>("Your Out Going Mail Server", esetup::smtpserver);
        port_ = &server.add<txtnumeric>("Port", esetup::smtpport);
        server.beside().note("Default: 25");
        server.add<opt>("Use secure connection", esetup::smtpssl).options({"None", "TLS", "SSL"}, Qt::Horizontal);

        Panel& login = body().section("Login");
        login.add<chk>("This server requires authentication", esetup::smtpauth).onChange([this] { followLogin(); });
        account_ = &login.add<txt>("Account Name", esetup::authname);
        // Its scrambled form is one character longer.
        password_ = &login.add<txt>("Password", esetup::authpass.width - 1).secret();
        password_->initially(unscramble(oRecord[esetup::authpass]));
        // Has to follow the creation of both login fields, whose pointers it uses.
        followLogin();
    }

private:
    /// Only a new choice fills in, so that passing through the list keeps what was typed.
    void fillInService()
    {
        const int chosen = oRecord[esetup::smtpsertyp];
        // With 1 stored, choosing Gmail again changes nothing, while going to 3 fills in Outlook's
        // server and port 587. Choosing 0, "Other", keeps the fields but is remembered, so a
        // return to Gmail fills them in again.
        if (std::exchange(service_, chosen) == chosen || chosen == 0) return;
        const MailService& service = services[chosen - 1];
        oRecord.set(esetup::smtpserver, service.server).set(esetup::smtpport, service.port);
        // This number goes into the column behind the None, TLS and SSL options, so their order
        // and the values of MailSecurity have to agree.
        oRecord.set(esetup::smtpssl, static_cast<int>(service.security));
        // The values were set in the record and not in the fields, which have to be brought up to
        // date from it.
        refreshForm();
    }

    void followLogin()
    {
        account_->enableIt(oRecord[esetup::smtpauth]);
        password_->enableIt(oRecord[esetup::smtpauth]);
    }

    bool onFormValid() override
    {
        // The group is optional, so an empty address passes. Otherwise an @ needs at least one
        // character on each side, with no blanks anywhere.
        static const QRegularExpression address(R"(^(\S+@\S+)?$)");
        for (txt* field : addresses_) {
            if (!address.match(field->get_value().trimmed()).hasMatch())
                return refuse(*field, "An email address has the form name@example.com.");
        }
        if (port_->integer() < 1 || port_->integer() > 65535)
            return refuse(*port_, "The port must be from 1 to 65535.");
        // A missing server only brings a warning, and the settings are still accepted.
        if (oRecord[esetup::smtpserver].isEmpty())
            dialogs().warn("Your Out Going Mail Server will have to be entered, before you can send email");
        return true;
    }

    void onSave() override
    {
        // Compares the readable forms, so a password that was not edited keeps its stored value
        // untouched.
        if (password_->get_value() != unscramble(oRecord[esetup::authpass]))
            oRecord.set(esetup::authpass, scramble(password_->get_value()));
    }

    // Starts from the stored choice, so that opening the dialog does not count as choosing a
    // service. oRecord can be read here because the base class is built first.
    int service_ = oRecord[esetup::smtpsertyp];
    std::vector<txt*> addresses_;
    txtnumeric* port_;
    txt* account_;
    txt* password_;
};

const FormClass<set_email> form{"set_email"};

}  // namespace
}  // namespace talvo
