// The companies' charts of accounts.
#include "books/mods/m_afe.h"
#include "books/mods/m_gl.h"
#include "catalogue/accounts.h"
#include "screens/masters/xtra_conds.h"
#include "ui/printing/posting_faults.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

// Edits the accounts of a company's chart and can carry a change on to the units' charts. The work
// is split over two hooks: onBeforeSave asks the user and keeps the answer in carryToUnits_, and
// onSave acts on it with the record as stored.
class gl_ : public file_maint {
public:
    gl_()
        : file_maint({.caption = "GL Chart of Accounts",
                      .duplicate = "The combination of this Company and GL number has already been entered"})
    {
        nextFilterColumn().prefix<txt>("G/L Number", gl::glnum).upper();
        filter().anyCase<txt>("G/L Description", gl::gldesc);

        list().column("Company", gl::comp).thenBy({gl::glnum});
        list().column("GL", gl::glnum).thenBy({gl::comp});
        list().column("Description", gl::gldesc).thenBy({gl::comp});
        list().column("GL Type", gl::gltype).thenBy({gl::comp});
        list().column("Master/Sub", gl::glms).thenBy({gl::comp}).centered();
        list().column("Column", gl::glcol).thenBy({gl::comp});

        page().add<lookup::company>("*Company", gl::comp).key();
        page().add<txt>("*G/L Number", gl::glnum).picture("!!!!!").key();
        page().add<txt>("Description", gl::gldesc).editFirst();
        page().beside().add<chk>("Inactive", gl::inactive);
        Panel& boxes = page().row();
        declareFormat(boxes.section("Design format for Financials"));
        Panel& legend = boxes.section("Account Ranges");
        // Shown as a guide only. Nothing in this class checks an account number against these
        // ranges.
        for (const char* range : {"1xxxx = Assets", "2xxxx = Liability", "25xxx = Equity", "3xxxx = Sales",
                                  "4xxxx = Other Income", "5xxxx = Taxes(Cost of Sales)",
                                  "71xxx to 75xxx = Billable JIB Expenses", "76xxx to 99999 = Other Expenses"})
            legend.note(range);

        report<gl_xtra_cond>([this](const Cursor& rows, const gl_xtra_cond&) {
            // The extra conditions are not used here, so their parameter has no name. The report
            // passes through afterFaults on its way back.
            return afterFaults(accounts_.getReport_FileMaint(rows, cDataCurrentOrder), this);
        });
    }

private:
    void declareFormat(Panel& format)
    {
        // The blank within "M S" is one of the accepted characters, as is the one that ends "X1234
        // " below. Take either out and the field can no longer be left blank as its note allows.
        format.add<txt1char>("Account Type: Master/Sub/Blank (M/S/ )", gl::glms, "M S");
        format.beside().note("Normally = Blank");
        format.add<txtnumeric>("Totaling Type: (1-99)", gl::gltype).canBeNegative(false);
        format.beside().note("Normally = 2");
        format.add<txtnumeric>("Column to Print on Balance Sheet (1/2/3)", gl::glcol).canBeNegative(false);
        format.beside().note("Normally = 1");
        format.add<txt1char>("Code", gl::cashcode, "X1234 ").tip("This box is used for the Cash Flow module.");
        format.beside().note("(1/2/3/4/X blank for no code)");
        addHelp(format, "This box is used for the Cash Flow Module.");
    }

    // A new account starts as a posting account in column 1, so the usual case needs no typing in
    // these two fields.
    void onAfterAdd() override { oRecord.set(gl::gltype, accountType::posting).set(gl::glcol, 1); }

    bool onBeforeSave() override
    {
        if (bAddMode) {
            // The question comes up only for a unit-level number; for any other the && stops first
            // and the flag becomes false.
            carryToUnits_ = account::isUnitLevel(oRecord[gl::glnum]) &&
                            dialogs().ask("Copy this GL number to All the Unit chart of accounts?");
        } else {
            // Spaces at either end do not count as a change: "Rent" against "Rent " asks nothing.
            // Both branches assign the flag, so an answer never carries over from an earlier save.
            carryToUnits_ = oRecord[gl::gldesc].trimmed() != oSaveRecord[gl::gldesc].trimmed() &&
                            dialogs().ask("Changing the GL Description can affect related\n"
                                          "records in the Unit Chart of Accounts file.\n"
                                          "Change the Desc. in the Unit Chart of Accounts?");
        }
        return true;
    }

    void onSave(const Record& stored) override
    {
        if (!carryToUnits_) return;
        const QString comp = stored[gl::comp];
        const QString glnum = stored[gl::glnum];
        // A new account is added to the unit charts without a message; only a changed description
        // is reported on below.
        if (bAddMode) return unitCharts_.addGLToAFE(comp, glnum, stored[gl::gldesc]);
        // A result above zero means that unit records were changed. Zero is an ordinary outcome,
        // told to the user as such and not treated as a failure.
        const QString result = unitCharts_.editDescription(comp, glnum, stored[gl::gldesc]) > 0
                                   ? "Description changed in Unit Chart of Accounts for Gl # "
                                   : "No Records to change in Unit Chart of Acounts for GL # ";
        session().tell({result + glnum, Icon::Information});
    }

    GL& accounts_ = addBizObj<GL>();
    AFE& unitCharts_ = addBizObj<AFE>();
    // The answer from onBeforeSave, waiting for onSave.
    bool carryToUnits_ = false;
};

const FormClass<gl_> form{"gl_"};

}  // namespace
}  // namespace talvo
