/*
 * Builds a Payee from a row by way of a set of column references, so that one routine can read
 * either address. domestic fills all the fields, and payeeOf then replaces the city line alone
 * when the chosen address is marked foreign.
 */
#include "books/checks/payee.h"

#include "books/masters/on_file.h"
#include "catalogue/cust.h"

namespace talvo {
namespace {

/// Vendors name these columns as owners do.
struct AddressColumns {
    const Column<QString>&add1, &add2, &city, &state, &zip, &province, &postcode, &country;
    const Column<bool>& foreign;
};

constexpr AddressColumns first{cust::add1,      cust::add2,      cust::city,     cust::st,      cust::zip,
                               cust::province1, cust::postcode1, cust::coucode1, cust::foreign1};
constexpr AddressColumns second{cust::add12,     cust::add22,     cust::city2,    cust::st2,     cust::zip2,
                                cust::province2, cust::postcode2, cust::coucode2, cust::foreign2};

Payee domestic(const Record& row, const AddressColumns& address)
{
    // The comma belongs to the city: Anyplace gives "Anyplace, CA  80000", while an empty city
    // gives "CA  80000" without a stray comma.
    const QString city = row[address.city].trimmed();
    return {row[cust::number], row[cust::name], row[address.add1], row[address.add2],
            (city.isEmpty() ? city : city + ", ") + row[address.state].trimmed() + "  " + row[address.zip]};
}

}  // namespace

Payee payeeOf(DataSession& session, const Record& row, bool secondAddress)
{
    const AddressColumns& address = secondAddress ? second : first;
    Payee payee = domestic(row, address);
    if (row[address.foreign]) {
        payee.cityLine = row[address.city].trimmed() + ", " + row[address.province].trimmed() + "  " +
                         row[address.postcode].trimmed() + "  " + getCountry(session, row[address.country]).toUpper();
    }
    return payee;
}

// Leaves the foreign flag unread, so it needs no session to look up a country.
Payee domesticPayeeOf(const Record& row)
{
    return domestic(row, first);
}

}  // namespace talvo
