// Adjust Owner 1099 Values: corrects what an owner's history yields in one unit for a tax year, by rows of history
// that carry the differences.
#include "books/mods/m_companys.h"
#include "books/mods/m_doi.h"
#include "catalogue/doi.h"
#include "screens/year_end/adjustment_form.h"

namespace talvo {
namespace {

// fetch() recalculates the owner's interests and returns the one in the chosen unit. post() later
// gets that record before and after the edit and passes both to DOI, which works from the two.
class adjust_owner_1099 : public adjustment_form {
public:
    explicit adjust_owner_1099(Record interest)
        : adjustment_form({.caption = "Adjust Owner 1099 Values"}, "Make an Adjustment for Owner/Customer",
                          Record(doi::table.schema())),
          interest_(std::move(interest))
    {
        // The order company, owner, unit is relied on elsewhere: onAfterFormCreated() passes its
        // keys that way and post() reads loadedKeys() by position.
        finishSelectors({&company_, &owner_, &unit_}, "Get Owner's JIB Values");
        selectors()
            .beside()
            .button("What date should I use?",
                    [this] {
                        dialogs().inform(
                            "If you want this adjustment to be picked up on Operating Statements, be sure to use a "
                            "date that is prior to the Ending Date on your Operating Statement filter.\n\nIf you are "
                            "not sure, use the default date.");
                    })
            .setFocusPolicy(Qt::NoFocus);
        Panel& ytd = group(" YTD 1099 Values ");
        amount(ytd, "Gross Revenue", doi::grevrelytd);
        amount(ytd, "Tax", doi::taxrelytd);
        Panel& expenses = group(" YTD Expense Values ");
        // The account number itself is the index into expytd, so 71 shows expytd[71].
        for (int account = 71; account <= 75; ++account)
            amount(expenses, QString::number(account), doi::expytd[account]);
        Panel& suspense = group(" LTD Suspense Values ");
        amount(suspense, "Gross Revenue", doi::grssusltd);
        amount(suspense, "Net Revenue", doi::netsusltd);
        amount(suspense, "Tax", doi::taxsusltd);
        amount(group(" Prepay "), "Prepay Balance", doi::balpre);
        body().section("").note("Entry will be made to the JIB History file.  To view this report, go to DOI and "
                                "select \"View JIB History Report\"");
    }

private:
    void onAfterFormCreated() override
    {
        // When opened for a given interest, its values are fetched at once. Without a company in
        // the record, the user picks the keys in the selectors.
        if (interest_.has(doi::comp)) getFor({interest_[doi::comp], interest_[doi::owner], interest_[doi::lnumber]});
    }

    std::optional<Record> fetch() override
    {
        const QString owner = owner_.get_validvalue();
        // The same owner begins and ends the range, so only that owner is calculated, for the year
        // starting on 1 January.
        const Cursor interests = interests_
                                     .calcJibValues({.comp = company_.get_validvalue(),
                                                     .date = QDate(taxYear(), 1, 1),
                                                     .begReference = owner,
                                                     .endReference = owner})
                                     .interests;
        // An owner may have interests in several units, so the unit is matched here. The pointer
        // leads into the local cursor, so the record is copied out before the cursor goes; no
        // match gives nullopt.
        const Record* found = interests.find(doi::owner == owner && doi::lnumber == unit_.get_validvalue());
        return found ? std::optional<Record>(*found) : std::nullopt;
    }

    QString nothingToAdjust() const override
    {
        return "Owner " + owner_.get_validvalue() + " has no interest in unit " + unit_.get_validvalue() +
               ", so there is nothing to adjust.";
    }

    void post(const Record& before, const Record& after) override
    {
        // The keys are those the values were loaded for, not what the selectors hold now, so the
        // differences go to the interest they were worked out from.
        interests_.adjustValues({.comp = loadedKeys()[0],
                                 .owner = loadedKeys()[1],
                                 .lnumber = loadedKeys()[2],
                                 .upd_date = adjustmentDate()},
                                before, after);
    }

    // Kept from the constructor because the selectors are only filled from it in
    // onAfterFormCreated().
    Record interest_;
    DOI& interests_ = addBizObj<DOI>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    // The selectors are added in the order of these declarations, company first.
    lookup::company& company_ = selectors().add<lookup::company>();
    lookup::owner& owner_ = selectors().add<lookup::owner>().displayName("Owner/Customer");
    lookup::unit& unit_ = selectors().add<lookup::unit>();
};

// The second template argument lets the form be opened with a Record, which reaches the
// constructor as the interest.
const FormClass<adjust_owner_1099, Record> form{"adjust_owner_1099"};

}  // namespace
}  // namespace talvo
