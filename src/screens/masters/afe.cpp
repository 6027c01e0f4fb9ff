// The units' charts of accounts, with their budgets.
#include "books/mods/m_afe.h"
#include "screens/masters/xtra_conds.h"
#include "ui/printing/posting_faults.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

// A record is one G/L account of one unit of one company, with its budget. The description is
// stored in the record itself, so lists and filters can use it without looking the account up.
class afe_ : public file_maint {
public:
    afe_()
        : file_maint({.caption = "Unit Chart of Accounts",
                      .duplicate = "The combination of this Company, Unit, and GL number has already been entered"})
    {
        filter().prefix<txt>("Unit Number", afe::afenumber).upper();
        nextFilterColumn().prefix<txt>("G/L Number", afe::afenum).upper();
        filter().anyCase<txt>("G/L Description", afe::afedesc);

        list().column("Company", afe::comp).thenBy({afe::afenumber, afe::afenum});
        list().column("Unit", afe::afenumber).thenBy({afe::afenum});
        // thenBy settles ties: rows with the same account are put in order of company and then
        // unit.
        list().column("GL", afe::afenum).thenBy({afe::comp, afe::afenumber});
        list().column("GL Description", afe::afedesc).thenBy({afe::comp, afe::afenumber});
        list().column("Budget", afe::afelim).thenBy({afe::comp});

        // This field and the next two are the keys, and together they form the combination that
        // the duplicate message speaks of.
        page().add<lookup::company>("*Company", afe::comp).key();
        page().add<lookup::unit>("Unit", afe::afenumber).key();
        account_ = &page().add<lookup::gl>("G/L Number", afe::afenum).anyType().key();
        page().add<txtnumeric>("Budgeted Amount", afe::afelim, "99999999.99").editFirst();

        report<afe_xtra_cond>([this](const Cursor& rows, const afe_xtra_cond&) {
            return afterFaults(charts_.getReport_FileMaint(rows, cDataCurrentOrder), this);
        });
    }

private:
    bool onBeforeSave() override
    {
        // The description is taken from the chosen account just once, when the record is added. A
        // later save leaves it alone, so renaming the account does not change the units' existing
        // records.
        if (bAddMode) oRecord.set(afe::afedesc, account_->get_description().trimmed());
        return true;
    }

    AFE& charts_ = addBizObj<AFE>();
    lookup::gl* account_;
};

const FormClass<afe_> form{"afe_"};

}  // namespace
}  // namespace talvo
