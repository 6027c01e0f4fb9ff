/*
 * Reads and writes one legal description for each company and unit.
 */
#include "books/masters/legal.h"

#include "catalogue/ldesc.h"

namespace talvo {

b_Legal::b_Legal(DataSession& session)
    : bo(session, {.name = "Legal", .table = ldesc::table, .cPKey = {ldesc::comp, ldesc::unit}})
{
}

QString b_Legal::description(const QString& comp, const QString& unit) const
{
    return trimRight(getField({comp, unit}, ldesc::ldesc).value_or(QString()));
}

void b_Legal::setDescription(const QString& comp, const QString& unit, const QString& text)
{
    Transaction saving{session()};
    // Clearing an existing description saves the empty text and keeps the row; only a unit without
    // a row is left alone.
    if (!goPrimaryKey({comp, unit})) {
        if (text.isEmpty()) return;
        newRecord();
    }
    oData().set(ldesc::comp, comp).set(ldesc::unit, unit).set(ldesc::ldesc, text);
    saveRecord();
    saving.commit();
}

}  // namespace talvo
