#pragma once

#include "books/mods/m_invoice.h"
#include "catalogue/glmhed.h"
#include "support/test_books.h"

namespace talvo {

/// A company on the calendar year, whose last closed year is 2020.
class Financials : public BooksTest {
protected:
    static inline const QString cash = "10100";
    static inline const QString sales = "30100";
    static inline const QString tax = "50100";
    static inline const QString pumping = "74100";

    Financials()
    {
        change(glmhed::table, {{glmhed::fiscalyear, QDate(2020, 12, 31)}, {glmhed::lstyrclose, QDate(2020, 12, 31)}});
    }

    /// Credits `amount` to the account against cash; a negative amount is a debit. `values` go on the account's row.
    void post(const QString& glnum, const Decimal& amount, QDate date, const Values& values = {})
    {
        Invoice entry(session);
        Record row = entry.getNewTran().set(tran::tran_code, TranCode::GL).set(tran::comp, "01");
        row.set(tran::trandt, date).set(tran::gltranamt, amount.abs());
        Record line = Record(row).set(tran::glnum, glnum).set(tran::cd, amount > 0 ? side::credit : side::debit);
        for (const auto& [column, value] : values) line.setValue(column, value);
        entry.postRow(line);
        entry.postRow(
            row.set(tran::comp, line[tran::comp]).set(tran::glnum, cash).set(tran::cd, side::opposite(line[tran::cd])));
    }

    static Values onUnit(const QString& number) { return {{tran::lease, number}, {tran::status, 1}}; }

    static Record lineOf(const Cursor& rows, const Condition& which)
    {
        const Record* found = rows.find(which);
        EXPECT_TRUE(found);
        return found ? *found : Record(rows.schema());
    }
};

}  // namespace talvo
