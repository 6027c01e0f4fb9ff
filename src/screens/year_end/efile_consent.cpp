// The e-file authorization: once for each company, the user agrees to electronic filing and the maker is told.
#include "books/efile/order.h"
#include "catalogue/glmhed.h"
#include "outside/http.h"
#include "screens/year_end/efile_dialogs.h"
#include "ui/app/application.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Shows the authorization text with the company's address and has the user fetch the agreement
// before either answer can be given. A finished download enables both Agree and Don't Agree.
// Agreeing sends the entries to the service and, once that has succeeded, marks the company's
// record; declining closes the form with nothing sent or stored. The flags downloaded_ and
// answered_ carry this order between the buttons, the download and the closing of the form.
constexpr char consentText[] =
    "ELECTRONIC FILING AUTHORIZATION AND END-USER LICENSE AND SERVICES AGREEMENT\n\n"
    "Please download the End-User License and Services Agreement into the program directory and read it. By using "
    "the electronic filing service you accept it.\n\n"
    "Veldmarsh offers a service that transmits federal and/or state W-2 and 1099 filings on your behalf to an "
    "authorized IRS e-file provider, who submits them to the agencies by approved methods.\n\n"
    "Accepting this agreement allows electronic filing; without it Veldmarsh submits no transmission.\n\n"
    "Veldmarsh may need a signed power of attorney to help resolve a question of an agency.\n\n"
    "By entering your initials you, the taxpayer, authorize Veldmarsh:\n"
    "- to file and sign federal, state and/or local W-2 and 1099 returns in a government-approved method, and\n"
    "- to receive confidential taxpayer information from the agencies to help answer notices about those returns.\n\n"
    "This agreement does not relieve you of the responsibility that all returns are filed and all deposits and "
    "payments made.";

// Serves both as the last part of the download address and as the local file name. The help text
// spells the same name out, so the two must change together.
constexpr char agreement[] = "END-USER_LICENSE_AND_SERVICES_AGREEMENT.pdf";

class efile_memo_understand : public frm_dialog {
public:
    explicit efile_memo_understand(const QString& company)
        : frm_dialog({.caption = "Memorandum of Understanding"}), company_(company)
    {
        QLabel& text = body().note(consentText);
        text.setWordWrap(true);
        // Plain text keeps Qt from guessing that the label holds rich text, which would lose the
        // line breaks.
        text.setTextFormat(Qt::PlainText);
        // A label that wraps can shrink to a narrow column; a width of about 90 average
        // characters, taken from the font in use, keeps the long text readable.
        text.setMinimumWidth(text.fontMetrics().averageCharWidth() * 90);
        // The years are literal text and follow neither the clock nor the company's record.
        body().note("This agreement is for tax filing year 2021 filed in 2022");
        name_ = &body().add<txt>("*Company Name", 25);
        add1_ = &body().add<txt>("Company Address 1", 25);
        add2_ = &body().add<txt>("Company Address 2", 25);
        city_ = &body().add<txt>("City", 25);
        state_ = &body().add<cbostate>("State");
        zip_ = &body().add<txtzip>("Zip Code");
        phone_ = &body().add<txtphone>("Phone Number");
        contact_ = &body().add<txt>("*Contact", 25);
        initials_ = &body().add<txt>("*Initials", 25);
        cmdOk.caption("Agree");
        cmdCancel.caption("Don't Agree");
        // Both conditions read downloaded_, which is why download() calls refreshForm() after
        // setting it.
        cmdOk.enabledWhen([this] { return downloaded_; });
        cmdCancel.enabledWhen([this] { return downloaded_; });
        // The flag has to be set before close(), because onBeforeClose refuses to close a
        // downloaded but unanswered form. No result is set, which tells a refusal from the true
        // that onOk leaves.
        cmdCancel.onClick([this] {
            answered_ = true;
            close();
        });
        addButton("EULA Help", [this] { help(); });
        addButton("Download EULA Document", [this] { download(); });

        // The record is a starting point: without one the fields stay empty and the user types
        // them. What is changed here goes to the service but not back into the address fields of
        // glmhed.
        if (const std::optional<Record> row = session().locate(glmhed::table, glmhed::compnum == company)) {
            name_->set_value(QString((*row)[glmhed::compname]).trimmed());
            add1_->set_value(QString((*row)[glmhed::compadd1]).trimmed());
            add2_->set_value(QString((*row)[glmhed::compadd2]).trimmed());
            city_->set_value(QString((*row)[glmhed::compcity]).trimmed());
            state_->set_value(QString((*row)[glmhed::compstate]));
            zip_->set_value(QString((*row)[glmhed::compzip]));
            phone_->set_value(QString((*row)[glmhed::compph]));
            contact_->set_value(QString((*row)[glmhed::contact]).trimmed());
        }
    }

private:
    void help()
    {
        dialogs().inform("END-USER LICENSE AND SERVICES AGREEMENT (EULA)\n\nPLEASE DOWNLOAD THE END-USER LICENSE AND "
                         "SERVICES AGREEMENT (EULA) AND READ IT CAREFULLY. Click the 'Download EULA Document' button "
                         "and then find the EULA Document,END-USER_LICENSE_AND_SERVICES_AGREEMENT.pdf in your TALVO "
                         "Program Directory.\n\nIf you have any further questions please contact Veldmarsh for more "
                         "information at " +
                         eFileSettings().supportPhone + ".");
    }

