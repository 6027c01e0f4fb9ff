// Add Prepayment and Transfer Prepayment.
#include "books/mods/m_doi.h"
#include "catalogue/accounts.h"
#include "catalogue/unit.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Two modal forms that post an owner's prepayment and move one between units. Adding hands the
// entries to DOI, notes that something was posted, and offers a register of the postings when the
// form closes. Transferring shows the owner's balance in both units, and recalculates it before
// deciding whether the move can be made. It then asks for confirmation, has DOI make the transfer
// and adjusts the balances on screen. The forms share the check for inactive units and the hints
// beside the account fields.
constexpr char dateLabel[] = "Transaction Date to Assign Update";
constexpr char prepayHint[] = "(Usually 21015 or 21020)";

/// Asks when a unit of the chosen number is inactive, in whichever company. No empties the field.
void warnIfInactive(lookup::unit& field, const QString& subject)
{
    const frm& form = field.form();
    // No inactive unit with this number means there is nothing to ask.
    if (form.session().select(unit::table, unit::number == field.get_validvalue() && unit::inactive == true).empty())
        return;
    const QString question = subject + " is marked Inactive in Unit/Well file.  Are you sure you want to continue?";
    if (form.dialogs().show({question, Icon::Warning, Buttons::YesNo}) == Answer::No) field.clear();
}

// The note goes in right after the field it explains. Returning the field lets this serve as the
// initialiser of a member.
lookup::gl& addAccount(Panel& page, const QString& label, const QString& hint)
{
    lookup::gl& field = page.add<lookup::gl>(label);
    page.beside().note(hint);
    return field;
}

// The form is meant for several postings in a row; the register is offered once, on closing.
class jib_tools_addprepay : public frm_data {
public:
    jib_tools_addprepay()
        : frm_data({.caption = "Add Prepayment",
                    .area = Area::JIB,
                    .layout = "Add_Prepay.frx",
                    .modal = true,
                    .saveState = true})
    {
        unit_.onChange([this] { warnIfInactive(unit_, "Unit"); });
        // Takes the box out of the Tab order, so that keyboard entry passes it by.
        printRegister_.bTabStop = false;
        addButton("OK", [this] { addPrepay(); });
        addCloseButton();
    }

private:
    void addPrepay()
    {
        if (!validateInput()) return;
        const Prepayment received{.comp = company_.get_validvalue(),
                                  .reference = owner_.get_validvalue(),
                                  .lease = unit_.get_validvalue(),
                                  .gltranamt = amount_.get_value(),
                                  .desc = description_.get_value(),
                                  .chknum = checkNumber_.get_value(),
                                  .trandt = date_.get_value(),
                                  .glPrepay = glPrepay_.get_validvalue()};
        // The cash account travels beside the Prepayment, which carries only the account to
        // credit. After a failure the entries stay for correction and hasPosted_ is left as it
        // was.
        if (!interests_.addPrepay(received, glCash_.get_validvalue()))
            return dialogs().warn("Specified Owner and Unit Not Found in the DOI file.  Prepayment NOT Posted.");

        // Set only after a successful posting; onClose offers no register without it.
        hasPosted_ = true;
        dialogs().inform("Prepay Amounts adjusted.  Debit and Credit made to TRANSACTION file.");
        get_controlsState();
        // Company, owner and date are left filled. The rest is emptied, so the amount and both
        // accounts are entered afresh for each posting.
        for (Control* field :
             std::initializer_list<Control*>{&unit_, &checkNumber_, &description_, &amount_, &glCash_, &glPrepay_})
            field->clear();
        owner_.mySetFocus();
    }

    // The register is offered only if something was posted in this form, the box is ticked and the
    // user agrees.
    void onClose() override
    {
        if (!hasPosted_ || !printRegister_.get_value()) return;
        if (!dialogs().ask("Would you like to View/Print the current Prepay Register?")) return;
        reportIt(ReportMode::View);
        // Asks a second time only if the register was looked at but not printed. The status has to
        // be read after the preview has run.
        if (reportVar_PrintStatus == PrintStatus::OnlyPreviewed &&
            dialogs().ask("Prepay Register not printed.  Would you like to print it now?"))
            reportIt(ReportMode::Print);
    }

