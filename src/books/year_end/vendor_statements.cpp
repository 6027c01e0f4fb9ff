// The vendor 1099 statements: a page for each vendor, then the company's totals.
#include "base/picture.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/year_end/reports_1099.h"
#include "catalogue/vendor.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr int pageWidth = 80;
// The picture is 13 characters long, the width passed with it to amountAt, so the two change
// together. It has room for 99,999,999.99.
const QString amountPicture = "##,###,###.##";

/// Below its minimum: nothing above zero, or less than the minimum asks.
bool below(const Decimal& amount, const Decimal& minimum)
{
    // The first test matters when the minimum is zero: an amount of 0 is not less than 0, yet 0 +
    // 0 <= 0 counts it as below. With a minimum of 600, 599.99 is below and 600.00 is not.
    return amount + minimum <= 0 || amount < minimum;
}

// An amount column paired with the least amount that its box will show.
struct Box {
    Column<Decimal> column;
    Decimal minimum;
};

// Prints one run, either as full pages or as a summary. The page heading is a callback that takes
// no arguments, so it learns what to print from `shown_` and `inTotals_`; both must be right
// before a page is begun.
class VendorStatements {
public:
    // The printer and the run are kept by reference and must outlive the object. A company that is
    // not found gives a blank heading instead of stopping the run.
    VendorStatements(OldPrint& oprint, const VendorReport1099& run, bool summary)
        : oprint_(oprint), run_(run), session_(oprint.session()), misc_(run.form == Form1099::Misc), summary_(summary),
          company_(findCompanyHeading(session_, run.mcompnum).value_or(CompanyHeading{}))
    {
    }
    // The heading callback holds `this`, so it must not stay in the printer once the object is
    // gone.
    ~VendorStatements() { oprint_.prthed = {}; }

    // Returns false when no vendor was selected, and then prints no totals.
    bool run()
    {
        oprint_.prthed = [this] { summary_ ? summaryHeading() : heading(); };
        // The summary's first page is begun before any vendor is read.
        if (summary_) oprint_.pageChk(OldPrint::newPage);
        // The limits are compared as text, so "10" comes before "9". A blank start sets no lower
        // limit, and a blank end stands for "ZZZZZ".
        const QString begven = run_.begven.trimmed();
        const QString endven = isBlank(run_.endven) ? QString("ZZZZZ") : run_.endven.trimmed();
        // The totals are vendor rows themselves, so that the routines that print a vendor can
        // print them too. `totals` adds up the whole amounts, `boxTotals` the amounts as the boxes
        // showed them.
        Record totals = session_.table(vendor::table).blank();
        Record boxTotals = totals;
        int count = 0;
        // The box lines show nothing below their minimums, nor withholding that the other form reports; the
        // labelled amounts are whole.
        const auto inBoxes = [&](const Record& vendor) {
            // Works on a copy, because the page prints the whole amounts beside the boxes. With a
            // minimum of 600, rent of 599.99 becomes 0.00 in the copy and stays 599.99 in the
            // vendor's row.
            Record boxed = vendor;
            for (const Box& box : boxes()) {
                if (vendor[box.column] < box.minimum) boxed.set(box.column, Decimal());
            }
            if (!withholdingHere(vendor)) boxed.set(vendor::bwhdamt, Decimal()).set(vendor::taxwhdamt, Decimal());
            return boxed;
        };
        for (const Record& vendor :
             session_.select(vendor::table, vendor::comp == run_.mcompnum, {vendor::comp, vendor::number})) {
            const QString number = vendor[vendor::number];
            if (number < begven || number > endven || !selected(vendor)) continue;
            // The heading reads the vendor through this pointer when the page is begun, so it is
            // set before anything is printed. It holds only for this turn of the loop.
            shown_ = &vendor;
            const Record boxed = inBoxes(vendor);
            if (summary_)
                summaryLine(boxed);
            else
                page(vendor, boxed);
            ++count;
            // The labelled columns include all the box columns, so one loop serves both totals.
            // The box totals add amounts already cut off vendor by vendor, and no minimum is
            // applied to the sum: two printed vendors with rents of 400 under a minimum of 600
            // give a labelled total of 800 and a box total of 0.
            for (const Column<Decimal>& column : labelled()) {
                totals.set(column, totals[column] + vendor[column]);
                boxTotals.set(column, boxTotals[column] + boxed[column]);
            }
        }
        if (count == 0) return false;
        // Set before the totals page is begun: its heading must not follow `shown_`, which still
        // points to a row of the finished loop.
        inTotals_ = true;
        if (summary_)
            summaryTotals(boxTotals);
        else
            page(totals, boxTotals);
        return true;
    }

private:
    // The income columns of this form, in the same order as `minimums()`. `selected` pairs the two
    // by index, so a column added to one needs its minimum at the same place in the other, and a
    // line in `boxes()`.
    std::vector<Column<Decimal>> amounts() const
    {
        if (!misc_) return {vendor::ytd1099s};
        return {vendor::ytd1099r, vendor::ytd1099o, vendor::ytd1099ap, vendor::ytd1099sp};
    }
    std::vector<Decimal> minimums() const
    {
        if (!misc_) return {run_.minserv};
        return {run_.minrent, run_.minoth, run_.minatpcds, run_.minsupyts};
    }

