/*
 * Prints the reconciliation of one cash account with its bank statement: outstanding checks,
 * deposits not shown, and two proofs, each begun on a fresh page. prt_Rpt takes the live rows from
 * registerOf, drops the void ones and splits the uncleared by side. The first proof uses the same
 * two sums that the lists end with, while the second draws on cleared and uncleared rows alike.
 */
#include "base/codes.h"
#include "base/dates.h"
#include "base/picture.h"
#include "books/bank/bank_reports.h"
#include "books/masters/on_file.h"
#include "books/mods/m_gl.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr int pageWidth = 80;

class ReconciliationReport {
public:
    // A missing company or account does not stop the report; it only puts "Not Found" in the
    // heading. `period` is kept by reference and read whenever a page opens, so it must outlive
    // this object.
    ReconciliationReport(OldPrint& oprint, const StatementPeriod& period) : oprint_(oprint), period_(period)
    {
        const std::optional<CompanyHeading> company = findCompanyHeading(oprint.session(), period.comp);
        company_ = company ? company->name : "Not Found";
        account_ = GL(oprint.session()).getField({period.comp, period.gl}, gl::gldesc).value_or("Not Found");
        oprint.prthed = [this] { prthed(); };
    }
    ~ReconciliationReport() { oprint_.prthed = nullptr; }

    void checksOutstanding(const Cursor& checks)
    {
        startSection({"CHECKS OUTSTANDING", "NOT SHOWN ON STATEMENT"}, 1);
        say(22, "NUMBER         DATE              AMOUNT");
        say(22, "----------   ----------    ------------");
        for (const Record& check : checks) {
            // This mark in the description is what tells a direct deposit from a check here. Both
            // share the list, and the deposit shows DIRDEP in place of a number.
            const bool isDeposited = check[bank::desc].contains("CK#DIRDEP");
            say(22,
                padRight(isDeposited ? "DIRDEP" : padCheckNum(check[bank::chknum]), 13) + dateText(check[bank::trandt]),
                check[bank::gltranamt]);
        }
        rule('-');
        say(18, "TOTAL CHECKS OUTSTANDING", checks.sum(bank::gltranamt));
        say(18, "(NOT SHOWN ON STATEMENT)");
    }

    void depositsNotShown(const Cursor& deposits)
    {
        startSection({"DEPOSITS NOT SHOWN ON STATEMENT"}, 1);
        say(35, "  DATE              AMOUNT");
        say(35, "----------    ------------");
        for (const Record& deposit : deposits) say(35, dateText(deposit[bank::trandt]), deposit[bank::gltranamt]);
        rule('-');
        say(29, "TOTAL DEPOSITS", deposits.sum(bank::gltranamt));
        say(19, "(NOT SHOWN ON STATEMENT)");
    }

    void statementProof(const Decimal& endBalance, const Decimal& deposits, const Decimal& checks)
    {
        startSection({"THIS IS PROVIDED TO HELP YOU BALANCE", "YOUR BANK STATEMENT"}, 2);
        say(26, "ENDING BANK BALANCE");
        say(26, "SHOWN ON STATEMENT", endBalance);
        oprint_.blankLines(2);
        say(33, "ADD + ");
        say(26, "DEPOSITS NOT SHOWN");
        say(29, "ON STATEMENT", deposits);
        rule('-');
        say(33, "TOTAL", endBalance + deposits);
        oprint_.blankLines(2);
        say(30, "SUBTRACT -");
        say(26, "CHECKS OUTSTANDING", checks);
        // A statement balance of 1,000.00 with deposits of 200.00 and checks of 300.00 concludes
        // at 900.00.
        conclude(endBalance + deposits - checks, "YOUR CHECKBOOK BALANCE");
    }

