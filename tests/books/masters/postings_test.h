// Books in which a test writes postings and history rows straight into the tables.
#pragma once

#include "catalogue/jibhist.h"
#include "catalogue/tran.h"
#include "data/param_object.h"
#include "support/test_books.h"

namespace talvo {

class PostingsTest : public BooksTest {
protected:
    /// A credit of today in company "01" that is a document by itself, unless `values` say otherwise.
    Record post(const Values& values)
    {
        const int key = getKey(session, tran::table.name);
        Record row = table(tran::table).blank().set(tran::tran_id, key).set(tran::inv_id, key);
        row.set(tran::comp, firstCompany).set(tran::tran_code, TranCode::GL).set(tran::cd, side::credit);
        return table(tran::table).append(setValues(row.set(tran::trandt, today), values));
    }

    /// The line of an A/R invoice to owner 10001 for WELL1.
    Record bill(const QString& docnum, const Decimal& amount, const Values& more = {})
    {
        Values values{{tran::tran_code, TranCode::AR}, {tran::typ, source::owner}, {tran::reference, "10001"},
                      {tran::lease, "WELL1"},          {tran::docnum, docnum},     {tran::gltranamt, amount},
                      {tran::glnum, "76320"},          {tran::inv_date, today}};
        values.insert(values.end(), more.begin(), more.end());
        return post(values);
    }

    /// Of owner 10001 in WELL1.
    void addHistory(QDate date, Suspense state, const Values& values)
    {
        Record row = table(jibhist::table).blank().set(jibhist::comp, firstCompany).set(jibhist::owner, "10001");
        row.set(jibhist::lnumber, "WELL1").set(jibhist::upd_date, date).set(jibhist::suspense, state);
        table(jibhist::table).append(setValues(row, values));
    }

    /// The columns' values, with "|" between them.
    static QString show(const Record& row, const QStringList& columns)
    {
        QStringList texts;
        for (const QString& column : columns) {
            const Field& field = row.schema().at(column);
            texts << (field.isNumber() ? row.number(field).trimmed().toString() : row.value(field).text());
        }
        return texts.join('|');
    }

    template <class Rows>
    static QStringList showAll(const Rows& found, const QStringList& columns)
    {
        QStringList lines;
        for (const Record& row : found) lines << show(row, columns);
        return lines;
    }

    const ParamObject wholeCompany{.comp = firstCompany, .date = today};
};

}  // namespace talvo
