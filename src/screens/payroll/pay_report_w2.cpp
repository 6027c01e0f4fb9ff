// Print Employee W2 Forms: one company's W-2s of a tax year, on paper, as an e-file batch or both, and a snapshot of
// the year's payroll tables afterwards.
#include "books/efile/wage_filer.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_employees.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/w2_forms.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/year_end/forms_1099.h"
#include "catalogue/glmhed.h"
#include "output/old_print.h"
#include "screens/year_end/efile_dialogs.h"
#include "screens/year_end/forms_1099.h"
#include "ui/forms/check_stock.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

#include <QFile>

namespace talvo {
namespace {

// The codes on the left are compared elsewhere in the form: "FED" selects the federal wording,
// "ID" and "KS" bring the notice about a single batch, and the chosen code goes into the run as
// swhattype. Changing a code here means changing those tests too.
const Choices filings{{"FED", "Federal"},      {"ID", "Idaho"},    {"KS", "Kansas"},        {"KY", "Kentucky"},
                      {"MA", "Massachusetts"}, {"MI", "Michigan"}, {"MN", "Minnesota"},     {"NM", "New Mexico"},
                      {"ND", "North Dakota"},  {"OK", "Oklahoma"}, {"SC", "South Carolina"}};

/// "012021_W2.zip" in the data directory, after an earlier one of that name has moved on to the first free
/// "012021_W2_N.zip".
QString w2SnapshotName(const QString& dataDirectory, const QString& comp, const QString& year)
{
    // Trimming keeps padding in the company code or the year out of the file name.
    const QString plain = comp.trimmed() + year.trimmed() + "_W2";
    QDir folder(dataDirectory);
    if (!folder.exists(plain + ".zip")) return plain + ".zip";
    // The first gap is taken, not the number after the highest: with _1 and _3 present, the
    // earlier snapshot becomes _2. The numbers therefore do not tell which snapshot is older.
    for (int number = 1; number <= 9999; ++number) {
        const QString older = plain + "_" + QString::number(number) + ".zip";
        if (folder.exists(older)) continue;
        // Asking for the name moves a file, so call this function only when the new snapshot is
        // about to be written.
        folder.rename(plain + ".zip", older);
        break;
    }
    return plain + ".zip";
}

// Gathers the choices for one W-2 run and carries it out in ok(): the input is checked, the year's
// totals are rebuilt, a state's questions are asked where a batch is wanted, payw2() produces the
// forms, and the snapshot follows. Change handlers keep the federal ID in step with the company,
// and the output choices in step with the filing.
class pay_report_w2 : public frm_data_print {
public:
    pay_report_w2() : frm_data_print({.caption = "Print Employee W2 Forms", .area = Area::Payroll})
    {
        // The inherited buttons give way to OK and Cancel, so that a run starts through the checks
        // in ok().
        for (cmd* hidden : {&cmdMargin, &cmdPreview, &cmdPrint, &cmdPrintToFile, &cmdClose}) hidden->hide();
        addButton("OK", [this] { ok(); });
        addCloseButton("Cancel");
        // A new company brings its own federal ID; what was typed stays while the company does.
        company_.onChange([this] {
            // std::exchange stores the new code and hands back the former one, so a change event
            // that brings the same company again does not look the ID up a second time.
            const QString chosen = company_.get_validvalue();
            if (std::exchange(idOf_, chosen) != chosen) fedId_.set_value(federalId());
        });
        filingFor_.onChange([this] { filingChanged(); });
        output_.onChange([this] { outputChanged(); });
        // The order matters: ok() reads value 1 as laser stock and any other value as dot matrix.
        stock_.options({"Laser Forms", "Dot Matrix Forms"}, Qt::Horizontal);
        stock_.bTabStop = false;
        help_.setFocusPolicy(Qt::NoFocus);
        to_.setLabel("Employee");  // Beside the first, so that its label is not shown again.
    }

private:
    void onAfterFormCreated() override
    {
        classCode_.fill();
        classCode_.set_value(QString());
    }

    QString federalId()
    {
        const std::optional<Record> heading =
            session().locate(glmhed::table, glmhed::compnum == company_.get_validvalue());
        // A company without a heading row gives an empty ID, which makes ok() ask before it goes
        // on. The padding added here is trimmed off again when the run is put together.
        return heading ? padRight((*heading)[glmhed::compid], 14) : QString();
    }

    bool federal() const { return filingFor_.get_value() == "FED"; }
    // The values of the output choices have to be the numbers of the FormsOutput enumerators,
    // since the text is converted and cast without a lookup.
    FormsOutput output() const { return static_cast<FormsOutput>(output_.get_value().toInt()); }

    void showPrintOptions(bool shown)
    {
        stock_.setVisible(shown);
        help_.setVisible(shown);
    }

    void filingChanged()
    {
        output_.choices(formsOutputs(federal() ? "Federal " : "State "));
        // Set after the list is replaced, so an output picked for the former filing does not carry
        // over to the new one.
        output_.set_value("1");
        showPrintOptions(true);
    }