    /// The vendor's withholding is on his form of this kind, from which he is not exempt.
    bool withholdingHere(const Record& vendor) const
    {
        // A vendor marked "no" for this form has no withholding on it, whatever his amounts.
        if (vendor[misc_ ? vendor::prt1099 : vendor::prt1099nec] == flag::no) return false;
        // Only amounts above zero count as income here; a negative balance does not draw the
        // withholding to a form.
        const bool miscIncome = vendor[vendor::ytd1099r] > 0 || vendor[vendor::ytd1099o] > 0 ||
                                vendor[vendor::ytd1099ap] > 0 || vendor[vendor::ytd1099sp] > 0;
        // The answer is compared with this run's form, so the same withholding cannot appear in
        // both the MISC and the NEC run.
        return withholdingForm(vendor[vendor::prt1099], vendor[vendor::prt1099nec], miscIncome,
                               vendor[vendor::ytd1099s] > 0) == run_.form;
    }

    // Decides whether a vendor is printed, in this order: he has something to report, he reaches a
    // minimum or has tax withheld, and his form marks allow it.
    bool selected(const Record& vendor) const
    {
        const std::vector<Column<Decimal>> own = amounts();
        // A withholding rate alone is enough to pass this test. On a MISC run so is service
        // income, though it has no box there; such a vendor then goes out at the minimums unless
        // `mprtmin` is set or he has withholding on this form.
        const bool nothing = vendor[vendor::bwhdrate].isZero() && vendor[vendor::bwhdamt].isZero() &&
                             vendor[vendor::taxwhdamt].isZero() &&
                             std::ranges::all_of(own, [&](const auto& column) { return vendor[column].isZero(); }) &&
                             (!misc_ || vendor[vendor::ytd1099s].isZero());
        if (nothing) return false;
        // Withheld tax overrides the minimums. With rent of 50, a minimum of 600 and 12 withheld
        // on this form, the vendor gets past them; his rent box shows 0.00 and his federal box
        // 12.00.
        const bool withheld =
            withholdingHere(vendor) && (!vendor[vendor::bwhdamt].isZero() || !vendor[vendor::taxwhdamt].isZero());
        if (!run_.mprtmin && !withheld) {
            const std::vector<Decimal> least = minimums();
            bool allBelow = true;
            // One amount that reaches its own minimum keeps the vendor; the amounts are not added
            // together for this.
            for (size_t index = 0; index < own.size(); ++index) allBelow &= below(vendor[own[index]], least[index]);
            if (allBelow) return false;
        }
        // The local `flag` does not hide the namespace in `flag::no` below, because a name before
        // `::` is looked up only among namespaces, types and templates.
        const auto& flag = misc_ ? vendor::prt1099 : vendor::prt1099nec;
        const auto& other = misc_ ? vendor::prt1099nec : vendor::prt1099;
        // With the option off, a vendor marked "no" for this form can still be printed, but only
        // if the other form is not marked "yes".
        if (run_.mdontprintformarkedno1099 && vendor[flag] == flag::no) return false;
        // A vendor who gets only the other form has no statement of this one.
        return vendor[other] != flag::yes || vendor[flag] == flag::yes;
    }