    void checkbookProof(const Decimal& bookBalance, const Decimal& interest, const Decimal& charges)
    {
        startSection({"THIS IS PROVIDED TO HELP YOU BALANCE", "YOUR CHECKBOOK"}, 2);
        say(26, "CHECKBOOK BALANCE");
        say(26, "AT STATEMENT DATE", bookBalance);
        oprint_.blankLines(2);
        say(32, "ADD +");
        say(24, bankInterestText, interest);
        oprint_.blankLines(2);
        say(30, "SUBTRACT -");
        say(24, "ACTIVITY CHARGES OR");
        say(24, "OTHER BANK CHARGES", charges);
        // A checkbook balance of 900.00 with interest of 5.00 and charges of 15.00 concludes at
        // 890.00.
        conclude(bookBalance + interest - charges, "YOUR STATEMENT BALANCE");
    }

private:
    void prthed()
    {
        oprint_.center(company_, pageWidth);
        oprint_.center("BANK RECONCILIATION REPORT", pageWidth).at(72, "PAGE " + QString::number(oprint_.page));
        oprint_.center(dateText(period_.begDate) + " - " + dateText(period_.endDate), pageWidth);
        oprint_.center("Bank Account - (" + period_.gl + ") " + account_, pageWidth);
        oprint_.line();
        oprint_.linecnt = 6;
    }

    void startSection(const QStringList& title, int blankLines)
    {
        // Makes the pageChk below open a page however much room the last one has left.
        oprint_.linecnt = OldPrint::newPage;
        oprint_.pageChk(static_cast<int>(title.size()) + blankLines);
        for (const QString& line : title) oprint_.center(line, pageWidth);
        oprint_.blankLines(blankLines);
    }

    // Without an amount only the text is printed, while an amount of zero still goes through the
    // picture. The text has to end before column 47, where the amount begins.
    void say(int indent, const QString& text, const std::optional<Decimal>& amount = {})
    {
        oprint_.pageChk(1);
        LineText& line = oprint_.line(QString(indent, ' ') + text);
        if (amount) line.at(47, transform(*amount, "####,###,###.##"));
    }

    // Indent 49 sets the twelve strokes under the dashes of the amount headings: 22 + 10 + 3 + 10
    // + 4 and 35 + 10 + 4 both come to 49.
    void rule(QChar stroke) { say(49, QString(12, stroke)); }

    void conclude(const Decimal& balance, const QString& agreesWith)
    {
        rule('=');
        say(31, "BALANCE", balance);
        say(26, "SHOULD AGREE WITH");
        say(23, agreesWith);
    }

    OldPrint& oprint_;
    const StatementPeriod& period_;
    QString company_;
    QString account_;
};

}  // namespace

Cursor registerOf(DataSession& session, const StatementPeriod& period)
{
    // The first and the last day both belong to the period.
    const Condition inPeriod =
        bank::b_id > 0 && !Condition::deleted() && bank::trandt >= period.begDate && bank::trandt <= period.endDate;
    const Table table = session.table(bank::table);
    const Key account{period.comp, period.gl};
    Cursor rows(table.schema());
    // The same key as lower and upper bound confines the scan to this account. The rows are
    // gathered in the order of that index, and nothing sorts them afterwards.
    table.scan(bank::tag::report, account, account, [&](const Record& row) {
        if (inPeriod.matches(row)) rows.append(row);
    });
    return rows;
}

void prt_Rpt(OldPrint& oprint, const StatementPeriod& period, const Decimal& endBalance, const Decimal& bookBalance)
{
    // Cleared rows stay in, because interest and charges are summed from here whether cleared or
    // not. Any state other than void or cleared counts as uncleared below.
    const Cursor rows = registerOf(oprint.session(), period).where(!oneOf(bank::chktype, {"V", "v"}));
    const Cursor uncleared = rows.where(!oneOf(bank::chktype, {"X", "x"}));
    const Cursor checks = uncleared.where(bank::cd != side::debit);
    const Cursor deposits = uncleared.where(bank::cd != side::credit);
    // Finds the bank's own items by side and exact description; a row with any other text is not
    // part of the sum.
    const auto totalOf = [&](const QString& cd, const char* text) {
        return rows.where(bank::cd == cd && bank::desc == text).sum(bank::gltranamt);
    };

    ReconciliationReport report(oprint, period);
    report.checksOutstanding(checks);
    report.depositsNotShown(deposits);
    report.statementProof(endBalance, deposits.sum(bank::gltranamt), checks.sum(bank::gltranamt));
    report.checkbookProof(bookBalance, totalOf(side::debit, bankInterestText), totalOf(side::credit, bankChargeText));
}

}  // namespace talvo
