// Sell Interest to Multiple Owners: gathers and checks a sale, carries it out and shows its report.
#include "books/jib/sellint.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_units.h"
#include "output/old_print.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

#include <QScopeGuard>

namespace talvo {
namespace {

// Gathers one seller and up to fifteen receivers with their shares, hands the sale to sellint()
// and shows the report it prints. Rows are checked as they are typed, and isComplete() checks the
// whole again in sell(), since a later change can spoil an earlier check. followCount() keeps the
// rows in step with the count and the shares, so entered() can take just the first rows up to that
// count. The DOI boxes only show what the seller holds and take no part in the sale.
constexpr int mostReceivers = 15;
constexpr char sharePicture[] = "9.9999999999";

/// Leaves an empty entry to the form, which has its own words for it.
class ReceiverLookup : public lookup::owner {
public:
    // Works with standsAlone() below: an empty key comes through to checkOwner(), which refuses it
    // with its own message.
    explicit ReceiverLookup(frm& form) : owner(form) { bAcceptEmpty = false; }

private:
    bool standsAlone(const QString& key) const override { return key.isEmpty(); }
};

// Shares are fractions of the interest being sold: 0.25 is a quarter, and 1 is the whole.
class sellinterest : public frm_data {
public:
    sellinterest()
        : frm_data({.caption = "Sell Interest to Multiple Owners",
                    .area = Area::Tools,
                    .layout = "Report7.frx",
                    .modal = true,
                    .saveState = true})
    {
        addDeckBoxes(left_.section("DOI %"));
        Panel& receivers = sides_.section("Receiving Owners and Percents");
        for (int row = 0; row < mostReceivers; ++row) addRow(receivers, row);
        seller_.onChange([this] { getOwner(); });
        unit_.onChange([this] { getOwner(); });
        count_.canBeZero(false).onChange([this] {
            // The picture "99" lets 20 be typed, which becomes 15 here. entered() reads rows_ up
            // to this count, and there are only that many rows.
            if (count_.integer() > mostReceivers) count_.set_value(mostReceivers);
            followCount();
        });
        addButton("OK", [this] { sell(); });
        // followCount() needs the finished rows, so it comes after the loop that adds them.
        addCloseButton("Cancel");
        followCount();
    }

private:
    // Holds references to controls that belong to the form, so a Row can be copied but not
    // assigned to.
    struct Row {
        lookup::owner& owner;
        txtnumeric& share;
        chk& suspend;
    };

    void addRow(Panel& panel, int row)
    {
        const QString number = QString::number(row + 1);
        lookup::owner& owner = panel.add<ReceiverLookup>("Owner " + number);
        auto& share = panel.beside().add<txtpercent>("", sharePicture);
        auto& suspend = panel.beside().add<chk>("Suspend");
        // The percent box has an empty label because it stands beside its owner, so its name is
        // given here for screen readers.
        share.editor()->setAccessibleName("Percent " + number);
        owner.onValid([this, row] { return checkOwner(row); });
        // A change of share runs followCount(), which opens the next row once this one is no
        // longer zero.
        share.canBeNegative(false).onValid([this, row] { return checkPercent(row); }).onChange([this] {
            followCount();
        });
        rows_.push_back({owner, share, suspend});
    }

    void addDeckBoxes(Panel& panel)
    {
        shownOwner_ = &panel.note();
        Panel& columns = panel.row();
        // The columns are pointers to the DOI column sets, so one loop builds all three. Only
        // Revenue numbers its decks, as the others line up with it.
        for (const auto& [title, decks] :
             {std::pair{"Revenue", &doi::rev}, {"Taxes", &doi::tax}, {"Expenses", &doi::exp}}) {
            Panel& column = columns.column();
            column.heading(title);
            for (int deck = 1; deck <= deckCount; ++deck) {
                const QString label = decks == &doi::rev ? QString::number(deck) : QString();
                // Pairs each DOI column with its box, so that showDecks() can fill them without
                // knowing the layout.
                deckBoxes_.emplace_back((*decks)[deck], &column.amount(label, sharePicture));
            }
        }
        showDecks({});
    }