    /// The labelled amounts, whole, whatever the minimums.
    std::vector<std::pair<QString, Column<Decimal>>> labels() const
    {
        if (!misc_) {
            return {{"YTD 1099 Service Amount", vendor::ytd1099s},
                    {"YTD Purchases", vendor::ytdbalance},
                    {"YTD Federal Income Tax Withheld", vendor::bwhdamt},
                    {"YTD State Tax Withheld", vendor::taxwhdamt}};
        }
        return {{"YTD 1099 Rental Amount", vendor::ytd1099r},
                {"YTD 1099 Other Amount", vendor::ytd1099o},
                {"YTD Purchases", vendor::ytdbalance},
                {"YTD Federal Income Tax Withheld", vendor::bwhdamt},
                {"YTD State Tax Withheld", vendor::taxwhdamt},
                {"YTD Gross Proceeds paid to Attorney", vendor::ytd1099ap},
                {"YTD Sub Pymnts in lieu of dividends of interest", vendor::ytd1099sp}};
    }
    // Taken from `labels()`, so that a line added to the page is also totalled.
    std::vector<Column<Decimal>> labelled() const
    {
        std::vector<Column<Decimal>> columns;
        for (const auto& [label, column] : labels()) columns.push_back(column);
        return columns;
    }

    /// The boxes with a minimum; the withholding boxes show what was withheld.
    std::vector<Box> boxes() const
    {
        if (!misc_) return {{vendor::ytd1099s, run_.minserv}};
        return {{vendor::ytd1099r, run_.minrent},
                {vendor::ytd1099o, run_.minoth},
                {vendor::ytd1099ap, run_.minatpcds},
                {vendor::ytd1099sp, run_.minsupyts}};
    }

    /// A box line: on the totals page one more blank stands after the box number.
    void boxLine(const QString& number, const QString& label, const std::optional<Decimal>& amount)
    {
        // Box 1 gives "Box 1  Rents" on a vendor's page and "Box 1   Rents" on the totals page.
        // The amount moves from column 43 to 44 to keep step.
        const QString text = "Box " + number.leftJustified(inTotals_ ? 4 : 3) + label;
        LineText& line = oprint_.line().at(4, text);
        // Without an amount only the text is printed, for a label that goes on to a second line
        // and has its amount there.
        if (amount) amountAt(line, inTotals_ ? 44 : 43, 13, *amount, amountPicture);
    }

