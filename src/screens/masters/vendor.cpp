// The vendors.
#include "books/mods/m_vendors.h"
#include "screens/masters/party_maint.h"
#include "screens/masters/xtra_conds.h"
#include "screens/payables/ap_invoice_entry.h"

namespace talvo {
namespace {

// The values stand for the inner pages by position, so they must keep the order in which the
// constructor makes the pages.
enum InnerPage { Settings, AddressesAndBank };

// One name for both the check that the form is registered and the call that opens it, so that the
// two cannot drift apart.
constexpr char adjustmentForm[] = "Adjust_Vendor_1099";

// Builds on party_maint, which supplies the identity, address, 1099 and direct deposit parts. What
// is added here is mainly the insurance certificate rule and the handing of new vendors to invoice
// entry.
class VendorFile : public party_maint {
public:
    /// `addNew`: invoice entry has asked for a new vendor, and gets the number of each one saved.
    explicit VendorFile(bool addNew)
        : party_maint({.caption = "Vendors",
                       .layout = "ven_rept.frx",
                       .duplicate = "The combination of this Company and Vendor number has already been entered.",
                       .pageAlwaysOpen = true,
                       .addNew = addNew})
    {
        declareFilter();
        declareList();
        Panel& first = innerPages_.page("Page 1");
        Panel& sides = first.row();
        declareTerms(sides.column());
        declareSwitches(sides.column());
        addEfileName(first, "Vendor");
        addComments(first, {vendor::comment, vendor::comment2, vendor::comment3});
        declareAddressesAndBank(addInnerPage("Page 2"));
        // Can be used only where the adjustment form is registered, which is tested once, as this
        // form is built. The record is read at the click, so the vendor then on display is the one
        // passed.
        addAction("View/Adjust 1099 Values", [this] {
            oTaskManager().loadForm(adjustmentForm, FormType::Modeless, {oRecord});
        }).enableIt(isFormRegistered(adjustmentForm));
        addNotesButton();
        report<vendor_xtra_cond>([this](const Cursor& rows, const vendor_xtra_cond&) {
            return vendors_.getReport_FileMaint(rows, cDataCurrentOrder);
        });
    }

private:
    void declareFilter()
    {
        filter().prefix<txt>("Vendor Number", vendor::number).upper();
        filter().anyCase<txt>("Vendor Name", vendor::name);
        nextFilterColumn().anyCase<txt>("City", vendor::city);
        filter().beside().exact<cbostate>("State", vendor::st);
        filter().anyCase<txt>("Social Security / Fed ID", vendor::fedid);
        const chk& insured = filter().panel().add<chk>("Insurance Required");
        // The filter keeps a reference to the check box, which belongs to the filter panel and so
        // outlives this function. When ticked, it restricts the list to vendors whose certify is
        // yes; when not, it gives an empty condition, so the box never asks for vendors without
        // the requirement.
        filter().addToFilterExpression(
            [&insured] { return insured.get_value() ? vendor::certify == flag::yes : Condition(); });
    }

    // Names brought in by the using directive are found only after the members of the class and
    // its bases, and they clash with equal names in the enclosing namespaces. A column whose name
    // is also in use there has to be written with vendor:: in front.
    void declareList()
    {
        using namespace vendor;
        using Titled = std::pair<const char*, AnyColumn>;
        // clang-format off
        const Titled sorted[]{
            {"Number", number}, {"Name", vendor::name}, {"Address1", add1}, {"Address2", add2}, {"City", city},
            {"St", st}, {"Zip", zip}};
        // These columns are for reading only as far as order goes: they are declared unsorted,
        // while those above can each order the list.
        const Titled others[]{
            {"Phone", ph}, {"Fax", fax}, {"Contact", contact}, {"Email", email}, {"Fed ID", fedid},
            {"Direct Deposit", directdep}, {"Flag Rental/Service", exp1099}, {"Insurance Required", certify},
            {"Insurance Expire", certexp}, {"Print 1099", prt1099}, {"Print 1099-NEC", prt1099nec},
            {"Acct./Memo", acctnum}, {"Other Phone", otherph}, {"Default G/L", vendor::gl},
            {"IRS Name (paper forms)", irsname}, {"E-File First Name", fname}, {"E-File Initial", mi},
            {"E-File Last Name", lname}, {"E-File Association Name", asname}, {"E-File Suffix", suffix},
            {"Terms", terms}, {"Comment", comment}};
        // clang-format on
        list().column("Company", comp).thenBy({number});
        // Equal values are ordered by company: if two companies both have a vendor 100, the rows
        // follow the company code.
        for (const auto& [title, column] : sorted) list().column(title, column).thenBy({comp});
        for (const auto& [title, column] : others) list().column(title, column).unsorted();
    }

