// Print - 1099-MISC Forms and Print - 1099-NEC Forms: one company's forms of a tax year, on paper, as an e-file batch,
// or only counted, and the Form 1096 after them.
#include "books/efile/wage_filer.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_vendors.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/year_end/irs_names.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "output/old_print.h"
#include "screens/year_end/efile_dialogs.h"
#include "screens/year_end/forms_1099.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// The code of a choice is what the dialog works with: federal() looks for FED, ok() compares it
// with KS, and it goes to the run as swhattype. A changed code must be changed in those places
// too.
const Choices allStates{{"FED", "Federal"},      {"AR", "Arkansas"},      {"CA", "California"},   {"ID", "Idaho"},
                        {"KS", "Kansas"},        {"MA", "Massachusetts"}, {"MI", "Michigan"},     {"MN", "Minnesota"},
                        {"MS", "Mississippi"},   {"NM", "New Mexico"},    {"ND", "North Dakota"}, {"OK", "Oklahoma"},
                        {"SC", "South Carolina"}};

// Works on a copy, so that leaving New Mexico out for 1099-NEC does not touch the shared list. The
// MISC dialog offers 13 choices, FED among them, and the NEC dialog 12.
Choices statesFor(Form1099 form)
{
    Choices states = allStates;
    if (form == Form1099::Nec) std::erase_if(states, [](const Choice& each) { return each.code.text() == "NM"; });
    return states;
}

/// Of these states, all of a filer's forms go in one batch.
const QStringList oneBatchStates{"AL", "CT", "DC", "GA", "ID", "IN", "KS", "MD", "UT"};

// The form passed to the constructor decides the caption, the states offered and the minimum
// fields. From there ok() turns the controls into a Run1099, recalculate() supplies the year's
// figures and printForms() hands both to own1099.
class forms_1099_dialog : public frm_data_print {
public:
    // The controls already exist when this body runs, since the member initializers below create
    // them. What remains is the buttons, the change handlers and the minimums that depend on the
    // form.
    explicit forms_1099_dialog(Form1099 form)
        : frm_data_print({.caption = form == Form1099::Misc ? "Print - 1099-MISC Forms" : "Print - 1099-NEC Forms"}),
          form_(form)
    {
        // The buttons of the base dialog make way for one OK, because the report type and not the
        // button decides between paper, e-file and count.
        for (cmd* hidden : {&cmdMargin, &cmdPreview, &cmdPrint, &cmdPrintToFile, &cmdClose}) hidden->hide();
        addButton("OK", [this] { ok(); });
        addCloseButton("Cancel");
        company_.onChange([this] { companyChosen(); });
        filingFor_.onChange([this] { filingChanged(); });
        output_.onChange([this] { outputChanged(); });
        stock_.options({"Laser Forms", "Dot Matrix Forms"}, Qt::Horizontal);
        correctionHelp_.setFocusPolicy(Qt::NoFocus);
        showCorrection(false);
        // Each call appends to minimumFields_, and minimum() later finds the field by that
        // position. The order of the calls below must therefore match the indexes that ok() uses.
        const auto addMinimum = [this](const QString& label, const QString& hint) {
            minimumFields_.push_back(&minimums_.add<txtnumeric>(label, "99999999.99").canBeNegative(false));
            minimums_.beside().note(hint);
        };
        // MISC gets three fields: 0 is royalty, 1 rent and 2 other. NEC gets two: 0 is working
        // interest and 1 non-employee compensation.
        if (form == Form1099::Misc) {
            addMinimum("Min 1099 Amount for Royalty/Override Interest", "(10.00)");
            addMinimum("Min Rent Amount to Report for Vendor", "(600.00)");
            addMinimum("Min Other Amount to Report for Vendor", "(600.00)");
            top_.note("*New*");
        } else {
            addMinimum("Min 1099 Amount for Working Interest", "(600.00)");
            addMinimum("Min Amount for Non Employee Compensation", "(600.00)");
        }
    }

private:
    bool onInit() override
    {
        // Any answer but Yes ends here with false, before the tables are searched for withheld
        // amounts.
        if (dialogs().show({"Please run the 2021 1099 Sanity Checker before printing/e-filing your 1099's.  This is "
                            "very important and should be done prior to printing/e-filing any 1099's.  You will "
                            "find the Sanity Checker under the 'EOY' menu.\n\nAre you sure you want to continue "
                            "with 1099's?",
                            Icon::Warning, Buttons::YesNo, programTitle, Answer::Yes}) != Answer::Yes)
            return false;
        // A row counts as soon as one of its two amounts is not zero, so a negative amount counts
        // as well.
        const auto withheld = [this](const TableDef& table) {
            return session().count(table, cust::bwhdamt != Decimal() || cust::taxwhdamt != Decimal()) > 0;
        };
        // Here Yes means going back to print the withholding report, so Yes returns false, the
        // reverse of the question before. The vendors are only counted when no customer has such
        // an amount.
        if ((withheld(cust::table) || withheld(vendor::table)) &&
            dialogs().ask("You have accumulated Federal Backup Withhold Amount for those that do not provide Federal "
                          "I.D. Number, or State Tax Withhold Amount for Nonresidents.\nThis money must be paid to "
                          "the I.R.S. by you. Do you wish to return and print the Federal Backup and State Tax "
                          "Withhold Report."))
            return false;
        taxYear_.set_value(QString::number(releaseYear));
        return true;
    }