    /// `amounts` as labelled, `boxed` as the boxes show them.
    void page(const Record& amounts, const Record& boxed)
    {
        const bool totals = inTotals_;
        oprint_.pageChk(OldPrint::newPage);
        // The label starts at column 11 and is padded to 48, which ends just before the amount at
        // 59. A label longer than 48 would run into it.
        for (const auto& [label, column] : labels())
            amountAt(oprint_.line().at(11, label.leftJustified(48)), 59, 13, amounts[column], amountPicture);
        oprint_.line();
        oprint_.line().at(7, QString(70, '-'));
        oprint_.blankLines(2);
        oprint_.line().at(6, "INFORMATION REPORTED TO I.R.S.");
        oprint_.line();
        if (misc_) {
            boxLine("1", "Rents", boxed[vendor::ytd1099r]);
            boxLine("3", "Other Income", boxed[vendor::ytd1099o]);
            boxLine("4", "Federal Income Tax Withheld", boxed[vendor::bwhdamt]);
            boxLine("15", "State Tax Withheld", boxed[vendor::taxwhdamt]);
            boxLine("10", "Gross Proceeds paid to Attorney", boxed[vendor::ytd1099ap]);
            boxLine("8", "Substitute Payments in lieu of", std::nullopt);
            // The second half of box 8 is not printed by `boxLine`, so it makes the one-column
            // shift of the totals page itself.
            amountAt(oprint_.line().at(totals ? 22 : 21, "dividends of interest"), totals ? 44 : 43, 13,
                     boxed[vendor::ytd1099sp], amountPicture);
        } else {
            boxLine("1", "Nonemployee compensation", boxed[vendor::ytd1099s]);
            boxLine("4", "Federal Income Tax Withheld", boxed[vendor::bwhdamt]);
            boxLine("5", "State Tax Withheld", boxed[vendor::taxwhdamt]);
        }
        oprint_.blankLines(2);
        notice(totals);
        oprint_.blankLines(2);
        // Three lines are the blank one and the two that `comments()` can print at most.
        oprint_.pageChk(3);
        oprint_.line();
        comments();
        if (!totals) oprint_.line();
    }

    // The text is the same on both kinds of page, except that the MISC totals page has no blank
    // after "return,".
    void notice(bool totals)
    {
        oprint_.line().at(4, "This is important Tax information for Tax year " + QString::number(run_.mtaxyear) +
                                 " - Retain for your records.");
        QStringList lines;
        if (misc_) {
            lines = {"The YTD 1099 Rental Amount prints in Box 1,the YTD 1099 Other income prints in",
                     "Box 3,the YTD 1099 Substitute Payments in lieu of Dividends Interest prints in",
                     "box 8,the YTD 1099 Gross Proceeds paid to the Attorney prints in box 10 on the",
                     totals ? "1099 Miscellaneous Form. If you are required to file a return,a negligence"
                            : "1099 Miscellaneous Form. If you are required to file a return, a negligence",
                     "penalty or other sanction may be imposed on you if this income is taxable and",
                     "the I.R.S determines that it has not been reported."};
        } else {
            lines = {"The YTD 1099-NEC Nonemployee compensation Amount prints in Box 1 on the 1099-NEC Form.",
                     "If you are required to file a return, a negligence penalty or other sanction",
                     "may be imposed on you if this income is taxable and the I.R.S determines that",
                     "it has not been reported."};
        }
        for (const QString& text : lines) oprint_.line().at(4, text);
    }

    void comments()
    {
        // The inner blanks stay when the middle part is empty, so "A", nothing and "C" give "A
        // C". Three empty parts trim down to nothing.
        const QString comment =
            (run_.mcomment1.trimmed() + " " + run_.mcomment2.trimmed() + " " + run_.mcomment3.trimmed()).trimmed();
        // One or two characters are taken as no comment.
        if (comment.size() <= 2) return;
        oprint_.line().at(2, "COMMENTS:").at(11, comment.left(75));
        // The cut is made at 75 characters, even inside a word, and the second line takes all the
        // rest: 80 characters print as 75 and 5.
        if (comment.size() > 75) oprint_.line().at(11, comment.mid(75));
    }

    // ---- The summary: a line for each vendor, with its boxes after their minimums

    int indent() const { return misc_ ? 0 : 3; }
    int width() const { return misc_ ? 132 : pageWidth; }

