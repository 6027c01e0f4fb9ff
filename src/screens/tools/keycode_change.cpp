// Key Code Change: gives an owner, vendor, unit or account of a company a new number in every file.
#include "books/upkeep/key_code_change.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// One page: the code to change, the new code, and what the page says about them.
struct CodePage {
    CodeKind kind;
    const char* tab;
    const char* newCode;
    const char* explanation;
    const TableDef& master;
    int length;
    bool checksOnLeaving;
};

const CodePage codePages[] = {
    {CodeKind::Owner, "Cust/Owner Number", "New Cust/Owner Number",
     "This routine will change a Customer/Owner Number to the new number assigned in all data files.", cust::table, 5,
     false},
    {CodeKind::Vendor, "Vendor Number", "New Vendor Number",
     "This routine will change a Vendor number to the new number assigned in all data files.", vendor::table, 5, true},
    {CodeKind::Employee, "Employee Number", "New Employee Number",
     "This routine will change an Employee number to the new number assigned in all data files.", emp::table, 5, true},
    {CodeKind::Unit, "Unit Number", "New Unit Number",
     "This routine will change a Unit number to the new number assigned in all data files.  It will not change the "
     "Master Unit Number or G/L Chart of Accounts.  Only the Unit number will be changed in all files.",
     unit::table, 8, false},
    {CodeKind::Account, "G/L Number", "New G/L Number",
     "This routine will change a G/L number to the new number assigned in all data files.  If the G/L Number to "
     "CHANGE TO exists in the Company Chart of Accounts, you will be asked to combine values.  The old G/L number "
     "will be  marked for deletion.",
     gl::table, 5, true},
};

class keycode_change : public frm {
public:
    keycode_change() : frm({.caption = "Key Code Change", .area = Area::Tools, .modal = true})
    {
        pages_.setUsesScrollButtons(false);
        for (const CodePage& page : codePages) addPage(page);
        addButton("OK", [this] { changeShown(); });
        addCloseButton("Cancel");
    }

private:
    struct Fields {
        const CodePage& page;
        lookup::company& company;
        combox& code;
        txt& newCode;
    };

    template <class Lookup>
    combox& addCode(Panel& panel, const QString& label)
    {
        return panel.add<Lookup>(label);
    }

    combox& codeLookup(Panel& panel, CodeKind kind)
    {
        switch (kind) {
        case CodeKind::Owner: return addCode<lookup::owner>(panel, "Cust/Owner Number to be Changed");
        case CodeKind::Vendor: return addCode<lookup::vendor>(panel, "Vendor Number to be Changed").remembered();
        case CodeKind::Employee: return addCode<lookup::employee>(panel, "Employee Number to be Changed");
        case CodeKind::Unit: return addCode<lookup::unit>(panel, "Unit Number to be Changed").remembered();
        case CodeKind::Account: return addCode<lookup::gl>(panel, "G/L Number to be Changed");
        }
        throw Error("No such kind of code.");
    }

    void addPage(const CodePage& page)
    {
        Panel& panel = pages_.page(page.tab);
        panel.note(page.explanation);
        auto& company = panel.add<lookup::company>();
        combox& code = codeLookup(panel, page.kind);
        auto& newCode = panel.add<txt>(page.newCode, page.length).upper();
        if (page.kind == CodeKind::Owner || page.kind == CodeKind::Unit) newCode.remembered();
        if (page.checksOnLeaving) newCode.onValid([this, &newCode, &page] { return isValidKey(newCode, page); });
        fields_.push_back({page, company, code, newCode});
    }

    bool isValidKey(const txt& newCode, const CodePage& page) const
    {
        if (newCode.value().text().trimmed().size() == page.length) return true;
        dialogs().warn(page.length == 8 ? "Value must be 8 characters long." : "Value must be 5 characters long.");
        return false;
    }

    bool doesKeyExist(const Fields& shown, const KeyCodeRequest& request) const
    {
        const bool exists =
            session().table(shown.page.master).find(shown.page.master.name, {request.comp, request.newNo}).has_value();
        if (exists && shown.page.kind != CodeKind::Account) dialogs().warn("Number already exists!");
        return exists;
    }

    bool isValid(const Fields& shown, const KeyCodeRequest& request) const
    {
        if (!isValidKey(shown.newCode, shown.page)) return false;
        if (request.comp.isEmpty() || request.oldNo.isEmpty() || request.newNo.isEmpty()) {
            dialogs().warn("Please fill out all fields.");
            return false;
        }
        // A code "changed" to itself would otherwise pass for a merge of an account with itself.
        if (request.oldNo == request.newNo) {
            dialogs().warn("The new number is the same as the number to be changed.");
            return false;
        }
        if (!doesKeyExist(shown, request)) return true;
        return shown.page.kind == CodeKind::Account &&
               dialogs().ask("This GL Number already exists.  Do you want to continue?");
    }

    void changeShown()
    {
        if (!leaveField()) return;
        Fields& shown = fields_[pages_.currentIndex()];
        const KeyCodeRequest request{.kind = shown.page.kind,
                                     .comp = shown.company.get_validvalue(),
                                     .oldNo = shown.code.get_validvalue(),
                                     .newNo = shown.newCode.value().text().trimmed()};
        if (!isValid(shown, request) || !changeKeyCode(session(), request)) return;
        get_controlsState();
        shown.company.clear();
        shown.code.clear();
        shown.newCode.clear();
        refreshForm();
        shown.company.mySetFocus();
    }

    pgf& pages_ = body().pages();
    std::vector<Fields> fields_;
};

const FormClass<keycode_change> form{"keycode_change"};

}  // namespace
}  // namespace talvo
