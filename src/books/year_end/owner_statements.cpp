// The owner 1099 statements and their company totals.
#include "base/picture.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/year_end/reports_1099.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/gl.h"
#include "catalogue/unit.h"
#include "data/session.h"
#include "output/old_print.h"

#include <array>
#include <map>

namespace talvo {
namespace {

constexpr int pageWidth = 132;
// The widths that callers give amountAt follow these pictures: 11 goes with columnPicture, which
// is 11 characters long, and 13 with widePicture. A picture of another length needs those calls
// changed with it, or the amounts leave their columns.
const QString columnPicture = "####,###.##";
const QString widePicture = "##,###,###.##";

/// The accounts that the box beside the owner's address names, with the title of one that the chart lacks.
struct BoxAccount {
    QString glnum;
    QString label;
    QString otherwise;
};
// The titles_ member runs parallel to this array, index by index, so the two lengths change
// together. Each label is 14 characters long, and ownerHeading counts on it: 14 and a title padded
// to 27 make the 41 between the borders of the box.
const std::array<BoxAccount, 7> boxAccounts{{{"30000", "  YTD REV   = ", "REVENUE"},
                                             {"50000", "  YTD DED   = ", "TAXES/DEDUCTIONS"},
                                             {"71000", "  YTD 71EXP = ", "INTANGIBLE DRILLING"},
                                             {"72000", "  YTD 72EXP = ", "TANGIBLE COMPLETION"},
                                             {"73000", "  YTD 73EXP = ", "INTANGIBLE COMPLETION"},
                                             {"74000", "  YTD 74EXP = ", "LEASE OPERATING EXP"},
                                             {"75000", "  YTD 75EXP = ", "LEASEHOLD COST"}}};

/// The line printer's box characters, by their codes in code page 437, which the text layouts draw.
namespace box {
// In Unicode these values are other characters (218 is a capital U with an acute accent), so a
// debugger shows letters and signs here. Real Unicode box characters have other codes and would
// not be the ones described above.
constexpr QChar topLeft{218}, across{196}, topRight{191}, down{179}, bottomLeft{192}, bottomRight{217};
}  // namespace box

/// Where the eight amounts of a unit line stand: revenue, deductions, five expense groups and net profit.
constexpr std::array<int, 8> unitColumns{38, 50, 61, 73, 84, 96, 107, 119};
// Each column stands 12 further left than its fellow in unitColumns: 38 becomes 26 and 119 becomes
// 107. The double rule in companyTotals and the column titles in totalsHeading are moved by the
// same 12, so the three change together.
constexpr std::array<int, 8> companyColumns{26, 38, 49, 61, 72, 84, 95, 107};

// One type serves both levels: an owner's sums, filled by ownerOf and unitLine, and the company's.
// In the detailed report box and columns[0] grow by the same revenue, but ownerTotals may set box
// to zero while the column keeps its sum.
struct Figures {
    std::array<Decimal, 8> columns;
    Decimal box;  ///< Royalties, or the working interests' total.
    Decimal federal, state, nmNonResident, okNonResident, passThrough;
    Decimal okRevenue, nmRevenue;

    // Tests for non-zero, not for positive, so a negative amount counts as withholding too.
    bool withholds() const
    {
        return !federal.isZero() || !state.isZero() || !nmNonResident.isZero() || !okNonResident.isZero() ||
               !passThrough.isZero();
    }