    /// A new company brings its own federal ID; what was typed stays while the company does.
    void companyChosen()
    {
        // std::exchange stores the new company and hands back the one before it, so a change event
        // for the same company returns early and a federal ID edited by hand is kept. The first
        // company chosen differs from the empty idOf_ and fills the field.
        const QString chosen = company_.get_validvalue();
        if (std::exchange(idOf_, chosen) == chosen) return;
        fedId_.set_value(padRight(company_[glmhed::compid], 14));
    }

    bool federal() const { return filingFor_.get_value() == "FED"; }
    // The codes "1" to "4" of formsOutputs() are the values of FormsOutput, so "3" becomes Both.
    // Text that is no number becomes 0, which matches no enumerator.
    FormsOutput output() const { return static_cast<FormsOutput>(output_.get_value().toInt()); }

    // The tick is cleared whether the box is being shown or hidden, so a hidden box cannot mark a
    // batch as a correction and a box that comes back starts unticked.
    void showCorrection(bool shown)
    {
        correction_.set_value(false);
        correction_.setVisible(shown);
        correctionHelp_.setVisible(shown);
    }

    // Changes visibility only; the values stay as they were. That is why ok() clears the 1096 tick
    // itself for a run that only makes an e-file.
    void showPrintOptions(bool shown)
    {
        for (QWidget* option : std::initializer_list<QWidget*>{&stock_, &only1096_, &accountNumber_})
            option->setVisible(shown);
    }

    // Rebuilds the report types, since two of their labels name the filing, and goes back to "1",
    // Print Only. The correction box and the print options are then set to what suits that choice.
    void filingChanged()
    {
        output_.choices(formsOutputs(federal() ? "Federal " : "State "));
        output_.set_value("1");
        showCorrection(false);
        showPrintOptions(true);
    }

    // With "3", print and e-file, the paper options stay and the correction box is hidden. With
    // "2" it is the other way round, though the correction box appears for federal filing only.
    void outputChanged()
    {
        const FormsOutput chosen = output();
        showPrintOptions(chosen == FormsOutput::Print || chosen == FormsOutput::Both);
        showCorrection(federal() && chosen == FormsOutput::EFile);
        // Of the states this dialog offers, only ID and KS are in the list. Choosing "2" for KS
        // brings the message, while choosing it for FED or CA does not.
        if (chosen != FormsOutput::Print && oneBatchStates.contains(filingFor_.get_value()))
            dialogs().inform("All forms for " + filingFor_.get_value() + " must be submitted in the same batch.");
    }

