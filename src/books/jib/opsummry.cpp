#include "books/jib/opsummry.h"

#include "base/dates.h"
#include "base/picture.h"
#include "books/masters/on_file.h"
#include "books/statements/distribution.h"
#include "books/statements/run_tables.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/statement_options.h"
#include "catalogue/unit.h"
#include "output/old_print.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr int pageWidth = 132;
// Also the number of expense groups in a block, since printBlock() puts one group on each row,
// counting from firstExpenseGroup.
constexpr int blockLines = 5;
using Block = std::array<QString, blockLines>;

QString money(const Decimal& amount)
{
    return transform(amount, "#####,###.##");
}

// Whatever is withheld beyond the federal backup amount counts as state tax: a total of 45 with a
// backup of 30 leaves 15.
Decimal stateTax(const Shares& shares)
{
    return shares.withheld.total() - shares.withheld.mbwhdamt;
}

// The part of the balance forward that was not set against revenue: of 500 in all with 300 netted,
// 200 remains.
Decimal notNetted(const OwnerStatement& owner)
{
    return owner.totbalfwd - owner.obalfwd;
}

// The note is printed behind the net amount, to tell apart two lines with the same label.
struct SummaryLine {
    QString label;
    Decimal amount;
    QString note = {};
};

/// One owner's part in each line of the company summary.
std::vector<SummaryLine> summaryLines(const OwnerStatement& owner, const Distribution& distribution)
{
    // Totals are matched by position, so the number and order of lines must be the same for every
    // owner. A line without an amount is therefore kept at zero here and dropped only in
    // printCompany(). Withheld amounts and those put to suspense are negated to read as
    // deductions.
    std::vector<SummaryLine> lines{{"TOTAL REVENUE ----------------> ", owner.ostotrev},
                                   {"TOTAL TAXES ------------------> ", owner.ostottax},
                                   {"TOTAL FED. BACKUP WITHHELD ---> ", -owner.withheld.mbwhdamt},
                                   {"TOTAL STATE TAX WITHHELD -----> ", -stateTax(owner)},
                                   {"TOTAL SUSPENSE RELEASE -------> ", owner.netrelamt},
                                   {"TOTAL AMOUNT TO SUSPENSE -----> ", -owner.nettosus},
                                   {"TOTAL EXPENSES ---------------> ", owner.ostotexp()}};
    // Padding the title to 26 characters brings the label to the same length as the fixed ones. A
    // longer title is not cut and makes its label longer.
    for (int group = firstExpenseGroup; group <= lastExpenseGroup; ++group)
        lines.push_back({distribution.title(group).toUpper().rightJustified(26) + " ---> ", owner.ostot[group]});
    // The last three amounts are cut off at zero for each owner, before they are added up. With
    // check amounts of 100 and -40 the company total is 100, not 60, because one owner's shortfall
    // does not lessen another's check. The check amounts must stay the last line, as
    // printCompany() recognises them by position.
    lines.insert(lines.end(), {{"TOTAL PRE-PAYMENTS APPLIED ---> ", owner.preused},
                               {"TOTAL PRIOR BALANCES\\CREDITS -> ", -owner.obalfwd},
                               {"TOTAL PRIOR BALANCES\\CREDITS -> ", -notNetted(owner), " (NOT NETTED)"},
                               {"MIN CHECK WITHHOLD RELEASE ---> ", owner.amtrelwhd},
                               {"MINIMUM CHECK WITHHOLDING ----> ", owner.amttowhd},
                               {"TOTAL CREDITS TO OWNERS ------> ", std::max<Decimal>(owner.creditexp, 0)},
                               {"TOTAL AMOUNTS DUE ------------> ", std::max<Decimal>(-owner.amtdue, 0)},
                               {"TOTAL CHECK AMOUNTS ----------> ", std::max<Decimal>(owner.tochk, 0)}});
    return lines;
}