    // Adds an owner's finished sums to the company's. A new amount in Figures has to be added here
    // as well, or the company page leaves it out.
    void add(const Figures& other)
    {
        for (size_t index = 0; index < columns.size(); ++index) columns[index] += other.columns[index];
        box += other.box;
        federal += other.federal;
        state += other.state;
        nmNonResident += other.nmNonResident;
        okNonResident += other.okNonResident;
        passThrough += other.passThrough;
        okRevenue += other.okRevenue;
        nmRevenue += other.nmRevenue;
    }
};

// The initial values are what a statement shows for an owner number that has interests but no
// master row. The flag then has no value and equals neither yes nor no, so such an owner's unit
// lines are not held back as those of an exempt one can be.
struct Owner {
    QString number;
    QString name = "** Owner Not Found **    ";
    QString add1 = QString(25, ' '), add2 = QString(25, ' '), add3 = QString(45, ' ');
    QString fedid = QString(14, ' ');
    std::optional<QString> flag;
    bool printed = false;
    /// He gets the form of this report, and it reports his withholding alone: he has no revenue of its kinds.
    bool withholdingAlone = false;
    Figures figures;
};

/// What differs between the two forms' statements.
struct Kind {
    QString box;
    QString state, nmState, okState;
    QString formWord;
    QString title, underline;
    QString totalsTitle, totalsUnderline;
};

// The two sets of texts are static, so the reference that OwnerStatements keeps in kind_ stays
// valid. A form other than Misc gets the 1099-NEC texts.
const Kind& statementKind(Form1099 form)
{
    static const Kind misc{"BOX 2  Royalties",
                           "BOX 15 State Tax Withheld",
                           "BOX 15 NM Non-Resident State Tax",
                           "BOX 15 OK Non-Resident State Tax",
                           "1099-MISC",
                           "O W N E R  1 0 9 9 - M I S C  R E P O R T",
                           "- - - - -  - - - -  - - - - - - - - - - -",
                           "O W N E R  1 0 9 9 - M I S C  R E P O R T  C O M P A N Y  T O T A L S",
                           "- - - - -  - - - -  - - - - - -  - - - - - - -  - - - - - - - - - - -"};
    static const Kind nec{"BOX 1  Nonemployee compensation",
                          "BOX 5  State Tax Withheld",
                          "BOX 5  NM Non-Resident State Tax",
                          "BOX 5  OK Non-Resident State Tax",
                          "1099-NEC",
                          "O W N E R  1 0 9 9- N E C  R E P O R T",
                          "- - - - -  - - - -  - - - - - - - - - ",
                          "O W N E R  1 0 9 9 - N E C  R E P O R T  C O M P A N Y  T O T A L S",
                          "- - - - -  - - - -  - - - - - -  - - - - - - -  - - - - - - - - - -"};
    return form == Form1099::Misc ? misc : nec;
}

// Gives two or three characters, and unitLine sizes the unit name by which it is. A code of "025"
// stays whole, "25 " gives "25", a longer one is cut to its first two characters, and a blank one
// gives two blanks to hold the place.
QString countyOf(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) return "  ";
    return trimmed.size() == 3 ? trimmed : code.left(2);
}

// Goes through the company's interests once, owner by owner, and prints either a statement for
// each owner or, with summary_ set, one line for each. An object is meant for one run: the company
// sums and the state flags are never set back.
class OwnerStatements {
public:
    OwnerStatements(OldPrint& oprint, const OwnerReport1099& run, bool summary)
        : oprint_(oprint), run_(run), kind_(statementKind(run.form)), session_(oprint.session()), summary_(summary)
    {
        company_ = findCompanyHeading(session_, run.mcompnum).value_or(CompanyHeading{});
        company_.id = company_.id.leftJustified(14, ' ', true);
        // The titles are looked up once here, since every page heading of an owner repeats them.
        // An asterisk in the chart's title becomes a blank before the ends are trimmed.
        for (size_t index = 0; index < boxAccounts.size(); ++index) {
            const std::optional<Record> account =
                session_.locate(gl::table, gl::comp == run.mcompnum && gl::glnum == boxAccounts[index].glnum);
            titles_[index] =
                account ? QString((*account)[gl::gldesc]).replace('*', ' ').trimmed() : boxAccounts[index].otherwise;
        }
        // All units of the company are read ahead and kept by number, so that unitLine finds name,
        // state and county without a query for each interest.
        for (const Record& unit : session_.select(unit::table, unit::comp == run.mcompnum))
            units_[unit[unit::number]] = unit;
    }
    // The heading callback holds this object's address, while the printer belongs to the caller
    // and lives on. Without the reset, a later page would call into a destroyed object.
    ~OwnerStatements() { oprint_.prthed = {}; }

