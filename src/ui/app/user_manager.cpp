/*
 * Signs the workstation in to the USERS table and keeps its key entry settings and recent data
 * directories there. login comes first: it finds or adds the row and sets workplace_.cUser, the
 * name by which the later reads and changes find that row again. The key settings are also held in
 * inputs_, so reading them needs no table, while the directories are read from the table on each
 * call.
 */
#include "ui/app/user_manager.h"

#include "base/dates.h"
#include "base/paths.h"
#include "catalogue/users.h"
#include "data/condition.h"
#include "data/cursor_file.h"
#include "data/workplace.h"
#include "ui/app/program_tables.h"

namespace talvo {
namespace {

// In the order of `KeyField`.
constexpr std::array inputColumns{users::gl_in, users::unit_in, users::vendor_in, users::owner_in, users::emp_in};
// Must keep the order of inputColumns, since one KeyField index is used for both.
constexpr std::array dropColumns{users::gl_ad, users::unit_ad, users::vendor_ad, users::owner_ad, users::emp_ad};

constexpr int recentCount = 6;

Column<QString> recentColumn(int position)
{
    // Position 0 has a column of its own, and positions 1 to 5 lie in dd[2] to dd[6].
    return position == 0 ? users::lstdatadir : users::dd[position + 1];
}

std::optional<Record> rowOf(const Table& table, const QString& computer)
{
    const Cursor rows = loadCursor(table);
    const Record* row = rows.find(users::computer == computer);
    return row ? std::optional(*row) : std::nullopt;
}

void changeOwnRow(const Workplace& workplace, const std::function<void(Record&)>& change)
{
    Table table = openProgramTable(workplace, users::table);
    std::optional<Record> row = rowOf(table, workplace.cUser);
    // Without a row of its own the workstation's change is dropped silently.
    if (!row) return;
    change(*row);
    table.update(*row, Conflict::Never);
}

/// An older table gains them at the first start that finds it unused. Until then no list drops by itself.
void addAutoDropColumns(const Table& table)
{
    // One column stands for all five, as they are added together.
    if (table.schema().find(users::gl_ad)) return;
    try {
        Table own = table.directory().open(table.name(), Access::Exclusive);
        own.restructure(own.schema().with({dropColumns.begin(), dropColumns.end()}));
    } catch (const TableError& error) {
        // A table in use elsewhere is left as it is until a later sign-in; every other fault goes
        // on to the caller.
        if (error.fault() != TableFault::InUse) throw;
    }
}

}  // namespace

void UserManager::login(const QString& computer)
{
    Table table = openProgramTable(workplace_, users::table);
    addAutoDropColumns(table);

    // The transaction keeps two first sign-ins from taking the same number.
    Transaction signIn{table.directory()};
    std::optional<Record> row = rowOf(table, computer);
    if (!row) {
        // Numbers continue from the largest and gaps stay open: after 1, 2 and 7 comes 8. An empty
        // table starts at 1.
        int largest = 0;
        table.scan([&](const Record& other) { largest = std::max(largest, other[users::u_id]); });
        row = table.append(table.blank().set(users::computer, computer).set(users::u_id, largest + 1));
    }
    const QDateTime now = workplace_.clock.now();
    row->set(users::log_date, dateText(now.date())).set(users::log_time, now.toString("HH:mm:ss"));
    table.update(*row);
    signIn.commit();

    // Told only after the commit, so a sign-in that fails leaves the workplace as it was.
    workplace_.cUser = computer;
    workplace_.u_id = (*row)[users::u_id];
    for (size_t field = 0; field < inputs_.size(); ++field) {
        // Anything but NAME means entry by number. Where the table still lacks the drop columns,
        // the list does not drop by itself.
        inputs_[field] = {(*row)[inputColumns[field]].trimmed() == "NAME",
                          row->has(dropColumns[field]) && (*row)[dropColumns[field]]};
    }
}

const QString& UserManager::cUser() const
{
    return workplace_.cUser;
}

int UserManager::u_id() const
{
    return workplace_.u_id;
}

void UserManager::setKeyFieldInputBy(KeyField field, KeyFieldInput input)
{
    const auto at = static_cast<size_t>(field);
    changeOwnRow(workplace_, [&](Record& row) {
        row.set(inputColumns[at], input.byName ? "NAME" : "NUMBER");
        if (row.has(dropColumns[at])) row.set(dropColumns[at], input.autoDrop);
    });
    // Comes after the table, so that a failed write leaves the old setting in force.
    inputs_[at] = input;
}

QStringList UserManager::recentDataDirectories() const
{
    const std::optional<Record> row = rowOf(openProgramTable(workplace_, users::table), cUser());
    QStringList directories;
    for (int position = 0; row && position < recentCount; ++position)
        directories << (*row)[recentColumn(position)].trimmed();
    // Unused columns read as empty text and are left out, so the list has no gaps.
    directories.removeAll(QString(""));
    return directories;
}

void UserManager::saveDataDirectory(const QString& directory)
{
    if (const QString unstorable = unstorablePath(directory, users::lstdatadir.width); !unstorable.isEmpty())
        throw Error(unstorable);
    QStringList directories = recentDataDirectories();
    // A directory already listed in any letter case moves to the front instead of appearing twice:
    // A, B, C and then c gives c, A, B.
    directories.removeIf([&](const QString& other) { return other.compare(directory, Qt::CaseInsensitive) == 0; });
    directories.prepend(directory);
    changeOwnRow(workplace_, [&](Record& row) {
        for (int position = 0; position < recentCount; ++position)
            row.set(recentColumn(position), directories.value(position));
    });
}

}  // namespace talvo
