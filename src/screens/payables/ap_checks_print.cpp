// The second and third steps of a run of computer checks: printing the prepared ones, and posting the printed ones.
#include "books/checks/apwrtchk.h"
#include "books/mods/m_ap_check.h"
#include "books/mods/m_invoice_ap.h"
#include "books/payables/apupd.h"
#include "catalogue/glmhed.h"
#include "catalogue/payregap.h"
#include "data/table_access.h"
#include "output/old_print.h"
#include "ui/forms/check_stock.h"
#include "ui/forms/getchecknumber.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

#include <QApplication>

namespace talvo {
namespace {

constexpr char nothingPrepared[] =
    "No records found in the temporary file APCHECK.\n\nThis file is created when you Prepare Computer checks.  "
    "You must have already Updated or have not prepared checks.";

/// Says so when the table cannot be had.
std::optional<Table> holdExclusively(frm& form, const TableDef& table, const QString& file)
{
    // One table is asked for, so the front of the answer is the one. Both windows keep it in a
    // member, and refuse to open when it is empty.
    if (const auto held = openTablesX(form.session(), {table}, "File " + file + " cannot be opened for Exclusive use."))
        return held->front();
    return std::nullopt;
}

// Asks what to do with checks that were printed but not posted. Leaving by Cancel never calls
// choose, so the answer is then the initial value of choice_.
class ap_checks_notupdated : public frm {
public:
    enum class Choice { ClearNumbers, KeepNumbers, Cancel };

    explicit ap_checks_notupdated(Cursor printed) : frm({.caption = "Checks not updated", .modal = true})
    {
        bClosable = false;
        Panel& page = body().section("Previously printed A/P Checks");
        page.heading("These A/P Checks have been printed, but not updated.  What would you like to do?");
        Grid& list = page.grid("Checks");
        list.column("Company", glmhed::compname);
        list.column("Vendor", view::name);
        list.column("Check No.", apcheck::chkno);
        list.column("Amount", view::sum_ckamt);
        list.setRows(std::move(printed));
        addButton("Continue & Clear Update data", [this] { choose(Choice::ClearNumbers); });
        addButton("Continue & DON'T Clear Update data", [this] { choose(Choice::KeepNumbers); });
        addCloseButton("Cancel");
    }

    Choice ask()
    {
        QApplication::beep();
        showModal();
        return choice_;
    }

private:
    void choose(Choice choice)
    {
        choice_ = choice;
        close();
    }

    Choice choice_ = Choice::Cancel;
};

// Offers only companies that have at least one row in the check table, testing each company of the
// ordinary lookup in turn.
class company_with_checks : public lookup::company {
public:
    using company::company;

private:
    Cursor genCursor(const QString& of) override
    {
        Cursor companies = company::genCursor(of);
        companies.removeIf([this](const Record& row) {
            return !form().session().locate(apcheck::table, apcheck::ckcomp == row[glmhed::compnum]);
        });
        return companies;
    }
};

class ap_checks_print : public frm_data_print {
public:
    ap_checks_print() : frm_data_print({.caption = "Print - Prepared A/P Computer Checks", .area = Area::AP})
    {
        cmdMargin.hide();
        cmdPrintToFile.hide();
        company_.onChange([this] {
            // Leaving the field with the same company keeps the list, and with it the ticks
            // already set. Only another company reads it anew.
            if (company_.get_validvalue() != listed_) listChecks();
        });
        list_.check("Print", view::printit);
        list_.column("Already Printed", [](const Record& row) { return row[view::aprinted] ? "Yes" : ""; }).centered();
        list_.column("Vendor Number", apcheck::ckvend);
        list_.column("Vendor Name", view::name);
        list_.column("Check Amount", view::sum_ckamt);
        list_.bCanSort = false;  // A vendor's first row speaks for all of its check.
        selectAll_.onChange([this] {
            for (Record& row : list_.rows()) row.set(view::printit, selectAll_.get_value());
            list_.rowsChanged();
        });
    }

private:
    // The order matters: the register is emptied only after prepared checks were found, an earlier
    // run was settled and the table was obtained. Cancelling before that leaves the register's
    // contents alone.
    bool onInit() override
    {
        // One row tied to an invoice with an amount above zero is enough to go on. Its company
        // becomes the first one listed.
        const auto first = session().locate(apcheck::table, apcheck::ck_fk_inv > 0 && apcheck::ckamt > 0);
        if (!first) dialogs().inform(nothingPrepared);
        if (!first || !settleEarlierRun()) return false;
        register_ = holdExclusively(*this, payregap::table, "Payregap.dbf");
        if (!register_) return false;
        register_->zap();
        company_.set_value((*first)[apcheck::ckcomp]);
        listChecks();
        return true;
    }

    // Returns true when the window may open. Without printed rows there is nothing to ask.
    // Otherwise clearing wipes the stored check numbers, keeping leaves them, and cancelling stops
    // the window from opening.
    bool settleEarlierRun()
    {
        using enum ap_checks_notupdated::Choice;
        if (!session().locate(apcheck::table, ApCheck::isPrinted())) return true;
        const auto choice = ap_checks_notupdated(checks_.getViewNotUpdated()).ask();
        if (choice == ClearNumbers) checks_.clearCheckNumbers();
        return choice != Cancel;
    }