    bool run()
    {
        oprint_.prthed = [this] { heading(); };
        // A blank upper limit becomes "ZZZZZ". Owner numbers are compared as text, not as numbers:
        // "10" sorts before "9", so a range has to be given in that order.
        const QString endown = isBlank(run_.endown) ? QString("ZZZZZ") : run_.endown.trimmed();
        const QString begown = run_.begown.trimmed();
        // The order by owner is what the loop below relies on: it takes a change of number as the
        // end of an owner. Rows of one owner that stood apart would give him several statements.
        const Cursor interests =
            session_.select(doi::table, doi::comp == run_.mcompnum, {doi::comp, doi::owner, doi::lnumber});
        // The sums have to be complete before the first owner is read, because ownerOf decides by
        // them which form reports his withholding, and that happens at his first row. They cover
        // the same rows as the loop, so the lookup by at() finds an entry for each number.
        const std::map<QString, Income> incomes = incomesOf(interests);
        std::optional<Owner> owner;
        for (const Record& interest : interests) {
            const QString number = interest[doi::owner];
            if (number < begown || number > endown) continue;
            if (!owner || owner->number != number) {
                if (owner) finish(*owner);
                owner = ownerOf(number, incomes.at(number));
                // The page heading reads the owner through this pointer, so it is set before
                // anything is printed for him. It points into the local optional, which is why the
                // former owner is finished before the new one takes his place.
                owner_ = &*owner;
                // Sets the line count to the new-page mark, so the next pageChk begins a page for
                // this owner. An owner who turns out to have nothing to print causes no page,
                // since nothing is written here.
                if (!summary_) oprint_.linecnt = OldPrint::newPage;
            }
            if (takes(interest[doi::owntype])) unitLine(*owner, interest);
        }
        if (owner) finish(*owner);
        // With no owner listed there is no totals page either, and the caller learns from false
        // that the report is empty.
        if (!anything_) return false;
        if (summary_)
            summaryTotals();
        else
            companyTotals();
        return true;
    }

private:
    // Tells whether an interest belongs on this form. Working interests go to the 1099-NEC
    // whatever mwro holds; for the 1099-MISC mwro picks among royalty and overriding interests,
    // and a working interest is refused even if mwro names it.
    bool takes(const QString& type) const
    {
        if (run_.form == Form1099::Nec) return type == ownerType::working;
        return !isBlank(type) && run_.mwro.contains(type.trimmed()) &&
               (type == ownerType::royalty || type == ownerType::overriding);
    }

    /// Whether an owner's revenue of the year is of the kinds of either form, which tells the form of his withholding.
    struct Income {
        Decimal misc, nec;
    };

    // Sums the year's revenue of each owner by form. Types other than working count as misc, also
    // those that mwro leaves out of this report, because the question is what the owner earned and
    // not what is printed. Amounts may cancel: 300.00 and -300.00 leave 0, which ownerOf treats as
    // no income.
    static std::map<QString, Income> incomesOf(const Cursor& interests)
    {
        std::map<QString, Income> incomes;
        for (const Record& interest : interests) {
            Income& income = incomes[interest[doi::owner]];
            (interest[doi::owntype] == ownerType::working ? income.nec : income.misc) += interest[doi::grevrelytd];
        }
        return incomes;
    }

    /// The owner's totals, when he has a line; so also an owner whose form of this kind reports his withholding
    /// alone, for the statements to tell what each form reports.
    void finish(Owner& owner)
    {
        // The flag withholdingAlone is set without a look at the amounts, so withholds() is asked
        // as well. Where the other form reports the withholding, ownerOf has left the amounts at
        // zero, and the owner gets no statement here.
        if (!owner.printed && owner.withholdingAlone && owner.figures.withholds()) {
            if (summary_ && !anything_) oprint_.pageChk(OldPrint::newPage);
            if (!summary_) oprint_.pageChk(1);
            owner.printed = anything_ = true;
        }
        if (owner.printed) ownerTotals(owner);
    }

