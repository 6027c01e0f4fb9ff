#include "books/ledger/update_register.h"

#include "base/paths.h"
#include "data/cursor_file.h"

#include <QFile>

namespace talvo {

QString updateRegisterName(const TableDef& table)
{
    return QString("_JIB") + table.name;
}

void keepUpdateRegister(DataSession& session, const TableDef& table, const Cursor& rows)
{
    session.closeTables();
    saveCursor(rows, session.dataDirectory(), updateRegisterName(table));

    const QString directory = session.dataDirectory().path();
    const QString copy = pathIn(directory, QString(table.name) + ".BAC");
    const QString retired = pathIn(directory, QString(table.name) + "1.BAC");
    if (!QFile::exists(copy)) return;
    QFile::remove(retired);
    if (!QFile::rename(copy, retired)) throw Error(copy + " could not be renamed.");
}

}  // namespace talvo
