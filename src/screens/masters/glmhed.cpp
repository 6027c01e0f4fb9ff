// The company heading file.
#include "catalogue/glmhed.h"
#include "books/efile/wage_filer.h"
#include "books/masters/on_file.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_vendors.h"
#include "ui/app/application.h"
#include "ui/app/task_manager.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

// The limit for both names, the user ID and both password boxes.
constexpr int longestEFileName = 25;

// Edits a company's heading and manages its account for electronic filing. The flag e_issetup in
// the record decides which filing fields and buttons are offered, and onRefresh brings the page
// into line with it. The button handlers check their input with eValidate, call the service
// through Companys with a fresh WageFiler, and then save the record. The record for all companies
// is a special case: it has no filing panel, needs no fiscal year and has no dependents.
class CompanyHeading : public file_maint {
public:
    CompanyHeading()
        : file_maint({.caption = "Company Heading File",
                      .layout = "Glm_Rept.frx",
                      .duplicate = "This Company number has already been entered",
                      .company = glmhed::compnum,
                      .matchCase = false})
    {
        companys_ = &addBizObj<Companys>();
        filterCompany().canUse00();
        nextFilterColumn().exact<cbostate>("State", glmhed::compstate);
        declareList();

        Panel& sides = page().row();
        declareAddress(sides.column());
        Panel& right = sides.column();
        right.section("Form 941 - Box 15")
            .add<opt>("", glmhed::frm941bx15)
            .options({"Monthly Schedule Depositor", "Semiweekly Schedule Depositor"})
            .optional();
        // The filing fields get a column of their own so that onRefresh can hide them together.
        eFile_ = &right.column();
        declareEFile(eFile_->section("E-File Setup"));
    }

private:
    void declareList()
    {
        list().column("Company", glmhed::compnum).thenBy({glmhed::compname});
        list().column("Name", glmhed::compname).thenBy({glmhed::compnum});
        // AnyColumn lets columns of different types share one table. None of these can be sorted
        // by; only the number and the name can.
        const std::pair<const char*, AnyColumn> unsorted[] = {
            {"Address 1", glmhed::compadd1}, {"Address 2", glmhed::compadd2}, {"City", glmhed::compcity},
            {"State", glmhed::compstate},    {"Zip", glmhed::compzip},        {"Phone", glmhed::compph},
            {"Fax", glmhed::compfax},        {"Contact", glmhed::contact},    {"Email", glmhed::email}};
        for (const auto& [title, column] : unsorted) list().column(title, column).unsorted();
    }

    void declareAddress(Panel& panel)
    {
        // Typing the number can turn the record into the one for all companies or back, which
        // changes what is required and visible, so the page is refreshed at once.
        panel.add<txt>("*Company Number", glmhed::compnum).picture("!!").key().onChange([this] { onRefresh(); });
        panel.add<txt>("Company Name", glmhed::compname).editFirst();
        panel.add<txt>("Company Address 1", glmhed::compadd1);
        panel.add<txt>("Company Address 2", glmhed::compadd2);
        panel.add<txt>("City", glmhed::compcity);
        panel.add<cbostate>("State", glmhed::compstate);
        panel.beside().add<txtzip>("Zip Code", glmhed::compzip);
        panel.add<txtphone>("Phone", glmhed::compph);
        panel.beside().add<txtphone>("Fax", glmhed::compfax);
        panel.add<txt>("Federal ID No.", glmhed::compid).upper();
        fiscalYear_ = &panel.add<date_calendar>("Fiscal Year Close", glmhed::fiscalyear);
        panel.add<txtnumeric>("Unclaimed Property Date", glmhed::unclaimday).canBeNegative(false);
        panel.beside().note("days");
        addHelp(panel, "On startup, Veldmarsh will look in the DOI to see if any owners have been on suspense for X "
                       "number of days.  Set to 0 days to ignore this check.");
        Panel& contact = panel.section("Used by 1096 Form");
        contact.add<txt>("Contact", glmhed::contact);
        contact.add<txt>("Email", glmhed::email);
    }