    // Builds the owner with his address and, where this form is the one to report it, his
    // withholding. The revenue sums stay at zero for unitLine to fill.
    Owner ownerOf(const QString& number, const Income& income)
    {
        Owner owner{.number = number};
        const std::optional<Record> found =
            session_.locate(cust::table, cust::comp == run_.mcompnum && cust::number == number);
        if (!found) return owner;
        const Record& party = *found;
        const PayeeAddress address = addressOf(party);
        owner.name = party[cust::irsname];
        owner.add1 = address.street1;
        owner.add2 = address.street2;
        owner.add3 = address.foreign
                         ? address.city.trimmed() + ", " + address.province.trimmed() + " " +
                               address.postcode.trimmed() + " " + getCountry(session_, address.coucode).toUpper()
                         : address.city.trimmed() + ", " + address.state + "  " + numberOrNone(address.zip);
        owner.add3 = owner.add3.left(45);
        owner.fedid = numberOrNone(party[cust::fedid]);
        owner.flag = party[run_.form == Form1099::Misc ? cust::prt1099 : cust::prt1099nec];
        const bool misc = run_.form == Form1099::Misc;
        // A report of no owner types has nothing to show, and the operator's own accounts get no form.
        owner.withholdingAlone =
            owner.flag == flag::yes && (misc ? income.misc : income.nec) <= 0 && !isOperatorAccount(number) &&
            (!misc || run_.mwro.contains(ownerType::royalty) || run_.mwro.contains(ownerType::overriding));
        // The withholding shows on the statement of the form that reports it; of an owner marked exempt from that
        // form, or of one of the operator's own accounts, which get no form, on none.
        if (owner.flag == flag::no || isOperatorAccount(number) ||
            withholdingForm(party[cust::prt1099], party[cust::prt1099nec], income.misc > 0, income.nec > 0) !=
                run_.form)
            return owner;
        // Reached only when this run's form reports the withholding, so a payee with income on
        // both forms does not have the same amounts shown on both statements.
        owner.figures.federal = party[cust::bwhdamt];
        owner.figures.state = party[cust::taxwhdamt];
        owner.figures.nmNonResident = party[cust::nonrtaxnwh];
        owner.figures.okNonResident = party[cust::nonrtaxgwh];
        owner.figures.passThrough = party[cust::pasthtaxwh];
        return owner;
    }

    // Adds one interest to the owner's sums and, in the detailed report, prints its line. The
    // early returns leave owner.printed as it was, so an owner whose interests all return early
    // has no line to total.
    void unitLine(Owner& owner, const Record& interest)
    {
        if (run_.mdontprintformarkedno1099 && owner.flag == flag::no) return;
        const QString type = interest[doi::owntype];
        const QString typeText = type == ownerType::royalty ? "Royl" : type == ownerType::overriding ? "Over" : "Work";
        const Decimal revenue = interest[doi::grevrelytd];
        // Added before the test for zero lines below, which does no harm: a line is dropped there
        // only if its revenue is zero too.
        owner.figures.box += revenue;
        // The order is that of unitColumns and of Figures::columns. Net profit takes off the
        // interest's total expenses, not the sum of the five groups shown: revenue 1,000.00,
        // deductions 80.00 and total expenses 300.00 give 620.00.
        const std::array<Decimal, 8> amounts{revenue,
                                             interest[doi::taxrelytd],
                                             interest[doi::expytd[71]],
                                             interest[doi::expytd[72]],
                                             interest[doi::expytd[73]],
                                             interest[doi::expytd[74]],
                                             interest[doi::expytd[75]],
                                             revenue - interest[doi::taxrelytd] - interest[doi::totexpytd]};
        // The first seven amounts decide whether the line is empty; net profit, the eighth, is
        // derived and is not asked.
        if (!run_.mprtzero &&
            std::all_of(amounts.begin(), amounts.begin() + 7, [](const Decimal& a) { return a.isZero(); }))
            return;
        // The summary needs no more than box and the withholding, so the columns and the two state
        // sums stay at zero in this mode.
        if (summary_) {
            // The first owner to be listed has the first page begun.
            if (!std::exchange(anything_, true)) oprint_.pageChk(OldPrint::newPage);
            owner.printed = true;
            return;
        }

        QString name = "** Unit Not Found **   ";
        QString state;
        QString county = "  ";
        if (const auto found = units_.find(interest[doi::lnumber]); found != units_.end()) {
            name = found->second[unit::name].left(23);
            state = found->second[unit::st].toUpper();
            county = countyOf(found->second[unit::ccode]);
        }
        const bool oklahoma = state == "OK";
        const bool newMexico = state == "NM";
        if (oklahoma || newMexico) {
            // Both forms of the name come to 22 characters, which keeps the type at column 34
            // free: 17 + 1 + 3 + 1 with a county of three characters, 18 + 1 + 2 + 1 with one of
            // two. The closing mark is the one that stateNotes explains at the foot of the
            // statement.
            name = name.left(county.size() == 3 ? 17 : 18).leftJustified(county.size() == 3 ? 17 : 18) + " " + county +
                   (oklahoma ? "*" : "+");
        } else {
            name = name.left(21);
        }

        oprint_.pageChk(1);
        LineText& line = oprint_.line(interest[doi::lnumber]).at(11, name).at(34, typeText);
        for (size_t index = 0; index < amounts.size(); ++index) {
            amountAt(line, unitColumns[index], index == 7 ? 13 : 11, amounts[index],
                     index == 7 ? widePicture : columnPicture);
            owner.figures.columns[index] += amounts[index];
        }
        if (oklahoma) owner.figures.okRevenue += revenue;
        if (newMexico) owner.figures.nmRevenue += revenue;
        owner.printed = anything_ = true;
    }

