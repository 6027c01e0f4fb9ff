// The owners and customers.
#include "books/mods/m_customers.h"
#include "screens/masters/party_maint.h"
#include "screens/masters/xtra_conds.h"

namespace talvo {
namespace {

// The values are page positions counted from 0, so they must match the order in which the
// constructor adds the inner pages; BankAccount is 2, the third page.
enum InnerPage { Settings, Addresses, BankAccount };

bool looksLikeEmail(const QString& address)
{
    return address.contains('@') && address.contains('.');
}

// Goes by the number of dashes alone: 12-3456789 has one and counts as an employer's number,
// 123-45-6789 has two and counts as social security. Nine digits without dashes come out as Other.
TaxIdType typeOfTaxId(const QString& id)
{
    const auto dashes = id.count('-');
    return dashes == 1 ? TaxIdType::Employer : dashes == 2 ? TaxIdType::SocialSecurity : TaxIdType::Other;
}

// Owners and customers share one table and are told apart by cust::code. The constructor builds
// the form section by section, and the overrides at the end fill in defaults, check the email
// settings and complete the record before it is saved.
class OwnersCustomers : public party_maint {
public:
    OwnersCustomers()
        : party_maint(
              {.caption = "Owners/Customers",
               .layout = "cus_rept.frx",
               .duplicate = "The combination of this Company and Owner/Customer number has already been entered."})
    {
        declareFilter();
        declareList();
        Panel& first = innerPages_.page("Page 1");
        // Terms and withholding stand side by side in this row, with the comments below them at
        // full width.
        Panel& sides = first.row();
        declareTerms(sides.column());
        declareWithholding(sides.column());
        addComments(first, {cust::comment1, cust::comment12, cust::comment13});
        declareAddresses(addInnerPage("Page 2"));
        declareBankAccount(addInnerPage("Page 3").section("Direct Deposit"));
        addNotesButton();
        report<cust_xtra_cond>([this](const Cursor& rows, const cust_xtra_cond&) {
            return owners_.getReport_FileMaint(rows, cDataCurrentOrder);
        });
    }

private:
    void declareFilter()
    {
        filter().exact<txt>("Number", cust::number).upper();
        // The filter also accepts a blank, which the record's own Owner/Customer field does not.
        filter().beside().exact<txt1char>("Owner/Customer", cust::code, "OC ");
        filter().anyCase<txt>("Name", cust::name);
        filter().anyCase<txt>("City", cust::city);
        filter().beside().exact<cbostate>("State", cust::st);
        nextFilterColumn().prefix<txtphone>("Phone", cust::ph);
        filter().anyCase<txt>("Social Security / Fed ID", cust::fedid);
        filter().anyCase<txt>("IRS FName", cust::fname);
        filter().anyCase<txt>("IRS LName", cust::lname);
    }

    void declareList()
    {
        using namespace cust;
        list().column("Company", comp).thenBy({number});
        list().column("Number", number).thenBy({cust::name});
        list().column("Name", cust::name).thenBy({comp});
        // Uses sortBy because company comes first here, ahead of the column's own value.
        list().column("Address1", add1).sortBy({comp, add1});
        // clang-format off
        const std::pair<const char*, AnyColumn> others[]{
            {"Address2", add2}, {"City", city}, {"St", st}, {"Zip", zip}, {"Phone", ph}, {"Other Phone", otherph},
            {"Fax", fax}, {"Terms", terms}, {"Own/Cust", code}, {"Fed. ID", fedid}, {"Email", email},
            {"Email Op. Stmts", emailop}, {"Direct Deposit", directdep}, {"Netout", netout}, {"Print 1099", prt1099},
            {"Print 1099-NEC", prt1099nec}, {"IRS Name (paper forms)", irsname}, {"E-File First Name", fname},
            {"E-File Inital", mi}, {"E-File Last Name", lname}, {"E-File Suffix", suffix},
            {"E-File Association Name", asname}, {"Use 2nd Add For Rev. Chks", useaddrv},
            {"Use 2nd Add for 1099", useadd1099}, {"(2nd) Address1", add12}, {"(2nd) Address2", add22},
            {"(2nd) City", city2}, {"(2nd) St", st2}, {"(2nd) Zip", zip2}, {"(2nd) Phone", ph2},
            {"(2nd) Other Phone", otherph2}, {"(2nd) Fax", fax2}, {"Primany Address is Foreign", foreign1},
            {"Secondary Address is Foreign", foreign2}, {"Province", province1}, {"County Code", coucode1},
            {"Post Code", postcode1}, {"(2nd) Province", province2}, {"(2nd) Country Code", coucode2},
            {"(2nd) Post Code", postcode2}, {"Op. Comment1", opcomment1}, {"Op. Comment2", opcomment2}};
        // clang-format on
        for (const auto& [title, column] : others) list().column(title, column).unsorted();
    }