    void declareEFile(Panel& panel)
    {
        // Left empty here; onRefresh writes the text and sets the colours.
        eFileStatus_ = &panel.heading("");
        eFileStatus_->setMargin(3);
        panel.add<opt>("Account Type", glmhed::efilacctyp)
            .options({"Business", "Accountant", "Third-Party"}, Qt::Horizontal)
            .optional();
        addHelp(panel,
                "1. Business – I am filing for just my business/organization\n\n"
                "2. Accountant – I am an accountant filing for my business and/or on behalf of my clients\n\n"
                "3. Third-Party Admin – I am a third-party service provider filing on behalf of other businesses");
        panel.add<txt>("First Name", glmhed::e_fname, longestEFileName);
        panel.add<txt>("Last Name", glmhed::e_lname, longestEFileName);
        userId_ = &panel.add<txt>("User ID", glmhed::e_userid, longestEFileName);
        // Neither password box has a column, so what is typed does not enter oRecord through them.
        // The handlers read the boxes and pass the text on as an argument.
        password_ = &panel.add<txt>("Password", longestEFileName).secret();
        retyped_ = &panel.add<txt>("Re-enter Password", longestEFileName).secret();
        // What is hidden once the account is set up. The user ID must stay first, because the
        // tooltip below is put on the front element.
        untilSetUp_ = {
            userId_,
            &addHelp(panel, "User ID Rules - User ID must be at least 6 characters long, can contain only letters and "
                            "numbers and cannot begin with 'TST'.\n\nPassword Rules -  Password must be at least 10 "
                            "characters long, have at least one upper and one lower case letter and have at least one "
                            "number"),
            password_, retyped_};
        // The outer parentheses belong to the raw string literal and the inner ones to the text,
        // so the tooltip appears in parentheses.
        untilSetUp_.front()->setToolTip(R"((Cannot begin with "TST"))");

        // Captures only this and is copied into the buttons' conditions, so it may outlive this
        // method. The flag is read anew each time a condition is evaluated.
        const auto setUp = [this] { return bool(oRecord[glmhed::e_issetup]); };
        Panel& first = panel.row();
        // The only button open before setup; the other three open once the flag is set.
        first.button("Setup Account", [this] { setupAccount(); }).enabledWhen([setUp] { return !setUp(); });
        first.button("Change User ID / Password", [this] { changeCredentials(); }).enabledWhen(setUp);
        Panel& second = panel.row();
        second.button("Forgot Password", [this] { forgotPassword(); }).enabledWhen(setUp);
        second.button("Clear E-File Settings", [this] { clearEFileSettings(); }).enabledWhen([this] {
            return oRecord[glmhed::e_issetup];
        });
    }

    bool isAllCompanies() const { return oRecord[glmhed::compnum] == allCompanies; }

    void onRefresh() override
    {
        // These two must stay opposites: the fiscal year may be blank on the record for all
        // companies and is required on the rest.
        fiscalYear_->bAcceptEmpty = isAllCompanies();
        fiscalYear_->bRequired = !isAllCompanies();
        eFile_->setVisible(!isAllCompanies());

        const bool setUp = oRecord[glmhed::e_issetup];
        eFileStatus_->setText(setUp ? "E-File Account Setup is complete" : "E-File Account Setup is NOT complete");
        eFileStatus_->setStyleSheet(setUp ? "background: #8fd694; color: black" : "background: #b3392f; color: white");
        // After setup the ID and password are changed through changeCredentials and its own form,
        // so the boxes for typing them here are hidden.
        for (QWidget* widget : untilSetUp_) widget->setVisible(!setUp);
    }

    WageFiler eFiler()
    {
        // Built anew for each operation and returned by value, so no client is kept between two
        // button presses.
        return WageFiler(session(), EFileSettings::of(oApp().cProgramDirectory()), oApp().wageFilerLogging);
    }

    /// The checks before anything goes to the service; the first that fails is shown.
    bool eValidate(const QString& userId, const QString& password, const QString& retyped)
    {
        const auto field = [this](const Column<QString>& column) { return QString(oRecord[column]).trimmed(); };
        // The ID and passwords are parameters because they come from the boxes in one case and
        // from another form in the other; the rest is read from the record. All the checks are
        // evaluated as the array is built, and their order decides which message appears when
        // several fail.
        const std::pair<bool, const char*> checks[] = {
            {WageFiler::validate("UserID", userId.trimmed()),
             "Invalid User ID.  ID must be at least 6 characters long, can contain only letters and numbers and "
             "cannot begin with 'TST'."},
            {password.trimmed() == retyped.trimmed(), "Passwords don't match."},
            {WageFiler::validate("Password", password.trimmed()),
             "Password must be at least 10 characters long, have at least one upper and one lower case letter and "
             "have at least one number"},
            {WageFiler::validate("Email", field(glmhed::email)), "A valid email address is required."},
            {WageFiler::validate("Name", field(glmhed::e_fname)) && WageFiler::validate("Name", field(glmhed::e_lname)),
             "Please enter a first and last name."},
            {WageFiler::validate("Addr1", field(glmhed::compadd1)), "Please enter an address line 1."},
            {WageFiler::validate("City", field(glmhed::compcity)), "Please enter city."},
            {WageFiler::validate("USState", field(glmhed::compstate)), "Please enter state."},
            {WageFiler::validate("USZipCode", field(glmhed::compzip)), "Invalid ZIP Code."},
            {WageFiler::validate("Phone", field(glmhed::compph)), "Please enter a phone number including area code."},
            {int(oRecord[glmhed::efilacctyp]) >= 1 && int(oRecord[glmhed::efilacctyp]) <= 3,
             "Account Type is required."}};
        for (const auto& [passed, message] : checks)
            if (!passed) {
                dialogs().stop(message);
                return false;
            }
        return true;
    }