    // Closes an owner: prints his totals and notes, then passes his sums on to the company. It
    // changes the owner's figures on the way, so it may run once for each owner.
    void ownerTotals(Owner& owner)
    {
        Figures& figures = owner.figures;
        if (summary_) return summaryLine(figures, owner);
        oprint_.line().at(39, "---------- ----------- ---------- ----------- ---------- ----------- ---------- "
                              "-------------");
        LineText& totals = oprint_.line().at(7, "*** OWNER 1099 TOTAL ***");
        for (size_t index = 0; index < figures.columns.size(); ++index) {
            amountAt(totals, unitColumns[index], index == 7 ? 13 : 11, figures.columns[index],
                     index == 7 ? widePicture : columnPicture);
        }
        oprint_.line().at(39, "========== =========== ========== =========== ========== =========== ========== "
                              "=============");
        // Counts the rule, the totals and the double rule, which were written without a pageChk of
        // their own.
        oprint_.linecnt += 3;

        oprint_.pageChk(17);
        // Asks for one more line for each optional amount that irsBlock will print. The tests here
        // and there have to stay the same, or the room asked for does not match the block.
        for (const Decimal* optional : {&figures.nmNonResident, &figures.okNonResident, &figures.passThrough}) {
            if (!optional->isZero()) oprint_.pageChk(1);
        }
        // Below the minimum the owner gets no form, nor does one of the operator's own accounts, and the company's
        // box leaves it out.
        if (figures.box < run_.minimum || figures.box < 0 || isOperatorAccount(owner.number)) figures.box = 0;
        // By now box may have been set to zero, and the order matters: both this block and the
        // company's sum must see the reduced value. With a minimum of 600.00, revenue of 599.99
        // shows as 0 in the box, yet stays in the revenue column and in the state sums.
        irsBlock(figures, 11, 18, 51, false);
        notice(8);
        oprint_.blankLines(2);
        stateNotes(figures, 13);
        comments(true);
        if (oprint_.pdf != OutputKind::Display) oprint_.eject();
        companyFigures_.add(figures);
        // Each owner's statement numbers its own pages, so the count goes back before the next
        // owner's first heading.
        oprint_.page = 0;
    }

    // Prints the amounts by box number for an owner or for the company; the three integers are the
    // columns of the labels, of the pass-through label and of the amounts. The first three amounts
    // are printed even at zero, the other three only when there is one.
    void irsBlock(const Figures& figures, int labels, int passLabel, int amounts, bool company)
    {
        oprint_.line();
        oprint_.line().at(company ? 54 : labels, "INFORMATION REPORTED TO I.R.S.");
        oprint_.line();
        const auto amountLine = [&](const QString& label, const Decimal& amount, int at) -> LineText& {
            return amountAt(oprint_.line().at(at, label), amounts, 13, amount, widePicture);
        };
        amountLine(kind_.box, figures.box, labels);
        amountLine("BOX 4  Federal Income Tax Withheld", figures.federal, labels);
        amountLine(kind_.state, figures.state, labels);
        if (!figures.nmNonResident.isZero()) amountLine(kind_.nmState, figures.nmNonResident, labels);
        if (!figures.okNonResident.isZero()) amountLine(kind_.okState, figures.okNonResident, labels);
        if (!figures.passThrough.isZero()) {
            LineText& line = amountLine("OK Pass Through Entity State Tax", figures.passThrough, passLabel);
            // On the company page the amount ends at 88 + 13 = 101, and the whole remark of 42
            // characters would run past the page width of 132. So it is broken, and the rest
            // stands at 106, under the word after the parenthesis. An owner's amount ends at 64,
            // which leaves room for all of it.
            if (company) {
                line.append("    (Not reported on 1099, use");
                oprint_.line().at(106, "form 500-B)");
            } else {
                line.append("    (Not reported on 1099, use form 500-B)");
            }
        }
        oprint_.line();
    }

    void notice(int column)
    {
        oprint_.line().at(column, "This is important tax information for tax year " + QString::number(run_.mtaxyear) +
                                      " - RETAIN FOR YOUR RECORDS.  The YTD Rev (Total Gross Revenue) amount is");
        oprint_.line().at(column, "being furnished to the I.R.S.  The Federal Income Tax withheld and State Tax "
                                  "withheld must also be furnished to the I.R.S. on");
        oprint_.line().at(column, "1099 Form.  If you are required to file a return, a negligence penalty or other "
                                  "sanction may be imposed on you if this income");
        oprint_.line().at(column, "is taxable and the I.R.S. determines that it has not been reported.");
    }