    void declareTerms(Panel& panel)
    {
        addIdentity(panel, "*Number", "Name");
        panel.add<txt1char>("Owner/Customer", cust::code, "OC").required().displayName("Owner/Customer Type");
        panel.beside().add<txtnumeric>("Billing Terms", cust::terms).canBeNegative(false);
        panel.add<txt>("Federal Id No", cust::fedid);
        panel.add<txt>("IRS Reported Name", cust::irsname);
        Panel& netting = panel.column();
        netting.add<txt1char>("How to Netout Op. Statements (C/E/N)", cust::netout, "CEN");
        netting.note("C=Combine All Units, E=Each Unit, N=No Netout");
        add1099Boxes(panel.row(), "Print 1099-NEC");
        Panel& boxes = panel.row();
        // BankAccount tells the box which inner page holds the details that go with it.
        addDirectDepositBox(boxes, BankAccount);
        boxes.add<chk>("Inactive", cust::inactive);
    }

    void declareWithholding(Panel& panel)
    {
        Panel& minimum = panel.section("Minimum Check");
        minimum.add<txtnumeric>("Minimum Check Amount", cust::minckamt, "99999999.99");
        // The two buttons work on the record at hand, so they are closed while a new one is being
        // added and while the table is empty.
        const auto onFile = [this] { return !bAddMode && !bIsTableEmpty; };
        minimum.button("View Report", [this] { openForOwner("cust_minchk"); }).enabledWhen(onFile);
        minimum.button("Make Adjustment", [this] { openForOwner("cust_adjust_minchk"); }).enabledWhen(onFile);

        Panel& federal = panel.section("Federal Backup Tax Withholding");
        federal.add<txtnumeric>("Federal Backup W/H Rate", cust::bwhdrate);
        federal.beside().note("%");

        Panel& state = panel.section("State Tax Withholding");
        state.add<chk>("OK (Royalty and Override) Non-Resident State Tax", cust::nonrsttaxg);
        state.add<chk>("OK (All Owners) Pass Through Entity State Tax", cust::pasthsttax);
        state.add<chk>("NM (All Owners) Non-Resident State Tax", cust::nonrsttaxn);
        state.add<chk>("Withhold State Tax (Other States)", cust::taxwhd);
        for (const auto& [caption, name] : {std::pair("Tax Setup", "set_statetax"), {"Tax Help?", "statetax_help"}}) {
            // The capture gives each button its own copy of the form name, since the loop variable
            // is gone by the time of a click. A button whose form is not registered is shown
            // disabled.
            state.button(caption, [form = name] { oTaskManager().loadForm(form, FormType::Modal); })
                .enableIt(isFormRegistered(name));
        }
    }

