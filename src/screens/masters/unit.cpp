// The units: each company's wells and leases.
#include "base/progress.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_afe.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_legal.h"
#include "books/mods/m_units.h"
#include "screens/masters/xtra_conds.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

// Serves both as the display name of the number field and as the text of the warning in
// onFormValid(), so a change of wording shows in both places.
constexpr char numberTooShort[] = "Unit Number must be 8 characters long";

// Besides its own record, a unit has a legal description that is kept through Legal under company
// and number. It is therefore loaded, compared and saved by hand here, in onAfterMyGo(),
// isLegalChanged() and onSave().
class UnitsWells : public file_maint {
public:
    UnitsWells()
        : file_maint({.caption = "Units/Wells",
                      .layout = "Uni_Rept.frx",
                      .duplicate = "The combination of this Company and Unit number has already been entered",
                      .pageAlwaysOpen = true})
    {
        declareFilterAndList();
        Panel& sides = page().row();
        declareIdentity(sides.column());
        declareFigures(sides.column());
        page().add<txt>("Comment", unit::comment1);
        // The second comment line has no label of its own, so it gets a name for screen readers.
        page().add<txt>("", unit::comment2).editor()->setAccessibleName("Comment, second line");
        // Names no field, so the form does not fill or store this box along with the record.
        legalText_ = &page().section("Legal Description (used by Divsion Order)").add<edt>("");
        legalText_->editor()->setAccessibleName("Legal Description");
        addNotesButton();
        report<unit_xtra_cond>([this](const Cursor& rows, const unit_xtra_cond&) { return listing(rows); });
    }

private:
    void declareFilterAndList()
    {
        filter().prefix<txt>("Master Unit Number", unit::masunit).upper();
        filter().prefix<txt>("Unit Number", unit::number).upper();
        nextFilterColumn().anyCase<txt>("Location", unit::city);
        filter().beside().exact<cbostate>("State", unit::st);
        filter().anyCase<txt>("Prospect", unit::prosp);
        filter().prefix<txt>("API Number", unit::apinum);

        list().column("Company", unit::comp).unsorted();
        // A unit number may occur under several companies; the second field settles the order
        // among equal values.
        list().column("Number", unit::number).thenBy({unit::name});
        list().column("Master Unit", unit::masunit).thenBy({unit::number});
        list().column("Name", unit::name).thenBy({unit::comp});
        list().column("Lease", unit::lease).thenBy({unit::number});
        list().column("Prospect", unit::prosp).thenBy({unit::number});
        list().column("City", unit::city).thenBy({unit::number});
        list().column("State", unit::st).thenBy({unit::number});
        list().column("Statue", unit::status).thenBy({unit::number});
        list().column("Budget", unit::budget).thenBy({unit::number});
        list().column("ApiNum", unit::apinum).thenBy({unit::name});
    }

    void declareIdentity(Panel& panel)
    {
        panel.add<lookup::company>("*Company", unit::comp).key();
        txt& number = panel.add<txt>("*Unit Number", unit::number).upper().key().displayName(numberTooShort);
        number_ = &number;
        panel.add<txt>("Unit Name", unit::name).editFirst();
        combox& master = panel.add<lookup::masterunit>("Master Unit Number", unit::masunit);
        // The handler below can put the new unit's own number in here before that unit has been
        // stored, so the value must not be required to exist already.
        master.bNeedToValidate = false;
        // A master unit that was filled from the number follows it while the number is put right; one typed stays.
        number.onChange([this, &master] {
            // Trimmed on both sides of the comparison, so that padding to the field width does not
            // make equal numbers look different.
            const QString masterUnit = oRecord[unit::masunit].trimmed();
            // Say AB123456 is entered and the master unit is blank: it is filled with AB123456,
            // and that is remembered. Correcting the number to AB123457 finds the master equal to
            // the remembered value and changes it too. Had the user typed ZZ000001 as the master,
            // it would differ from the remembered value and stay.
            if (!masterUnit.isEmpty() && masterUnit != masterFilledFrom_) return;
            master.set_value(oRecord[unit::number]);
            masterFilledFrom_ = oRecord[unit::number].trimmed();
        });
        panel.add<txt>("Lease Number", unit::lease).upper();
        panel.add<txt>("Prospect Number", unit::prosp).upper();
        panel.add<txt>("Location", unit::city);
        panel.add<txt>("County Name", unit::county);
        // Runs onRefresh() at once, so that the county code opens or closes as soon as the state
        // changes.
        panel.add<cbostate>("State", unit::st).onChange([this] { onRefresh(); });
        countyCode_ = &panel.beside().add<txt>("County Code", unit::ccode);
    }

    void declareFigures(Panel& panel)
    {
        panel.add<txt>("API Number", unit::apinum).picture("99-999-99999-99-99");
        addHelp(panel, "An API Number is a unique and permanent numeric identifier assigned to each well drilled for "
                       "oil and gas in the U.S. The API Number will show up on the Unit/Well Report. ");
        panel.add<txtnumeric>("Default Status", unit::status).canBeNegative(false);
        panel.add<txtnumeric>("Budgeted Amount", unit::budget, "99999999.99");
        panel.add<txtpercent>("Net Rev to W.I.", unit::wipercent);
        panel.add<txtpercent>("Co. Rev. Interest", unit::crpercent);
        panel.add<txtpercent>("Co. Exp. Interest", unit::cepercent);
        panel.row().add<chk>("Close Unit (Used by Unit P&L, Well Analysis and DOI Reports)", unit::closed);
        panel.row().add<chk>("Inactive", unit::inactive);
    }