    // The index is the order in which the constructor added the fields. An index past the last one
    // makes at() throw, so MISC indexes must not be used for NEC.
    Decimal minimum(int index) const { return minimumFields_.at(index)->get_value(); }

    // Checks the input, fills the run, recalculates and prints. Each check returns at once, so a
    // refused question leaves nothing printed and the dialog open to correction.
    void ok()
    {
        if (!company_.formValid()) return;
        const QString year = taxYear_.get_value().trimmed();
        // The length is tested on the trimmed text, so "21" stops here instead of being taken for
        // the year 21. Then "2021" and earlier years pass and "2022" is refused.
        if (year.size() != 4) return dialogs().warn("Tax Year needs to be 4 digits.");
        if (year.toInt() > releaseYear) return dialogs().warn("Printing/E-Filing for " + year + " is not available.");
        // A blank state ID matters only when a state is chosen. It is a question and not an error,
        // so the user may go on without one.
        if (!federal() && isBlank(stateId_.get_value()) &&
            !dialogs().ask("Company State ID Number was not entered.  This value is required on State forms.  Do "
                           "you want to continue?"))
            return;
        // State forms carry the payer's federal ID too.
        if (isBlank(fedId_.get_value()) &&
            !dialogs().ask("Company Federal ID Number was not entered.  Do you want to continue?"))
            return;

        Run1099 run{.form = form_,
                    .mcompnum = company_.get_validvalue(),
                    .begown = owners_.from.get_validvalue(),
                    .endown = owners_.to.get_validvalue(),
                    .begven = vendors_.from.get_validvalue(),
                    .endven = vendors_.to.get_validvalue()};
        const FormsOutput chosen = output();
        // Print gives paper alone, EFile the batch alone and Both the two together. Count leaves
        // paper true and efile false, and is told apart by countOnly below.
        run.paper = chosen != FormsOutput::EFile;
        run.efile = chosen == FormsOutput::EFile || chosen == FormsOutput::Both;
        // The 1096 box is hidden for this choice but may still hold a tick from before, so it has
        // to be cleared ahead of the line that reads it into the run.
        if (chosen == FormsOutput::EFile) only1096_.set_value(false);
        // The name check asks the user questions, so it comes second and is skipped when
        // eFileCanBeMade has already said no.
        if (run.efile && (!eFileCanBeMade(session()) || !nameCheck(run.mcompnum))) return;
        run.b1096only = only1096_.get_value();
        run.countOnly = chosen == FormsOutput::Count;
        run.prttype = stock_.get_value() == 1 ? FormStock::Laser : FormStock::DotMatrix;
        run.swhattype = filingFor_.get_value();
        // The answer is turned round: Yes to having withholdings gives snotaxtype false, and then
        // stateReturn() asks for the return when the run makes an e-file.
        if (run.swhattype == "KS") run.snotaxtype = !dialogs().ask("Do you have any Kansas Tax withholdings to enter?");
        run.prtacctnum = accountNumber_.get_value();
        run.msid = stateId_.get_value().trimmed();
        // Padded to 14 characters, as companyChosen() does, so that an ID typed by hand has the
        // same width as one from the company.
        run.mcompid = padRight(fedId_.get_value(), 14);
        if (form_ == Form1099::Misc) {
            run.minroyl = minimum(0);
            run.minrent = minimum(1);
            run.minoth = minimum(2);
        } else {
            run.minwork = minimum(0);
            run.minserv = minimum(1);
        }
        // Comes after the questions above, so a refusal there costs no recalculation. The date is
        // 1 January of the tax year, for example 2021-01-01.
        const Year1099 figures = recalculate(run.mcompnum, QDate(year.toInt(), 1, 1));
        run.filingyear = taxYear_.get_value();
        // Only runs with an e-file need the return. Cancelling it ends the run before any form is
        // made, though the year's amounts have been recalculated by then.
        if (run.efile && !stateReturn(run)) return;
        run.is1099correction = correction_.get_value();
        printForms(run, figures);
    }