    Cursor onGetReportCursor(ReportManager&) override
    {
        Cursor rows = interests_.getReport_AddPrepay();
        for (Record& row : rows) {
            // Credits change sign so that debits and credits can be told apart and added up: a
            // credit of 500.00 becomes -500.00 and cancels a debit of 500.00.
            if (row[tran::cd] == side::credit) row.set(tran::gltranamt, -row[tran::gltranamt]);
        }
        return rows;
    }

    /// The register may hold several companies, whatever the form shows by now.
    QString reportCompany() override { return {}; }

    DOI& interests_ = addBizObj<DOI>();
    Panel& page_ = body().section("Apply For");
    lookup::company& company_ = page_.add<lookup::company>().remembered();
    lookup::owner& owner_ = page_.add<lookup::owner>().required();
    lookup::unit& unit_ = page_.add<lookup::unit>().required();
    txtnumeric& amount_ = page_.add<cntcalculator>("Amount").canBeZero(false).required();
    lookup::gl& glCash_ = addAccount(page_, "Cash G/L to Debit", "(Usually 10000 - 11299)");
    lookup::gl& glPrepay_ = addAccount(page_, "Prepay G/L to Credit", prepayHint);
    txt& checkNumber_ = page_.add<txt>("Check Number", 6).upper();
    txt& description_ = page_.add<txt>("Description", 30);
    date_calendar& date_ = page_.add<date_calendar>(dateLabel).required();
    chk& printRegister_ = page_.add<chk>("Print Register on Close").remembered();
    bool hasPosted_ = false;
};

// The balances shown are kept in step with company, owner and units by the change handlers, but
// the transfer does not rely on them: refusal() has them calculated again.
class jib_tools_transferprepay : public frm_data {
public:
    jib_tools_transferprepay()
        : frm_data({.caption = "Transfer Prepayment", .area = Area::JIB, .modal = true, .saveState = true})
    {
        // Each change of company puts the standard prepayment account back, replacing whatever was
        // chosen before.
        company_.onChange([this] { gl_.set_value(account::prepayment); });
        owner_.onChange([this] { followOwner(); });
        unitFrom_.onChange([this] { followUnit(from_, "The FORM-UNIT"); });
        unitTo_.onChange([this] { followUnit(to_, "The TO-UNIT"); });
        addButton("OK", [this] { transferPrepay(); });
        // Kept because transferPrepay moves the focus to this button when it is done.
        close_ = &addCloseButton();
    }

private:
    /// A unit's field, and the boxes that show what the owner has left there.
    struct Side {
        // These are references, so a const Side still lets its controls be changed, and a copy
        // leads to the same controls.
        lookup::unit& unit;
        txt& shownUnit;
        txtnumeric& balance;
    };

    // Puts the two boxes into separate columns, so the units stand in one and the balances in the
    // other.
    Side addSide(lookup::unit& unit, const QString& name)
    {
        return {unit, shownUnits_.add<txtlabel>(name, 12), balances_.amount(name + " Balance")};
    }

    // Treats a company and an owner that are already filled in when the form opens like ones just
    // chosen.
    void onAfterFormCreated() override
    {
        if (!cCompany.isEmpty()) gl_.set_value(account::prepayment);
        if (!owner_.get_validvalue().isEmpty()) followOwner();
    }

    // Renews the heading and both balances. A side without a unit is skipped, so it is not
    // reported as not found.
    void followOwner()
    {
        lblOwner_.setText("Prepay For Owner - " + owner_.get_validvalue());
        for (const Side* side : {&from_, &to_}) {
            if (!side->unit.get_validvalue().isEmpty()) showBalance(*side);
        }
    }

    // The balance is looked up whatever the answer was. If No emptied the field, the boxes do not
    // go on showing the former unit.
    void followUnit(const Side& side, const QString& subject)
    {
        warnIfInactive(side.unit, subject);
        showBalance(side);
    }

    void showBalance(const Side& side)
    {
        // Without a company or an owner there is nothing to calculate, and the boxes keep what
        // they show.
        if (cCompany.isEmpty() || owner_.get_validvalue().isEmpty()) return;
        ParamObject params = getParamObjectX(session());
        params.comp = cCompany;
        // Equal ends narrow the calculation to one owner. The unit is picked from the result
        // afterwards.
        params.begReference = params.endReference = owner_.get_validvalue();
        const Cursor fresh = interests_.calcPrepay(params).interests;
        const Record* interest =
            fresh.find(doi::owner == params.begReference && doi::lnumber == side.unit.get_validvalue());
        // `interest` is null when the owner has no interest in that unit. The zero balance set
        // below then makes refusal() turn down a transfer out of it.
        side.shownUnit.set_value(interest ? (*interest)[doi::lnumber] : "NOT FOUND!");
        side.balance.set_value(interest ? (*interest)[doi::balpre] : Decimal());
    }