    void outputChanged()
    {
        const FormsOutput chosen = output();
        // The stock and its help button concern paper alone, so they disappear for a run that only
        // makes an e-file batch.
        showPrintOptions(chosen == FormsOutput::Print || chosen == FormsOutput::Both);
        const QString filing = filingFor_.get_value();
        if (chosen != FormsOutput::Print && (filing == "ID" || filing == "KS"))
            dialogs().inform("All forms for " + filing + " must be submitted in the same batch.");
    }

    void ok()
    {
        // The checks run from cheap to costly, and each early return leaves the form open with its
        // entries.
        if (!validateInput()) return;
        const QString year = year_.get_value().trimmed();
        if (year.toInt() > releaseYear) return dialogs().warn("Printing/E-Filing for " + year + " is not available.");
        if (isBlank(fedId_.get_value()) &&
            !dialogs().ask("Company Federal ID Number was not entered.  Do you want to continue?"))
            return;
        const QString comp = company_.get_validvalue();
        requirePlainCompanyCode(comp);

        const FormsOutput chosen = output();
        // Print sets paper alone, EFile sets efile alone, and Both sets the two flags.
        W2Run run{.mcompnum = comp,
                  .begemp = from_.get_validvalue(),
                  .endemp = to_.get_validvalue(),
                  .mcode = classCode_.get_value(),
                  .mfid = fedId_.get_value().trimmed(),
                  .msid = stateId_.get_value().trimmed(),
                  .paper = chosen != FormsOutput::EFile,
                  .efile = chosen == FormsOutput::EFile || chosen == FormsOutput::Both,
                  .prttype = stock_.get_value() == 1 ? FormStock::Laser : FormStock::DotMatrix,
                  .filingyear = year,
                  .swhattype = filingFor_.get_value()};
        // Tested before the totals are rebuilt, so that a batch that cannot be made costs no
        // indexing.
        if (run.efile && !eFileCanBeMade(session())) return;
        session().progress().say({}, "Indexing Employee File...");
        // Quarter "0" stands for the whole year, limited here to the chosen range of employees.
        const Cursor yearTotals = employees_.updateQtrYtd(
            {.comp = comp, .begReference = run.begemp, .endReference = run.endemp, .qtr = "0", .year = year});
        session().progress().closeStatus();
        if (run.efile && !stateReturn(run)) return;

        OldPrint oprint{session(), printers_};
        const W2Result result = payw2(oprint, run, yearTotals, {.getAlign = askAlignment, .review = reviewer()});
        if (!result.savedBatch.isEmpty()) dialogs().inform("The E-File batch has been saved as " + result.savedBatch);
        // The name is worked out inside this branch because doing so renames the previous
        // snapshot; a run that asks for no backup leaves that file where it is.
        if (result.makew2backup)
            AutoBackup(session()).makeW2Backup(w2SnapshotName(session().dataDirectory().path(), comp, year));
        close();
    }

    /// The Kansas or Idaho return that goes into the batch. False when the user cancels it.
    bool stateReturn(W2Run& run)
    {
        const std::optional<StateData> data = askStateReturn(dialogs(), run.swhattype);
        // No value means cancelled, while an empty list is a valid answer: the run then goes on
        // without state data, and no form type is added to it.
        if (!data) return false;
        run.ostatedata = *data;
        if (!data->empty()) run.ostatedata.emplace_back("IRSFormType", "W2");
        return true;
    }

    /// The review form of e-file batches takes a new batch over, where there is one.
    std::function<void(const QString&, const QString&)> reviewer() const
    {
        // An empty function tells payw2() that there is no review form to call.
        if (!isFormRegistered("efile_show_w2")) return {};
        return [](const QString& path, const QString& email) {
            oTaskManager().loadForm("efile_show_w2", FormType::Modal, {path, true, email});
        };
    }

    // The company whose federal ID was last looked up; empty until one is chosen.
    QString idOf_;
    WindowPrinters printers_{this, "W-2 Forms"};
    Employees& employees_ = addBizObj<Employees>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();

    // Members are initialised in the order of their declaration, so a panel has to stand above the
    // controls that are added to it.
    Panel& top_ = body().section("Company");
    lookup::company& company_ = top_.add<lookup::company>();
    txt& fedId_ = top_.add<txt>("Company Federal ID Number", 12).upper().remembered(false);
    txt& stateId_ = top_.add<txt>("Company State ID Number", 15).upper().remembered(false);
    txt& year_ = top_.add<txt>("Year", 4).picture("9999").initially(QString::number(releaseYear)).remembered(false);
    Panel& employees_panel_ = body().section("Employees");
    lookup::employee& from_ = employees_panel_.add<lookup::employee>("Employee").remembered();
    lookup::employee& to_ = employees_panel_.beside().add<lookup::employee>("").remembered();
    employee_classcode& classCode_ = employees_panel_.add<employee_classcode>().remembered(false);
    Panel& filing_ = body().section("Filing");
    cbo& filingFor_ = filing_.add<cbo>("Filing For", filings);
    // The plain labels serve until filingChanged() puts "Federal " or "State " before them.
    cbo& output_ = filing_.add<cbo>("Select Report Type", formsOutputs(""));
    opt& stock_ = filing_.add<opt>("");
    cmd& help_ = filing_.beside().button("?", [this] { warnOfDotMatrix(dialogs()); });
};

const FormClass<pay_report_w2> form{"pay_report_w2"};

}  // namespace
}  // namespace talvo