/// The run passes over an owner who is not on file. The summary shows what such an owner is missing.
void addMissingOwners(JibValues& values)
{
    QSet<QString> known;
    for (const Record& owner : values.owners)
        if (!owner.isDeleted()) known.insert(owner[cust::number]);
    for (const Record& interest : values.interests) {
        const QString number = interest[doi::owner];
        if (known.contains(number)) continue;
        known.insert(number);
        Record& standIn = values.owners.append().set(cust::comp, interest[doi::comp]).set(cust::number, number);
        standIn.set(cust::name, "not found in CUST file.");
    }
}

// Made for one pass: scan() uses up the distribution and fills both the totals and the marks, so
// storeMarks() and printCompany() have to come after it.
class Summary {
public:
    // Running summaryLines() on an empty owner yields the labels with zero amounts to start from.
    // operators_ takes its size from totals_ and so must stay declared after it. The heading hook
    // refers to this object until the destructor clears it.
    Summary(OldPrint& oprint, Distribution& distribution, bool mdetail)
        : oprint_(oprint), session_(oprint.session()), distribution_(distribution), run_(distribution.run()),
          mdetail_(mdetail), company_(onFile(session_, run_.mcompnum).name), totals_(summaryLines({}, distribution)),
          operators_(totals_.size())
    {
        oprint.printwide = true;
        oprint.linecnt = OldPrint::newPage;
        oprint.prthed = [this] { prthed(); };
    }
    ~Summary() { oprint_.prthed = {}; }

    void prtcond();
    /// False when no owner had anything.
    bool scan();
    void storeMarks();
    void printCompany();

private:
    // What the run found for an owner, kept in memory until the whole scan is done, so that the
    // customer table is not changed halfway through it.
    struct Marks {
        QString owner;
        bool hasminchk;
        bool isonsus;
    };

    bool has(StatementOption option) const { return hasOption(distribution_.settings()[install::opsetup], option); }
    void prthed();
    void printBlock(const Block& left, const Shares& shares, const Decimal& netted, const Decimal& unnetted,
                    const Block& right = {});
    void printUnit(const UnitStatement& unit);
    void printOwner(const OwnerStatement& owner);
    void addToCompany(const OwnerStatement& owner);

    OldPrint& oprint_;
    DataSession& session_;
    Distribution& distribution_;
    const RunParameters& run_;
    // True leaves out the owner and unit blocks and prints the company summary alone.
    const bool mdetail_;
    const QString company_;
    std::vector<SummaryLine> totals_;
    std::vector<Decimal> operators_;  // The part of each total that is the operator's own.
    std::vector<Marks> marks_;
};

void Summary::prtcond()
{
    const auto setting = [this](const QString& prompt, const QString& value) {
        oprint_.line(padRight(prompt, 57, '.') + " " + value);
    };
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = session_.clock().now();
    oprint_.line("FILTER FOR PRELIMINARY OPERATING SUMMARY ON " + dateText(now.date()) + " at " +
                 timeOfRun(now.time()) + "   PAGE 0");
    oprint_.line();
    setting("Print, Display or File", run_.mpdf);
    setting("Company Number", run_.mcompnum);
    setting("Print Working Int, Royalty or Override (W/R/O)", run_.mwro);
    setting("Beginning Owner Number", run_.begown);
    setting("Ending Owner Number", run_.endown);
    setting("Beginning Unit Number", run_.begunit);
    setting("Ending Unit Number", run_.endunit);
    setting("Beginning JIB expenses", run_.begcat + "xxx");
    setting("Ending JIB expenses", run_.endcat + "xxx");
    setting("Beginning Transaction Date to process", dateText(run_.begdate));
    setting("Ending Transaction Date to process", dateText(run_.enddate));
    setting("NetOut Current Expenses & Prior Balances from Revenues", flag::of(run_.donetout));
    setting("Print Prior Balances", flag::of(run_.listbal));
    setting("Subtract Negative Sales from Check", flag::of(run_.subtneg));
    setting("Revenue only, Expenses only, Both (R/E/B)", run_.typreport);
    setting("Statement Date", run_.stmdate);
    setting("Print One Unit per page", flag::of(run_.perpage));
    setting("Print Bottom Line Totals Only", flag::of(mdetail_));
    setting("Override Minimum Check Amt Specified in Cust File", flag::of(run_.relowhd));
    // The amount matters only when it overrides the owners' own minimums, and is listed only then.
    if (run_.relowhd) setting("Minimum Check Amount", run_.minchkamt.toString(2));
    setting("Print Statement for Owners on Suspense", flag::of(has(StatementOption::SuspenseOwners)));
    setting("Print Statement for Owners with Minimum Check", flag::of(has(StatementOption::MinimumCheckOwners)));
    // An overriding minimum of zero holds nothing back, so in a run that includes revenue the
    // amounts withheld earlier are paid out. The reader is told before the figures begin.
    if (run_.relowhd && run_.minchkamt.isZero() && run_.hasRevenue())
        oprint_.line().line("Withheld Balances will be released for all Owners of this filter.");
    // Ends the page of conditions, which is numbered 0 and stands apart from the report.
    oprint_.eject();
}