    void declareAddresses(Panel& panel)
    {
        Panel& top = panel.row();
        addEfileName(top, "Owner/Customer");
        Panel& boxes = top.section("Send by Email");
        boxes.add<chk>("Email Operating Statements", cust::emailop);
        boxes.add<chk>("Email Owner Summary Chart", cust::emailquin);
        boxes.add<chk>("Email Owner Detail Statement", cust::emailowdet);
        // Qt reads a single ampersand in a caption as a shortcut mark, so it is doubled to show as
        // one.
        boxes.add<chk>("Email Owner P&&L", cust::emailowpnl);
        panel.add<txt>("Email", cust::email);
        panel.column().add<txt>("Comma separated list of other Emails to send Operating Statement to",
                                cust::email_list);
        Panel& addresses = panel.row();
        addPrimaryAddress(addresses.section("Primary"), {cust::add1, cust::add2});
        addSecondaryAddress(addresses.section("Secondary"), {cust::add12, cust::add22}, "Use for Revenue Checks",
                            cust::useaddrv);
    }

    void declareBankAccount(Panel& panel)
    {
        // The picture is one 9 for each character of the column, so the field's length follows the
        // table's.
        panel.add<txt>("Account Number", cust::cusaccnum).picture(QString(cust::cusaccnum.width, '9'));
        txt& routing = panel.add<txt>("ABA Routing Number", cust::abarounum);
        // Puts back leading zeros that were left off: in a column nine wide, 12345678 becomes
        // 012345678. An empty field stays empty instead of turning into zeros. A padded number is
        // already at full width, so padding it again changes nothing.
        routing.picture(QString(cust::abarounum.width, '9')).onChange([&routing] {
            const QString digits = routing.get_value();
            if (!digits.isEmpty()) routing.set_value(digits.rightJustified(cust::abarounum.width, '0'));
        });
        panel.add<txt>("Account Type", cust::cusacctyp);
    }

    // Opens a form for the current owner by making both ends of the reference range the same
    // number. The other parameters stay as getParamObjectX supplied them.
    void openForOwner(const QString& form)
    {
        ParamObject owner = getParamObjectX(session(), ParamKind::Cust);
        owner.comp = oRecord[cust::comp];
        owner.begReference = owner.endReference = oRecord[cust::number];
        oTaskManager().loadForm(form, FormType::Modal, {owner});
    }

    // A new record starts as an owner with its units combined for netting; the user can change
    // both before saving.
    void onAfterAdd() override { oRecord.set(cust::code, source::owner).set(cust::netout, netting::combined); }

    // Just one condition here stops the save: operating statements are to be emailed and there is
    // no main address. Addresses that look wrong bring up a message and are let through.
    bool onFormValid() override
    {
        // Comes before the early return, so the reminder does not depend on whether statements are
        // emailed.
        remindOfSecondaryAddress(cust::useaddrv, {cust::add12, cust::add22, cust::city2, cust::st2, cust::province2});
        if (oRecord[cust::emailop] != flag::yes) return true;
        const QString email = oRecord[cust::email];
        if (email.isEmpty()) {
            dialogs().inform("Please put in an email address if you want to email Operating Statements to this owner.");
            return false;
        }
        if (!looksLikeEmail(email)) dialogs().inform("Make sure your email address is valid.  " + email);
        for (const QString& other : oRecord[cust::email_list].split(',', Qt::SkipEmptyParts)) {
            if (looksLikeEmail(other)) continue;
            dialogs().inform("Make sure your list of email addresses are valid.  " + other.trimmed());
        }
        return true;
    }

    bool onBeforeSave() override
    {
        completeRecord({cust::nonrsttaxg, cust::nonrsttaxn, cust::pasthsttax, cust::emailop});
        // Worked out afresh at each save, so the stored type keeps up with a changed tax number
        // and a value set elsewhere is overwritten.
        oRecord.set(cust::fedidtype, typeOfTaxId(oRecord[cust::fedid]));
        return true;
    }

    Customers& owners_ = addBizObj<Customers>();
};

// The form is known by the short name "cust", not by its class name.
const FormClass<OwnersCustomers> form{"cust"};

}  // namespace
}  // namespace talvo