    // Both notes are printed even when the owner or company has no revenue in that state. The
    // width okWidth also picks the picture: 13 takes the wide one, 11 that of the columns. The
    // amounts start where the label ends, at 8 + 36 = 44 and 8 + 37 = 45, so a changed wording
    // moves them.
    void stateNotes(const Figures& figures, int okWidth)
    {
        const QString separate = "  A separate " + kind_.formWord + " Form should be reported to the";
        oprint_.line().at(8, "*Unit's with an asterisk(*) represent wells in Oklahoma Counties." + separate);
        oprint_.line().at(8, "State of Oklahoma for this owner of ");
        amountAt(oprint_.out(), 44, okWidth, figures.okRevenue, okWidth == 13 ? widePicture : columnPicture);
        oprint_.line();
        oprint_.line().at(8, "*Unit's with a plus(+) represent wells in New Mexico Counties." + separate);
        oprint_.line().at(8, "State of New Mexico for this owner of");
        amountAt(oprint_.out(), 45, 11, figures.nmRevenue, columnPicture);
    }

    void comments(bool closingBlank)
    {
        const QString joined = (run_.mcomment1.trimmed().isEmpty() ? QString() : run_.mcomment1).trimmed() + " " +
                               run_.mcomment2.trimmed() + " " + run_.mcomment3.trimmed();
        const QString comment = joined.trimmed();
        oprint_.pageChk(3);
        oprint_.line();
        // A joined comment of one or two characters is taken as none. The blank line above has
        // been written by then.
        if (comment.size() <= 2) return;
        oprint_.line().at(8, "COMMENTS:");
        oprint_.line().at(11, comment.left(122));
        // The cut goes by length, not by words: of 150 characters, 122 stand on the first line and
        // 28 on the second.
        if (comment.size() > 122) oprint_.line().at(11, comment.mid(122));
        if (closingBlank) oprint_.line();
    }

    void companyTotals()
    {
        // Set before the page is begun, because the heading that the new page calls for reads it.
        // Otherwise the totals page would carry the last owner's name and address.
        inCompanyTotals_ = true;
        oprint_.pageChk(OldPrint::newPage);
        const Figures& figures = companyFigures_;
        LineText& totals = oprint_.line();
        for (size_t index = 0; index < figures.columns.size(); ++index) {
            amountAt(totals, companyColumns[index], index == 7 ? 13 : 11, figures.columns[index],
                     index == 7 ? widePicture : columnPicture);
        }
        oprint_.line().at(27, "========== =========== ========== =========== ========== =========== ========== "
                              "=============");
        oprint_.pageChk(18);
        irsBlock(figures, 48, 55, 88, true);
        oprint_.blankLines(2);
        notice(8);
        oprint_.blankLines(2);
        stateNotes(figures, 11);
        comments(false);
    }

    // ---- The summary: a line for each owner, with no minimum

    bool misc() const { return run_.form == Form1099::Misc; }

    // The two forms swap the first two amounts: royalties come before the federal tax, but
    // nonemployee compensation comes after it. The titles in summaryHeading are swapped in the
    // same way.
    void summaryAmounts(LineText& line, const Figures& figures)
    {
        amountAt(line, 66, 13, misc() ? figures.box : figures.federal, widePicture);
        amountAt(line, 91, 13, misc() ? figures.federal : figures.box, widePicture);
        amountAt(line, 111, 13, figures.state, widePicture);
    }

    void summaryLine(const Figures& figures, const Owner& owner)
    {
        oprint_.pageChk(1);
        summaryAmounts(oprint_.line().at(10, owner.number).at(17, owner.name.left(20)).at(39, owner.fedid), figures);
        // Adds just the three amounts that summaryTotals prints; the company's other sums stay at
        // zero in this mode. The box amount goes in as it is, also where a statement would show
        // zero.
        companyFigures_.box += figures.box;
        companyFigures_.federal += figures.federal;
        companyFigures_.state += figures.state;
    }

