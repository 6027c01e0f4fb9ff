// Rows of the ledger as payroll and the bookkeeper write them, for books made row by row.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/tran.h"
#include "data/session.h"
#include "support/test_books.h"

#include <QRegularExpression>

#include <map>

namespace talvo {

/// A payroll posting of the employee `enumb` (blank for an accrual of the quarter), as the update, an adjustment
/// or the quarterly wages report writes it.
inline void addPayrollPosting(BooksTest& books, const QString& enumb, const QString& glnum, const QString& cd,
                              const Decimal& amount, const QString& desc, const QDate& day)
{
    const int key = getKey(books.session, tran::table.name);
    books.addRow(tran::table, {{tran::tran_id, key},
                               {tran::inv_id, key},
                               {tran::comp, "01"},
                               {tran::tran_code, TranCode::Payroll},
                               {tran::typ, source::employee},
                               {tran::doctype, DocType::StateTaxWithheld},
                               {tran::docnum, "PAYROLL"},
                               {tran::reference, enumb},
                               {tran::glnum, glnum},
                               {tran::cd, cd},
                               {tran::gltranamt, amount},
                               {tran::desc, desc},
                               {tran::trandt, day}});
}

/// A payment to the government, as a journal entry debits it to a liability account; answers its key.
inline int addDeposit(BooksTest& books, const QString& glnum, const QDate& day, const Decimal& amount,
                      const QString& desc)
{
    const int key = getKey(books.session, tran::table.name);
    books.addRow(tran::table, {{tran::tran_id, key},
                               {tran::inv_id, key},
                               {tran::comp, "01"},
                               {tran::tran_code, TranCode::GL},
                               {tran::glnum, glnum},
                               {tran::cd, side::debit},
                               {tran::gltranamt, amount},
                               {tran::desc, desc},
                               {tran::trandt, day}});
    return key;
}

/// A bill of the payables for payroll taxes, its line debited to the tax account `glnum` and its total credited to
/// payables, as the bill posts it; a check that pays it, or its void, moves only payables and the bank.
inline void addTaxBill(BooksTest& books, const QString& glnum, const QDate& day, const Decimal& amount)
{
    const int invoice = getKey(books.session, tran::table.name);
    for (const auto& [account, cd] : {std::pair{glnum, side::debit}, std::pair{QString("21000"), side::credit}})
        books.addRow(tran::table,
                     {{tran::tran_id, account == glnum ? invoice : getKey(books.session, tran::table.name)},
                      {tran::inv_id, invoice},
                      {tran::comp, "01"},
                      {tran::tran_code, TranCode::AP},
                      {tran::typ, source::vendor},
                      {tran::doctype, DocType::Invoice},
                      {tran::docnum, "TAXES"},
                      {tran::reference, "IRS"},
                      {tran::glnum, account},
                      {tran::cd, cd},
                      {tran::gltranamt, amount},
                      {tran::desc, account == glnum ? QString("Payroll taxes") : "A/P Inv Tot"},
                      {tran::trandt, day}});
}

/// The values of a form's data file by element or field name, the first of each name.
inline std::map<QString, QString> formValues(const QByteArray& text)
{
    std::map<QString, QString> values;
    static const QRegularExpression element(R"re(<([A-Za-z0-9_]+)>([^<]*)</\1>)re");
    static const QRegularExpression field(R"re(<field name="([^"]+)">\r\n\s*<value>([^<]*)</value>)re");
    for (const QRegularExpression* pattern : {&element, &field})
        for (auto found = pattern->globalMatch(QString::fromUtf8(text)); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            values.try_emplace(match.captured(1), match.captured(2));
        }
    return values;
}

}  // namespace talvo
