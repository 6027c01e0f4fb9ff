/*
 * Looks for trouble with the key counters, the data directory and its drive, and tells whether a
 * backup is due. The checks keep no state and do not build on one another. They report through
 * dialogs and return nothing, except isAutoBackupDue, which shows nothing and leaves the backup to
 * its caller.
 */
#include "shell/start_checks.h"

#include "base/machine.h"
#include "catalogue/bakdat.h"
#include "catalogue/bank.h"
#include "catalogue/nextkey.h"
#include "catalogue/rtran.h"
#include "catalogue/tran.h"
#include "data/session.h"

#include <QStorageInfo>

namespace talvo {
namespace {

// In bytes, as QStorageInfo counts them.
constexpr qint64 lowDiskSpace = 100'000'000;

/// From the end of the key's own tag where there is one: the ledger is too long to read at every start.
int largestKey(const Table& table, const Column<int>& key)
{
    for (const Tag& tag : table.tags()) {
        if (tag.expression.compare(key.qname(), Qt::CaseInsensitive) == 0) return table.last(tag.name).value()[key];
    }
    int largest = std::numeric_limits<int>::min();
    table.scan([&](const Record& row) { largest = std::max(largest, row[key]); });
    return largest;
}

// The counter must be above the largest key, not equal to it: with 500 as the largest key, 501
// passes and 500 fails. A table with rows but no counter record fails too.
bool isCounterAhead(DataSession& session, const TableDef& definition, const Column<int>& key)
{
    const Table table = session.table(definition);
    // This must come before largestKey, which needs a last row to read.
    if (table.count() == 0) return true;
    // The counter is read last: another workstation may be posting, and counters only rise.
    const int largest = largestKey(table, key);
    const std::optional<Record> counter = session.locate(nextkey::table, nextkey::tablename == definition.name);
    return counter && (*counter)[nextkey::nextkey] > largest;
}

}  // namespace

void primaryKeySanityCheck(DataSession& session)
{
    // Holds one message: a later failure replaces an earlier one, so if Tran and Bank both fail,
    // Bank is told.
    QString problem;
    if (!isCounterAhead(session, tran::table, tran::tran_id)) problem = "Primary key problem in Tran file.";
    if (!isCounterAhead(session, bank::table, bank::b_id)) problem = "Primary key problem in Bank file.";
    if (!isCounterAhead(session, rtran::table, tran::tran_id)) problem = "Primary key problem in Recurrent Tran file.";
    if (!problem.isEmpty()) session.dialogs().stop(problem + "  You need to contact Kvo.");
}

bool isAutoBackupDue(DataSession& session, BackupTime time)
{
    if (!session.dataDirectory().exists(bakdat::table.fileName())) return false;
    const std::optional<Record> plan = session.table(bakdat::table).first();
    if (!plan || !(*plan)[bakdat::use] || (*plan)[bakdat::when] != static_cast<int>(time)) return false;
    const QDate today = session.clock().date();
    const QDate next = (*plan)[bakdat::next];
    // A missed date is due whatever the last backup was. With next on the 10th, the 11th is due,
    // and the 10th is due unless last is also the 10th.
    return today > next || (today == next && (*plan)[bakdat::last] != today);
}

void warnOfBlanksInPath(Workplace& workplace)
{
    if (!workplace.cDataDirectory.contains(' ')) return;
    workplace.dialogs.warn("Your data directory name has spaces in it.  This can cause problems in some places.  "
                           "Please rename your data directory without the spaces.");
}

void warnOfLowDiskSpace(Workplace& workplace)
{
    const qint64 free = QStorageInfo(workplace.cDataDirectory).bytesAvailable();
    // A negative figure means that the space could not be found out, and gives no warning.
    if (free >= 0 && free <= lowDiskSpace)
        workplace.dialogs.warn("The drive that contains your data is running low on diskspace.");
}

void warnOfNetworkShare(Workplace& workplace)
{
    if (const std::optional<QString> notice = networkShareNotice(workplace.cDataDirectory))
        workplace.dialogs.warn(*notice);
}

}  // namespace talvo