    /// The year's amounts of the owners and vendors in the ranges, stored and kept for both passes of the runs.
    Year1099 recalculate(const QString& comp, QDate firstOfYear)
    {
        StatusScope status(session().progress(), {}, "Loading Owner/Customer data...");
        JibValues owners = oDOI_.calcJibValues({.comp = comp,
                                                .date = firstOfYear,
                                                .begReference = owners_.from.get_validvalue(),
                                                .endReference = owners_.to.get_validvalue()});
        status.say("Loading Vendor data...");
        Cursor vendors = oVendor_.calcBalances({.comp = comp,
                                                .date = firstOfYear,
                                                .begReference = vendors_.from.get_validvalue(),
                                                .endReference = vendors_.to.get_validvalue()});
        // The results are moved into one Year1099, which printForms() passes unchanged to both
        // runs, so the forms and the 1096 rest on the same figures. The units are those of the
        // whole company, not narrowed by the ranges.
        return {.interests = std::move(owners.interests),
                .owners = std::move(owners.owners),
                .vendors = std::move(vendors),
                .units = session().select(unit::table, unit::comp == comp)};
    }

    // Returns the answer to the last question alone. Declining the conversion does not stop the
    // e-file, as the names may have been set by hand.
    bool nameCheck(const QString& comp)
    {
        // A company without a heading record counts as not converted on either side, so the
        // conversion is offered.
        const std::optional<Record> heading = session().locate(glmhed::table, glmhed::compnum == comp);
        const bool owners = heading && (*heading)[glmhed::echgedown];
        const bool vendors = heading && (*heading)[glmhed::echgedven];
        if ((!owners || !vendors) &&
            dialogs().ask("E-Filing requires that the 'Owner/Vendor' name be separated into First, Middle Initial and "
                          "Last names.  If you are not sending to a person's name, then you need to assign an "
                          "'Association Name'.\n\nWould you like Veldmarsh to try and convert your names for you?")) {
            // Only a side whose flag is not set is converted: with owners flagged and vendors not,
            // just the VENDOR call runs.
            if (!owners) efilenamechg(session(), printers_, comp, "CUST");
            if (!vendors) efilenamechg(session(), printers_, comp, "VENDOR");
        }
        return dialogs().ask("Be sure that your E-File IRS Names are correct.  If you are unsure, go to the Owner and "
                             "Vendor files and check the 'IRS E-File Name' on the Address tab.\n\nAre you sure you "
                             "want to continue?");
    }

    /// The Kansas or Idaho return that goes into the batch. False when the user cancels it.
    bool stateReturn(Run1099& run)
    {
        if (run.swhattype == "KS" && run.snotaxtype) return true;  // No Kansas withholding, so no return.
        // Other e-file runs, federal ones included, pass their code on to askStateReturn. An empty
        // optional means that the user cancelled, and ostatedata is then left as it was.
        const std::optional<StateData> data = askStateReturn(dialogs(), run.swhattype);
        if (data) run.ostatedata = *data;
        return data.has_value();
    }

    // Runs own1099 once for the forms and, where needed, a second time for the Form 1096. The run
    // is taken by reference and changed for the second pass, so the caller must not reuse it as a
    // description of the first.
    void printForms(Run1099& run, const Year1099& figures)
    {
        const Run1099Services services{.getAlign = askAlignment, .review = reviewer()};
        OldPrint oprint{session(), printers_};
        oprint.is1099report = true;
        Run1099Result result = own1099(oprint, run, figures, services);
        bool throughAllForms = result.make1099backup;
        tellSaved(result);
        // The 1096 follows unless the first pass was itself for the 1096 or only counted. The
        // second pass gets its own OldPrint, on which is1099report is not set.
        if (!result.b1096only && !run.countOnly) {
            run.b1096only = run.followUp = true;
            OldPrint again{session(), printers_};
            result = own1099(again, run, figures, services);
            // Collected with |= because the result of the first pass is overwritten; a backup
            // asked for by either pass is made once, after both.
            throughAllForms |= result.make1099backup;
        }
        if (!throughAllForms) return;
        const QString books = session().dataDirectory().path();
        AutoBackup(session()).make1099Backup(snapshotName(books, run.mcompnum, run.filingyear));
    }

