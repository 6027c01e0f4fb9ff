// The division of interest: each owner's fractions of each unit.
#include "base/progress.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_units.h"
#include "catalogue/install.h"
#include "screens/masters/xtra_conds.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

constexpr char adjustmentForm[] = "adjust_owner_1099";
// Decks are numbered from 1 up to this count, and that number is itself the subscript into
// doi::rev, doi::tax and doi::exp.
constexpr int decks = 8;
/// Typed as one text, and stored in two halves.
constexpr Column<QString> wholeComment{"comment", 254};

/// A lookup of the filter page, which goes by that page's company and not by the record's.
template <class Lookup>
class OfCompany : public Lookup {
public:
    OfCompany(frm& form, const lookup::company& company) : Lookup(form), company_(company) {}

private:
    // Read from the filter's company box at each call, so a change of company there takes effect
    // without rebuilding the lookup.
    QString companyNumber() const override { return company_.get_validvalue(); }

    // Held by reference, so the company box must live at least as long as this lookup.
    const lookup::company& company_;
};

// Edits one owner's interest in one unit. Most fields are bound to columns of oRecord; the comment
// is not, so onAfterMyGo joins its halves, onHasDataChanged watches it and onBeforeSave splits it
// again. Changes to fractions, owner type or company interest are only noted while the form is
// open, and onBeforeClose then recalculates the units' interest once.
class doi_ : public file_maint {
public:
    doi_()
        : file_maint({.caption = "Division of Interest File",
                      .layout = "DOI_Rept1.frx",
                      .duplicate = "The combination of this Company, Owner, and Unit number has already been entered.",
                      .matchCase = false})
    {
        cNothingToPrintMessage = "Nothing to print for specified conditions.  Check for closed Wells.";
        declareNumberFilter();
        declareKindFilter(nextFilterColumn().panel());
        declareList();
        Panel& sides = page().row();
        declareInterest(sides.column());
        declareFractions(sides.section("Status Percentages"));
        // Bound to no column: the text moves between this box and comment1 and comment2 only in
        // onAfterMyGo and onBeforeSave.
        comment_ = &page().add<edt>("Comment", 2).like(wholeComment);
        addAction("View/Adjust JIB Values", [this] {
            oTaskManager().loadForm(adjustmentForm, FormType::Modeless, {oRecord});
        }).enableIt(isFormRegistered(adjustmentForm));
        addAction("View Jib History Report",
                  [this] { oTaskManager().loadForm("doi_jibreport", FormType::Modal, {oRecord}); });
        report<doi_xtra_cond>([this](const Cursor& rows, const doi_xtra_cond& asked) {
            const DoiListingOptions options{asked.status(), asked.printsZeroInterests(), asked.printsInactiveWells()};
            return interests_.getReport_FileMaint(rows, options, cDataCurrentOrder);
        });
    }

private:
    // With doiuodrop set, the filter offers lookups and matches a whole number. Without it, or
    // with no settings row at all, it offers plain text matched by prefix, so that 12 finds 12 as
    // well as 120.
    void declareNumberFilter()
    {
        const std::optional<Record> settings = session().table(install::table).first();
        if (settings && (*settings)[install::doiuodrop]) {
            filter().exact<OfCompany<lookup::unit>>("Unit Number", doi::lnumber, filterCompany());
            filter().exact<OfCompany<lookup::owner>>("Owner Number", doi::owner, filterCompany());
        } else {
            filter().prefix<txt>("Unit Number", doi::lnumber).upper();
            filter().prefix<txt>("Owner Number", doi::owner).upper();
        }
    }

    void declareKindFilter(Panel& panel)
    {
        Panel& types = panel.row();
        types.note("Owner Type");
        const std::array boxes{std::pair(&types.add<chk>("Working Interest"), ownerType::working),
                               std::pair(&types.add<chk>("Royalty"), ownerType::royalty),
                               std::pair(&types.add<chk>("Override"), ownerType::overriding)};
        Panel& states = panel.row();
        const chk& ordered = states.add<chk>("Divison Order Check");
        const chk& suspended = states.add<chk>("Suspense");
        filter().prefix<txt>("Suspense Code", doi::suspcode).upper();
        // The array is captured by value because it is local to this method, while the filter
        // expression runs later. The other two captures refer to the check boxes themselves.
        filter().addToFilterExpression([boxes, &ordered, &suspended] {
            Condition wanted;
            if (suspended.get_value()) wanted &= doi::suspense == flag::yes;
            if (ordered.get_value()) wanted &= doi::dorecchk == flag::yes;
            std::vector<QString> letters;
            for (const auto& [box, letter] : boxes) {
                if (box->get_value()) letters.push_back(letter);
            }
            // No type ticked means no limit on the type. With Suspense, Royalty and Override
            // ticked, the result is the suspended interests whose type is either of those two.
            return letters.empty() ? wanted : wanted && oneOf(doi::owntype, letters);
        });
    }