    void onAfterFormCreated() override
    {
        // The account is remembered between uses; the default steps in only when nothing was kept.
        if (account_.get_validvalue().isEmpty()) account_.set_value("76330");
    }

    /// A row opens once the one before it has its share. Those beyond the count are emptied.
    void followCount()
    {
        // Starts at 1 because the first row is always open. With a count of 3 and a share only in
        // the first row, the second opens, the third stays shut and those after it are emptied.
        for (int row = 1; row < mostReceivers; ++row) {
            const bool inUse = row < count_.integer();
            if (!inUse) {
                rows_[row].owner.clear();
                rows_[row].share.set_value(0);
            }
            const bool isOpen = inUse && !rows_[row - 1].share.get_value().isZero();
            rows_[row].owner.enableIt(isOpen);
            rows_[row].share.enableIt(isOpen);
            rows_[row].suspend.enableIt(isOpen);
        }
    }

    void showDecks(const std::optional<Record>& interest)
    {
        shownOwner_->setText("DOI % For Owner - " + (interest ? (*interest)[doi::owner] : QString()));
        for (const auto& [fraction, box] : deckBoxes_) box->set_value(interest ? (*interest)[fraction] : 0);
    }

    void getOwner()
    {
        const Key key{company_.get_validvalue(), seller_.get_validvalue(), unit_.get_validvalue()};
        const std::optional<Record> interest = odoi_.table().find(doi::tag::doi, key);
        showDecks(interest);
        const auto isZero = [](const auto& deck) { return deck.second->get_value().isZero(); };
        // Warns only when a DOI record was found and every deck in it is zero. When none is found,
        // the boxes just show zeros.
        if (interest && std::ranges::all_of(deckBoxes_, isZero))
            dialogs().warn("DOI % for Owner " + seller_.get_description() + " is zero");
    }

    bool refuse(const QString& reason) const
    {
        dialogs().warn(reason);
        return false;
    }

    bool checkOwner(int row) const
    {
        const QString number = rows_[row].owner.get_validvalue();
        if (number.isEmpty()) return refuse("Please enter an Owner number to sell to.");
        if (number == seller_.get_validvalue()) return refuse("Cannot be same as the Selling Owner");
        const auto hasNumber = [&](const Row& other) { return other.owner.get_validvalue() == number; };
        // The count includes the row being checked, so 1 means that the owner is unique. Rows
        // beyond the count are emptied and cannot clash.
        return std::ranges::count_if(rows_, hasNumber) == 1 || refuse("Cannot sell to the same owner twice");
    }

    bool checkPercent(int row) const
    {
        if (rows_[row].share.get_value().isZero()) return refuse("% Share cannot be zero");
        // Adds up the rows in use, this one included: 0.6 and 0.5 make 1.1 and are refused, while
        // 0.6 and 0.4 pass.
        return entered().totalShare() <= 1 || refuse("Total % Share cannot be greater than 1");
    }

    InterestSale entered() const
    {
        InterestSale sale{.mcompnum = company_.get_validvalue(),
                          .moldno = seller_.get_validvalue(),
                          .transsus = transSus_.get_value(),
                          .trandate = date_.get_value(),
                          .glrevoff = account_.get_validvalue()};
        // The unit is left unset when blank, which stands for all units.
        if (!unit_.get_validvalue().isEmpty()) sale.munit = unit_.get_validvalue();
        for (int row = 0; row < count_.integer(); ++row) {
            const Row& to = rows_.at(row);
            sale.receivers.push_back({to.owner.get_validvalue(), to.share.get_value(), to.suspend.get_value()});
        }
        return sale;
    }