    /// The review form of e-file batches takes a new batch over, where there is one.
    std::function<void(const QString&, const QString&)> reviewer() const
    {
        // An empty function tells that there is no review form. Calling an empty std::function
        // throws, so whoever receives it must test it first.
        if (!isFormRegistered("efile_show_1099")) return {};
        return [](const QString& path, const QString& email) {
            oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, true, email});
        };
    }

    void tellSaved(const Run1099Result& result)
    {
        // An empty savedBatch means there is no batch to report, as in a run on paper only.
        if (!result.savedBatch.isEmpty()) dialogs().inform("The E-File batch has been saved as " + result.savedBatch);
    }

    // Must stay declared before filingFor_, whose initializer reads it through statesFor().
    // Members are initialized in the order of declaration, whatever the constructor lists.
    Form1099 form_;
    // The company whose federal ID was last put in the field; companyChosen() compares with it.
    QString idOf_;
    WindowPrinters printers_{this, "1099 Forms"};
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    DOI& oDOI_ = addBizObj<DOI>();
    Vendors& oVendor_ = addBizObj<Vendors>();

    // Each panel has to be declared before the controls that are added to it, and reordering these
    // members would also reorder the dialog.
    Panel& top_ = body().section("Company");
    lookup::company& company_ = top_.add<lookup::company>();
    txt& taxYear_ = top_.add<txt>("Tax Year", 4).picture("9999");
    txt& fedId_ = top_.add<txt>("Company Federal ID Number", 14).upper();
    txt& stateId_ = top_.add<txt>("Company State ID Number", 15).upper();
    Panel& filing_ = body().section("Filing");
    cbo& filingFor_ = filing_.add<cbo>("Filing For", statesFor(form_));
    // The filing is not known yet, so the labels read "Create E-File Only" until filingChanged()
    // puts "Federal " or "State " into them.
    cbo& output_ = filing_.add<cbo>("Select Report Type", formsOutputs(""));
    opt& stock_ = filing_.add<opt>("Forms");
    chk& only1096_ = filing_.add<chk>("Print 1096 Only");
    chk& accountNumber_ = filing_.add<chk>("Print Vendor/Owner Number (Optional)");
    chk& correction_ = filing_.add<chk>("File Batch as Correction for Incorrect Money Amounts");
    cmd& correctionHelp_ = filing_.beside().button("?", [this] {
        dialogs().inform("This correction will only correct INCORRECT AMOUNTS.\n\nAll recipient's in this batch will "
                         "be marked as 'Corrected'.  If some recipients do not need to be corrected, be sure and "
                         "delete them from batch before sending.");
    });
    Panel& payees_ = body().section("Owners and Vendors");
    Range<lookup::owner> owners_ = payees_.range<lookup::owner>("Owner");
    Range<lookup::vendor> vendors_ = payees_.range<lookup::vendor>("Vendor");
    Panel& minimums_ = body().section("Minimums");
    // Points to fields created in the minimums panel and does not own them. It is filled in the
    // constructor body, after this member exists.
    std::vector<txtnumeric*> minimumFields_;
};

// Fixes the form, so that the dialog can be created without arguments under its registered name.
class report_1099forms : public forms_1099_dialog {
public:
    report_1099forms() : forms_1099_dialog(Form1099::Misc) {}
};

class report_1099nec_forms : public forms_1099_dialog {
public:
    report_1099nec_forms() : forms_1099_dialog(Form1099::Nec) {}
};

// The year-end menu opens the dialogs by these strings, so a name changed here must be changed
// there too.
const FormClass<report_1099forms> misc{"report_1099forms"};
const FormClass<report_1099nec_forms> nec{"report_1099nec_forms"};

}  // namespace
}  // namespace talvo