    void summaryTotals()
    {
        oprint_.pageChk(2);
        // The rule starts further left for the 1099-NEC, whose first title is longer. Either way
        // it ends at 124, where the heading's rule (10 + 114) and the last amount (111 + 13) end.
        const int from = misc() ? 58 : 46;
        oprint_.line().at(from, QString(124 - from, '-'));
        summaryAmounts(oprint_.line(), companyFigures_);
    }

    void summaryHeading()
    {
        oprint_.line();
        oprint_.center(company_.name.trimmed(), pageWidth).at(125, "PAGE " + QString::number(oprint_.page));
        oprint_.center("TAX ID: " + numberOrNone(company_.id), pageWidth);
        oprint_.line();
        oprint_.center(misc() ? "O W N E R  1 0 9 9 - M I S C  S U M M A R Y  R E P O R T"
                              : "O W N E R  1 0 9 9 - N E C  S U M M A R Y  R E P O R T",
                       pageWidth);
        oprint_.center(misc() ? "- - - - -  - - - -  - - - - - - -  - - - - - - - - - - -"
                              : "- - - - -  - - - -  - - - - - - -  - - - - - - - - - -",
                       pageWidth);
        oprint_.center(run_.mstmtdate, pageWidth);
        oprint_.line();
        if (misc()) {
            oprint_.line().at(92, "Federal Income").at(119, "State");
            oprint_.line()
                .at(10, "Owner")
                .at(39, "ID")
                .at(70, "Royalties")
                .at(92, "Tax Withheld")
                .at(112, "Tax Withheld");
        } else {
            oprint_.line().at(65, "Federal Income").at(93, "Nonemployee").at(119, "State");
            oprint_.line().at(10, "Owner").at(39, "ID").at(67, "Tax Withheld").at(92, "compensation");
            oprint_.out().at(112, "Tax Withheld");
        }
        oprint_.line().at(10, QString(114, '-'));
        // The count goes on from 20 after any heading, whatever number of lines it wrote;
        // heading() does the same.
        oprint_.linecnt = 20;
    }

    // ---- The page heading

    void heading()
    {
        if (summary_) return summaryHeading();
        // The company's address goes to the left corner on owners' pages alone; the totals page
        // has it centered whatever the option says.
        const bool leftCorner = run_.mprntuprleftcorner && !inCompanyTotals_;
        if (!inCompanyTotals_ && oprint_.page > 1) oprint_.line();
        const QString page = "PAGE " + QString::number(oprint_.page);
        const QString cityLine = company_.city.trimmed() + ", " + company_.state + "  " + numberOrNone(company_.zip);
        if (leftCorner) {
            oprint_.line().at(125, page);
            oprint_.blankLines(2);
            oprint_.line().at(11, company_.name.trimmed()).at(67, "TAX ID: " + numberOrNone(company_.id).trimmed());
            for (const QString& text : {company_.add1, company_.add2, cityLine, numberOrNone(company_.phone).trimmed()})
                oprint_.line().at(11, text);
        } else {
            oprint_.center(company_.name.trimmed(), pageWidth).at(125, page);
            for (const QString& text : {company_.add1, company_.add2, cityLine, numberOrNone(company_.phone)})
                oprint_.center(text, pageWidth);
            oprint_.center("TAX ID: " + numberOrNone(company_.id), pageWidth);
        }
        oprint_.line();
        if (inCompanyTotals_)
            totalsHeading();
        else
            ownerHeading();
        oprint_.linecnt = 20;
    }