    bool isComplete(const InterestSale& sale) const
    {
        for (const Receiver& to : sale.receivers) {
            if (to.owner.isEmpty() || to.share.isZero())
                return refuse("Please Enter all the Receiving Owners & Percentages");
            // The seller may have been changed since the row was checked.
            if (to.owner == sale.moldno) return refuse("Cannot be same as the Selling Owner");
        }
        // Requires exactly 1 when everything is sold. Three shares of 0.3333333333 give
        // 0.9999999999 and are refused; one of them must be 0.3333333334.
        return !sellAll_.get_value() || sale.totalShare() == 1 ||
               refuse("Total %share has to be equal 1, to sell 100% of the Selling owners interest.");
    }

    void sell()
    {
        // Comes before the guard below, so input refused here stays on the form. From the guard
        // on, every way out clears the entries, a refusal by isComplete() included.
        if (!validateInput()) return;
        // Also after a failure: a sale that is in the books must not be made twice.
        const auto clearing = qScopeGuard([this] { resetform(); });
        // Taken once, so the check and the sale work from the same figures.
        const InterestSale sale = entered();
        WindowPrinters printers{this, "Sell Interest"};
        OldPrint oprint{session(), printers};
        if (!isComplete(sale) || !sellint(odoi_, oprint, sale)) return;
        // Runs only after a sale that went through, and before its report is shown.
        calcInterest();
        get_controlsState();
        oldPrintToNewPrint(oprint, *this, ReportMode::View);
        // Offers the print only when the report was previewed and not printed. The same oprint is
        // used again, so the sale is not repeated.
        if (reportVar_PrintStatus == PrintStatus::OnlyPreviewed &&
            dialogs().ask("Sell Interest Report not printed.  Would you like to print it now?"))
            oldPrintToNewPrint(oprint, *this, ReportMode::Print);
    }

    void calcInterest()
    {
        const StatusScope status(session().progress(), {},
                                 "Calculating Company and Working Interest.  This may take a few seconds...");
        odoi_.oUnit->calcInterest();
    }

    void resetform()
    {
        seller_.clear();
        count_.reset();
        // The first row is emptied by hand because followCount() starts at the second. The count
        // is reset before that call, so the rows beyond it are emptied there. Suspend boxes need
        // the loop, as followCount() does not untick them.
        rows_.front().owner.clear();
        rows_.front().share.set_value(0);
        for (const Row& row : rows_) row.suspend.set_value(false);
        for (chk* option : {&sellAll_, &transSus_, &printRept_}) option->set_value(false);
        followCount();
        showDecks({});
        company_.mySetFocus();
    }

    DOI& odoi_ = addBizObj<DOI>();
    // Each panel is made from the one above it, and the controls from sale_, so these members must
    // keep their order.
    Panel& sides_ = body().row();
    Panel& left_ = sides_.column();
    Panel& sale_ = left_.section("Sale");
    lookup::company& company_ = sale_.add<lookup::company>().remembered();
    lookup::owner& seller_ =
        sale_.add<lookup::owner>("Owner Selling Interest").required().displayName("Selling Owner/Customer");
    lookup::unit& unit_ = sale_.add<lookup::unit>("Unit (Blank = All Units)").optional();
    txtnumeric& count_ = sale_.add<txtnumeric>("# of Owners receiving the interest", "99").initially(1);
    QLabel& most_ = sale_.beside().note("(Maximum # = 15)");
    lookup::gl& account_ = sale_.add<lookup::gl>("G/L Number for Update").displayName("G/L Account").remembered();
    date_calendar& date_ = sale_.add<date_calendar>("Tran Date For Update").required();
    chk& sellAll_ = sale_.add<chk>("Sell 100% of selling Owners interest");
    chk& transSus_ = sale_.add<chk>("Transfer Suspense Balance also");
    chk& printRept_ = sale_.add<chk>("Print the Sell Interest Report");
    QLabel* shownOwner_ = nullptr;
    std::vector<std::pair<Column<Decimal>, txtnumeric*>> deckBoxes_;
    std::vector<Row> rows_;
};

const FormClass<sellinterest> form{"sellinterest"};

}  // namespace
}  // namespace talvo
