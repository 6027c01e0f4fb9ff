// Paying an owner's invoices of one unit out of the revenue in suspense, or out of the prepayment.
#include "books/mods/m_doi.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// One form in two variants for settling an owner's invoices in one unit. The base class owns the
// fields and the OK button; its apply() validates them, calls pay() and turns the outcome into a
// message. The variants differ in the source of the money, in the text for finding none, and in an
// extra account field for the prepayment.
class apply_to_ar : public frm_data {
protected:
    /// `nothingHeld` is what it says when there is no such money.
    apply_to_ar(const QString& caption, QString nothingHeld)
        : frm_data({.caption = caption, .area = Area::JIB, .saveState = true}), nothingHeld_(std::move(nothingHeld))
    {
        addButton("OK", [this] { apply(); });
        addCloseButton();
    }

    // Does the posting in the derived form and reports how it went; the messages are left to
    // apply(). It is called from the OK button, when the derived object is complete.
    virtual Applied pay(const UnitKey& unit, const QString& owner, QDate trandt) = 0;

    DOI& interests_ = addBizObj<DOI>();
    Panel& page_ = body().section("Apply For");

private:
    void apply()
    {
        if (!validateInput()) return;
        // Each refusal returns from apply() straight after its warning, so the entries stay for
        // correction and the success message is not reached.
        switch (pay({cCompany, unit_.get_validvalue()}, owner_.get_validvalue(), date_.get_value())) {
        case Applied::NoInvoices: return dialogs().warn("No A/R Invoices found.");
        case Applied::MoreThanOwed: return dialogs().warn("Net LTD Revenue in Suspense is greater than A/R balance.");
        case Applied::NothingToApply: return dialogs().warn(nothingHeld_);
        case Applied::NothingOwed: return dialogs().warn("A/R balance is zero.  Cannot continue.");
        case Applied::Done: break;
        }
        dialogs().inform("Apply A/R is complete.");
        get_controlsState();
        // Only the unit is emptied. Owner and date stay, ready for another unit of the same owner.
        unit_.clear();
        company_.mySetFocus();
    }

    QString nothingHeld_;
    lookup::company& company_ = page_.add<lookup::company>().remembered();
    lookup::owner& owner_ = page_.add<lookup::owner>().required().remembered();
    lookup::unit& unit_ = page_.add<lookup::unit>().required();
    date_calendar& date_ = page_.add<date_calendar>("Transaction Date to Assign Update").flagged().required();
};

class jib_tools_applysuspense : public apply_to_ar {
public:
    jib_tools_applysuspense()
        : apply_to_ar("Apply Suspense Revenue to A/R", "Net LTD Revenue in Suspense is zero, nothing to apply.")
    {
    }

private:
    Applied pay(const UnitKey& unit, const QString& owner, QDate trandt) override
    {
        return interests_.applySuspenseToAR(unit, owner, trandt);
    }
};

class jib_tools_applyprepay : public apply_to_ar {
public:
    jib_tools_applyprepay() : apply_to_ar("Apply Prepayment to A/R", "Prepay amount is zero, nothing to apply.")
    {
        // By now account_ has been added to the page, as members are initialised before the
        // constructor body runs.
        page_.beside().note("(Usually 21015 or 21020)");
    }

private:
    Applied pay(const UnitKey& unit, const QString& owner, QDate trandt) override
    {
        // The account to debit is the one thing this variant passes on beyond what the base form
        // collects.
        return interests_.applyPrepayToAR(unit, owner, trandt, account_.get_validvalue());
    }

    lookup::gl& account_ = page_.add<lookup::gl>("Prepay G/L to Debit");
};

const FormClass<jib_tools_applysuspense> fromSuspense{"jib_tools_applysuspense"};
const FormClass<jib_tools_applyprepay> fromPrepayment{"jib_tools_applyprepay"};

}  // namespace
}  // namespace talvo