    void setupAccount()
    {
        // Editing must begin before the record is touched. If a check or the setup fails, the
        // method returns before save() and the form stays in editing with what was typed.
        edit();
        // Put into the record before the setup call, which is given the record and no separate
        // user ID.
        oRecord.set(glmhed::e_userid, userId_->get_value().trimmed());
        if (!eValidate(userId_->get_value(), password_->get_value(), retyped_->get_value())) return;
        WageFiler client = eFiler();
        if (!companys_->eFile_AccountSetup(client, oRecord, password_->get_value())) return;
        // Shows what the setup call left in the record before it is saved. This class never sets
        // e_issetup to true itself.
        refreshForm();
        save();
    }

    void changeCredentials()
    {
        // The new user ID, the new password and the current one, as typed.
        const std::optional<QStringList> change = oTaskManager().loadFormClassRetVal<QStringList>(
            "efile_change_idpasswd", {QString(oRecord[glmhed::e_userid]).trimmed()});
        // No value means that the form was left without a change, and nothing is touched.
        if (!change) return;
        const QString &newUserId = (*change)[0], &newPassword = (*change)[1], &old = (*change)[2];
        // A blank entry means "keep the present one". With "smith01" on record and only a new
        // password typed, "smith01" is what gets checked, while the setup call below still
        // receives the blank as typed.
        const QString userId = newUserId.trimmed().isEmpty() ? QString(oRecord[glmhed::e_userid]) : newUserId;
        const QString password = newPassword.trimmed().isEmpty() ? old : newPassword;
        // The password is given twice, so the test that both match passes here and only the other
        // rules apply.
        if (!eValidate(userId, password, password)) return;
        edit();
        WageFiler client = eFiler();
        companys_->eFile_AccountSetup(client, oRecord, old, newUserId, newPassword);
        refreshForm();
        save();
    }

    void forgotPassword()
    {
        const QString email = QString(oRecord[glmhed::email]).trimmed();
        if (!dialogs().ask("Create a new password and email it to " + email)) return;
        WageFiler client = eFiler();
        const int code = companys_->eFile_GetNewPassword(client, oRecord[glmhed::e_userid]);
        // Here 0 is a failure like the negative codes listed, not a success. Nothing in the record
        // changes, so there is no edit() or save() as in the other handlers.
        switch (code) {
        case 0: return dialogs().stop("Error creating E-Filer object");
        case -1: return dialogs().stop("UserId is blank or does not exist.");
        case -3: return dialogs().stop("Update failed.");
        case -4: return dialogs().stop("Error sending email.");
        default: return dialogs().inform("Your new password has been sent.");
        }
    }

    void clearEFileSettings()
    {
        edit();
        // Clears only this record. No WageFiler is created, so the account at the service is not
        // affected. Setup becomes available again through the flag.
        oRecord.set(glmhed::e_issetup, false).set(glmhed::e_userid, "");
        password_->set_value(QString());
        retyped_->set_value(QString());
        refreshForm();
        save();
    }

    bool onBeforeSave() override
    {
        // For a new company this form opens, and being modal finishes, before the heading is
        // saved. Its outcome is not looked at: the save goes on either way.
        if (bAddMode) oTaskManager().loadForm("autoaddglvendor", FormType::Modal, {oRecord[glmhed::compnum]});
        return true;
    }

    std::vector<Dependents> dependents(bool deleting) override
    {
        // The record for all companies stands for no single one, so no accounts or vendors are
        // offered for deletion or recall with it.
        if (isAllCompanies()) return {};
        const QString comp = oRecord[glmhed::compnum];
        const QString verb = deleting ? "Delete" : "Recall";
        // Captures by reference because it is used only within this method. For company 01 and
        // vendors it yields "Delete Vendor Accounts?", "No Records found in Vendor File to Delete
        // for company 01" and "Vendor Accounts Deleted for company 01".
        const auto of = [&](const QString& rows, const QString& file, std::function<int()> mark) {
            return Dependents{QString("%1 %2?").arg(verb, rows), std::move(mark),
                              QString("No Records found in %1 to %2 for company %3").arg(file, verb, comp),
                              QString("%1 %2 for company %3").arg(rows, deleting ? "Deleted" : "Recalled", comp)};
        };
        return {of("Company Chart of Accounts", "Company Chart of Accounts",
                   [=, this] { return deleting ? oGL_->deleteGLForCompany(comp) : oGL_->recallGLForCompany(comp); }),
                of("Vendor Accounts", "Vendor File", [=, this] {
                    return deleting ? oVendors_->deleteVendorForCompany(comp) : oVendors_->recallVendorForCompany(comp);
                })};
    }

    // The plain pointers here have no initial value; the constructor and the declare methods it
    // calls fill them before onRefresh or a button uses them.
    Companys* companys_;
    txt* userId_;
    txt* password_;
    txt* retyped_;
    Child<GL> oGL_{session()};
    Child<Vendors> oVendors_{session()};
    date_calendar* fiscalYear_;
    Panel* eFile_;
    QLabel* eFileStatus_;
    std::vector<QWidget*> untilSetUp_;
};

const FormClass<CompanyHeading> form{"glmhed"};

}  // namespace
}  // namespace talvo
