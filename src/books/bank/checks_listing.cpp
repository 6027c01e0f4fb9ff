/*
 * Prints the bank register as a listing by cash account, with signed rows, totals and a summary
 * page that sets checks beside deposits. chk_Rept filters the rows by date, gathers each run of
 * neighbours with the same company and account, and hands it to a ChecksListing. The page heading
 * is a callback on the printer, so it shows what the listing holds when a page opens: the names,
 * the account and whether the summary has begun. The page count is reset once, not for each
 * account.
 */
#include "base/dates.h"
#include "base/picture.h"
#include "books/bank/bank_reports.h"
#include "books/masters/on_file.h"
#include "books/mods/m_gl.h"
#include "output/old_print.h"

#include <QMap>

namespace talvo {
namespace {

constexpr int pageWidth = 80;
constexpr int summaryWidth = 34;

QString amountText(const Decimal& amount)
{
    return transform(amount, "######,###.##");
}

/// A group of the summary: the payees or payers of one source type, or of all others when that is empty.
struct Group {
    QString typ;
    QString countLabel;
    QString totalLabel;
};

/// One half of the summary page.
class SummaryColumn {
public:
    SummaryColumn(const Cursor& rows, QString unclearedLabel) : rows_(rows), unclearedLabel_(std::move(unclearedLabel))
    {
    }

    // Answers the same number of lines for any list of up to four groups: 9 for the counts, 4 x 7
    // for the group totals, 1 for the rule and 4 for the grand total, 42 in all. printSummary
    // relies on this when it steps through two columns with one index. Void rows enter only the
    // first two counts; the sums are taken over the live ones.
    QStringList lines(const QString& allLabel, const QString& voidLabel, const std::vector<Group>& groups,
                      const QString& totalLabel)
    {
        constexpr int countLines = 9;
        constexpr int groupLines = 7;
        constexpr int mostGroups = 4;
        const Cursor live = rows_.where(bank::chktype != checkState::voided);
        QStringList lines{count(allLabel, rows_.size()), count(voidLabel, rows_.size() - live.size())};
        QStringList totals;
        Condition others;
        for (const Group& group : groups) {
            const Cursor members = live.where(group.typ.isEmpty() ? others : bank::typ == group.typ);
            // Each type already dealt with is shut out of `others`, so the group with the empty
            // type gets what is left and has to come last.
            others &= bank::typ != group.typ;
            lines << count(group.countLabel, members.size());
            totals << total(group.totalLabel, members) << ""
                   << ""
                   << "";
        }
        // Three groups give 2 + 3 = 5 counts and four give 6; padding to 9 starts the totals at
        // the same height in both halves. A fifth group would lose its totals to the next resize.
        lines.resize(countLines);
        totals.resize(mostGroups * groupLines);
        return lines << totals << QString(13, '=').rightJustified(summaryWidth) << total(totalLabel, live);
    }

private:
    static QString figure(const QString& label, const QString& value)
    {
        // "TOTAL CHECKS" has 12 characters, so its value is set right in the remaining 22. A
        // longer value is not cut, and the line then grows past 34.
        return label + value.trimmed().rightJustified(summaryWidth - label.size());
    }
    static QString count(const QString& label, int number) { return figure(label, QString::number(number)); }

    QStringList total(const QString& label, const Cursor& rows) const
    {
        // What is not cleared is found by subtraction, so both parts add up to the total whatever
        // state a live row has: 500.00 in all with 320.00 cleared leaves 180.00.
        const Decimal all = rows.sum(bank::gltranamt);
        const Decimal cleared = rows.where(bank::chktype == checkState::cleared).sum(bank::gltranamt);
        return {figure(label, amountText(all)) + '*', "", figure(unclearedLabel_, amountText(all - cleared)),
                figure("  CLEARED", amountText(cleared))};
    }

    const Cursor& rows_;
    QString unclearedLabel_;
};

class ChecksListing {
public:
    ChecksListing(OldPrint& oprint, const ListingConditions& conditions) : oprint_(oprint), conditions_(conditions)
    {
        oprint.page = 0;
        // The callback holds this object's address, so the destructor must take it off the printer
        // again, or a later page would call into a dead listing.
        oprint.prthed = [this] { prthed(); };
    }
    ~ChecksListing() { oprint_.prthed = nullptr; }

