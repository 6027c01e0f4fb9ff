// The year of a royalty owner for the 1099s: Mesa Oil Co of Tulsa, whose owner 00010 of Dallas has a tenth of WELL1
// in Texas and was paid 1,500.00 of revenue on it in the update of March 31, 2021.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/jibhist.h"
#include "catalogue/unit.h"
#include "support/test_books.h"

namespace talvo {

/// A payee with an address, a tax ID and both 1099 print flags.
inline Values payee1099()
{
    return {{cust::add1, "12 Elm St"},    {cust::city, "Dallas"}, {cust::st, "TX"},       {cust::zip, "75201"},
            {cust::fedid, "123-45-6789"}, {cust::prt1099, "Y"},   {cust::prt1099nec, "Y"}};
}

inline void addRoyaltyYear(BooksTest& books)
{
    books.change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"},
                                 {glmhed::compadd1, "100 Main St"},
                                 {glmhed::compcity, "Tulsa"},
                                 {glmhed::compstate, "TX"},
                                 {glmhed::compzip, "74101"},
                                 {glmhed::compid, "75-1234567"}});
    books.addUnit("WELL1", {{unit::st, "TX"}});
    books.addOwner("00010", payee1099());
    books.addInterest("00010", "WELL1", ownerType::royalty, 0.1_d);
    books.addRow(jibhist::table, {{jibhist::comp, "01"},
                                  {jibhist::owner, "00010"},
                                  {jibhist::lnumber, "WELL1"},
                                  {jibhist::upd_date, QDate(2021, 3, 31)},
                                  {jibhist::rev, 1500},
                                  {jibhist::erb, "R"}});
}

}  // namespace talvo