void Summary::prthed()
{
    oprint_.center(company_, pageWidth).at(119, "PAGE " + QString::number(oprint_.page));
    oprint_.center("PRELIMINARY OPERATING SUMMARY REPORT", pageWidth);
    oprint_.center("----------- --------- ------- ------", pageWidth);
    oprint_.center("(FROM " + dateText(run_.begdate) + " TO " + dateText(run_.enddate) + ")", pageWidth);
    oprint_.center(run_.stmdate, pageWidth);
    oprint_.blankLines(2);
    // Five centred lines and two blank ones; the count must follow any change to the heading.
    oprint_.linecnt = 7;
}

bool Summary::scan()
{
    ProgressScope progress(session_.progress(), "Generating report...", distribution_.ownerCount());
    bool any = false;
    while (std::optional<OwnerStatement> owner = distribution_.next()) {
        progress.step("Generating Page " + QString::number(oprint_.page));
        any = true;
        if (owner->owner->recno() != 0)
            marks_.push_back({owner->number, !owner->amttowhd.isZero(), !owner->nettosus.isZero()});
        else
            owner->totbalfwd = 0;
        // Leaving out the detail does not affect the totals, as every owner is still added to the
        // company.
        if (!mdetail_) printOwner(*owner);
        addToCompany(*owner);
    }
    return any;
}

// Serves units and owners alike, as both can be passed as Shares. Only the balances, whose source
// differs, and the texts at either side are handed in separately.
void Summary::printBlock(const Block& left, const Shares& shares, const Decimal& netted, const Decimal& unnetted,
                         const Block& right)
{
    const Block revenue{"REVENUE " + money(shares.ostotrev), "TAXES   " + money(shares.ostottax),
                        "BKP_WHD " + money(-shares.withheld.mbwhdamt), "STX_WHD " + money(-stateTax(shares)),
                        "TOTEXP  " + money(shares.ostotexp())};
    const Block balances{"SUSP_REL   " + money(shares.netrelamt), "ON_SUSP    " + money(-shares.nettosus),
                         "PREPAYMENT " + money(shares.preused), "NET_BALFWD " + money(netted),
                         "NNETBALFWD " + money(unnetted)};
    for (int row = 0; row < blockLines; ++row) {
        const int group = firstExpenseGroup + row;
        // Cut at 33 characters so that a long unit name cannot run into the revenue column at 35.
        LineText& line = oprint_.line(left[row].left(33)).at(35, revenue[row]);
        line.at(58, "EXP" + QString::number(group) + "  " + money(shares.ostot[group])).at(80, balances[row]);
        if (!right[row].isEmpty()) line.at(106, right[row]);
    }
}

