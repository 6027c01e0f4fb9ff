// The payroll settings: the captions of the deductions, the switches, and the accounts that payroll posts to.
#include "books/mods/m_gl.h"
#include "books/payroll/named_accounts.h"
#include "catalogue/codes.h"
#include "screens/file/settings_dialog.h"

namespace talvo {
namespace {

/// An account that payroll posts to, the one that a chart usually has for it, and how the setup names its kind when
/// the account changes; a kind without a name keeps its postings where they are.
struct PayrollAccount {
    // Text for the field's label; the pointer refers to a string literal, so copying the struct
    // copies no text and nothing needs freeing.
    const char* label;
    Column<QString> setting;
    const char* usual;
    const char* kind = nullptr;
    // Tells apart two accounts that share a kind: with "FICA", false stands on the employee's row
    // (22100) and true on the company's (22110).
    bool forCompany = false;
};

// Builds the form in the constructor, where declareAccounts pairs each account with its text field
// in fields_. onFormValid then runs over those pairs to check the numbers, and onSave runs over
// them again to move postings whose account was changed. An account added to liabilities() or
// expenses() therefore gets its field, its length check and its place in the save loop without
// further code.
class set_payroll : public settings_dialog {
public:
    set_payroll() : settings_dialog("Payroll Setup")
    {
        Panel& top = body().row();
        declareCaptions(top.section("Captions"));
        declareSwitches(top.section("Options"));
        Panel& accounts = body().row();
        // Liabilities go into fields_ before expenses, so a wrong liability number is the first
        // one refused.
        declareAccounts(accounts.section("Liability Accounts"), liabilities());
        declareAccounts(accounts.section("Expense Accounts"), expenses());
    }

private:
    static std::vector<PayrollAccount> liabilities()
    {
        using namespace install;
        // Each row follows the member order of PayrollAccount, and rows that stop early take the
        // defaults. The FUTA and SUTA rows have no kind, so changing those two settings moves no
        // postings.
        return {{"Employee FICA Withholding", empficagl, "22100", "FICA"},
                {"Employer(Company) FICA Share", coficagl, "22110", "FICA", true},
                {"Employee Medicare Withholding", empmedgl, "22105", "MEDICARE"},
                {"Employer Medicare Share", comedgl, "22115", "MEDICARE", true},
                {"Federal Tax Withholding", fedtaxgl, "22120", "FEDTAX"},
                {"Deduction 1", ded1gl, "22130", "DED1"},
                {"Deduction 2", ded2gl, "22140", "DED2"},
                {"Deduction 3", ded3gl, "22150", "DED3"},
                {"Deduction 4", ded4gl, "22160", "DED4"},
                {"Deduction 5", ded5gl, "22165", "DED5"},
                {"Pre Tax 1", dedpre1gl, "23334", "DEDPRE1"},
                {"Pre Tax 2", dedpre2gl, "23344", "DEDPRE2"},
                {"Reimbursement 1", dedreim1gl, "23314", "DEDREIM1"},
                {"Sp. Deduction 1 (or State Tax)", spded1gl, "22170", "SPDED1"},
                {"Sp. Deduction 2", spded2gl, "22180", "SPDED2"},
                {"FUTA Liability", futagl, "22125"},
                {"SUTA Liability", sutagl, "22126"}};
    }

    static std::vector<PayrollAccount> expenses()
    {
        using namespace install;
        // None of these has a kind, so onSave passes over them: a new expense account is saved as
        // a setting, but existing postings stay on the old one.
        return {{"Payroll Expense", payexpgl, "77100"},
                {"Employer(Company) FICA Exp", coeficagl, "77200"},
                {"Employer(Company) Medicare", coemedgl, "77205"},
                {"Employer(Company) FUTA Exp", cofutagl, "77210"},
                {"Employer(Company) SUTA Exp", cosutagl, "77211"}};
    }

    void declareCaptions(Panel& panel)
    {
        using namespace install;
        Panel& columns = panel.row();
        Panel& deductions = columns.column();
        // The braced list needs every pair to deduce to the same type, so a column of another type
        // cannot be added to it.
        for (const auto& [label, caption] :
             {std::pair{"Deduction 1", hedded1}, std::pair{"Deduction 2", hedded2}, std::pair{"Deduction 3", hedded3},
              std::pair{"Deduction 4", hedded4}, std::pair{"Deduction 5", hedded5},
              std::pair{"Sp. Deduction 1", hedspded1}, std::pair{"Sp. Deduction 2", hedspded2}})
            deductions.add<txt>(label, caption);
        Panel& others = columns.column();
        others.add<txt>("Pre Tax 1", heddedpre1);
        others.add<txt>("Pre Tax 2", heddedpre2);
        others.add<txt>("Reimbursement 1", hedreimb1);
        others.add<txt>("Employee Comment", hedemp);
    }

