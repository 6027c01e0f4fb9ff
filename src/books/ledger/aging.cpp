/*
 * Sorts invoice balances into past-due buckets by comparing due dates with the ageing date. A
 * first pass finds where the last line of each invoice stands; a second copies the rows into a
 * wider cursor, leaving out the earlier lines. That cursor then replaces the caller's.
 */
#include "books/ledger/aging.h"

#include "books/ledger/trade_invoice.h"

#include <QHash>

namespace talvo {
namespace {

const Column<Decimal>& bucketOf(QDate dueDate, QDate ageDate)
{
    // The oldest bucket is tested first. Aged at 31 March, a due date of 2 March is 29 days past
    // and gives pstd30, while 1 March is 30 days past and gives pstd60.
    if (dueDate < ageDate.addDays(-89)) return aging::pstdbr;
    if (dueDate < ageDate.addDays(-59)) return aging::pstd90;
    if (dueDate < ageDate.addDays(-29)) return aging::pstd60;
    return dueDate < ageDate ? aging::pstd30 : aging::curtot;
}

bool isLine(const Record& row)
{
    return row[tran::doctype] == DocType::Invoice;
}

}  // namespace

void ageInvoices(Cursor& rows, QDate ageDate)
{
    const std::vector<Column<Decimal>> amounts{aging::pstdbr, aging::pstd90, aging::pstd60,
                                               aging::pstd30, aging::curtot, aging::totbal};
    Cursor aged(rows.schema().with({amounts.begin(), amounts.end()}));
    Record zeros(aged.schema());
    for (const Column<Decimal>& amount : amounts) zeros.set(amount, 0);

    QHash<int, int> lastLines;
    for (int i = 0; i < rows.size(); ++i) {
        if (isLine(rows[i])) lastLines[rows[i][tran::inv_id]] = i;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (isLine(rows[i]) && lastLines[rows[i][tran::inv_id]] != i) continue;
        Record& row = aged.append(zeros).assign(rows[i]);
        // Rows other than lines are kept, with zeros in the added columns.
        if (!isLine(row)) continue;
        row.set(aging::totbal, row[view::invbal]).set(bucketOf(row[tran::due_date], ageDate), row[view::invbal]);
    }
    rows = std::move(aged);
}

}  // namespace talvo