void Summary::printUnit(const UnitStatement& unit)
{
    // Any type other than royalty or working is labelled an override.
    const QString type = unit.owntyp == ownerType::royalty   ? " (Royalty)"
                         : unit.owntyp == ownerType::working ? " (Working Int)"
                                                             : " (Override)";
    const QString indent(7, ' ');
    const QString name = unit.unit ? (*unit.unit)[unit::name] : "Unit Not in Unit File!";
    // A unit's balance is netted wholly or not at all: 250 appears as NET_BALFWD, or under the
    // code for no netting as NNETBALFWD, with zero in the other.
    const Decimal netted = unit.code == netting::none ? 0 : unit.unitbalfwd;
    oprint_.pageChk(blockLines + 1);
    printBlock({" UNIT: " + padRight(unit.number, 8) + type, indent + name, indent + "NETOUT: " + unit.code}, unit,
               netted, unit.unitbalfwd - netted);
    oprint_.line();
}

void Summary::printOwner(const OwnerStatement& owner)
{
    // Without units the heading would have nothing to introduce, and the totals block names the
    // owner anyway.
    if (!owner.units.empty()) {
        oprint_.pageChk(2);
        oprint_.line("OWNER: " + padRight(owner.number, 5) + "  " + (*owner.owner)[cust::name] +
                     "  ( NETOUT: " + padRight(owner.hownetout, 1) + " )");
        oprint_.line();
    }
    for (const UnitStatement& unit : owner.units) printUnit(unit);

    // The owner's own minimum is of interest only if something was held or released under it, and
    // not when the run overrides it.
    const bool showsMinimum = !run_.relowhd && (owner.amtrelwhd > 0 || owner.amttowhd > 0);
    const bool ownLine = showsMinimum && owner.units.empty();  // Otherwise a blank line lies above.
    // Room for the block and the rule below it. The flag adds one more for the extra blank line
    // when that is needed.
    oprint_.pageChk(blockLines + 1 + ownLine);
    if (ownLine) oprint_.line();
    // Written on the current blank line, at the right above the totals, so it takes no line of its
    // own.
    if (showsMinimum) oprint_.out().at(95, "SPECIFIED MIN CK AMT " + money(owner.minchkamt));
    // Tells the reader that the statement run will skip this owner, because money is held or in
    // suspense and the matching option is off. An owner with 20 held under the minimum check gets
    // this note unless statements for such owners are wanted.
    const bool unprinted = (!has(StatementOption::MinimumCheckOwners) && !owner.amttowhd.isZero()) ||
                           (!has(StatementOption::SuspenseOwners) && !owner.nettosus.isZero());
    printBlock({"*** OWNER " + padRight(owner.number, 5) + " TOTALS ***", "",
                unprinted ? "(NO O. P. STATEMENT TO PRINT)" : ""},
               owner, -owner.obalfwd, -notNetted(owner),
               {"WHD_REL   " + money(owner.amtrelwhd), "WHD_AMT   " + money(owner.amttowhd),
                "CREDIT_AMT" + money(owner.creditexp), "DUE_AMT   " + money(-owner.amtdue),
                "CHECK_AMT " + money(std::max<Decimal>(owner.tochk, 0))});
    oprint_.line(QString(127, '-'));
    // The display window shows one long page.
    if (run_.perpage && run_.mpdf != "D") oprint_.linecnt = OldPrint::newPage;
}

void Summary::addToCompany(const OwnerStatement& owner)
{
    const std::vector<SummaryLine> lines = summaryLines(owner, distribution_);
    for (size_t row = 0; row < lines.size(); ++row) {
        totals_[row].amount += lines[row].amount;
        // Collected beside the full total, not taken out of it. Of 1000 with 200 belonging to
        // operator accounts, the summary shows 1000, 200 and a net of 800.
        if (isOperatorAccount(owner.number)) operators_[row] += lines[row].amount;
    }
}