    void listChecks()
    {
        // Recorded here because the change handler compares with it and request prints for it, so
        // the run matches the list on show.
        listed_ = company_.get_validvalue();
        title_.setText("Prepared Checks for - " + company_.get_description());
        list_.setRows(checks_.getViewReadyChecks(listed_));
        // The new rows come with their own ticks, so the box must not go on claiming that all are
        // selected.
        selectAll_.set_value(false);
    }

    /// The rows as they are now, with the numbers that earlier runs of this window gave them.
    Cursor rowsToPrint()
    {
        // Takes the undeleted rows of every company, not just the listed one. The run itself
        // carries the company and the ticked checks.
        Cursor rows = session().select(apcheck::table, !Condition::deleted());
        for (Record& row : rows) {
            if (const auto number = numbers_.constFind(row[apcheck::ck_id]); number != numbers_.cend())
                row.set(apcheck::chkno, *number);
        }
        return rows;
    }

    // Runs the checks to the screen or the printer. Numbers are stored in the table only once the
    // run is accepted; until then they live in numbers_, and the window stays open for another
    // try.
    void request(ReportMode mode) override
    {
        if (!validateInput()) return;
        if (!list_.rows().find(view::printit == true)) return dialogs().warn("No checks have been selected to print.");

        WindowPrinters printers{this, "Checks"};
        OldPrint oprint{session(), printers, mode == ReportMode::View ? OutputKind::Display : OutputKind::Printer};
        const ApCheckRun run{.stock = checkStock(stock_),
                             .company = listed_,
                             .checkDate = checkDate_.get_value(),
                             .curChecks = list_.rows(),
                             .sanity = [this](const Record& row) { return checks_.sanity(row); },
                             .getCheckNumber = getCheckNumber};
        Cursor rows = rowsToPrint();
        const CheckRunResult result = apwrtchk(oprint, run, rows, *register_);

        // Rows that got a number, now or from numbers_, differ from what was read and stay. The
        // rest need no saving.
        rows.removeIf([](const Record& row) { return !row.isChanged(); });
        // Done before the test for acceptance, so that a refused run followed by another starts
        // from the numbers already given.
        for (const Record& row : rows) numbers_[row[apcheck::ck_id]] = row[apcheck::chkno];
        if (!result.isAccepted()) return company_.mySetFocus();
        saveCheckNumbers(session(), apcheck::table, rows);
        vRetVal = true;
        close();
    }

    ApCheck& checks_ = addBizObj<ApCheck>();
    lookup::company& company_ = body().add<company_with_checks>("Company(s) with prepared checks");
    QLabel& title_ = body().heading({});
    Grid& list_ = body().grid("Prepared Checks");
    chk& selectAll_ = body().add<chk>("Select All");
    opt& stock_ = addCheckStock(body());
    date_calendar& checkDate_ = body().add<date_calendar>("Check Date").required();
    std::optional<Table> register_;
    QString listed_;               // The company.
    // Filled by request and laid over freshly read rows by rowsToPrint. It goes with the window,
    // so numbers of a run that was never accepted are not stored.
    QHash<int, QString> numbers_;  // Not yet stored, by `ck_id`.
};

// Posts the printed checks through apupd for a company, a checking account and a date. It opens
// only if a printed check exists.
class ap_checks_update : public frm_data {
public:
    ap_checks_update() : frm_data({.caption = "Update Computer Printed Checks", .area = Area::AP, .modal = true})
    {
        addButton("OK", [this] { postChecks(); });
        cmdCancel_ = &addCloseButton("Cancel");
    }

private:
    bool onInit() override
    {
        // The hold is taken before looking for printed checks, so what is found cannot be changed
        // by another user in the meantime.
        held_ = holdExclusively(*this, apcheck::table, "Apcheck.dbf");
        if (!held_) return false;
        const auto first = session().locate(apcheck::table, ApCheck::isPrinted());
        // Three cases: a printed row supplies the company; an empty table means nothing was
        // prepared; rows without a printed one mean that printing has yet to be done. The last two
        // only inform, and the window does not open.
        if (first)
            company_.set_value((*first)[apcheck::ckcomp]);
        else if (held_->count() == 0)
            dialogs().inform(nothingPrepared);
        else
            dialogs().inform("You have not Printed/Displayed the Computer Checks.  You have to do this before you can "
                             "Update Checks.");
        return first.has_value();
    }

    void postChecks()
    {
        if (!validateInput()) return;
        apupd(checks_, {company_.get_validvalue(), account_.get_validvalue(), date_.get_value()});
        // The window stays open after posting, with the focus moved from OK to Cancel.
        cmdCancel_->setFocus();
    }

    ApCheck& checks_ = addBizObj<ApCheck>();
    Panel& page_ = body().section("Update For");
    lookup::company& company_ = page_.add<lookup::company>();
    lookup::gl& account_ = page_.add<lookup::gl>("Checking G/L Account");
    date_calendar& date_ = page_.add<date_calendar>("Transaction Date to Assign Update").flagged().required();
    cmd* cmdCancel_;
    // Kept as a member so that the table stays held while the user fills in the window, not just
    // during onInit.
    std::optional<Table> held_;
};

const FormClass<ap_checks_print> printForm{"ap_checks_print"};
const FormClass<ap_checks_update> updateForm{"ap_checks_update"};

}  // namespace
}  // namespace talvo