    void declareList()
    {
        list().column("Company", doi::comp).unsorted();
        list().column("Owner", doi::owner).thenBy({doi::lnumber});
        list().column("Unit", doi::lnumber).thenBy({doi::owner});
        list().column("Co. Interest", doi::cowner).thenBy({doi::lnumber, doi::owner});
        list().column("Suspense", doi::suspense).thenBy({doi::lnumber, doi::owner});
        list().column("Beg. Suspense", doi::begsusp).unsorted();
        list().column("End Suspense", doi::endsusp).unsorted();
        list().column("Netout", doi::netoutdoi).unsorted();
        list().column("Owner Type", doi::owntype).unsorted();
        list().column("Original Prepay", doi::orgpre).unsorted();
        list().column("Div. Order Received", doi::dorecchk).unsorted().width(22);
        list().column("Div. Order Date", doi::dorecdt).unsorted();
    }

    void declareInterest(Panel& panel)
    {
        // These dates may stay blank and start blank. The pointer is returned so that onRefresh
        // can switch the field on and off.
        const auto addDate = [](Panel& to, const QString& label, const Column<QDate>& column) {
            return &to.add<date_calendar>(label, column, DefaultDate::None).optional();
        };
        panel.add<lookup::company>("*Company", doi::comp).key();
        panel.add<lookup::owner>("*Owner", doi::owner).key();
        panel.add<lookup::unit>("*Unit", doi::lnumber).key();
        panel.add<txt1char>("Owner Type", doi::owntype, "WRO").editFirst();
        panel.beside().note("(W/R/O)");
        panel.beside().add<chk>("Co. Interest", doi::cowner);
        panel.beside().add<chk>("NetOut", doi::netoutdoi);
        panel.add<txtnumeric>("Original Prepay", doi::orgpre, "99999999.99");
        // Runs onRefresh at once, so that the received date opens or closes as the box is ticked
        // and not only when a record is shown.
        panel.add<chk>("Division Order Received", doi::dorecchk).onChange([this] { onRefresh(); });
        received_ = addDate(panel, "Date Received", doi::dorecdt);

        Panel& suspense = panel.section("Suspense");
        suspense.add<chk>("Suspense", doi::suspense).onChange([this] { onRefresh(); });
        suspense.beside().add<txt>("Suspense Code", doi::suspcode).upper();
        suspenseDates_ = {addDate(suspense, "Beginning Date", doi::begsusp),
                          addDate(suspense, "Ending Date", doi::endsusp)};
    }

    void declareFractions(Panel& panel)
    {
        constexpr char picture[] = "9.9999999999";
        for (int deck = 1; deck <= decks; ++deck) {
            const QString number = QString::number(deck);
            auto& revenue = panel.add<txtpercent>(number + "   Revenue", doi::rev[deck], picture);
            auto& taxes = panel.beside().add<txtpercent>("Taxes", doi::tax[deck], picture);
            auto& expenses = panel.beside().add<txtpercent>("Expenses", doi::exp[deck], picture);
            // The visible captions of Taxes and Expenses are the same on each deck's line; the
            // number tells them apart by name, as in "Taxes 3".
            revenue.editor()->setAccessibleName("Revenue " + number);
            taxes.editor()->setAccessibleName("Taxes " + number);
            expenses.editor()->setAccessibleName("Expenses " + number);
            for (txtpercent* field : {&revenue, &taxes, &expenses}) field->canBeNegative(false);
            revenue.onChange([this, &revenue, &taxes] {
                // On a new interest taxes follow revenue: entering 0.125 as revenue puts 0.125 in
                // taxes. Taxes can then be changed alone, until revenue changes again. On an
                // existing interest they are left as they are.
                if (bAddMode) taxes.set_value(revenue.get_value());
            });
        }
    }

