// Adjust Vendor 1099 Values: corrects a vendor's 1099 totals and withheld taxes of a tax year, by pairs of payables
// postings that carry the differences.
#include "books/mods/m_companys.h"
#include "books/mods/m_vendors.h"
#include "catalogue/vendor.h"
#include "outside/installation.h"
#include "screens/year_end/adjustment_form.h"

namespace talvo {
namespace {

/// A 1099 box and the account that its difference is posted against.
struct Box {
    // Rows are made by box() in the constructor alone, which fills in both pointers, so the loops
    // over boxes_ use them without a null check.
    Column<Decimal> total;
    txtnumeric* amount;
    lookup::gl* account;
};

// Supplies the vendor part of an adjustment: how the record is fetched, which accounts are
// required, how the difference is posted and what is cleared afterwards. loaded() holds the values
// as fetched, against which the edited ones are compared.
class adjust_vendor_1099 : public adjustment_form {
public:
    // The base receives an empty record with the vendor table's columns, so the amount fields have
    // a record to work on before a vendor is fetched. The record passed in serves only to open the
    // form on a given vendor.
    explicit adjust_vendor_1099(Record vendor)
        : adjustment_form({.caption = "Adjust Vendor 1099 Values"}, "Make an Adjustment for Vendor",
                          Record(vendor::table.schema())),
          vendor_(std::move(vendor))
    {
        finishSelectors({&company_, &number_}, "Get Vendor's 1099 Values");
        selectors().beside().button("Help", [this] { help(); });
        Panel& ytd = group(" YTD 1099 Values ");
        // Puts amount, account and hint on one line and lists them in boxes_, through which
        // onFormValid, post and afterSave reach them.
        const auto box = [&](const QString& label, const Column<Decimal>& total, const QString& accountName) {
            txtnumeric& field = amount(ytd, label, total);
            lookup::gl& account = ytd.beside().add<lookup::gl>("G/L").optional().displayName(accountName).editWatch();
            ytd.beside().note("(normally 21000)");
            boxes_.push_back({total, &field, &account});
        };
        box("Service", vendor::ytd1099s, "G/L Account for Service amount");
        box("Rental", vendor::ytd1099r, "G/L Account for Rental");
        box("Other Income", vendor::ytd1099o, "G/L Account for Other Income amount");
        box("Attorney Proceeds", vendor::ytd1099ap, "G/L Account for Attorney Proceeds amount");
        box("Substitute Payments", vendor::ytd1099sp, "G/L Account for Substitute Payments amount");
        // The two withheld taxes are added without box(), so they have no account and onFormValid
        // asks for none.
        amount(ytd, "Fed. Backup W/H", vendor::bwhdamt);
        amount(ytd, "State Tax W/H", vendor::taxwhdamt);
        body().section("").note("Used for Transaction history.  Debit and Credit will be made to the General Ledger");
    }

private:
    void onAfterFormCreated() override
    {
        // A record without a company column means that no vendor was passed, and the selectors
        // wait for the user. The values go in the order given to finishSelectors: company, then
        // number.
        if (vendor_.has(vendor::comp)) getFor({vendor_[vendor::comp], vendor_[vendor::number]});
    }

    void help()
    {
        const QString phone = Installation(oApp().cProgramDirectory()).value("support_phone");
        dialogs().inform("Before adjusting 1099 values, make sure to change your Default Transaction Date back to the "
                         "end of the year you are adjusting. Go to Tools - Change Default Transaction Date to change "
                         "the date.  Then come back to make your adjustments.\n\nIf you have any further questions "
                         "please contact Kvo for more information at " +
                         phone + ".");
    }

    // Recalculates the tax year for a single vendor, using the number as both ends of the range,
    // then picks the row that matches company and number. The row is copied because the cursor
    // ends with this method. An empty result is the case that nothingToAdjust words.
    std::optional<Record> fetch() override
    {
        const QString number = number_.get_validvalue();
        const Cursor vendors = vendors_.calcBalances({.comp = company_.get_validvalue(),
                                                      .date = QDate(taxYear(), 1, 1),
                                                      .begReference = number,
                                                      .endReference = number});
        const Record* found = vendors.find(vendor::comp == company_.get_validvalue() && vendor::number == number);
        return found ? std::optional<Record>(*found) : std::nullopt;
    }

    QString nothingToAdjust() const override { return "Vendor " + number_.get_validvalue() + " is not on file."; }

    /// A box whose amount changed needs the account that takes the difference.
    bool onFormValid() override
    {
        for (const Box& box : boxes_) {
            // An untouched box may go without an account. With Service loaded as 500.00 and
            // changed to 650.00, an empty account brings up its display name, takes the focus and
            // stops the save; later boxes are looked at on the next try.
            if (box.amount->get_value() == loaded()[box.total]) continue;
            if (box.account->get_validvalue().isEmpty()) {
                dialogs().show({box.account->cDisplayName(), Icon::Warning, Buttons::Ok, "Field Required"});
                box.account->mySetFocus();
                return false;
            }
        }
        return true;
    }

    void post(const Record& before, const Record& after) override
    {
        // The search has no check for a miss: the five columns asked for below are the five given
        // to box(). A new column here needs its box in the constructor first.
        const auto accountOf = [&](const Column<Decimal>& total) {
            const auto found =
                std::ranges::find(boxes_, total.qname(), [](const Box& box) { return box.total.qname(); });
            return found->account->get_validvalue();
        };
        // Both records are passed so that the posting can carry the difference between them. The
        // account of an unchanged box may be empty here.
        vendors_.adjustValues({.trandt = adjustmentDate(),
                               .serviceGL = accountOf(vendor::ytd1099s),
                               .rentalGL = accountOf(vendor::ytd1099r),
                               .otherGL = accountOf(vendor::ytd1099o),
                               .attyPrcdsGL = accountOf(vendor::ytd1099ap),
                               .subPymntsGL = accountOf(vendor::ytd1099sp)},
                              before, after);
    }

    void saidAdjusted() override
    {
        adjustment_form::saidAdjusted();
        dialogs().inform("To print your 'Vendor Adjustment Report' go to EOY - Vendor 1099 listing and select "
                         "Adjustment Report. ");
    }

    void afterSave() override
    {
        // Accounts are cleared so that the next adjustment has to name its own; one left over
        // would satisfy onFormValid without being chosen.
        for (const Box& box : boxes_) box.account->clear();
    }

    Record vendor_;
    std::vector<Box> boxes_;
    Vendors& vendors_ = addBizObj<Vendors>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    lookup::company& company_ = selectors().add<lookup::company>();
    lookup::vendor& number_ = selectors().add<lookup::vendor>();
};

// The Record in the type is the constructor's argument, so whoever opens the form supplies a
// vendor record, with or without its columns.
const FormClass<adjust_vendor_1099, Record> form{"adjust_vendor_1099"};

}  // namespace
}  // namespace talvo