    /// Only Oklahoma has county codes.
    void onRefresh() override { countyCode_->enableIt(oRecord[unit::st] == "OK"); }

    void onAfterMyGo() override
    {
        // Cleared before the attempt, so that a failed read leaves the box empty and not with the
        // text of the unit shown before. The empty box then counts as unchanged, and saving the
        // unit without typing there leaves the stored description alone.
        savedLegal_.clear();
        try {
            savedLegal_ = legal_->description(oRecord[unit::comp], oRecord[unit::number]);
        } catch (const Error& failure) {
            dialogs().warn("Error getting Legal description: " + failure.message());
        }
        legalText_->set_value(savedLegal_);
        // Read back from the control because an editor may hand text back in a slightly different
        // form, in its line ends for instance. Comparing with what the editor itself returns keeps
        // an untouched description from counting as an edit.
        savedLegal_ = legalText_->get_value();
    }

    bool isLegalChanged() const { return legalText_->get_value() != savedLegal_; }
    // The base class is asked as well, since the legal text is not part of the record and either
    // one alone can have changed.
    bool onHasDataChanged() override { return isLegalChanged() || file_maint::onHasDataChanged(); }

    void onAfterAdd() override
    {
        oRecord.set(unit::status, 1);
        // Forgets the number filled in for an earlier unit, so that it cannot be taken for this
        // one's.
        masterFilledFrom_.clear();
    }

    bool onFormValid() override
    {
        // Checked for new units only, so a unit already on file with a shorter number can still be
        // edited. Blanks at the ends do not count: "AB12345 " has seven characters and is refused.
        if (!bAddMode || oRecord[unit::number].trimmed().size() == unit::number.width) return true;
        dialogs().show({.text = numberTooShort, .icon = Icon::Warning, .title = "Field Required"});
        number_->mySetFocus();  // Where it is put right.
        return false;
    }

    bool onBeforeSave() override
    {
        if (!bAddMode) return true;
        // The name of the notes file is made from the table, company and number, so it can be set
        // only once both keys are entered. It goes into oRecord before the save so that it is
        // stored with the unit.
        oRecord.set(unit::notes, notesFileName(unit::table, oRecord[unit::comp], oRecord[unit::number]));
        // What this form returns is not looked at; the save goes on whatever is done there.
        oTaskManager().loadForm("autoaddafedoi", FormType::Modal, {oRecord[unit::comp], oRecord[unit::number]});
        return true;
    }

    void onSave(const Record& stored) override
    {
        // The keys come from the record as stored. An unchanged description is not written again.
        if (isLegalChanged()) legal_->setDescription(stored[unit::comp], stored[unit::number], legalText_->get_value());
    }

    void onAfterSave() override
    {
        // Changes to an existing unit skip the calculation, which can take a few seconds.
        if (!bWasAddMode) return;
        const StatusScope status(oApp().progress(), {},
                                 "Calculating Company and Working Interest.  This may take a few seconds...");
        units_.calcInterest();
    }

    // Each entry holds a question, the action to run, the message for when it finds nothing and
    // the one for when it is done. Deleting a unit offers to delete its accounts and owners;
    // recalling it offers to bring them back.
    std::vector<Dependents> dependents(bool deleting) override
    {
        // Copied out of the record because the actions run later: they capture these copies by
        // value and keep the right unit even if oRecord has moved on.
        const QString comp = oRecord[unit::comp];
        const QString number = oRecord[unit::number];
        if (deleting) {
            return {{"Delete Unit Chart of Accounts?", [=, this] { return charts_->deleteAFEforUnit(number, comp); },
                     "No Records found in Unit Chart of Accounts to Delete for Unit " + number,
                     "Unit Chart of Accounts Deleted for Unit " + number},
                    {"Delete DOI Owners for this Unit?", [=, this] { return owners_->deleteDOIforUnit(number, comp); },
                     "No Owners Found in DOI to Delete for unit " + number, "DOI Owners Deleted for Unit " + number}};
        }
        return {{"Recall Unit Chart of Accounts?", [=, this] { return charts_->recallAFEforUnit(number, comp); },
                 "No deleted records found in Unit Chart of Accounts to Delete for Unit " + number,
                 "Unit Chart of Accounts recalled for Unit " + number},
                {"Recall DOI Owners for this Unit?", [=, this] { return owners_->recallDOIforUnit(number, comp); },
                 "No deleted owners found in DOI to Delete for unit " + number,
                 "DOI Owners recalled for Unit " + number}};
    }

    Cursor listing(const Cursor& rows)
    {
        constexpr int year = 12;
        // Sets thirteen headings, m0 to m12, from the same month a year ago up to the current one.
        // In March 2025, m0 is "3/2024", m1 is "4/2024" and m12 is "3/2025".
        for (int month = 0; month <= year; ++month) {
            oReportMgr.set(QString("m%1").arg(month), today().addMonths(month - year).toString("M/yyyy"));
        }
        return units_.getReport_FileMaint(rows, cDataCurrentOrder);
    }

    Units& units_ = addBizObj<Units>();
    Child<Legal> legal_{session()};
    Child<AFE> charts_{session()};
    Child<DOI> owners_{session()};
    // These three are set while the constructor lays out the page, and the handlers use them
    // without a check for null.
    txt* number_;
    txt* countyCode_;
    edt* legalText_;
    // The legal text as the editor gave it back after loading, which isLegalChanged() compares
    // with.
    QString savedLegal_;
    QString masterFilledFrom_;  // Empty when the master unit was typed, or not filled in.
};

const FormClass<UnitsWells> form{"unit"};

}  // namespace
}  // namespace talvo