    /// Empty when the transfer can be made. The balances on screen may be another company's, or out of date.
    QString refusal(const Prepayment& moved, const QString& unitTo)
    {
        // A unit in which the owner has no interest has no owner type to match, so this test turns
        // it down too.
        if (interests_.getField({moved.comp, moved.reference, unitTo}, doi::owntype) != ownerType::working)
            return "Receiving owner is not Working Interest.  Transfer cannot continue.";
        if (moved.gltranamt <= 0) return "Invalid amount to transfer.";
        if (moved.lease == unitTo) return "Please specify two different wells.";
        // Calculates the balances anew before one is read. It comes after the tests that need no
        // calculation.
        followOwner();
        const Decimal left = from_.balance.get_value();
        if (left <= 0) return "Unit " + moved.lease + " doesn't have any prepay to transfer.";
        // The whole balance may be moved: with 300.00 left, 300.00 passes and 300.01 is refused.
        if (left < moved.gltranamt) return "Unit " + moved.lease + " doesn't have enough prepay to transfer.";
        return {};
    }

    void transferPrepay()
    {
        if (!validateInput()) return;
        // `lease` is the unit the money leaves; the receiving unit is passed separately.
        const Prepayment moved{.comp = cCompany,
                               .reference = owner_.get_validvalue(),
                               .lease = unitFrom_.get_validvalue(),
                               .gltranamt = amount_.get_value(),
                               .trandt = date_.get_value(),
                               .glPrepay = gl_.get_validvalue()};
        const QString unitTo = unitTo_.get_validvalue();
        if (const QString reason = refusal(moved, unitTo); !reason.isEmpty()) return dialogs().warn(reason);
        // The values are filled in by one call of arg, so a percent sign within a number is not
        // taken for a placeholder.
        if (!dialogs().ask(QString("Transfer $%1 for Owner %2\n from Unit %3 to Unit %4?")
                               .arg(moved.gltranamt.toString(2), moved.reference, moved.lease, unitTo)))
            return;

        interests_.transferPrepay(moved, unitTo);
        dialogs().inform("Prepay amounts adjusted in DOI file.  Debit and Credit made to TRANSACTION file.");
        // Adjusts the figures that refusal() has just renewed: 300.00 and 50.00 become 200.00 and
        // 150.00 after a transfer of 100.00.
        from_.balance.set_value(from_.balance.get_value() - moved.gltranamt);
        to_.balance.set_value(to_.balance.get_value() + moved.gltranamt);
        // Only the units are emptied. Owner, account, amount and date stay for a further transfer,
        // though the focus goes to Close.
        unitFrom_.clear();
        unitTo_.clear();
        close_->setFocus();
        get_controlsState();
    }

    DOI& interests_ = addBizObj<DOI>();
    Panel& page_ = body().section("Transfer For");
    lookup::company& company_ = page_.add<lookup::company>().remembered();
    lookup::owner& owner_ = page_.add<lookup::owner>().required().remembered();
    lookup::unit& unitFrom_ = page_.add<lookup::unit>("From Unit").required();
    lookup::unit& unitTo_ = page_.add<lookup::unit>("To Unit").required();
    lookup::gl& gl_ = addAccount(page_, "Prepay G/L", prepayHint);
    cntcalculator& amount_ = page_.add<cntcalculator>("Amount to Transfer");
    date_calendar& date_ = page_.add<date_calendar>(dateLabel).required();
    QLabel& lblOwner_ = body().heading("Prepay for Owner");
    Panel& frame_ = body().row();
    Panel& shownUnits_ = frame_.column();
    Panel& balances_ = frame_.column();
    // Must stay below the unit fields and the two columns: members are initialised in order of
    // declaration, and addSide uses both.
    const Side from_ = addSide(unitFrom_, "From");
    const Side to_ = addSide(unitTo_, "To");
    cmd* close_;
};

const FormClass<jib_tools_addprepay> adding{"jib_tools_addprepay"};
const FormClass<jib_tools_transferprepay> transferring{"jib_tools_transferprepay"};

}  // namespace
}  // namespace talvo
