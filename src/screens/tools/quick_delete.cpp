// The quick deletes: a unit's owners, or a company's or a unit's accounts, marked deleted until the files are packed.
#include "screens/tools/quick_form.h"

namespace talvo {
namespace {

// Builds three delete forms on quick_form, each supplying the question, the progress text, the
// deleting call and the closing message. On OK the base runs isWanted(), then carryOut() under the
// text from notice(), then shows completion(); a false from isWanted() ends it before anything is
// deleted. The fields are read again at each of these steps, so the question and the deletion both
// work from what the form holds at that moment.
class qk_del_doi_unit : public quick_form {
public:
    qk_del_doi_unit() : quick_form("Delete DOI Owners of a Unit") {}

private:
    QString which() const { return nameOf(unit_.unit) + " of Company " + nameOf(unit_.company); }

    bool isWanted() override
    {
        if (!dialogs().ask("Delete Owners for Unit " + which() + "?")) return false;
        // Reached only after a Yes, so a form with no box ticked asks first and then warns. One
        // ticked box is enough to go on.
        if (working_.get_value() || royalty_.get_value() || override_.get_value()) return true;
        dialogs().warn("Nothing has been selected for deletion.");
        return false;
    }

    QString notice() const override { return "Deleting DOI Owners of Unit " + which(); }
    Message completion() const override { return {"Owners have been marked for deletion.", Icon::Information}; }

    void carryOut() override
    {
        // Designated initializers must follow the order of the struct's members, which is not the
        // order of the boxes on the form. The names keep the three flags from being swapped.
        DOI(session()).deleteOwnersForUnit(
            unit_.key(),
            {.royalty = royalty_.get_value(), .overriding = override_.get_value(), .working = working_.get_value()});
    }

    // Members are built in this order, which puts the company and unit above the check boxes.
    UnitFields unit_{body(), "Company", ""};
    chk& working_ = body().add<chk>("Delete WORKING INTEREST Owners");
    chk& royalty_ = body().add<chk>("Delete ROYALTY Owners");
    chk& override_ = body().add<chk>("Delete OVER'RIDE Owners");
};

class qk_del_gl_co : public quick_form {
public:
    qk_del_gl_co() : quick_form("Delete G/L Accounts of a Company") {}

private:
    bool isWanted() override { return dialogs().ask("Delete GL Accounts of Company " + nameOf(company_) + "?"); }
    QString notice() const override { return "Deleting GL Accounts of Company " + nameOf(company_); }
    // Without this override the base would report "Copy complete." after a deletion.
    Message completion() const override
    {
        return {"Records Marked for Deletion are not actually dropped from the file until you PACK the Files.  Use "
                "the PACK feature of the Utilities Programs to Pack.  Normally you should always Pack Now.",
                Icon::Information, Buttons::Ok, "Deletion complete."};
    }
    void carryOut() override { GL(session()).deleteGLForCompany(company_.get_validvalue()); }

    lookup::company& company_ = body().add<lookup::company>();
};

class qk_del_gl_unit : public quick_form {
public:
    qk_del_gl_unit() : quick_form("Delete G/L Accounts for a Unit") {}

private:
    QString which() const { return nameOf(unit_.unit) + " of Company " + nameOf(unit_.company); }

    bool isWanted() override { return dialogs().ask("Deleting GL Accounts of Unit " + which() + "?"); }
    QString notice() const override { return "Deleting GL Accounts of Unit " + which(); }
    Message completion() const override { return {"Deletion completed.", Icon::Information}; }
    void carryOut() override
    {
        const UnitKey unit = unit_.key();
        AFE(session()).deleteAFEforUnit(unit.number, unit.comp);
    }

    UnitFields unit_{body(), "Company", ""};
};

const FormClass<qk_del_doi_unit> owners{"qk_del_doi_unit"};
const FormClass<qk_del_gl_co> charts{"qk_del_gl_co"};
const FormClass<qk_del_gl_unit> unitCharts{"qk_del_gl_unit"};

}  // namespace
}  // namespace talvo