    /// `rows` are all of one company and account.
    void printAccount(const Cursor& rows)
    {
        // The first row stands for all, so `rows` must not be empty. The names have to be filled
        // in before the first pageChk, which may print the heading.
        glnum_ = rows[0][bank::glnum];
        const std::optional<CompanyHeading> company = findCompanyHeading(oprint_.session(), rows[0][bank::comp]);
        company_ = company ? company->name : "Company Name Not Found!";
        account_ = GL(oprint_.session())
                       .getField({rows[0][bank::comp], glnum_}, gl::gldesc)
                       .value_or("G/L Description Not Found!");
        // The summary of the account before left this true, and the rows need the heading with the
        // detail columns.
        inSummary_ = false;
        oprint_.linecnt = OldPrint::newPage;
        for (const Record& row : rows) printRow(row);
        // Void rows are listed above but kept out of the totals. The summary does get them,
        // because it counts them.
        printTotals(rows.where(bank::chktype != checkState::voided));
        printSummary(rows.where(bank::cd == side::credit), rows.where(bank::cd == side::debit));
    }

private:
    void printRow(const Record& row)
    {
        static const QMap<QString, QString> states{{"O", "OUTST"}, {"D", "DEPOS"}, {"V", "VOID"}, {"X", "CLEAR"}};
        static const QMap<QString, QString> sources{{"O", "OWN"}, {"C", "CUS"}, {"V", "VEN"}, {"E", "EMP"}};
        oprint_.pageChk(1);
        // A credit's sign is turned for print: a stored 100.00 shows as -100.00. The heading
        // SOURCE spans both the source type at 74 and the start of the reference at 78.
        oprint_.line(row[bank::desc].left(25))
            .at(27, dateText(row[bank::trandt]))
            .at(38, row[bank::chknum])
            .at(49, amountText(row[bank::cd] == side::credit ? -row[bank::gltranamt] : row[bank::gltranamt]))
            .at(64, row[bank::cd])
            .at(67, states.value(row[bank::chktype]))
            .at(74, sources.value(row[bank::typ]))
            .at(78, row[bank::reference].left(5));
    }

    void printTotals(const Cursor& live)
    {
        // Whatever is not a credit counts as a debit, as with the signs in printRow. Debits of
        // 500.00 and credits of 200.00 give a total of 300.00.
        const Decimal credits = live.where(bank::cd == side::credit).sum(bank::gltranamt);
        const Decimal debits = live.sum(bank::gltranamt) - credits;
        oprint_.pageChk(4);
        oprint_.line().at(49, "-------------");
        oprint_.line().at(38, " TOTAL --->").at(49, amountText(debits - credits));
        if (credits != 0) oprint_.line().at(38, "CREDIT --->").at(49, amountText(credits));
        if (debits != 0) oprint_.line().at(38, " DEBIT --->").at(49, amountText(debits));
    }

    void printSummary(const Cursor& checks, const Cursor& deposits)
    {
        const QStringList left = SummaryColumn(checks, "  OUTSTANDING")
                                     .lines("TOTAL CHECKS PRINTED", "  Void Checks",
                                            {{source::vendor, "  Vendor Checks", "TOTAL VENDOR CHECKS"},
                                             {source::owner, "  Owner Checks", "TOTAL OWNER CHECKS"},
                                             {source::employee, "  Employee Checks", "TOTAL EMPLOYEE CHECKS"},
                                             {"", "  Other Checks", "TOTAL OTHER CHECKS"}},
                                            "TOTAL CHECKS");
        const QStringList right = SummaryColumn(deposits, "  DEPOSITS")
                                      .lines("TOTAL DEPOSITS", "  Void Deposits",
                                             {{source::customer, "  Customer Deposits", "TOTAL CUSTOMER DEPOSITS"},
                                              {source::owner, "  Owner Deposits", "TOTAL OWNER DEPOSITS"},
                                              {"", "  Other Deposits", "TOTAL OTHER DEPOSITS"}},
                                             "TOTAL DEPOSITS");
        // Has to be set before the page opens, since prthed chooses its conditions and column
        // titles by it.
        inSummary_ = true;
        oprint_.linecnt = OldPrint::newPage;
        // The only page check for all 42 lines. They follow a heading of 14, so the page must hold
        // 56.
        oprint_.pageChk(1);
        for (qsizetype line = 0; line < left.size(); ++line) oprint_.line(left[line]).at(45, right[line]);
    }

