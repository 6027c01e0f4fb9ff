/*
 * Merges the charts of several companies into common lines, fills the total rows and folds
 * sub-accounts into their masters. The steps work by position, so the rows must be in account
 * order. Totals are filled while the sub-accounts are still rows of their own, and folding then
 * removes those rows.
 */
#include "books/financials/chart_totals.h"

#include "books/masters/gl.h"
#include "books/masters/on_file.h"
#include "catalogue/accounts.h"

namespace talvo {
namespace {

void addBalances(Record& sum, const Record& account)
{
    for (const Column<Decimal>& balance : glBalances) sum.add(balance, account[balance]);
}

// Must compare the same fields that `consolidated` sorts by, as a row is only checked against the
// last line written.
bool sameLine(const Record& a, const Record& b)
{
    return a[gl::glnum] == b[gl::glnum] && a[gl::gldesc] == b[gl::gldesc] && a[gl::gltype] == b[gl::gltype] &&
           a[gl::glms] == b[gl::glms] && a[gl::glcol] == b[gl::glcol];
}

}  // namespace

Cursor consolidated(Cursor charts)
{
    Cursor lines(charts.schema());
    for (const Record& row : charts.sortBy({gl::glnum, gl::gldesc, gl::gltype, gl::glms, gl::glcol})) {
        if (!lines.empty() && sameLine(lines[lines.size() - 1], row))
            addBalances(lines[lines.size() - 1], row);
        else
            lines.append(row).set(gl::comp, allCompanies);
    }
    return lines;
}

void calcGLTypes(Cursor& chart)
{
    if (chart.empty()) return;
    if (const Record last = chart[chart.size() - 1]; last[gl::gltype] < accountType::firstTotal)
        chart.append().set(gl::comp, last[gl::comp]).set(gl::glnum, "ZZZZZ").set(gl::gltype, accountType::firstTotal);

    for (int row = 0; row < chart.size(); ++row) {
        Record& total = chart[row];
        if (total[gl::gltype] < accountType::firstTotal) continue;
        for (const Column<Decimal>& balance : glBalances) total.set(balance, 0);
        // Companies that describe a total differently each have a line for it, and each such line has the whole sum.
        const auto endsTheWalk = [&](const Record& above) {
            return above[gl::gltype] >= total[gl::gltype] && above[gl::glnum] != total[gl::glnum];
        };
        // Lower totals on the way up are passed over and only posting rows are added, so nothing
        // counts twice. Postings of 100 and 50, a subtotal, a posting of 30 and a total one level
        // higher give 150 and 180.
        for (int above = row - 1; above >= 0 && !endsTheWalk(chart[above]); --above) {
            if (chart[above][gl::gltype] == accountType::posting) addBalances(total, chart[above]);
        }
    }
}

void calcMasterAccounts(Cursor& chart)
{
    Record* master = nullptr;
    for (Record& row : chart) {
        // A master takes the subs below it until the next master. The pointer holds because no row
        // is added or removed inside the loop.
        if (row[gl::glms] == "M") master = &row;
        if (row[gl::glms] == "S" && master) addBalances(*master, row);
    }
    chart.removeIf([](const Record& row) { return row[gl::glms] == "S"; });
}

}  // namespace talvo