    // Relies on owner_, which run() sets before an owner's first line. It is called again for each
    // further page of the same owner, so it must not change him.
    void ownerHeading()
    {
        const Owner& owner = *owner_;
        oprint_.is1099report = true;
        oprint_.blankLines(2);
        if (run_.msubsti) {
            oprint_
                .center("SUBSTITUTE FORM " + kind_.formWord + " FOR TAX YEAR " + QString::number(run_.mtaxyear),
                        pageWidth)
                .at(108, "RECIPIENT ID: " + owner.fedid);
            oprint_.center(run_.form == Form1099::Misc ? "---------- ---- --------- --- --- ---- ----"
                                                       : "---------- ---- -------- --- --- ---- ----",
                           pageWidth);
        } else {
            oprint_.center(kind_.title, pageWidth).at(91, "RECIPIENT ID: " + owner.fedid);
            oprint_.center(kind_.underline, pageWidth);
        }
        oprint_.center(run_.mstmtdate, pageWidth);
        oprint_.blankLines(3);

        const QStringList left{owner.number, owner.name, owner.add1, owner.add2, owner.add3};
        oprint_.line().at(91, box::topLeft + QString(41, box::across) + box::topRight);
        for (size_t index = 0; index < boxAccounts.size(); ++index) {
            LineText& line = oprint_.line();
            // The box has seven rows and the address block five, so the last two rows have nothing
            // at the left.
            if (index < static_cast<size_t>(left.size())) line.at(11, left[static_cast<qsizetype>(index)]);
            line.at(91, box::down + boxAccounts[index].label + titles_[index].leftJustified(27) + box::down);
        }
        oprint_.line().at(91, box::bottomLeft + QString(41, box::across) + box::bottomRight);

        oprint_.line();
        oprint_.line().at(3, "UNIT").at(11, "NAME").at(34, "TYPE").at(42, "YTD REV").at(54, "YTD DED");
        oprint_.out().at(63, "YTD 71EXP").at(75, "YTD 72EXP").at(86, "YTD 73EXP").at(98, "YTD 74EXP");
        oprint_.out().at(109, "YTD 75EXP").at(120, "NET PROFIT");
        oprint_.line(QString(8, '-')).at(11, QString(21, '-')).at(34, "----").at(40, QString(9, '-'));
        oprint_.out().at(51, QString(10, '-')).at(63, QString(9, '-')).at(74, QString(10, '-'));
        oprint_.out().at(86, QString(9, '-')).at(97, QString(10, '-')).at(109, QString(9, '-'));
        oprint_.out().at(120, QString(12, '-'));
    }

    void totalsHeading()
    {
        if (run_.msubsti) {
            oprint_.center("COMPANY TOTALS SUBSTITUTE FORM " + kind_.formWord + " FOR TAX YEAR " +
                               QString::number(run_.mtaxyear),
                           pageWidth);
            oprint_.center(run_.form == Form1099::Misc ? "------- ------ ---------- ---- --------- --- --- ---- ----"
                                                       : "------- ------ ---------- ---- -------- --- --- ---- ----",
                           pageWidth);
        } else {
            oprint_.center(kind_.totalsTitle, pageWidth);
            oprint_.center(kind_.totalsUnderline, pageWidth);
        }
        oprint_.center(run_.mstmtdate, pageWidth);
        oprint_.blankLines(2);
        oprint_.line().at(30, "YTD REV").at(42, "YTD DED").at(51, "YTD 71EXP").at(63, "YTD 72EXP");
        oprint_.out().at(74, "YTD 73EXP").at(86, "YTD 74EXP").at(97, "YTD 75EXP").at(108, "NET PROFIT");
        oprint_.line().at(28, QString(9, '-')).at(39, QString(10, '-')).at(51, QString(9, '-'));
        oprint_.out().at(62, QString(10, '-')).at(74, QString(9, '-')).at(85, QString(10, '-'));
        oprint_.out().at(97, QString(9, '-')).at(108, QString(12, '-'));
    }

    OldPrint& oprint_;
    // Held by reference, like the printer: both must outlive the object, which they do in the two
    // functions at the end, where it lives for a single expression.
    const OwnerReport1099& run_;
    const Kind& kind_;
    DataSession& session_;
    CompanyHeading company_;
    std::array<QString, 7> titles_;
    std::map<QString, Record> units_;
    // Points into a local variable of run() and is of use only during that call.
    const Owner* owner_ = nullptr;
    Figures companyFigures_;
    bool summary_;
    // Becomes true with the first owner listed. It is the result of run(), and in the summary it
    // also tells that the first page has been begun.
    bool anything_ = false;
    bool inCompanyTotals_ = false;
};

}  // namespace

// Sets the text against the right edge of its field. In a field of 11 at column 38, a text of 8
// characters starts at 38 + 11 - 8 = 41 and one of 11 at 38; a longer one would grow to the left.
LineText& amountAt(LineText& line, int first, int width, const Decimal& amount, const QString& picture)
{
    const QString text = transform(amount, picture);
    return line.at(first + width - static_cast<int>(text.size()), text);
}

// The temporary lives until run() has returned, and its destructor then takes the heading callback
// off the printer.
bool ownhist(OldPrint& oprint, const OwnerReport1099& run)
{
    return OwnerStatements(oprint, run, false).run();
}

bool ownhist_sum(OldPrint& oprint, const OwnerReport1099& run)
{
    return OwnerStatements(oprint, run, true).run();
}

}  // namespace talvo