    // Shared by the vendor lines and the totals line, which keeps the totals under their columns.
    // The columns are fixed and do not move with `indent()`.
    void summaryAmounts(LineText& line, const Record& boxed)
    {
        if (misc_) {
            amountAt(line, 42, 13, boxed[vendor::ytd1099r], amountPicture);
            amountAt(line, 56, 13, boxed[vendor::bwhdamt], amountPicture);
            amountAt(line, 70, 13, boxed[vendor::ytd1099o], amountPicture);
            amountAt(line, 83, 13, boxed[vendor::taxwhdamt], amountPicture);
            // These two columns use a picture of 10 characters, with room for 999,999.99, and the
            // width passed is 10 to match.
            amountAt(line, 96, 10, boxed[vendor::ytd1099ap], "###,###.##");
            amountAt(line, 111, 10, boxed[vendor::ytd1099sp], "###,###.##");
        } else {
            amountAt(line, 42, 13, boxed[vendor::ytd1099s], amountPicture);
            amountAt(line, 56, 13, boxed[vendor::bwhdamt], amountPicture);
            amountAt(line, 71, 13, boxed[vendor::taxwhdamt], amountPicture);
        }
    }

    // The room is asked for before the line is begun, so that a new page's heading comes above it.
    void summaryLine(const Record& boxed)
    {
        oprint_.pageChk(1);
        LineText& line = oprint_.line().at(1 + indent(), boxed[vendor::number]);
        // The name is cut to 19 to stay clear of the ID at column 30: on the NEC summary it starts
        // at 10 and ends at 28.
        line.at(7 + indent(), boxed[vendor::irsname].left(19)).at(30, numberOrNone(boxed[vendor::fedid]));
        summaryAmounts(line, boxed);
    }

    // Asks for two lines at once, to keep the rule and the totals on the same page. The amounts
    // are the sums of what the vendor lines showed.
    void summaryTotals(const Record& totals)
    {
        oprint_.pageChk(2);
        oprint_.line().at(misc_ ? 46 : 4, QString(misc_ ? 77 : 89, '-'));
        summaryAmounts(oprint_.line(), totals);
    }

    void summaryHeading()
    {
        // Only the name is read again for each page; the phone stays as it was read at the start,
        // and so does the name if the company is not found.
        if (const auto found = findCompanyHeading(session_, run_.mcompnum)) company_.name = found->name;
        oprint_.line();
        oprint_.center(company_.name, width()).at(misc_ ? 125 : 73, "PAGE " + QString::number(oprint_.page));
        oprint_.center("PH: " + numberOrNone(company_.phone) + "    TAX ID: " + numberOrNone(run_.mcompid), width());
        oprint_.line();
        if (misc_) {
            oprint_.center(run_.msubsfrm ? "V E N D O R  1 0 9 9 - M I S C  S U M M A R Y  R E P O R T - S U B S T I "
                                           "T U T E  F O R M  1 0 9 9 - M I S C"
                                         : "V E N D O R  1 0 9 9 - M I S C  S U M M A R Y  R E P O R T",
                           width());
            oprint_.center(run_.msubsfrm ? "- - - - - -  - - - - - - - - -  - - - - - - -  - - - - - - - - - - - - - "
                                           "- - - - - - - - - - - - - - - - - -"
                                         : "- - - - - -  - - - - - - - - -  - - - - - - -  - - - - - -",
                           width());
        } else {
            const QString title = run_.msubsfrm ? "VENDOR 1099-NEC SUMMARY REPORT - SUBSTITUTE FORM 1099-NEC"
                                                : "VENDOR 1099-NEC SUMMARY REPORT";
            oprint_.center(title, width());
            oprint_.center(QString(title.size(), '-'), width());
        }
        oprint_.center(run_.mstmtdate, width());
        oprint_.line();
        if (misc_) {
            oprint_.line().at(57, "Federal Income").at(75, "Other").at(92, "State").at(100, "Attorney");
            oprint_.out().at(112, "Substitute");
            oprint_.line("Vendor").at(34, "ID").at(49, "Rents").at(59, "Tax Withheld").at(75, "Income");
            oprint_.out().at(85, "Tax Withheld").at(100, "Proceeds").at(112, "Payments");
            oprint_.line(QString(122, '-'));
        } else {
            oprint_.line().at(44, "Nonemployee").at(57, "Federal Income").at(73, "State");
            oprint_.line().at(4, "Vendor").at(35, "ID").at(44, "Compensation").at(59, "Tax Withheld");
            oprint_.out().at(73, "Tax Withheld");
            oprint_.line().at(4, QString(86, '-'));
        }
        // The line count is set outright, whatever the lines above brought it to, so a line added
        // to this heading does not change it.
        oprint_.linecnt = 9;
    }

