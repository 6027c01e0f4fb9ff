#include "books/payroll/tax_tables.h"

#include "catalogue/paytax.h"
#include "data/session.h"

namespace talvo {

QString shippedTaxTable(int year)
{
    return QString("TAX%1.DBF").arg(year);
}

bool copyTaxTable(DataSession& session, int year)
{
    const Directory& program = session.programDirectory();
    if (!program.exists(shippedTaxTable(year))) return false;
    // The copy is made under another name and then takes the table's place, so a failure leaves the old one whole.
    session.closeTables();
    session.dataDirectory().copy({{.source = program.open(shippedTaxTable(year)), .name = paytax::table.name}});
    return true;
}

}  // namespace talvo
