#include "books/ledger/update_register.h"

namespace talvo {

QString updateRegisterName(const TableDef& table)
{
    return QString("_JIB") + table.name;
}

void keepUpdateRegister(DataSession& session, const TableDef& table, const Cursor& rows)
{
    // An update that registered nothing leaves the last one's register, and its stamp, as they were.
    if (rows.empty()) return;
    session.closeTables();
    const Directory& books = session.dataDirectory();
    // Written whole before it takes its name, so that a register is never found half written.
    books.write(updateRegisterName(table) + ".DBF", rows.schema(), [&rows](const Table::Visitor& add) {
        for (const Record& row : rows) add(row);
    });
    const QString copy = QString(table.name) + ".BAC";
    if (books.exists(copy)) books.rename(copy, QString(table.name) + "1.BAC");
}

}  // namespace talvo