    void declareSwitches(Panel& panel)
    {
        panel.add<chk>("Show payroll transactions on Financial Reports", install::updategl);
        panel.add<chk>("Use Special Deduction 1 as State Tax field", install::statetax);
        panel.add<chk>("Use Pretax Deductions and Reimbursements", install::usepreded);
        panel.add<chk>("Use Deduction 5 (Health Only)", install::useded5);
    }

    /// In columns of at most nine.
    void declareAccounts(Panel& section, const std::vector<PayrollAccount>& accounts)
    {
        constexpr size_t perColumn = 9;
        Panel& columns = section.row();
        Panel* column = nullptr;
        for (size_t i = 0; i < accounts.size(); ++i) {
            // Starts a column at index 0, 9, 18 and so on: the 17 liabilities fill one column of
            // nine and one of eight, the five expenses a single one. Index 0 always qualifies, so
            // the pointer is set before its first use.
            if (i % perColumn == 0) column = &columns.column();
            const PayrollAccount& account = accounts[i];
            // The account is stored as a copy because the vector is a temporary that ends with the
            // call in the constructor.
            fields_.emplace_back(account,
                                 &column->add<txt>(account.label, account.setting).picture("99999").optional());
            column->beside().note(QString("(%1)").arg(account.usual));
        }
    }

    bool onFormValid() override
    {
        // Empty is allowed, so an account may be left unset; a partly typed number such as "2210"
        // is refused. All fields are measured against the width of payexpgl.
        for (const auto& [account, field] : fields_) {
            const QString glnum = field->get_value();
            if (!glnum.isEmpty() && glnum.size() < install::payexpgl.width)
                return refuse(*field, "A G/L number has five digits.");
        }
        if (!dialogs().ask("Any changes made to Liability Accounts will be updated to the Transaction file and GL "
                           "file if necessary.\n\nAre you sure you want to Save changes?"))
            return false;
        // Stands after the last check that can stop the save, so a refused number or a declined
        // question never gets here.
        beginNamedAccounts(session());
        return true;
    }

    /// Payroll postings follow their kind to its new account, in the same transaction as the settings; the record of
    /// the accounts that the settings named keeps the ones given up, as they stand when saved.
    void onSave() override
    {
        const Table settings = session().table(install::table);
        // With no setup row yet, a blank record takes its place, and the edited columns are laid
        // over that.
        const Record now = settings.first().value_or(settings.blank());
        // Only what was changed here is written; the rest stays as colleagues saved it.
        Record saved = now;
        // If a colleague has meanwhile saved a new ded1gl and only fedtaxgl was edited here, the
        // result holds the colleague's ded1gl and this form's fedtaxgl.
        for (const Field& column : oRecord.schema().fields())
            if (oRecord.isChanged(column)) saved.setValue(column, oRecord.value(column));
        noteNamedAccounts(session(), now, saved);
        const Record stored = oRecord.original();
        const bool usesDeduction5 = oRecord[install::useded5] == flag::yes;
        for (const auto& [account, field] : fields_) {
            const QString before = stored[account.setting];
            const QString after = oRecord[account.setting];
            // Postings move only from one named account to another. Changing empficagl from 22100
            // to 22101 calls changeSetupPayrollGL with "FICA", false, "22100" and "22101"; filling
            // an empty setting or clearing one moves nothing.
            if (!account.kind || before == after || before.isEmpty() || after.isEmpty()) continue;
            // Deduction 5 moves only while its switch is on. The switch is read from the edited
            // record, so ticking it in the same save already counts.
            if (account.setting.qname() == install::ded5gl.qname() && !usesDeduction5) continue;
            accounts_.changeSetupPayrollGL(account.kind, account.forCompany, before, after);
        }
    }

    GL accounts_{session()};
    // Filled by the constructor and left unchanged afterwards; the pointers refer to fields
    // created by the panels, not by this vector.
    std::vector<std::pair<PayrollAccount, txt*>> fields_;
};

const FormClass<set_payroll> form{"set_payroll"};

}  // namespace
}  // namespace talvo
