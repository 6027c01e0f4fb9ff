/*
 * Guards areas of the program with passwords kept one row per area in the KVOP table.
 * `checkPasswordFor` asks through a form only where `isSecure` says so, and `checkPassword`
 * records a match in `entered_`, which lasts as long as this object. The stored password is read
 * afresh at each question.
 */
#include "ui/app/secure_manager.h"

#include "base/crypt.h"
#include "catalogue/kvop.h"
#include "data/cursor_file.h"
#include "ui/app/program_tables.h"
#include "ui/app/task_manager.h"

namespace talvo {
namespace {

/// A table from an older installation has no row for "Tools"; it gets one with that area's first password.
Record rowOf(const Table& table, Area area)
{
    for (const Record& row : loadCursor(table)) {
        if (row[kvop::title].trimmed().compare(areaName(area), Qt::CaseInsensitive) == 0) return row;
    }
    // This row is not in the table yet; `savePassword` recognises it by its record number 0 and
    // appends it.
    return table.blank().set(kvop::title, areaName(area));
}

}  // namespace

QString areaName(Area area)
{
    // Indexed by the value of `Area`, so the order must follow the enumeration; a value past the
    // end makes `at` throw.
    constexpr std::array names{"", "Login", "Master Files", "AP", "AR", "JIB", "Payroll", "Tools"};
    return names.at(static_cast<size_t>(area));
}

bool SecureManager::checkPasswordFor(Area area)
{
    return !isSecure(area) || oTaskManager().loadFormClassRetVal<bool>("passwordcheck", {area}).value_or(false);
}

bool SecureManager::isSecure(Area area) const
{
    // The table is read last, only when the area is a real one and its password has not been given
    // yet.
    return area != Area::None && !entered_.contains(area) && !getPassword(area).isEmpty();
}

bool SecureManager::checkPassword(Area area, const QString& entered)
{
    const QString stored = getPassword(area);
    if (stored.isEmpty()) return true;
    if (unscramble(stored).trimmed().compare(entered.trimmed(), Qt::CaseInsensitive) != 0) return false;
    // Login is left out, so it is asked for each time.
    if (area != Area::Login) entered_.insert(area);
    return true;
}

void SecureManager::savePassword(Area area, const QString& password)
{
    if (password.trimmed().size() > longestPassword)
        throw Error(QString("A password can have at most %1 characters.").arg(longestPassword));
    Table table = openProgramTable(workplace_, kvop::table);
    Transaction saving{table.directory()};
    Record row = rowOf(table, area);
    row.set(kvop::password, scramble(password)).set(kvop::hasentered, false);
    if (row.recno() == 0)
        table.append(row);
    else
        table.update(row);
    saving.commit();
    // Forgets the earlier entry once the change is committed, so the new password is asked for in
    // this run too.
    entered_.erase(area);
}

QString SecureManager::getPassword(Area area) const
{
    return rowOf(openProgramTable(workplace_, kvop::table), area)[kvop::password];
}

}  // namespace talvo