void Summary::storeMarks()
{
    Table owners = session_.table(cust::table);
    // Gives the customer's row with the new marks set, or nothing if the row is missing or already
    // has them. It serves both to find out whether there is anything to write and to do the
    // writing.
    const auto changedRow = [&](const Marks& marks) -> std::optional<Record> {
        std::optional<Record> row = owners.find(cust::tag::cust, {run_.mcompnum, marks.owner});
        if (!row || ((*row)[cust::hasminchk] == marks.hasminchk && (*row)[cust::isonsus] == marks.isonsus))
            return std::nullopt;
        row->set(cust::hasminchk, marks.hasminchk).set(cust::isonsus, marks.isonsus);
        return row;
    };
    // One who may only read the books sees the summary all the same: its marks are what it printed, and stay here.
    if (session_.dataDirectory().mayOnlyRead() ||
        std::ranges::none_of(marks_, [&](const Marks& marks) { return changedRow(marks).has_value(); }))
        return;
    QStringList changed;
    try {
        // All marks go into one transaction, committed after the last owner. It is opened only
        // once a difference has been found, so repeating a summary with unchanged results writes
        // nothing.
        Transaction marking{session_};
        for (const Marks& marks : marks_) {
            // Looked up again instead of reusing the row from the first check, so the update
            // starts from the row as it is now.
            std::optional<Record> row = changedRow(marks);
            if (!row) continue;
            // Noted before the update, so that the owner whose update fails is named in the
            // message too.
            changed << marks.owner;
            owners.update(*row);
        }
        marking.commit();
    } catch (const Error& failure) {
        // Keeps the message readable: of 25 owners the first 20 are named, followed by "and
        // others".
        constexpr int named = 20;
        throw Error("The minimum check and suspense marks could not be saved for Owner " +
                    changed.mid(0, named).join(", ") + (changed.size() > named ? " and others" : "") +
                    ".  Print this summary again before running the statements.\n\n" + failure.what());
    }
}

void Summary::printCompany()
{
    std::vector<size_t> shown;
    // A line is also shown when its total is zero but the operator's part is not: 300 for the
    // operator and -300 for the others cancel out, yet both matter.
    for (size_t row = 0; row < totals_.size(); ++row)
        if (!totals_[row].amount.isZero() || !operators_[row].isZero()) shown.push_back(row);

    // Each line shown takes two with the blank above it; the check amounts, which close the list, are the last.
    const bool showsChecks = !shown.empty() && shown.back() == totals_.size() - 1;
    oprint_.pageChk(5 + 2 * static_cast<int>(shown.size()) - (showsChecks ? 1 : 0));
    oprint_.line().line().at(47, "SUMMARY OF ALL OWNERS FOR COMPANY " + run_.mcompnum).line();
    oprint_.line().at(43, "GROSS AMOUNT   -   OWNERS' 9999X AMOUNT    =    NET   AMOUNT");
    oprint_.line().at(43, "------------       --------------------         ------------");
    for (const size_t row : shown) {
        const SummaryLine& total = totals_[row];
        LineText& line = oprint_.line().line().at(9, total.label).at(43, money(total.amount));
        // The net is worked out here from the two stored sums, and the note follows it directly.
        line.at(65, money(operators_[row])).at(91, money(total.amount - operators_[row]) + total.note);
    }
    const QString rule(12, '=');
    oprint_.line().at(43, rule).at(65, rule).at(91, rule);
}

}  // namespace

void opsummry(OldPrint& oprint, const RunParameters& run, JibValues values, bool mdetail)
{
    // Has to come before the distribution is built, as that is handed the owners from these
    // values.
    addMissingOwners(values);
    Distribution distribution(oprint.session(), ReportType::Statements, run, values);
    Summary summary(oprint, distribution, mdetail);
    summary.prtcond();
    // The page of conditions has been printed by now, but with no owners there are neither marks
    // to save nor totals to print.
    if (!summary.scan()) {
        oprint.session().dialogs().show({.text = "No Statements to print for specified conditions.",
                                         .icon = Icon::Information,
                                         .title = "Veldmarsh"});
        return;
    }
    // A failure to save the marks is thrown from here, so the company summary is then not printed.
    summary.storeMarks();
    summary.printCompany();
}

}  // namespace talvo
