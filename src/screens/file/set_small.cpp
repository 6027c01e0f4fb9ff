// The settings forms of one short page.
#include "catalogue/accounts.h"
#include "screens/file/settings_dialog.h"
#include "ui/app/user_manager.h"

namespace talvo {
namespace {

// The constructor adds its fields through addRate and addAccount, which also enter them in the two
// lists that onFormValid walks. A rate or account added to a panel directly would be bound to its
// column but never checked.
class set_statetax : public settings_dialog {
public:
    set_statetax() : settings_dialog("Non-Resident State Tax Withheld Setup")
    {
        addRate(body().section("Other States"), "Standard", install::twhdrate);
        Panel& oklahoma = body().section("Oklahoma");
        addRate(oklahoma, "OK Non-Resident", install::nonrrateg, "of gross, royalty and override owners");
        addAccount(oklahoma, "OK Non-Resident", install::ok_nr_gl);
        addRate(oklahoma, "OK Pass Through Entity", install::pasthrate, "of gross, all owners");
        addAccount(oklahoma, "OK Pass Through Entity", install::ok_pt_gl);
        Panel& newMexico = body().section("New Mexico");
        addRate(newMexico, "NM Non-Resident", install::nonrraten, "of gross, all owners");
        addAccount(newMexico, "NM Non-Resident", install::nm_nr_gl);
        leftButtons().button("Help", [] { oTaskManager().loadForm("statetax_help", FormType::Modal); });
    }

private:
    // The note goes beside the field added last, so it has to follow the rate at once.
    void addRate(Panel& panel, const QString& tax, const Column<Decimal>& column, const QString& base = {})
    {
        rates_.push_back(&panel.add<txtnumeric>(tax + " Rate", column, "99.99"));
        panel.beside().note("% " + base);
    }

    // The name of the tax is kept with its field because the refusal in onFormValid has to say
    // which of the accounts is meant.
    void addAccount(Panel& panel, const QString& tax, const Column<QString>& column)
    {
        accounts_.emplace_back(tax, &panel.add<txt>(tax + " G/L", column).picture("99999"));
    }

    // Stops at the first field that fails, the rates before the accounts, so the user gets one
    // warning at a time with the focus on its field.
    bool onFormValid() override
    {
        for (txtnumeric* rate : rates_) {
            // A blank rate that reads as zero is refused like a typed one, so OK needs a rate for
            // each tax on the form, used or not.
            if (rate->get_value() <= 0) return refuse(*rate, "Value must be greater than zero.");
        }
        for (const auto& [tax, field] : accounts_) {
            const QString glnum = field->get_value();
            // Tax withheld for other states may not go to the accounts of the federal or the state
            // withholding.
            if (glnum == account::federalWithholding || glnum == account::stateWithholding) {
                return refuse(*field, QString("%1 State Tax GL must be unique.\nCannot use GL's %2 or %3.")
                                          .arg(tax, account::federalWithholding, account::stateWithholding));
            }
            // An empty account passes, a partly typed one does not: 1234 is refused, 12340 goes
            // through. The width of one column serves for all the accounts here.
            if (!glnum.isEmpty() && glnum.size() < install::ok_nr_gl.width)
                return refuse(*field, "A G/L number has five digits.");
        }
        return true;
    }

    std::vector<txtnumeric*> rates_;
    std::vector<std::pair<QString, txt*>> accounts_;
};

/// These belong to the workstation, not to the books.
class set_keyfieldinput : public frm_dialog {
public:
    // Built on frm_dialog and not on settings_dialog, so there is no `oRecord` and no transaction:
    // the choices are read from the user manager here and handed back to it in onOk.
    set_keyfieldinput() : frm_dialog({.caption = "Key Field Settings"})
    {
        Panel& keys = body().section("On This Workstation, Enter By");
        // Only the first entry names its type; the braces after it are converted to that same
        // pair, so the first one has to stay spelled out.
        for (const auto& [field, label] : {std::pair(KeyField::Vendor, "Vendor"),
                                           {KeyField::GL, "G/L"},
                                           {KeyField::Unit, "Unit"},
                                           {KeyField::Owner, "Owner/Customer"},
                                           {KeyField::Employee, "Employee"}}) {
            opt& choice = keys.add<opt>(label).options({"Number", "Name"}, Qt::Horizontal);
            choices_[field] = &choice.initially(oUserManager().keyFieldInput(field).byName ? byName : byNumber);
        }
    }

private:
    // These are the places of "Number" and "Name" in the options above, counted from 1. Reordering
    // the options means changing both.
    static constexpr int byNumber = 1;
    static constexpr int byName = 2;

    bool onOk() override
    {
        for (const auto& [field, choice] : choices_) {
            // Fetches the whole setting and changes only `byName`, so that whatever else it holds
            // is handed back as it was.
            KeyFieldInput input = oUserManager().keyFieldInput(field);
            input.byName = choice->get_value() == byName;
            oUserManager().setKeyFieldInputBy(field, input);
        }
        return true;
    }