    bool isSuspended() const { return oRecord[doi::suspense] == flag::yes; }

    void onRefresh() override
    {
        for (date_calendar* date : suspenseDates_) date->enableIt(isSuspended());
        received_->enableIt(oRecord[doi::dorecchk] == flag::yes);
    }

    void onAfterMyGo() override
    {
        // Padding the first half to its full width puts the second half back at the position where
        // onBeforeSave cut it. Were that width 10, a first half of "paid" would get six spaces
        // before the rest. When the second half is empty no padding is added, so a short comment
        // gains no trailing spaces.
        const QString rest = oRecord[doi::comment2];
        const QString start = oRecord[doi::comment1];
        comment_->set_value(rest.isEmpty() ? start : start.leftJustified(doi::comment1.width) + rest);
        // Taken from the box after it is filled, as the value that onHasDataChanged compares with.
        savedComment_ = comment_->get_value();
    }

    bool onHasDataChanged() override
    {
        // The comment box has no column, so its edits have to be looked for here, apart from the
        // base class's own test.
        return comment_->get_value() != savedComment_ || file_maint::onHasDataChanged();
    }
    void onAfterAdd() override { oRecord.set(doi::owntype, ownerType::working); }

    bool onFormValid() override
    {
        // A suspended interest without a beginning date is refused outright, whereas uneven
        // percentages below only raise a question.
        if (isSuspended() && !oRecord[doi::begsusp].isValid()) {
            dialogs().inform("Need to put in Beginning Suspense Date to get the Suspense Detail Report. Four digit "
                             "year is required.");
            return false;
        }
        // The totals are checked only if a percentage was changed, so an old interest that does
        // not add up can have its other fields edited without the question. The returned text
        // names what is uneven, and is empty when nothing is.
        const QString uneven = bDidPercentChange ? interests_.isValidPercent(oRecord) : QString();
        if (uneven.isEmpty()) return true;
        const QString question = "Status for " + uneven + " is not equal to 100%.  Do you want to continue?";
        return dialogs().show({question, Icon::Warning, Buttons::YesNo}) == Answer::Yes;
    }

    bool onBeforeSave() override
    {
        const QString comment = comment_->get_value();
        // The cut falls at the width of comment1. Were that 10, "abcdefghijkl" would be stored as
        // "abcdefghij" and "kl".
        oRecord.set(doi::comment1, comment.left(doi::comment1.width));
        oRecord.set(doi::comment2, comment.mid(doi::comment1.width, doi::comment2.width));
        // Whatever is not flag::yes is written as the flag for false, so these columns hold one of
        // two values after a save.
        for (const auto& column : {doi::cowner, doi::suspense, doi::netoutdoi, doi::dorecchk}) {
            oRecord.set(column, flag::of(oRecord[column] == flag::yes));
        }
        for (const auto& column : {doi::owntype, doi::cowner}) {
            // Only ever set here, never cleared: one changed record among several saves is enough
            // to call for the calculation at closing.
            if (oRecord[column] != oSaveRecord[column]) didKindChange_ = true;
        }
        return true;
    }

    bool onBeforeClose() override
    {
        // The base class goes first because it can refuse to close, and then nothing must be
        // calculated yet.
        if (!file_maint::onBeforeClose()) return false;
        if (!bDidPercentChange && !didKindChange_) return true;
        // A named object, so that the status message lasts until the method returns, after the
        // calculation.
        const StatusScope status(oApp().progress(), {},
                                 "Calculating Company and Working Interest.  This may take a few seconds...");
        interests_.oUnit->calcInterest();
        return true;
    }

    DOI& interests_ = addBizObj<DOI>();
    // Beginning date, then ending date. These pointers have no initial value; the constructor must
    // fill them before onRefresh or onAfterMyGo runs.
    std::array<date_calendar*, 2> suspenseDates_;
    date_calendar* received_;
    edt* comment_;
    QString savedComment_;
    /// An owner's type or the company's own interest has changed, and with it the totals that the units keep.
    bool didKindChange_ = false;
};

const FormClass<doi_> form{"doi_"};

}  // namespace
}  // namespace talvo