    QStringList conditionLines() const
    {
        static const QMap<QString, QString> sides{{"C", " (Credit Only)"}, {"D", " (Debit Only)"}};
        static const QMap<QString, QString> sources{{"V", "Source Type: Vendor"},
                                                    {"C", "Source Type: Customer"},
                                                    {"O", "Source Type: Owner"},
                                                    {"E", "Source Type: Employee"}};
        static const QMap<QString, QString> states{{"O", "Check Type: Outstanding"},
                                                   {"D", "Check Type: Deposit"},
                                                   {"V", "Check Type: Void"},
                                                   {"X", "Check Type: Cleared"}};
        // An empty or unknown code falls back to the text for no restriction. The account number
        // comes from the rows being printed, not from the conditions.
        return {"G/L Number: " + glnum_ + sides.value(conditions_.cd, " (Credit & Debit)"),
                sources.value(conditions_.sourceType, "Source Type: All"),
                "Source Number: " + conditions_.source,
                states.value(conditions_.checkType, "Check Type: All"),
                "Beginning Date: " + dateText(conditions_.begDate),
                "Ending Date: " + dateText(conditions_.endDate)};
    }

    void prthed()
    {
        oprint_.center(company_, pageWidth);
        oprint_.center(account_, pageWidth);
        oprint_.center("CHECKS & DEPOSITS LISTING", pageWidth).at(71, "PAGE " + QString::number(oprint_.page));
        oprint_.center("------ - -------- -------", pageWidth);
        oprint_.center(dateText(oprint_.session().today()), pageWidth);
        const QStringList conditions = oprint_.page == 1 || inSummary_ ? conditionLines() : QStringList();
        for (const QString& line : conditions) oprint_.center(line, pageWidth);
        oprint_.line();
        if (inSummary_) {
            oprint_.line("CHECKS SUMMARY").at(45, "DEPOSITS SUMMARY");
            oprint_.line(QString(summaryWidth, '-')).at(45, QString(summaryWidth, '-'));
        } else {
            oprint_.line("DESCRIPTION                 DATE     CHKNUM            AMOUNT  CD CKTYPE SOURCE");
            oprint_.line("------------------------- ---------- ----------   -----------  -- ------ ---------");
        }
        // Five centred lines, a blank and two column lines make 8, and six conditions bring it to
        // 14. A line added to the heading must be counted here too.
        oprint_.linecnt = 8 + static_cast<int>(conditions.size());
    }

    OldPrint& oprint_;
    const ListingConditions& conditions_;
    QString company_;
    QString glnum_;
    QString account_;
    bool inSummary_ = false;
};

}  // namespace

void chk_Rept(OldPrint& oprint, const Cursor& rows, const ListingConditions& conditions)
{
    ChecksListing listing(oprint, conditions);
    Cursor account(rows.schema());
    for (const Record& row : rows.where(bank::trandt >= conditions.begDate && bank::trandt <= conditions.endDate)) {
        // Only neighbours are compared, so the rows must come grouped by company and account. In
        // the order A, A, B, A, account A would get two listings, each with its own totals and
        // summary.
        if (!account.empty() &&
            (row[bank::comp] != account[0][bank::comp] || row[bank::glnum] != account[0][bank::glnum])) {
            listing.printAccount(account);
            account.clear();
        }
        account.append(row);
    }
    // The last account has no following row to set off its printing. If no row passed the date
    // test, nothing was gathered and the message takes the place of a report.
    if (!account.empty()) return listing.printAccount(account);
    oprint.session().dialogs().show(
        {"Nothing to print for specified conditions", Icon::Information, Buttons::Ok, "Veldmarsh"});
}

}  // namespace talvo