    void download()
    {
        WageFiler client(session(), eFileSettings(), oApp().wageFilerLogging);
        QString unanswered;
        // A failed test ends the download, with a message from here if the test left a reason in
        // unanswered.
        if (!passesConnectionTest(client, &unanswered)) {
            if (!unanswered.isEmpty())
                dialogs().warn("The agreement cannot be downloaded, because Veldmarsh's server cannot be reached.\n\n" +
                               unanswered + "\n\nPlease try again once you are connected to the Internet.");
            return;
        }
        const QString target = QDir(oApp().cProgramDirectory()).filePath(agreement);
        QString why;
        // Any failure leaves downloaded_ as it was, so after a first failed try the answer buttons
        // stay disabled and the user can press the button again.
        if (!httpGet(client.settings().downloads + agreement, target, {}, &why))
            return dialogs().warn("The agreement could not be downloaded.  Please try again." + reasonAfter(why));
        downloaded_ = true;
        refreshForm();
    }

    bool onOk() override
    {
        // Company name, contact and initials are required, and spaces alone do not count. The
        // first one missing stops the check. The asterisk that marks them on screen is taken off
        // for the message, so "*Contact" is reported as "Contact".
        for (const txt* field : {name_, contact_, initials_})
            if (field->get_value().trimmed().isEmpty()) {
                dialogs().show({field->cDisplayName().remove('*'), Icon::Warning, Buttons::Ok, "Field Required"});
                return false;
            }
        // The keys are the parameter names sent to the service's script. The table holds plain
        // Control pointers because the state is a combo box among text fields; shownText() reads
        // them all alike.
        const std::pair<const char*, const Control*> values[] = {
            {"CoName", name_}, {"Add1", add1_},       {"Add2", add2_},   {"City", city_},        {"St", state_},
            {"Zip", zip_},     {"Contact", contact_}, {"Phone", phone_}, {"Initials", initials_}};
        QStringList query;
        // Each value is encoded before joining, as the ampersand in a name like "Smith & Sons"
        // would otherwise end the parameter there.
        for (const auto& [key, field] : values) query << QString(key) + '=' + encodeQueryValue(field->shownText());
        WageFiler client(session(), eFileSettings(), oApp().wageFilerLogging);
        QString why;
        // The service is told first. If that fails, the company's record stays unmarked and the
        // form stays unanswered, so the user can agree again; marking first could leave a consent
        // on record that the service had not received.
        if (!sendNotice(client, "efile_memo_understand.php", query.join('&'), &why)) {
            dialogs().warn(
                "Your consent could not be sent to Veldmarsh, so it has not been stored.  Please try again." +
                reasonAfter(why));
            return false;
        }
        session().update(glmhed::table, glmhed::compnum == company_,
                         [](Record& row) { row.set(glmhed::e_agree_10, true).set(glmhed::usrconsent, true); });
        vRetVal = true;
        // Lets onBeforeClose pass when the accepted form closes.
        answered_ = true;
        return true;
    }

    /// Once the agreement can be read, the user answers it; before, closing is the way out of a server that is away.
    bool onBeforeClose() override
    {
        // A form without the download closes freely, as does an answered one. With the agreement
        // downloaded and no answer given, the user is warned and the form stays.
        if (answered_ || !downloaded_) return true;
        dialogs().warn("Please click 'Agree' or 'Dont Agree'.");
        return false;
    }

    QString company_;
    bool downloaded_ = false;
    bool answered_ = false;
    txt* name_;
    txt* add1_;
    txt* add2_;
    txt* city_;
    cbostate* state_;
    txt* zip_;
    txt* phone_;
    txt* contact_;
    txt* initials_;
};

const FormClass<efile_memo_understand, QString> form{"efile_memo_understand"};

}  // namespace
}  // namespace talvo