    void declareTerms(Panel& panel)
    {
        constexpr int emailLength = 61;
        addIdentity(panel, "*Vendor Number", "Vendor Name");
        panel.add<txt>("Account #/Memo", vendor::acctnum);
        panel.add<txt>("IRS Reported Name", vendor::irsname);
        panel.add<txt>("Tax ID Number", vendor::fedid);
        panel.beside().add<txtnumeric>("Billing Terms", vendor::terms, "99").canBeNegative(false);
        panel.add<txt>("Email", vendor::email).length(emailLength);
        panel.add<lookup::gl>("G/L Account", vendor::gl).optional();
    }

    void declareSwitches(Panel& panel)
    {
        Panel& rate = panel.row();
        rate.add<txtnumeric>("Federal Backup W/H Rate", vendor::bwhdrate, "99.99");
        rate.note("%");
        panel.row().add<chk>("Withhold State Tax", vendor::taxwhd);
        panel.row().add<chk>("Flag for Rental/Service/Attorney Proceeds/Other Income", vendor::exp1099);
        add1099Boxes(panel.row(), "Print 1099 NEC");
        // Refreshes at once, so that the expiry date below opens or closes with the tick.
        panel.row().add<chk>("Insurance Certificate Required", vendor::certify).onChange([this] { onRefresh(); });
        // Optional as far as the control is concerned, because the date is needed only while a
        // certificate is required. onFormValid() enforces that.
        expiry_ = &panel.row().add<date_calendar>("Insurance Expire Date", vendor::certexp).optional();
        Panel& boxes = panel.row();
        boxes.add<chk>("Inactive", vendor::inactive);
        // Takes the page that holds the bank fields, which declareAddressesAndBank() fills.
        addDirectDepositBox(boxes, AddressesAndBank);
    }

    void declareAddressesAndBank(Panel& panel)
    {
        Panel& addresses = panel.row();
        Panel& primary = addresses.section("Primary");
        primary.add<txt>("Contact", vendor::contact);
        addPrimaryAddress(primary, {vendor::add1, vendor::add2});
        Panel& secondary = addresses.section("Secondary");
        secondary.add<txt>("Contact", vendor::contact2);
        addSecondaryAddress(secondary, {vendor::add12, vendor::add22}, "Use for Vendor Checks", vendor::useaddvn);

        Panel& bank = panel.section("Direct Deposit");
        bank.add<txt>("Account Type", vendor::venacctyp);
        bank.beside().add<txt>("Account Number", vendor::venaccnum);
        bank.beside().add<txt>("ABA Routing Number", vendor::abarounum);
    }

    // Shared by onRefresh() and onFormValid(), so that a date is demanded only under the same
    // condition that opens its control. It reads the record, not the check box.
    bool needsCertificate() const { return oRecord[vendor::certify] == flag::yes; }

    void onRefresh() override
    {
        // The base class refreshes its own controls first; the expiry date is this form's
        // addition.
        party_maint::onRefresh();
        expiry_->enableIt(needsCertificate());
    }

    bool onFormValid() override
    {
        // A blank date is not valid. With certify at yes and no date the save is refused; with
        // certify at no the date is not looked at.
        if (needsCertificate() && !oRecord[vendor::certexp].isValid()) {
            dialogs().warn("Please enter an Insurance Expire Date");
            return false;
        }
        // Only a reminder: it does not affect the result, and the save goes on.
        remindOfSecondaryAddress(vendor::useaddvn,
                                 {vendor::add12, vendor::add22, vendor::city2, vendor::st2, vendor::zip2});
        return true;
    }

    bool onBeforeSave() override
    {
        completeRecord({vendor::exp1099, vendor::certify});
        return true;
    }

    void onAfterSave() override
    {
        // Looked up again after each save, since invoice entry may have been closed in the
        // meantime. The cast gives null both when no such form is found and when the one found is
        // of another type, so a single test covers the two cases.
        auto* entry = dynamic_cast<ap_invoice_entry*>(oTaskManager().find("ap_inv_add"));
        if (!bAddNew || !entry) return;
        // Reached only if this form was opened to add a vendor for invoice entry. A vendor saved
        // in the ordinary way is not passed on, even if that form happens to be open.
        entry->takeNewVendor(oRecord[vendor::number]);
        cmdClose->setFocus();
    }

    Vendors& vendors_ = addBizObj<Vendors>();
    // Set by declareSwitches() during construction; onRefresh() relies on it.
    date_calendar* expiry_;
};

// The bool is the constructor's addNew, which must be passed when the form is opened.
const FormClass<VendorFile, bool> form{"vendor"};

}  // namespace
}  // namespace talvo