    std::map<KeyField, opt*> choices_;
};

class set_doi : public settings_dialog {
public:
    set_doi() : settings_dialog("DOI Status Description Setup")
    {
        Panel& decks = body().row();
        // The pointers let one loop run over the three lists of columns, which for that must be of
        // one type.
        for (const auto& [kind, names] :
             {std::pair("Revenue", &install::revdesc), {"Tax", &install::taxdesc}, {"Expense", &install::expdesc}}) {
            Panel& section = decks.section(kind);
            // Starts again for each section, so that each kind has its own "Status 1".
            int deck = 0;
            for (const Column<QString>& name : *names) section.add<txt>(QString("Status %1").arg(++deck), name);
        }
    }
};

class set_pdfreader : public settings_dialog {
public:
    set_pdfreader() : settings_dialog("PDF Reader Setup")
    {
        // The button lands beside the last field of the panel, so this relies on `reader_` being
        // the last one added to `pdf_`.
        addBrowseButton(pdf_, reader_);
        Panel& spreadsheets = body().section("Spreadsheets");
        addBrowseButton(spreadsheets, spreadsheets.add<txt>("Spreadsheet Program", install::xlsexe));
        byAssociation_.onChange([this] { refreshForm(); });
    }

private:
    // Goes by the record and not by the box, so the tick must have reached `oRecord` when this
    // runs. The path is set before the base refreshes the rest; its Browse button is enabled by
    // the state of the path field.
    void refreshForm() override
    {
        reader_.enableIt(!oRecord[install::pdfass]);
        settings_dialog::refreshForm();
    }

    bool onFormValid() override
    {
        // refuse is reached only when the association is off and the path is empty, and its false
        // is then the answer of the whole expression.
        return byAssociation_.get_value() || !reader_.get_value().isEmpty() ||
               refuse(reader_, "Enter the program that opens PDF files, or use the file association.");
    }

    // These three are made in this order and before the constructor's body, which puts the PDF
    // section ahead of the spreadsheets.
    Panel& pdf_ = body().section("PDF Files");
    chk& byAssociation_ = pdf_.add<chk>("Use file association to launch PDF reader (recommended)", install::pdfass);
    txt& reader_ = pdf_.add<txt>("PDF Reader Program", install::pdfexe);
};

class set_other : public settings_dialog {
public:
    set_other() : settings_dialog("Other Settings")
    {
        Panel& entry = body().section("Entry");
        entry.add<chk>("Use GL Description", install::glyn).tip("Choosing an account fills in the line's description.");
        entry.add<chk>("Disable change in description when GL number is changed", install::editapinv);
        entry.add<chk>("Keep the values of an A/P invoice line for the next line", install::apkeep);
        entry.add<chk>("Disable duplicate invoice check", install::apinvchk);

        Panel& reports = body().section("Listings and Reports");
        reports.add<chk>("Enable GL Pull Down Filter", install::trangldrop)
            .tip("Enable G/L Number pull down filter in transaction listing");
        reports.add<chk>("Enable Owner/Unit Number Pull Down Filter", install::doiuodrop)
            .tip("Enable Owner/Unit Number pull down filter in DOI listing");
        reports.add<chk>("Life-to-date values include transactions after the ending date", install::ltduseall);
        reports.add<chk>("Show payroll transactions on Financial Reports", install::updategl);
        reports.add<txt>("Cash Flow: Depreciation", install::cfdepexp);
        reports.add<txt>("Cash Flow: Retained Earnings", install::cfretearn);

        Panel& printing = body().section("Printing and Filing");
        chk& ownSize = printing.add<chk>("Print laser checks in font size", install::usecussize);
        // The label is empty because the box beside it serves as one; the names given here stand
        // in for it in messages and for screen readers.
        fontSize_ = &printing.beside().add<txtnumeric>("", install::prt_normal).displayName("Font Size");
        fontSize_->editor()->setAccessibleName("Font Size");
        // The same rule is applied twice: here for the stored setting, and in onChange for later
        // ticks.
        fontSize_->enableIt(oRecord[install::usecussize]);
        ownSize.onChange([this] { fontSize_->enableIt(oRecord[install::usecussize]); });
        printing.add<chk>("Fix Revenue Check stub Mis-Alignment Errors", install::chkalnfix);
        printing.add<chk>("Use Report7a to print 1099s Report", install::report7a);
        printing.add<chk>("Log what e-filing sends and receives", install::wflog);
    }

private:
    // The range counts only while the box is ticked: 5 and 20 pass, 4 and 21 are refused.
    // Unticked, whatever size is there stays and does not hold up the OK.
    bool onFormValid() override
    {
        const int size = fontSize_->integer();
        return !oRecord[install::usecussize] || (size >= 5 && size <= 20) ||
               refuse(*fontSize_, "The font size of laser checks must be from 5 to 20.");
    }

    // Brings the running program in line with the stored setting. It comes after the commit, so a
    // save that fails leaves the program as it was.
    void onAfterSave() override { oApp().wageFilerLogging = oRecord[install::wflog] == u"Y"; }

    txtnumeric* fontSize_;
};

class set_default_date : public settings_dialog {
public:
    set_default_date() : settings_dialog("Change Default Transaction Date")
    {
        body().add<chk>("Warn me of dates outside the default date's year", install::flagyear);
        body().add<chk>("Warn me of dates outside the default date's month", install::flagmonth);
    }

private:
    // The date is bound to no column and goes to the running program alone. This runs even when
    // neither box was changed and the row was left alone, so a new date by itself takes effect.
    void onAfterSave() override
    {
        oApp().setToday(date_.get_value());
        oApp().flagYear = oRecord[install::flagyear];
        oApp().flagMonth = oRecord[install::flagmonth];
    }

    // Made before the constructor's body, so the date is added ahead of the two warnings.
    date_calendar& date_ = body().add<date_calendar>("Default Date").required();
};

// The text is the name by which loadForm asks for a form, so renaming one here means renaming it
// wherever it is loaded.
const FormClass<set_statetax> stateTaxForm{"set_statetax"};
const FormClass<set_keyfieldinput> keyFieldForm{"set_keyfieldinput"};
const FormClass<set_doi> doiForm{"set_doi"};
const FormClass<set_pdfreader> pdfReaderForm{"set_pdfreader"};
const FormClass<set_other> otherForm{"set_other"};
const FormClass<set_default_date> defaultDateForm{"set_default_date"};

}  // namespace
}  // namespace talvo
