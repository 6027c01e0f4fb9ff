// Rows of the ledger as payroll and the bookkeeper write them, for books made row by row.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/tran.h"
#include "data/session.h"
#include "support/test_books.h"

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

}  // namespace talvo