    // ---- The statements

    void heading()
    {
        oprint_.center(company_.name, pageWidth).at(73, "PAGE " + QString::number(oprint_.page));
        oprint_.center(company_.add1, pageWidth);
        oprint_.center(company_.add2, pageWidth);
        oprint_.center(company_.city.trimmed() + ", " + company_.state + "  " + numberOrNone(company_.zip), pageWidth);
        oprint_.center("PH: " + numberOrNone(company_.phone) + "    TAX ID: " + numberOrNone(run_.mcompid), pageWidth);
        oprint_.line();
        const QString form = misc_ ? "1099-MISC" : "1099-NEC";
        if (run_.msubsfrm) {
            oprint_.center("SUBSTITUTE FORM " + form + " FOR TAX YEAR " + QString::number(run_.mtaxyear), pageWidth);
            oprint_.center("------ ---- ------ --- --- ---- ------ ----", pageWidth);
        } else {
            oprint_.center("VENDOR " + form + " REPORT FOR TAX YEAR " + QString::number(run_.mtaxyear), pageWidth);
            oprint_.center(misc_ ? "------ ---- ------ --- --- ---- --------" : "------ ---- ------ --- --- ---- ----",
                           pageWidth);
        }
        oprint_.center(run_.mstmtdate, pageWidth);
        oprint_.blankLines(2);
        // Tested first because on the totals page there is no vendor to read.
        if (inTotals_) {
            oprint_.center("*** COMPANY TOTALS ***", pageWidth);
        } else {
            // Never null here: statement pages are begun only in `page()`, which `run()` calls
            // after setting the pointer.
            const Record& vendor = *shown_;
            const PayeeAddress address = addressOf(vendor);
            // Cut to 45 characters. The country comes last in a foreign address, so it is the
            // first part to be lost.
            const QString third =
                address.foreign
                    ? (address.city.trimmed() + ", " + address.province.trimmed() + " " + address.postcode.trimmed() +
                       " " + getCountry(session_, address.coucode).toUpper())
                          .left(45)
                    : (address.city.trimmed() + ", " + address.state + "  " + numberOrNone(address.zip)).left(45);
            oprint_.line()
                .at(11, vendor[vendor::number])
                .at(52, "RECIPIENT ID: " + numberOrNone(vendor[vendor::fedid]));
            // Blank address lines are printed too, so the block takes four lines for every vendor.
            for (const QString& text : {QString(vendor[vendor::irsname]), address.street1, address.street2, third})
                oprint_.line().at(11, text);
            oprint_.line();
        }
        oprint_.blankLines(2);
        oprint_.line().at(7, QString(70, '-'));
        oprint_.line();
        // The same count is set for vendors and totals, though the totals heading prints fewer
        // lines.
        oprint_.linecnt = 22;
    }

    // Members are initialised in the order declared here, and `company_` is looked up through
    // `session_`, so `session_` must stay above it.
    OldPrint& oprint_;
    const VendorReport1099& run_;
    DataSession& session_;
    bool misc_;
    bool summary_;
    CompanyHeading company_;
    const Record* shown_ = nullptr;
    bool inTotals_ = false;
};

}  // namespace

// The object lives only for this statement, so the printer's heading is already cleared when the
// caller gets the result.
bool venhist(OldPrint& oprint, const VendorReport1099& run)
{
    return VendorStatements(oprint, run, false).run();
}

// The first page is begun before the vendors are read, so it is there even when the result is
// false.
bool venhist_sum(OldPrint& oprint, const VendorReport1099& run)
{
    return VendorStatements(oprint, run, true).run();
}

}  // namespace talvo
