// The company heading file.
#include "catalogue/glmhed.h"
#include "books/masters/on_file.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_vendors.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

constexpr int longestEFileName = 25;

class CompanyHeading : public file_maint {
public:
    CompanyHeading()
        : file_maint({.caption = "Company Heading File",
                      .layout = "Glm_Rept.frx",
                      .duplicate = "This Company number has already been entered",
                      .company = glmhed::compnum,
                      .matchCase = false})
    {
        addBizObj<Companys>();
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
        eFile_ = &right.column();
        declareEFile(eFile_->section("E-File Setup"));
    }

private:
    void declareList()
    {
        list().column("Company", glmhed::compnum).thenBy({glmhed::compname});
        list().column("Name", glmhed::compname).thenBy({glmhed::compnum});
        const std::pair<const char*, AnyColumn> unsorted[] = {
            {"Address 1", glmhed::compadd1}, {"Address 2", glmhed::compadd2}, {"City", glmhed::compcity},
            {"State", glmhed::compstate},    {"Zip", glmhed::compzip},        {"Phone", glmhed::compph},
            {"Fax", glmhed::compfax},        {"Contact", glmhed::contact},    {"Email", glmhed::email}};
        for (const auto& [title, column] : unsorted) list().column(title, column).unsorted();
    }

    void declareAddress(Panel& panel)
    {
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
        untilSetUp_ = {
            &panel.add<txt>("User ID", glmhed::e_userid, longestEFileName),
            &addHelp(panel, "User ID Rules - User ID must be at least 6 characters long, can contain only letters and "
                            "numbers and cannot begin with 'TST'.\n\nPassword Rules -  Password must be at least 10 "
                            "characters long, have at least one upper and one lower case letter and have at least one "
                            "number"),
            &panel.add<txtlabel>("Password", longestEFileName).secret(),
            &panel.add<txtlabel>("Re-enter Password", longestEFileName).secret()};
        untilSetUp_.front()->setToolTip(R"((Cannot begin with "TST"))");

        // These three, and the passwords, are for the e-file service, to which this edition does not connect.
        Panel& first = panel.row();
        first.button("Setup Account").enableIt(false);
        first.button("Change User ID / Password").enableIt(false);
        Panel& second = panel.row();
        second.button("Forgot Password").enableIt(false);
        second.button("Clear E-File Settings", [this] { clearEFileSettings(); }).enabledWhen([this] {
            return oRecord[glmhed::e_issetup];
        });
    }

    bool isAllCompanies() const { return oRecord[glmhed::compnum] == allCompanies; }

    void onRefresh() override
    {
        fiscalYear_->bAcceptEmpty = isAllCompanies();
        fiscalYear_->bRequired = !isAllCompanies();
        eFile_->setVisible(!isAllCompanies());

        const bool setUp = oRecord[glmhed::e_issetup];
        eFileStatus_->setText(setUp ? "E-File Account Setup is complete" : "E-File Account Setup is NOT complete");
        eFileStatus_->setStyleSheet(setUp ? "background: #8fd694; color: black" : "background: #b3392f; color: white");
        for (QWidget* widget : untilSetUp_) widget->setVisible(!setUp);
    }

    void clearEFileSettings()
    {
        edit();
        oRecord.set(glmhed::e_issetup, false).set(glmhed::e_userid, "");
        refreshForm();
        save();
    }

    bool onBeforeSave() override
    {
        if (bAddMode) oTaskManager().loadForm("autoaddglvendor", FormType::Modal, {oRecord[glmhed::compnum]});
        return true;
    }

    std::vector<Dependents> dependents(bool deleting) override
    {
        if (isAllCompanies()) return {};
        const QString comp = oRecord[glmhed::compnum];
        const QString verb = deleting ? "Delete" : "Recall";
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
