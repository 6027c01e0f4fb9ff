// The mailing list with its one company, ACME OIL COMPANY of 100 MAIN, TULSA 74101 (key 7, code 1), and a bought list
// of new names beside it in the books, as the conversions of bought lists leave one.
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/mail.h"
#include "support/test_books.h"

namespace talvo {

inline void addMailingList(BooksTest& books)
{
    createTable(books.session.dataDirectory(), mail::table);
    books.addRow(mail::table, {{mail::m_id, 7},
                               {mail::name, "ACME OIL COMPANY"},
                               {mail::address, "100 MAIN"},
                               {mail::city, "TULSA"},
                               {mail::zip, "74101"},
                               {mail::code, 1}});
}

struct BoughtName {
    QString name;
    QString address;
    QString city;
    QString zip;
    QString state;
};

/// BOUGHT.DBF in the data directory.
inline void addBoughtList(BooksTest& books, const std::vector<BoughtName>& names)
{
    Table bought = books.session.dataDirectory().create("BOUGHT", mail::newlist.schema());
    for (const BoughtName& each : names)
        bought.append(bought.blank()
                          .set(mail::name, each.name)
                          .set(mail::address, each.address)
                          .set(mail::city, each.city)
                          .set(mail::state, each.state)
                          .set(mail::zip, each.zip));
}

}  // namespace talvo
